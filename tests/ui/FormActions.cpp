/*
 * Plays both sides of a session in the test's own thread: it clicks the window's controls, then
 * feeds the fake port and moves the virtual clock. The order matters, as the window gets each
 * answer at the point where it waits for it.
 */
#include "FormActions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "link/EepromImage.h"

using namespace std::chrono_literals;

namespace FormActions {

void InsertNumber(TForm1& form, const QString& name, const QString& number) {
    form.ENome()->setText(name);
    form.ENumero()->setText(number);
    QTest::mouseClick(form.BInserisci(), Qt::LeftButton);
}

void Read(TFormFixture& fixture, const QByteArray& image) {
    fixture.Form->Bleggi()->click();
    fixture.Port.Receive("AT+Connesso");
    // No real time passes; the image follows this wait.
    fixture.Clock.Advance(5000ms);
    fixture.Port.Receive(image);
}

void Write(TFormFixture& fixture) {
    fixture.Form->BScrivi()->click();
    fixture.Port.Receive("AT+Connesso");
    fixture.Clock.Advance(5000ms);
}

QByteArray ImageWithOneNumber() {
    TConfiguration configuration;
    configuration.Settings.SetVolumeTx(7);
    configuration.Directory.StoreEntry(0, QString(), QStringLiteral("0612345678"));
    return TEepromImage::Encode(configuration);
}

}  // namespace FormActions
