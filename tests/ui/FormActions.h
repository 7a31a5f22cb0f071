#pragma once

#include <QByteArray>
#include <QString>

#include "FormFixture.h"

// What the user does with the window on a fake port in virtual time, as the window's suites
// share it.
namespace FormActions {

// A number stored through NOME:, NUMERO: and a click on "Inserisci".
void InsertNumber(TForm1& form, const QString& name, const QString& number);

// "Leggi" to its end: the dialer answers, and sends `image` once asked for it.
void Read(TFormFixture& fixture, const QByteArray& image);

// "Scrivi" to its end: the dialer answers, and every block goes out.
void Write(TFormFixture& fixture);

// The image of a dialer that holds one number in slot 0 and a transmit volume of 7.
QByteArray ImageWithOneNumber();

}  // namespace FormActions
