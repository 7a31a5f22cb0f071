#pragma once

#include <QString>

// The window's own texts that are written in more than one place: what its handlers show in
// the status line, and the captions the command-line tool prints as the window shows them.
// The link's texts are in link/StatusTexts.h, the captions of the settings and the flags in
// model/SettingsTable.h; the captions nothing else shows stay with the window's design.
namespace WindowTexts {

inline const QString Title = QStringLiteral("Programmazione Dorvanex");

// The status line.
inline const QString FileRejected = QStringLiteral("File non corretto");
inline const QString NumberTooLong = QStringLiteral("Numero massimo 24 cifre!");
inline const QString NumberMissing = QStringLiteral("Inserire Numero!");
inline const QString NameTooLong = QStringLiteral("Nome massimo 16 caratteri!");

// The settings' heading.
inline const QString ConfigurationCaption = QStringLiteral("Configurazione:");

// The directory's caption, and the grid's header: slot, name, number.
inline const QString DirectoryCaption = QStringLiteral("Numeri attuatore:");
inline const QString SlotHeader = QStringLiteral("N:");
inline const QString NameHeader = QStringLiteral("NOME");
inline const QString NumberHeader = QStringLiteral("NUMERO:");

}  // namespace WindowTexts
