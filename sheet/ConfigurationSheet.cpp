/*
 * Lays a configuration out as one rich-text document and paints it page by page, either on a
 * device the caller supplies or into a PDF held in memory. Pdf() prepares a writer and hands it to
 * Paint(), which sizes the document to the device, has Fill() put in the headings and tables, and
 * then draws one slice of the document under a header on each page. Fill() passes a single cursor
 * through Heading() and AddTable(), and each of them must leave it where the next piece belongs.
 * Lengths while painting are in the device's dots, so the device has to be set up before Paint()
 * runs.
 */
#include "sheet/ConfigurationSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QColor>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "model/Configuration.h"
#include "model/SettingsText.h"
#include "model/SlotText.h"
#include "texts/Italian.h"

namespace {

const QString kChecked = QStringLiteral("[X]");
const QString kUnchecked = QStringLiteral("[  ]");

constexpr qreal kMarginMm = 15;
constexpr qreal kBodyPoints = 10;
constexpr qreal kHeadingPoints = 12;
constexpr qreal kHeaderPoints = 9;

// The size of -1 is only a placeholder: setPointSizeF() sets the real one. The style hint steers
// Qt to another sans serif font where the named family is not installed.
QFont SheetFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"), -1, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

// `width` and the columns' `shares` in percent, of the page and of the table.
QTextTableFormat TableFormat(qreal width, const QList<qreal>& shares, int headerRows) {
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(160, 160, 160));
    format.setBorder(2);  // in the writer's dots: a hairline
    format.setCellPadding(4);
    format.setCellSpacing(0);
    // Qt repeats this many leading rows on each page the table runs on to; 0 repeats none.
    format.setHeaderRowCount(headerRows);
    format.setBorderCollapse(true);
    QList<QTextLength> columns;
    for (const qreal share : shares) {
        // A share is a part of the table, not of the page: with a table width of 45 and shares of
        // 75 and 25, the first column takes 33.75 percent of the page's width.
        columns << QTextLength(QTextLength::PercentageLength, share);
    }
    format.setColumnWidthConstraints(columns);
    format.setWidth(QTextLength(QTextLength::PercentageLength, width));
    return format;
}

void Heading(QTextCursor& cursor, const QString& text) {
    QTextCharFormat format;
    format.setFont(SheetFont(kHeadingPoints, true));
    QTextBlockFormat block;
    block.setTopMargin(12);
    block.setBottomMargin(6);
    // The character format goes to the new paragraph as well as the block format, so the text
    // inserted next comes out in the heading's font.
    cursor.insertBlock(block, format);
    cursor.insertText(text);
}

// Fills `table` row by row; `bold` rows are headings.
void FillTable(QTextTable* table, const QList<QStringList>& rows, int boldRows) {
    QTextCharFormat plain;
    plain.setFont(SheetFont(kBodyPoints));
    QTextCharFormat bold;
    bold.setFont(SheetFont(kBodyPoints, true));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            // The cursor is taken afresh from each cell, so the caller's own cursor does not move.
            // A row must not have more texts than the table has columns, as there would be no cell
            // to take them.
            QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
            cell.insertText(rows[row][column], row < boldRows ? bold : plain);
        }
    }
}

void AddTable(QTextCursor& cursor, const QList<QStringList>& rows, qreal width,
              const QList<qreal>& shares, int headerRows) {
    // The number of columns comes from `shares`, the number of rows from `rows`; the header rows
    // are also the ones FillTable() sets in bold.
    QTextTable* table = cursor.insertTable(int(rows.size()), int(shares.size()),
                                           TableFormat(width, shares, headerRows));
    FillTable(table, rows, headerRows);
    // insertTable() leaves the cursor inside the first cell. Without this move the next heading or
    // table would be nested in that cell instead of following the table.
    cursor.movePosition(QTextCursor::End);
}

void Fill(QTextDocument& document, const TConfiguration& configuration) {
    QTextCursor cursor(&document);
    // One layout at the end instead of one per cell: a table is laid out whole on every change.
    cursor.beginEditBlock();
    cursor.setCharFormat([] {
        QTextCharFormat format;
        format.setFont(SheetFont(kBodyPoints));
        return format;
    }());

    Heading(cursor, Italian::ConfigurationCaption());
    QList<QStringList> settings;
    for (const SettingsText::TSetting& setting : SettingsText::Settings(configuration.Settings)) {
        settings.append({setting.Caption, QString::number(setting.Value)});
    }
    AddTable(cursor, settings, 45, {75, 25}, 0);

    QList<QStringList> flags;
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        flags.append({configuration.Settings.OptionFlag(flag) ? kChecked : kUnchecked,
                      TDeviceSettings::FlagCaption(flag)});
    }
    // Keeps an empty paragraph between the settings' table and the flags' table, which has no
    // heading of its own.
    cursor.insertBlock();
    AddTable(cursor, flags, 45, {12, 88}, 0);

    Heading(cursor, Italian::DirectoryCaption());
    QList<QStringList> directory{
        {Italian::SlotHeader(), Italian::NameHeader(), Italian::NumberHeader()}};
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = configuration.Directory.Entry(slot);
        // Unused slots are left out, but a row shows the slot's own index and not its position in
        // the list: with only slots 0 and 7 in use, the rows read 0 and 7.
        if (SlotText::InUse(entry)) {
            directory.append(
                {QString::number(slot), SlotText::Name(entry), SlotText::Number(entry)});
        }
    }
    AddTable(cursor, directory, 100, {10, 40, 50}, 1);
    cursor.endEditBlock();
}

// The three texts share one rectangle and differ only in alignment, so nothing stops a long file
// name from running into the title. The line is drawn along the bottom of `area`, whose height
// therefore sets its distance from the text.
void PaintHeader(QPainter& painter, const QRectF& area, const QString& fileName,
                 const QString& date, const QString& page) {
    painter.setFont(SheetFont(kHeaderPoints));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, fileName);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, Italian::Title());
    painter.drawText(area, Qt::AlignRight | Qt::AlignTop, date + QStringLiteral("   ") + page);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

}  // namespace

namespace ConfigurationSheet {

QPageLayout PageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

bool Paint(QPagedPaintDevice& device, const TConfiguration& configuration, const QString& fileName,
           const QDate& date) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    painter.setFont(SheetFont(kHeaderPoints));
    const qreal headerHeight = painter.fontMetrics().height() * 2.5;
    const QSizeF body(device.width(), device.height() - headerHeight);
    // The device and the page are set before the content comes in, so that the sheet is laid
    // out once, at the end of Fill's edit: a layout for Qt's default page first, then another for
    // the page, took as long as the drawing.
    QTextDocument document;
    document.setDocumentMargin(0);
    // Makes point sizes resolve at the device's resolution instead of the screen's: at 300 dots
    // per inch, 10 points are about 42 dots. The page size below is in the same dots.
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(body);
    Fill(document, configuration);
    const int pages = document.pageCount();
    const QString shownDate = date.toString(QStringLiteral("dd/MM/yyyy"));
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            // begin() has already opened the first page, so a new one is asked for only between
            // pages; asking before each would put a blank page in front.
            device.newPage();
        }
        PaintHeader(painter, QRectF(0, 0, body.width(), painter.fontMetrics().height() * 1.5),
                    fileName, shownDate, QStringLiteral("%1/%2").arg(page + 1).arg(pages));
        painter.save();
        // The document is one tall strip with its pages `body.height()` apart. With a body of 3000
        // dots and a header of 100, the second page is shifted by 100 - 3000 = -2900, which brings
        // the strip's row 3000 to just below the header. The save and restore around it keep the
        // shift away from the next page's header.
        painter.translate(0, headerHeight - page * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
    }
    return painter.end();
}

QByteArray Pdf(const TConfiguration& configuration, const QString& fileName, const QDate& date) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the buffer it writes to is read. Resolution and
        // page layout must be set before Paint(), which takes its measures from the writer.
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setPageLayout(PageLayout());
        writer.setTitle(Italian::Title() + QStringLiteral(" - ") + fileName);
        writer.setCreator(QStringLiteral("dorvanex-cli"));
        Paint(writer, configuration, fileName, date);
    }
    return buffer.data();
}

}  // namespace ConfigurationSheet
