#include "ui/GridCellPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kTextInset = 2;
constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignTop;
// Room left around a glyph's ink, from its metrics, before it counts as touching the clip:
// antialiasing and hinting may spread it by up to a pixel.
constexpr qreal kInkMargin = 1;

bool IsBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

// Characters drawText treats as it treats any other: QPainter takes U+009C as the separator of
// a text's length variants, and controls and unassigned code points are not worth the risk.
bool CanBePrepared(QChar c) {
    return c.isPrint() && !c.isSurrogate();
}

}  // namespace

void TCellTextPainter::Paint(QPainter& painter, const QRect& cell, const QString& text) {
    if (IsBlank(text)) {
        return;
    }
    const QRect textRect = cell.adjusted(kTextInset, kTextInset, 0, 0);
    if (text.size() != 1 || !CanBePrepared(text.front())) {
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(textRect, kTextAlignment, text);
        painter.restore();
        return;
    }
    const TPrepared& prepared = Prepared(text.front(), painter.font());
    const QPointF origin = textRect.topLeft();
    // drawText clips to the text's rectangle when the layout does not fit in it.
    const bool layoutFits = QRectF(textRect).contains(QRectF(origin, prepared.LayoutSize));
    const QRectF clip = layoutFits ? QRectF(cell) : QRectF(cell & textRect);
    if (clip.contains(prepared.Ink.translated(origin))) {
        painter.drawStaticText(origin, prepared.Text);
        return;
    }
    painter.save();
    painter.setClipRect(clip);
    painter.drawStaticText(origin, prepared.Text);
    painter.restore();
}

const TCellTextPainter::TPrepared& TCellTextPainter::Prepared(QChar character, const QFont& font) {
    if (font != font_) {
        font_ = font;
        prepared_.clear();
    }
    auto found = prepared_.find(character.unicode());
    if (found != prepared_.end()) {
        return *found;
    }
    const QString text(character);
    TPrepared prepared;
    prepared.Text.setText(text);
    prepared.Text.setTextFormat(Qt::PlainText);
    prepared.Text.prepare(QTransform(), font);
    const QFontMetricsF metrics(font);
    // The size drawText lays the text out in: a bounding rectangle much larger than any cell.
    constexpr qreal kRoomy = 1e6;
    prepared.LayoutSize =
        metrics.boundingRect(QRectF(0, 0, kRoomy, kRoomy), kTextAlignment, text).size();
    prepared.Ink = metrics.boundingRect(character)
                       .translated(0, metrics.ascent())
                       .adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    return *prepared_.insert(character.unicode(), prepared);
}

void PaintFixedCell(QPainter& painter, TCellTextPainter& text, const QRect& cell,
                    const QString& content, const QPalette& palette) {
    painter.fillRect(cell, palette.button());
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.setPen(palette.color(QPalette::ButtonText));
    text.Paint(painter, cell, content);
}

TFixedCellHeader::TFixedCellHeader(Qt::Orientation orientation, int breadth, QWidget* parent)
    : QHeaderView(orientation, parent), breadth_(breadth) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(breadth);
    } else {
        setFixedWidth(breadth);
    }
}

QSize TFixedCellHeader::sizeHint() const {
    return orientation() == Qt::Horizontal ? QSize(length(), breadth_) : QSize(breadth_, length());
}

void TFixedCellHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    PaintFixedCell(*painter, text_, rect,
                   model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
                   palette());
}

TFixedCorner::TFixedCorner(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void TFixedCorner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFixedCell(painter, cellText_, rect(), text_, palette());
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->fillRect(option.rect, option.palette.highlight());
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    text_.Paint(*painter, option.rect, index.data(Qt::DisplayRole).toString());
}
