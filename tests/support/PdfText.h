#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF's pages as poppler's pdftotext reads it, run with `options` before the
// file; when pdftotext fails, a text saying so, which no page holds. A Windows test under Wine
// runs the machine's own pdftotext (see PdfText.cpp).
QString PdfText(const QString& path, const QStringList& options = {});
