#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QProgressBar;
class QWidget;

// What a widget shows, taken from its rendering (the texts it paints, the colours of its
// pixels), never from the properties the code under test has just set.
namespace Rendered {

using TColourTest = std::function<bool(const QColor&)>;

// Every text the widget and its children paint, in painting order.
QStringList Texts(QWidget& widget);
// The texts the widget paints, joined; empty when it paints none.
QString Text(QWidget& widget);

// How many pixels of the widget's rendering pass the test.
int Pixels(QWidget& widget, const TColourTest& test);
// How many pixel columns across the middle of the widget pass the test: the filled part of a
// progress bar.
int FilledColumns(QWidget& widget, const TColourTest& test);

// How many pixel columns of a progress bar are painted in (about) its highlight colour.
int BarFill(QProgressBar& bar);

// Kinds of ink, loose enough to take in the blended pixels at the edges of glyphs and bars.
bool IsRed(const QColor& colour);
bool IsDark(const QColor& colour);
bool IsGreen(const QColor& colour);
// Within a few steps of `colour` in every channel: a bar's fill is drawn a little lighter than
// its highlight colour.
TColourTest Near(const QColor& colour);

}  // namespace Rendered
