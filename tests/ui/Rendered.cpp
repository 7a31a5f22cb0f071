/*
 * Reads back what a widget paints, in two ways. For texts, the widget is rendered onto a device
 * whose engine stores the strings and drops the rest; for colours, it is grabbed as an image and
 * its pixels are counted by a test function. The colour tests and Near() supply such functions,
 * and BarFill() joins both parts for progress bars.
 */
#include "Rendered.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QProgressBar>
#include <QWidget>
#include <climits>

namespace {

// A paint engine that keeps the texts drawn through it and draws nothing.
class TTextEngine : public QPaintEngine {
public:
    // Claims every feature so that QPainter hands text over as text, without emulating effects by
    // other calls.
    TTextEngine() : QPaintEngine(AllFeatures) {}

    // A false result would keep the painter from starting, and no text would arrive.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { Texts << item.text(); }
    Type type() const override { return User; }

    QStringList Texts;
};

// Reports a size and resolution to Qt and lends it the text engine. The engine is mutable because
// paintEngine() is const while drawing adds to its texts.
class TTextDevice : public QPaintDevice {
public:
    explicit TTextDevice(QSize size) : size_(size) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.Texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        constexpr int kDpi = 96;
        constexpr double kMillimetresPerInch = 25.4;
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                // At 96 dots per inch, 192 pixels are 50.8 millimetres, cut to 50.
                return int(size_.width() * kMillimetresPerInch / kDpi);
            case PdmHeightMM:
                return int(size_.height() * kMillimetresPerInch / kDpi);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return kDpi;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt expects this ratio as a fixed-point number, so a ratio of 1 is the scale
                // factor itself.
                return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    mutable TTextEngine engine_;
};

}  // namespace

namespace Rendered {

QStringList Texts(QWidget& widget) {
    TTextDevice device(widget.size());
    widget.render(&device);
    return device.Texts();
}

QString Text(QWidget& widget) {
    // No separator is put in, so the pieces of a wrapped text run together.
    return Texts(widget).join(QString());
}

int Pixels(QWidget& widget, const TColourTest& test) {
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The test's result adds 1 or 0.
            count += test(image.pixelColor(x, y));
        }
    }
    return count;
}

int FilledColumns(QWidget& widget, const TColourTest& test) {
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        // Only the middle row is read: row 10 of an image 20 high.
        count += test(image.pixelColor(x, image.height() / 2));
    }
    return count;
}

int BarFill(QProgressBar& bar) {
    return FilledColumns(bar, Near(bar.palette().color(QPalette::Highlight)));
}

bool IsRed(const QColor& colour) {
    return colour.red() >= 180 && colour.green() <= 100 && colour.blue() <= 100;
}

bool IsDark(const QColor& colour) {
    return colour.red() <= 80 && colour.green() <= 80 && colour.blue() <= 80;
}

bool IsGreen(const QColor& colour) {
    return colour.green() >= 180 && colour.red() <= 100 && colour.blue() <= 100;
}

TColourTest Near(const QColor& colour) {
    constexpr int kSteps = 48;
    // Copies the colour, as the function outlives the argument. A channel of 100 accepts 52 to
    // 148.
    return [colour](const QColor& pixel) {
        return qAbs(pixel.red() - colour.red()) <= kSteps &&
               qAbs(pixel.green() - colour.green()) <= kSteps &&
               qAbs(pixel.blue() - colour.blue()) <= kSteps;
    };
}

}  // namespace Rendered
