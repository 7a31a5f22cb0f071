#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class QCoreApplication;
struct TConfiguration;

// The printable sheet as a module of its own, which dorvanex-cli loads only when `report` runs,
// so that no other command loads Qt Gui. The module exports one plain function, named by
// SheetModuleEntry, that hands out this table. Program and module are built from the same tree
// and pass Qt's and the core's types as they are; the version they were built as tells a module
// of another build.
struct TSheetModule {
    const char* Version;  // DorvanexVersion
    // The application `report` runs in: Qt Gui on its offscreen platform, which needs no display
    // (the sheet's fonts need a QGuiApplication).
    QCoreApplication* (*MakeApplication)(int& argc, char** argv);
    // ConfigurationSheet::Pdf, drawn in that application.
    QByteArray (*Pdf)(const TConfiguration& configuration, const QString& fileName,
                      const QDate& date);
};

using TSheetModuleEntry = const TSheetModule* (*)();
inline constexpr char SheetModuleEntry[] = "DorvanexSheetModule";
