#pragma once

#include <QString>

// The texts the link shows in the status line, the signal label and the link-state label.
// The command-line tool prints several of them, so they are written in one place.
namespace StatusTexts {

inline const QString Connecting = QStringLiteral("CONNESSIONE");
inline const QString Connected = QStringLiteral("CONNESSIONE RIUSCITA");
inline const QString ConnectionFailed = QStringLiteral("CONNESSIONE FALLITA");
inline const QString Retry = QStringLiteral("RIPROVA");
inline const QString Reading = QStringLiteral("LETTURA");
inline const QString Uninitialised = QStringLiteral("EEPROM NON INIZIALIZZATA!");
inline const QString Writing = QStringLiteral("SCRITTURA");
inline const QString WriteFailed = QStringLiteral("SCRITTURA NON RIUSCITA");

// The signal label, followed by the level's two characters.
inline const QString SignalCaption = QStringLiteral("Livello GSM: ");

// The link-state label.
inline const QString LinkUp = QStringLiteral("CONNESSO");
inline const QString LinkDown = QStringLiteral("SCONNESSO");

}  // namespace StatusTexts
