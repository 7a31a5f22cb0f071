#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QStaticText>
#include <QStyledItemDelegate>

// How the directory grid draws its cells: the text 2 pixels in from the cell's top left corner
// and clipped to the cell, never shortened with an ellipsis (a digit cell is only 13 pixels
// wide); the fixed row and column in the button face colour.

// Draws a cell's text in the painter's font and pen, pixel for pixel as QPainter::drawText
// draws it into the cell. Most cells hold one digit or one blank, and laying out each of them
// anew at every paint was most of the grid's painting: a text of blanks draws nothing, and a
// single character is laid out once per font and drawn from that layout.
class TCellTextPainter {
public:
    void Paint(QPainter& painter, const QRect& cell, const QString& text);

private:
    // One character as laid out once: the layout the painter draws from, its size (which
    // tells whether drawText would clip the character to the text's own rectangle, as it does
    // with a layout that does not fit in it) and the ink of its glyph.
    struct TPrepared {
        QStaticText Text;
        QSizeF LayoutSize;
        QRectF Ink;
    };

    const TPrepared& Prepared(QChar character, const QFont& font);

    QFont font_;
    QHash<char16_t, TPrepared> prepared_;
};

// A cell of the header row or the slot-number column: button face, a dark line at its right
// and bottom edges, the text in the button-text colour.
void PaintFixedCell(QPainter& painter, TCellTextPainter& text, const QRect& cell,
                    const QString& content, const QPalette& palette);

// The fixed header row or slot-number column, `breadth` pixels high (the row) or wide (the
// column) whatever its texts say. Its size hint gives that breadth without measuring a
// section: the view asks for it each time its geometry changes, and Qt's own hint measures
// the texts of up to 200 sections for a size the fixed breadth then overrides.
class TFixedCellHeader : public QHeaderView {
    Q_OBJECT
public:
    TFixedCellHeader(Qt::Orientation orientation, int breadth, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int breadth_;
    mutable TCellTextPainter text_;
};

// The fixed cell where the header row meets the slot-number column.
class TFixedCorner : public QWidget {
    Q_OBJECT
public:
    TFixedCorner(const QString& text, QWidget* parent);
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    TCellTextPainter cellText_;
};

// The selectable cells.
class TGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable TCellTextPainter text_;
};
