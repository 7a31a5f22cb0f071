// A dialer that answers with garbage, sends a short image, more than a whole image, or a
// signal reading in the middle of its image, as the window shows it.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "link/EepromImage.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"
#include "sim/DeviceImages.h"
#include "tests/ui/FormFixture.h"
#include "tests/ui/Rendered.h"
#include "tests/ui/WindowOnLine.h"
#include "ui/AutoSizeLabel.h"

namespace {

constexpr int kPatience = 30000;
const QString kSignalCaption = QStringLiteral("Livello GSM:");

TSimulatedDeviceOptions WithReply(const QByteArray& reply) {
    TSimulatedDeviceOptions options;
    options.Reply = reply;
    return options;
}

TSimulatedDeviceOptions WithImage(const QByteArray& image) {
    TSimulatedDeviceOptions options;
    options.Image = image;
    return options;
}

// The marker, then every byte value in a fixed pseudo-random order.
QByteArray NoiseAfterMarker() {
    QRandomGenerator generator(6);
    QByteArray image(TEepromImage::Size, Qt::Uninitialized);
    for (char& byte : image) {
        byte = char(generator.bounded(256));
    }
    image[0] = 'A';
    return image;
}

QByteArray WithSignalLineAt(qsizetype offset) {
    QByteArray image = DeviceImages::Configured();
    return image.insert(offset, "+CSQ: 18,99\r\n");
}

}  // namespace

class TDeviceAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void leggi_data();
    void leggi();
};

void TDeviceAnswersTest::leggi_data() {
    QTest::addColumn<TSimulatedDeviceOptions>("options");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("buttonsEnabled");
    QTest::addColumn<QString>("signalText");
    // The image whose decoding the window shows; empty when nothing is decoded.
    QTest::addColumn<QByteArray>("decoded");

    QTest::newRow("garbage instead of the reply")
        << WithReply(QByteArray("\xff\xfe"
                                "AT+CONNESSO\0ERROR\r\n",
                                21))
        << "RIPROVA" << true << kSignalCaption << QByteArray();
    QTest::newRow("erased memory")
        << WithImage(DeviceImages::Erased()) << "EEPROM NON INIZIALIZZATA!" << false
        << kSignalCaption << QByteArray();
    QTest::newRow("noise after the marker")
        << WithImage(NoiseAfterMarker()) << "" << true << kSignalCaption << NoiseAfterMarker();
    // No time limit: the read waits for bytes that never come.
    QTest::newRow("short image") << WithImage(DeviceImages::Configured().left(30000)) << "LETTURA"
                                 << false << kSignalCaption << QByteArray();
    // What follows the image is only kept; it is never taken for a reading.
    QTest::newRow("more than a whole image")
        << WithImage(DeviceImages::Configured() + "+CSQ: 18,99\r\n" + QByteArray(4000, '7')) << ""
        << true << kSignalCaption << DeviceImages::Configured();
    // The reading is shown and empties the buffer, image bytes included: the read then waits
    // for bytes that never come.
    QTest::newRow("signal reading inside the image")
        << WithImage(WithSignalLineAt(16000)) << "" << false << "Livello GSM: 18" << QByteArray();
}

void TDeviceAnswersTest::leggi() {
    QFETCH(TSimulatedDeviceOptions, options);
    QFETCH(QString, status);
    QFETCH(bool, buttonsEnabled);
    QFETCH(QString, signalText);
    QFETCH(QByteArray, decoded);

    TWindowOnLine rig(options);
    TForm1& form = rig.Form();
    form.Bleggi()->click();

    const bool handshakes = options.Reply.contains("AT+Connesso");
    const qint64 sent = options.Reply.size() + (handshakes ? options.Image.size() : 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Port().BytesRead(), sent, kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(Rendered::Text(*form.Label13()), status, kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(LinkButtonsEnabled(rig.Form()), buttonsEnabled, kPatience);
    QCOMPARE(Rendered::Text(*form.Label18()), signalText);
    QCOMPARE(rig.Prompts().Errors, QStringList());
    QCOMPARE(rig.Device().DisconnectCount(), buttonsEnabled ? 1 : 0);

    TConfiguration expected;
    expected.Settings.ApplyStartupValues();
    expected.ClearForDeviceRead();
    if (!decoded.isEmpty()) {
        QVERIFY(TEepromImage::Decode(AnsiCodePage::Decode(decoded), expected));
    }
    const TDeviceSettings& expectedSettings = expected.Settings;
    const TNumberDirectory& expectedDirectory = expected.Directory;
    const TDeviceSettings& settings = form.DeviceSettings();
    QCOMPARE(settings.IdCode(), expectedSettings.IdCode());
    QCOMPARE(settings.VolumeRx(), expectedSettings.VolumeRx());
    QCOMPARE(settings.VolumeTx(), expectedSettings.VolumeTx());
    QCOMPARE(settings.CompDelay(), expectedSettings.CompDelay());
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        QCOMPARE(settings.OptionFlag(flag), expectedSettings.OptionFlag(flag));
    }
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        QCOMPARE(form.NumberDirectory().Entry(slot).Digits, expectedDirectory.Entry(slot).Digits);
    }
}

QTEST_MAIN(TDeviceAnswersTest)
#include "tst_deviceanswers.moc"
