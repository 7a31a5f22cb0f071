// How the directory grid paints: its fixed header row and slot column answer their size
// without measuring texts, and every cell shows, pixel for pixel, what QPainter::drawText
// shows for the same text in the same cell.
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include "model/AnsiCodePage.h"
#include "model/NumberDirectory.h"
#include "ui/DirectoryGrid.h"
#include "ui/FormFonts.h"
#include "ui/GridCellPainting.h"

namespace {

// Distance in pixels from a cell's left and top edges to its text. The cell painter under test has
// to use the same inset, or every picture with visible text would differ.
constexpr int kInset = 2;

// A header model that counts what the header asks of it.
class TCountingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        ++Asked;
        return QStandardItemModel::headerData(section, orientation, role);
    }
    // Mutable because headerData is const. The test sets it back to zero once the model is
    // attached.
    mutable int Asked = 0;
};

// The cell as drawText draws it, as the grid drew every cell before it prepared texts.
void DrawTextCell(QPainter& painter, const QRect& cell, const QString& text) {
    // setClipRect replaces whatever clip the painter had. Inside a grid the same painter goes on
    // to other cells, so save and restore bring the old clip back.
    painter.save();
    painter.setClipRect(cell);
    // Only the top left corner moves: for a cell at (11, 7) the text starts at (13, 9), while the
    // right and bottom edges stay those of the cell.
    painter.drawText(cell.adjusted(kInset, kInset, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

// The selectable cells drawn that way.
class TDrawTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the background of selected cells alone; the others keep what the view has already
    // painted. The fill has to come before the text, which it would otherwise cover.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        }
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        DrawTextCell(*painter, option.rect, index.data(Qt::DisplayRole).toString());
    }
};

using TPaint = std::function<void(QPainter&, const QRect&)>;

// A cell at an odd place of a small picture, on white, in black.
QImage PaintedCell(const QFont& font, QSize cellSize, const TPaint& paint) {
    // The picture is 24 pixels larger than the cell each way. With the cell at (11, 7) that leaves
    // margins of 11 and 13 pixels at the sides and 7 and 17 above and below, so paint that strays
    // outside the cell shows up in the comparison.
    QImage image(cellSize + QSize(24, 24), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    paint(painter, QRect(QPoint(11, 7), cellSize));
    return image;
}

// Name is a string literal that goes into row tags and failure messages.
struct TFont {
    const char* Name;
    QFont Font;
};

// A function and not a constant, because fonts need the application object that QTEST_MAIN
// creates. The substitutes are installed before the fonts are asked for.
QList<TFont> Fonts() {
    FormFonts::InstallSubstitutes();
    return {{"grid font", FormFonts::F4()},
            {"default font", FormFonts::Default()},
            {"largest font", FormFonts::F1()}};
}

const QSize kDigitCell(TDirectoryGrid::DigitColWidth, TDirectoryGrid::RowHeight);
const QSize kNameCell(TDirectoryGrid::NameColWidth, TDirectoryGrid::RowHeight);

// A directory with names and numbers of every kind the grid meets: every character of the
// code page in a digit cell, wide and accented letters, blank and empty cells and names.
void FillVaried(TNumberDirectory& directory) {
    // 24 characters to a slot: byte 53 goes to slot 2, cell 5, and byte 255 to slot 10, cell 15.
    // Slot 11 is therefore the first one free for the entries below.
    for (int byte = 0; byte < 256; ++byte) {
        const QChar c = AnsiCodePage::ToChar(static_cast<unsigned char>(byte));
        directory.SetDigit(byte / 24, byte % 24, TDigitCell(c.unicode()));
    }
    directory.StoreEntry(11, QStringLiteral("mario rossi"), QStringLiteral("0612345678"));
    directory.SetName(12, QString(16, QLatin1Char(' ')));
    directory.SetName(13, QStringLiteral("W"));
    directory.SetName(14, QStringLiteral("ÀÈÌÒÙ Ç€"));
    directory.SetDigit(14, 0, TDigitCell());
    for (int cell = 0; cell < 24; ++cell) {
        // The seven characters repeat across the 24 cells: cells 0, 7, 14 and 21 hold W, and cell
        // 23 holds M.
        directory.SetDigit(15, cell, TDigitCell(u"W@MÂ*#%"[cell % 7]));
    }
}

}  // namespace

class TGridPaintingTest : public QObject {
    Q_OBJECT
private slots:
    void fixedHeaderAnswersWithoutMeasuring_data();
    void fixedHeaderAnswersWithoutMeasuring();
    void cellTextAsDrawText_data();
    void cellTextAsDrawText();
    void preparedTextsFollowTheFont();
    void gridAsDrawText_data();
    void gridAsDrawText();
};

void TGridPaintingTest::fixedHeaderAnswersWithoutMeasuring_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("breadth");
    QTest::addColumn<int>("sections");
    QTest::newRow("header row") << Qt::Horizontal << TDirectoryGrid::RowHeight << 25;
    QTest::newRow("slot column") << Qt::Vertical << TDirectoryGrid::SlotColWidth << 1000;
}

void TGridPaintingTest::fixedHeaderAnswersWithoutMeasuring() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, breadth);
    QFETCH(int, sections);
    // Only the tested orientation gets many sections, 1 x 25 for the header row and 1000 x 1 for
    // the slot column. A hint that measured texts would have to ask this model for them.
    TCountingModel model(orientation == Qt::Vertical ? sections : 1,
                         orientation == Qt::Horizontal ? sections : 1);
    TFixedCellHeader header(orientation, breadth, nullptr);
    header.setModel(&model);
    // Attaching the model may already ask for header data, so counting starts here and covers
    // sizeHint alone.
    model.Asked = 0;

    const QSize hint = header.sizeHint();

    QCOMPARE(model.Asked, 0);
    QCOMPARE(orientation == Qt::Horizontal ? hint.height() : hint.width(), breadth);
    // The maximum is checked as well as the hint, so that a layout cannot make the header broader
    // than its fixed size.
    QCOMPARE(orientation == Qt::Horizontal ? header.maximumHeight() : header.maximumWidth(),
             breadth);
}

void TGridPaintingTest::cellTextAsDrawText_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QSize>("cellSize");
    QTest::addColumn<QString>("text");
    for (const TFont& font : Fonts()) {
        for (int byte = 0; byte < 256; ++byte) {
            const QChar c = AnsiCodePage::ToChar(static_cast<unsigned char>(byte));
            // The tag gives the byte in hexadecimal because some of these characters cannot be
            // printed.
            QTest::addRow("%s, byte 0x%02X in a digit cell", font.Name, byte)
                << font.Font << kDigitCell << QString(c);
        }
        // Includes blanks alone, leading and trailing blanks, and a text of 19 characters, longer
        // than the 16 of a padded name.
        for (const QString& text :
             {QStringLiteral("W"), QStringLiteral("Ŵ"), QStringLiteral("Ä"), QStringLiteral("5"),
              QStringLiteral(" "), QString(16, QLatin1Char(' ')),
              QStringLiteral("MARIO ROSSI     "), QStringLiteral("  X"),
              QStringLiteral("ÀÈÌÒÙ Ç€ WWWWWWWWWW"), QStringLiteral("NOME")}) {
            QTest::addRow("%s, \"%s\" in a name cell", font.Name, qPrintable(text))
                << font.Font << kNameCell << text;
        }
        for (const QString& text : {QStringLiteral("N:"), QStringLiteral("999")}) {
            QTest::addRow("%s, \"%s\" in the slot column", font.Name, qPrintable(text))
                << font.Font << QSize(TDirectoryGrid::SlotColWidth, TDirectoryGrid::RowHeight)
                << text;
        }
        // A null string: the expected picture is plain white.
        QTest::addRow("%s, nothing", font.Name) << font.Font << kDigitCell << QString();
    }
}

void TGridPaintingTest::cellTextAsDrawText() {
    QFETCH(QFont, font);
    QFETCH(QSize, cellSize);
    QFETCH(QString, text);
    // A new painter for each row, so every text is prepared from scratch here. Reuse is covered by
    // preparedTextsFollowTheFont.
    TCellTextPainter cellText;
    const QImage painted = PaintedCell(font, cellSize, [&](QPainter& painter, const QRect& cell) {
        cellText.Paint(painter, cell, text);
    });
    const QImage expected = PaintedCell(font, cellSize, [&](QPainter& painter, const QRect& cell) {
        DrawTextCell(painter, cell, text);
    });
    QCOMPARE(painted, expected);
}

// One painter through a change of font: each character is drawn in the font it is painted in,
// not the one it was first prepared for.
void TGridPaintingTest::preparedTextsFollowTheFont() {
    TCellTextPainter cellText;
    // The second round returns to each font after the others have been used: "8" in the grid font
    // comes right after "W" in the largest font. A text kept from another font would show as a
    // difference.
    for (int round = 0; round < 2; ++round) {
        for (const TFont& font : Fonts()) {
            for (const QString& text : {QStringLiteral("8"), QStringLiteral("W")}) {
                const QImage painted =
                    PaintedCell(font.Font, kDigitCell, [&](QPainter& painter, const QRect& cell) {
                        cellText.Paint(painter, cell, text);
                    });
                const QImage expected =
                    PaintedCell(font.Font, kDigitCell, [&](QPainter& painter, const QRect& cell) {
                        DrawTextCell(painter, cell, text);
                    });
                QVERIFY2(painted == expected, font.Name);
            }
        }
    }
}

void TGridPaintingTest::gridAsDrawText_data() {
    QTest::addColumn<bool>("varied");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<int>("selectedCol");
    QTest::addColumn<int>("scrolledTo");
    QTest::newRow("start-up: every digit cell a blank") << false << 1 << 1 << 0;
    // Grid rows and columns count the headers, and column 1 is the name. Row 3, column 7 is
    // therefore slot 2, digit cell 5, where FillVaried put byte 53, the character 5.
    QTest::newRow("every character, a digit selected") << true << 3 << 7 << 0;
    QTest::newRow("names, a name selected") << true << 12 << 1 << 0;
    // Row 16, column 2 is slot 15, digit cell 0, which holds W. The selected cell must still be in
    // view after scrolling, since the last check reads one of its pixels.
    QTest::newRow("scrolled down, a wide letter selected") << true << 16 << 2 << 5;
}

// The whole grid as the window shows it, against the same grid whose cells drawText draws.
void TGridPaintingTest::gridAsDrawText() {
    QFETCH(bool, varied);
    QFETCH(int, selectedRow);
    QFETCH(int, selectedCol);
    QFETCH(int, scrolledTo);
    FormFonts::InstallSubstitutes();
    // Declared before the grids, which both refer to it, so that it outlives them.
    TNumberDirectory directory;
    if (varied) {
        FillVaried(directory);
    }
    TDirectoryGrid grid(directory, nullptr);
    TDirectoryGrid reference(directory, nullptr);
    // The view does not take ownership of a delegate, so the reference grid is made its parent.
    // Headers are not drawn by the item delegate and come out the same way in both grids.
    reference.setItemDelegate(new TDrawTextDelegate(&reference));
    for (TDirectoryGrid* shown : {&grid, &reference}) {
        shown->setFont(FormFonts::F4());
        shown->resize(514, 573);
        // SetCell takes the row first, while CellRect below takes the column first. Scrolling
        // comes last because selecting a cell can itself move the view.
        shown->SetCell(selectedRow, selectedCol);
        shown->scrollTo(shown->model()->index(scrolledTo, 0), QAbstractItemView::PositionAtTop);
    }
    const QImage shown = grid.grab().toImage();
    QCOMPARE(shown, reference.grab().toImage());
    // What was compared shows the selection: not two empty pictures.
    const QPoint insideSelection = grid.viewport()->mapTo(
        &grid, grid.CellRect(selectedCol, selectedRow).topLeft() + QPoint(1, 1));
    // The pixel lies 1 pixel inside the cell, before the text starts at 2, so it shows the bare
    // highlight. It is mapped from the viewport because the picture covers the whole grid, headers
    // included.
    QCOMPARE(shown.pixelColor(insideSelection), grid.palette().color(QPalette::Highlight));
}

QTEST_MAIN(TGridPaintingTest)
#include "tst_gridpainting.moc"
