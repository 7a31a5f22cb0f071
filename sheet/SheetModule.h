#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class QCoreApplication;
struct TConfiguration;

// The printable sheet as a module of its own (modules/ModuleLoader.h), which dorvanex-cli loads
// only when `report` runs, so that no other command loads Qt Gui. Its one exported function,
// named by SheetModuleEntry, hands out this table.
struct TSheetModule {
    const char* Version;  // DorvanexVersion
    // The application `report` runs in: the sheet's fonts need a QGuiApplication, on the
    // platform the program has chosen (one that needs no display).
    QCoreApplication* (*MakeApplication)(int& argc, char** argv);
    // ConfigurationSheet::Pdf, drawn in that application.
    QByteArray (*Pdf)(const TConfiguration& configuration, const QString& fileName,
                      const QDate& date);
};

using TSheetModuleEntry = const TSheetModule* (*)();
inline constexpr char SheetModuleEntry[] = "DorvanexSheetModule";
