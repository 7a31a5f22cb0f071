/*
 * Exercises the device settings: clamping on assignment, the flag captions, the operations that
 * act on the whole model, and how often Changed is emitted. The rows carry either a field name,
 * looked up in a table of member function pointers, or a function that is run on a newly built
 * model. Where emissions are counted, the spy is attached after any preparation and read after the
 * operation has returned, so that update scopes opened inside it have ended by then.
 */
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "model/DeviceSettings.h"
#include "tests/model/ModelTest.h"

namespace {

using TSetter = void (TDeviceSettings::*)(int);
using TGetter = int (TDeviceSettings::*)() const;

// A setter and its getter as member function pointers, so that one test body can write and read
// back whichever field a row names.
struct TField {
    TSetter set;
    TGetter get;
};

// The table is built on the first call and shared afterwards. A row's field name must be one of
// these keys: value() returns null member pointers for an unknown one, and calling through them is
// undefined.
const QMap<QString, TField>& Fields() {
    static const QMap<QString, TField> fields = {
        {"IdCode", {&TDeviceSettings::SetIdCode, &TDeviceSettings::IdCode}},
        {"VolumeRx", {&TDeviceSettings::SetVolumeRx, &TDeviceSettings::VolumeRx}},
        {"VolumeTx", {&TDeviceSettings::SetVolumeTx, &TDeviceSettings::VolumeTx}},
        {"CompDelay", {&TDeviceSettings::SetCompDelay, &TDeviceSettings::CompDelay}},
    };
    return fields;
}

using TFlags = QList<bool>;

// Copies the flags into a list in index order, so that one comparison covers them together and
// also catches a flag that changed by mistake.
TFlags FlagsOf(const TDeviceSettings& settings) {
    TFlags flags;
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        flags.append(settings.OptionFlag(i));
    }
    return flags;
}

// Builds the expected list with just the given flag on. A negative index, passed as -1 by the rows
// below, leaves them all off; any other index must be below FlagCount.
TFlags OnlyFlag(int index) {
    TFlags flags(TDeviceSettings::FlagCount, false);
    if (index >= 0) {
        flags[index] = true;
    }
    return flags;
}

// Values far from every default, so an operation that forgets a field shows.
void SetUnusualValues(TDeviceSettings& settings) {
    settings.SetIdCode(7);
    settings.SetVolumeRx(8);
    settings.SetVolumeTx(9);
    settings.SetCompDelay(2);
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        settings.SetOptionFlag(i, true);
    }
}

using TOperation = std::function<void(TDeviceSettings&)>;

}  // namespace

void TModelTest::assignmentClamps_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("assigned");
    QTest::addColumn<int>("stored");

    QTest::newRow("IdCode below range") << "IdCode" << 0 << 1;
    QTest::newRow("IdCode above range") << "IdCode" << 9 << 8;
    // A blank read as a digit gives 0x20 - 0x30 = -16. Such a value must end at the lower bound,
    // which is 1 here.
    QTest::newRow("IdCode blank minus '0'") << "IdCode" << -16 << 1;
    QTest::newRow("IdCode in range") << "IdCode" << 6 << 6;
    QTest::newRow("VolumeRx below range") << "VolumeRx" << 0 << 1;
    QTest::newRow("VolumeRx above range") << "VolumeRx" << 10 << 9;
    QTest::newRow("VolumeRx upper bound") << "VolumeRx" << 9 << 9;
    QTest::newRow("VolumeTx below range") << "VolumeTx" << -1 << 1;
    QTest::newRow("VolumeTx above range") << "VolumeTx" << 200 << 9;
    // The same -16 becomes 0 here, not 1, because this field's range starts at 0 while those of
    // the other three start at 1.
    QTest::newRow("CompDelay blank minus '0'") << "CompDelay" << -16 << 0;
    QTest::newRow("CompDelay lower bound") << "CompDelay" << 0 << 0;
    QTest::newRow("CompDelay above range") << "CompDelay" << 10 << 9;
}

void TModelTest::assignmentClamps() {
    QFETCH(QString, field);
    QFETCH(int, assigned);
    QFETCH(int, stored);

    TDeviceSettings settings;
    const TField accessors = Fields().value(field);
    (settings.*accessors.set)(assigned);
    QCOMPARE((settings.*accessors.get)(), stored);
}

void TModelTest::flagCaptions_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");

    QTest::newRow("0 AlarmMainsBattery")
        << int(TDeviceSettings::AlarmMainsBattery) << "Allarme rete/batteria";
    QTest::newRow("1 BatteryNiMh") << int(TDeviceSettings::BatteryNiMh) << "Batteria NI/MH";
    QTest::newRow("2 ClipBlockGsm") << int(TDeviceSettings::ClipBlockGsm) << "Blocco CLIP al GSM";
    QTest::newRow("3 ClipBlockPhone")
        << int(TDeviceSettings::ClipBlockPhone) << "Blocco CLIP al telefono";
    QTest::newRow("4 DialTone") << int(TDeviceSettings::DialTone) << "Tono di libero";
    QTest::newRow("5 CreditAlarm")
        << int(TDeviceSettings::CreditAlarm) << "Allarme su credito < 10 Euro";
    QTest::newRow("6 RingTone") << int(TDeviceSettings::RingTone) << "Tono chiamata";
    // The blank after "GSM" is part of the caption. The comparison is exact, so trimming it in the
    // model would fail this row.
    QTest::newRow("7 GsmNetworkAlarm, trailing blank")
        << int(TDeviceSettings::GsmNetworkAlarm) << "Allarme rete GSM ";
    QTest::newRow("8 ActuatorEnable")
        << int(TDeviceSettings::ActuatorEnable) << "Abilita attuatore";
    QTest::newRow("9 SmsResend") << int(TDeviceSettings::SmsResend) << "Reinvio SMS";
    QTest::newRow("10 AutoOff24h")
        << int(TDeviceSettings::AutoOff24h) << "Autospegnimento ogni 24 ore";
}

void TModelTest::flagCaptions() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QCOMPARE(TDeviceSettings::FlagCaption(index), caption);
}

void TModelTest::wholeSettingsOperations_data() {
    QTest::addColumn<TOperation>("operation");
    QTest::addColumn<int>("idCode");
    QTest::addColumn<int>("volumeRx");
    QTest::addColumn<int>("volumeTx");
    QTest::addColumn<int>("compDelay");
    QTest::addColumn<TFlags>("flags");

    // The numbers after the operation are the expected IdCode, VolumeRx, VolumeTx and CompDelay,
    // in the order of the columns.
    QTest::newRow("start-up values")
        << TOperation(&TDeviceSettings::ApplyStartupValues) << 1 << 3 << 3 << 5 << OnlyFlag(-1);
    QTest::newRow("reset defaults: only DialTone on")
        << TOperation(&TDeviceSettings::ApplyResetDefaults) << 1 << 3 << 3 << 5
        << OnlyFlag(TDeviceSettings::DialTone);
    // The 7 and the 2 are what SetUnusualValues stored, so they show that these two fields were
    // left alone. The volumes go from 8 and 9 back to 3, and the flags, all on before, go off.
    QTest::newRow("read start keeps IdCode and CompDelay")
        << TOperation(&TDeviceSettings::ClearForDeviceRead) << 7 << 3 << 3 << 2 << OnlyFlag(-1);
}

void TModelTest::wholeSettingsOperations() {
    QFETCH(TOperation, operation);
    QFETCH(int, idCode);
    QFETCH(int, volumeRx);
    QFETCH(int, volumeTx);
    QFETCH(int, compDelay);
    QFETCH(TFlags, flags);

    TDeviceSettings settings;
    SetUnusualValues(settings);
    // The spy comes after the unusual values are set; otherwise the emissions of those assignments
    // would be counted too.
    QSignalSpy changed(&settings, &TDeviceSettings::Changed);
    operation(settings);

    // Several fields change in each operation, yet listeners must be told once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.IdCode(), idCode);
    QCOMPARE(settings.VolumeRx(), volumeRx);
    QCOMPARE(settings.VolumeTx(), volumeTx);
    QCOMPARE(settings.CompDelay(), compDelay);
    QCOMPARE(FlagsOf(settings), flags);
}

void TModelTest::settingsNotifications_data() {
    QTest::addColumn<TOperation>("operation");
    QTest::addColumn<int>("emissions");

    QTest::newRow("one assignment")
        << TOperation([](TDeviceSettings& s) { s.SetVolumeRx(7); }) << 1;
    // A new model already holds IdCode 1, so this assignment changes nothing and must stay silent.
    QTest::newRow("same value again")
        << TOperation([](TDeviceSettings& s) { s.SetIdCode(1); }) << 0;
    // The comparison with the old value has to follow the clamping: 0 becomes 1, which is already
    // stored, so nothing is emitted.
    QTest::newRow("clamped to the stored value")
        << TOperation([](TDeviceSettings& s) { s.SetIdCode(0); }) << 0;
    QTest::newRow("flag set") << TOperation([](TDeviceSettings& s) {
        s.SetOptionFlag(TDeviceSettings::SmsResend, true);
    }) << 1;
    QTest::newRow("scope with several assignments") << TOperation([](TDeviceSettings& s) {
        // The scope holds back the signal until it is destroyed at the end of the lambda, so three
        // assignments give one emission.
        TDeviceSettings::TUpdateScope scope(s);
        s.SetIdCode(4);
        s.SetCompDelay(0);
        s.SetOptionFlag(0, true);
    }) << 1;
    QTest::newRow("nested scopes with a whole-model operation")
        << TOperation([](TDeviceSettings& s) {
               TDeviceSettings::TUpdateScope outer(s);
               s.SetIdCode(4);
               {
                   // Ending the inner scope must not emit, nor may the whole-model operation
                   // inside it. The one signal waits for the outer scope, after the last
                   // assignment.
                   TDeviceSettings::TUpdateScope inner(s);
                   s.ApplyResetDefaults();
               }
               s.SetVolumeTx(9);
           })
        << 1;
    QTest::newRow("scope without a change") << TOperation([](TDeviceSettings& s) {
        TDeviceSettings::TUpdateScope scope(s);
        // VolumeRx starts at 3, so the scope ends with nothing changed. Closing a scope is no
        // reason to emit by itself.
        s.SetVolumeRx(3);
    }) << 0;
}

void TModelTest::settingsNotifications() {
    QFETCH(TOperation, operation);
    QFETCH(int, emissions);

    TDeviceSettings settings;
    QSignalSpy changed(&settings, &TDeviceSettings::Changed);
    operation(settings);
    QCOMPARE(changed.count(), emissions);
}
