/*
 * Renders settings, flags and slots as short strings, so one comparison covers several values and
 * a mismatch shows them side by side. The sample model and the save helper work on a model the
 * caller owns. No state is kept between calls.
 */
#include "tests/file/ConfigFileTestSupport.h"

#include "model/Error.h"

QString SettingsText(const TDeviceSettings& settings) {
    return QStringLiteral("%1%2%3%4")
        .arg(settings.IdCode())
        .arg(settings.VolumeRx())
        .arg(settings.VolumeTx())
        .arg(settings.CompDelay());
}

QString FlagsText(const TDeviceSettings& settings) {
    QString text;
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        text.append(settings.OptionFlag(i) ? u'1' : u'0');
    }
    return text;
}

QString SlotText(const TNumberDirectory& directory, int slot) {
    return directory.Entry(slot).Name + u'|' + directory.Entry(slot).NumberText();
}

// Only turns flags on and fills four slots, so it needs a fresh model: other flags and slots stay
// as they were. Flags 0, 2, 5, 6, 8 and 10 show as 10100110101 in FlagsText.
void SetSampleModel(TConfiguration& model) {
    TDeviceSettings& s = model.Settings;
    s.SetIdCode(7);
    s.SetVolumeRx(2);
    s.SetVolumeTx(9);
    s.SetCompDelay(4);
    for (const int flag : {0, 2, 5, 6, 8, 10}) {
        s.SetOptionFlag(flag, true);
    }
    TNumberDirectory& d = model.Directory;
    d.StoreEntry(0, QStringLiteral("mario"), QStringLiteral("0123456789"));
    d.StoreEntry(1, QStringLiteral("anna"), QStringLiteral("*12"));
    d.StoreEntry(2, QStringLiteral("PERCH\u00C8"), QStringLiteral("5551234"));
    d.StoreEntry(999, QStringLiteral("ultimo"), QStringLiteral("123456789012345678901234"));
}

QString SaveFailure(TConfiguration& model, const QString& path) {
    try {
        TConfigFile(model).SaveConfig(path);
    } catch (const TError& error) {
        return error.Message();
    }
    return QString();
}
