#include "ui/GridCellPainting.h"

#include <QPainter>

namespace {

constexpr int kTextInset = 2;

void PaintCellText(QPainter& painter, const QRect& cell, const QString& text) {
    painter.save();
    painter.setClipRect(cell);
    painter.drawText(cell.adjusted(kTextInset, kTextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     text);
    painter.restore();
}

}  // namespace

void PaintFixedCell(QPainter& painter, const QRect& cell, const QString& text,
                    const QPalette& palette) {
    painter.fillRect(cell, palette.button());
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.setPen(palette.color(QPalette::ButtonText));
    PaintCellText(painter, cell, text);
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
    PaintFixedCell(*painter, rect,
                   model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
                   palette());
}

TFixedCorner::TFixedCorner(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void TFixedCorner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFixedCell(painter, rect(), text_, palette());
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        painter->fillRect(option.rect, option.palette.highlight());
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    PaintCellText(*painter, option.rect, index.data(Qt::DisplayRole).toString());
}
