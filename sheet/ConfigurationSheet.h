#pragma once

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
struct TConfiguration;

// The printable sheet of a configuration for the customer: the settings, the eleven options
// with their captions and every slot in use (slot, name, number), each page headed by
// `fileName` and `date`; the directory's table repeats its heading on every page. Needs a
// QGuiApplication (for the fonts) but no display: the offscreen platform does.
namespace ConfigurationSheet {

// The page the sheet is laid out for: A4 upright, with 15 mm margins.
QPageLayout PageLayout();
// The resolution it is drawn at, in dots per inch: where a device lets it be chosen, the sheet
// comes out the same on paper as in a PDF.
constexpr int Resolution = 300;

// Paints the sheet on `device` (a printer or a PDF writer), one page after another, laid out
// for the device's page as it is set. False when the device cannot be painted on (a printer
// that cannot start).
bool Paint(QPagedPaintDevice& device, const TConfiguration& configuration, const QString& fileName,
           const QDate& date);

// The sheet as an A4 PDF, at Resolution.
QByteArray Pdf(const TConfiguration& configuration, const QString& fileName, const QDate& date);

}  // namespace ConfigurationSheet
