/*
 * Measures each caption in the label's current font and resizes the label around it.
 */
#include "ui/AutoSizeLabel.h"

TAutoSizeLabel::TAutoSizeLabel(TAnchor anchor, QWidget* parent) : QLabel(parent), anchor_(anchor) {
    setTextFormat(Qt::PlainText);
    setAlignment((anchor == TAnchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void TAutoSizeLabel::SetCaption(const QString& text) {
    setText(text);
    const QRect old = geometry();
    const int width = fontMetrics().horizontalAdvance(text);
    // Anchored right at x 100 and 50 wide, a text 30 wide starts at 120.
    const int left = anchor_ == TAnchor::Right ? old.x() + old.width() - width : old.x();
    setGeometry(left, old.y(), width, old.height());
}
