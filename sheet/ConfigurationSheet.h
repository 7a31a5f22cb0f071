#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

struct TConfiguration;

// The printable sheet of a configuration for the customer: an A4 PDF with the settings, the
// eleven options with their captions and every slot in use (slot, name, number), each page
// headed by `fileName` and `date`; the directory's table repeats its heading on every page.
// Needs a QGuiApplication (for the fonts) but no display: the offscreen platform does.
QByteArray ConfigurationSheetPdf(const TConfiguration& configuration, const QString& fileName,
                                 const QDate& date);
