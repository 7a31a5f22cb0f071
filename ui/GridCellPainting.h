#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

// How the directory grid draws its cells: the text 2 pixels in from the cell's top left corner
// and clipped to the cell, never shortened with an ellipsis (a digit cell is only 13 pixels
// wide); the fixed row and column in the button face colour.

void PaintFixedCell(QPainter& painter, const QRect& cell, const QString& text,
                    const QPalette& palette);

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
};

// The selectable cells.
class TGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
