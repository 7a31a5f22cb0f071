#pragma once

#include <QLabel>

// A label that fits its width to its text whenever the text changes, as the design's labels
// do. A right-aligned one keeps its right edge, any other its left edge; the height stays.
class TAutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    enum class TAnchor { Left, Right };

    TAutoSizeLabel(TAnchor anchor, QWidget* parent);

    void SetCaption(const QString& text);

private:
    TAnchor anchor_;
};
