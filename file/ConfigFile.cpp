#include "file/ConfigFile.h"

#include <QSaveFile>

#include "file/ConfigFormat.h"
#include "file/ConfigReader.h"
#include "file/ConfigWriter.h"
#include "model/DeviceSettings.h"
#include "model/Error.h"
#include "model/NumberDirectory.h"

using namespace ConfigFormat;

namespace {

void StoreSetting(TDeviceSettings& settings, TSetting setting, QChar ch) {
    const int value = (ch.unicode() & 0xFF) - DigitZero;
    switch (setting) {
        case TSetting::IdCode:
            settings.SetIdCode(value);
            break;
        case TSetting::VolumeRx:
            settings.SetVolumeRx(value);
            break;
        case TSetting::VolumeTx:
            settings.SetVolumeTx(value);
            break;
        case TSetting::CompDelay:
            settings.SetCompDelay(value);
            break;
    }
}

// The reader never looks for line ends inside a record: a CR or LF there is a blank.
QString ReadField(TConfigReader& reader, int width) {
    QString field(width, Qt::Uninitialized);
    for (QChar& ch : field) {
        ch = reader.ReadChar();
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            ch = QLatin1Char(FieldFill);
        }
    }
    return field;
}

TDirectoryEntry ReadRecord(TConfigReader& reader) {
    TDirectoryEntry entry;
    entry.Name = ReadField(reader, NameFieldWidth);
    const QString number = ReadField(reader, NumberFieldWidth);
    for (int d = 0; d < NumberFieldWidth; ++d) {
        entry.Digits[d] = TDigitCell(number[d].unicode());
    }
    for (int i = 0; i < LineEndWidth; ++i) {
        reader.ReadChar();
    }
    return entry;
}

// A write can stop short without an error (a file size limit, a full disk): retrying the
// rest either finishes or makes the platform report why it cannot.
void WriteAll(QSaveFile& file, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            throw TError(file.errorString());
        }
        bytes = bytes.sliced(written);
    }
}

}  // namespace

TConfigFile::TConfigFile(TDeviceSettings& settings, TNumberDirectory& directory)
    : settings_(settings), directory_(directory) {}

void TConfigFile::SaveConfig(const QString& path) {
    const QByteArray bytes = ConfigFileBytes(settings_, directory_);
    // Written beside the old file and renamed over it only once complete, so a failure
    // part-way never costs the user the file that was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw TError(file.errorString());
    }
    try {
        WriteAll(file, bytes);
    } catch (const TError&) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit()) {
        throw TError(file.errorString());
    }
}

bool TConfigFile::LoadConfig(const QString& path) {
    TDeviceSettings::TUpdateScope settingsScope(settings_);
    TNumberDirectory::TUpdateScope directoryScope(directory_);
    directory_.ClearAll();

    channel_.setFileName(path);
    if (!channel_.open(QIODevice::ReadOnly)) {
        throw TError(channel_.errorString());
    }
    currentFileName_ = path;
    struct TCloseOnExit {
        TConfigFile& file;
        ~TCloseOnExit() { file.CloseIfOpen(); }
    } closeOnExit{*this};

    const QByteArray bytes = channel_.readAll();
    if (channel_.error() != QFileDevice::NoError) {
        throw TError(channel_.errorString());
    }
    TConfigReader reader(bytes);

    const QChar marker = reader.ReadChar();
    reader.SkipLine();
    if (marker != QLatin1Char(Marker)) {
        return false;
    }
    for (const TValueLine& line : ValueLines) {
        const QChar ch = reader.ReadChar();
        reader.SkipLine();
        if (line.Kind == TLineKind::Setting) {
            StoreSetting(settings_, line.Setting, ch);
        } else if (line.Kind == TLineKind::Flag) {
            settings_.SetOptionFlag(line.Flag, ch == QLatin1Char(FlagSet));
        }
    }
    for (int i = 0; i < FillerLineCount; ++i) {
        reader.SkipLine();
    }
    // Records past the last slot have nowhere to go and are not read.
    for (int slot = 0; slot < TNumberDirectory::SlotCount && !reader.AtEnd(); ++slot) {
        directory_.SetEntry(slot, ReadRecord(reader));
    }
    return true;
}

void TConfigFile::CloseIfOpen() {
    if (channel_.isOpen()) {
        channel_.close();
    }
    currentFileName_.clear();
}
