// Any bytes as a ".dat" file: the reading rules never crash or read past the input, a refused
// file leaves the settings alone, the numbers read alone are those read with the names, and
// whatever they load saves to a file of the one size every save has, which loads back to the
// same model.
// One input length in 32 also goes through real files, which must agree with the bytes.
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "file/ConfigFile.h"
#include "file/ConfigReader.h"
#include "file/ConfigWriter.h"
#include "model/Configuration.h"

namespace {

// A save is 43 one-digit header lines and 1000 records of 40 characters, each line with its
// CR LF; an empty slot is saved as 40 blanks.
constexpr qsizetype kHeaderSize = 43 * 3;
constexpr qsizetype kRecordSize = 42;
constexpr qsizetype kSavedSize = kHeaderSize + TNumberDirectory::SlotCount * kRecordSize;
const QByteArray kBlankRecords =
    (QByteArray(40, ' ') + "\r\n").repeated(TNumberDirectory::SlotCount);
constexpr size_t kThroughFilesEvery = 32;

// Built once: a new directory per run would cost more than reading the file.
struct TModel {
    TConfiguration configuration;
    TConfigFile file{configuration};

    // As LoadConfig does it, from the start-up settings.
    TConfigReadResult Load(QByteArrayView bytes) {
        configuration.Settings.ApplyStartupValues();
        configuration.Directory.ClearAll();
        return ReadConfig(bytes, configuration);
    }
};

TModel& Loaded() {
    static TModel model;
    return model;
}

TModel& Reloaded() {
    static TModel model;
    return model;
}

TModel& Part() {
    static TModel model;
    return model;
}

// A new object holds the start-up values.
const TDeviceSettings& StartupSettings() {
    static const TDeviceSettings settings;
    return settings;
}

void Require(bool condition) {
    if (!condition) {
        abort();
    }
}

bool SameSettings(const TDeviceSettings& a, const TDeviceSettings& b) {
    if (a.IdCode() != b.IdCode() || a.VolumeRx() != b.VolumeRx() || a.VolumeTx() != b.VolumeTx() ||
        a.CompDelay() != b.CompDelay()) {
        return false;
    }
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        if (a.OptionFlag(i) != b.OptionFlag(i)) {
            return false;
        }
    }
    return true;
}

bool SameModel(const TModel& a, const TModel& b) {
    if (!SameSettings(a.configuration.Settings, b.configuration.Settings)) {
        return false;
    }
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        if (a.configuration.Directory.Entry(s) != b.configuration.Directory.Entry(s)) {
            return false;
        }
    }
    return true;
}

// A file that ends inside a record stores its end-of-file marks in the cells; the writer puts
// '?' in their place, since the byte itself would end the file early.
QChar Saved(QChar ch) {
    return ch == QChar(0x1A) ? QChar(u'?') : ch;
}

// Saving fills a name to 16 characters and a number to 24; an empty cell adds nothing to the
// number and comes back, like the filling, as a blank.
void RequireSameAfterSave(const TDirectoryEntry& x, const TDirectoryEntry& y) {
    for (int i = 0; i < TNumberDirectory::NameWidth; ++i) {
        Require(y.Name[i] == (i < x.Name.size() ? Saved(x.Name[i]) : QChar(u' ')));
    }
    int d = 0;
    for (const TDigitCell cell : x.Digits) {
        if (!cell.IsEmpty()) {
            Require(y.Digits[d++] == TDigitCell(Saved(QChar(cell.Char())).unicode()));
        }
    }
    while (d < TNumberDirectory::DigitCellCount) {
        Require(y.Digits[d++] == TDigitCell(u' '));
    }
}

// The reading rules fill slots in order, each with a 16-character name; slots they did not reach
// keep the empty name the load starts from.
int SlotsReached(const TNumberDirectory& directory) {
    int slot = 0;
    while (slot < TNumberDirectory::SlotCount && !directory.Entry(slot).Name.isEmpty()) {
        ++slot;
    }
    return slot;
}

// Records are read one after the other, 42 characters each and without looking ahead, so the
// slots a save's first records fill do not depend on what follows them; a blank record reads as
// a blank slot wherever it stands. Reading back only the records of reached slots, and finding
// blank records after them, is reading back the whole save.
void RequireBlankRecordReadsBlank() {
    static const bool checked = [] {
        TModel model;
        Require(model.Load(ConfigFileBytes(model.configuration)).Marked);
        TDirectoryEntry blank;
        blank.Name = QString(TNumberDirectory::NameWidth, u' ');
        blank.Digits.fill(TDigitCell(u' '));
        for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
            Require(model.configuration.Directory.Entry(s) == blank);
        }
        return true;
    }();
    Require(checked);
}

void RequireReloadsToSameModel(const TModel& loaded, const QByteArray& saved) {
    RequireBlankRecordReadsBlank();
    const int reached = SlotsReached(loaded.configuration.Directory);
    const qsizetype reachedEnd = kHeaderSize + reached * kRecordSize;
    const QByteArrayView rest = QByteArrayView(saved).sliced(reachedEnd);
    Require(rest == QByteArrayView(kBlankRecords).last(rest.size()));
    TModel& reloaded = Reloaded();
    const TConfigReadResult reread = reloaded.Load(QByteArrayView(saved).first(reachedEnd));
    Require(reread.Marked && reread.RanOut == (reached < TNumberDirectory::SlotCount));
    Require(SameSettings(loaded.configuration.Settings, reloaded.configuration.Settings));
    for (int s = 0; s < reached; ++s) {
        RequireSameAfterSave(loaded.configuration.Directory.Entry(s),
                             reloaded.configuration.Directory.Entry(s));
    }
}

// Reading the numbers alone gives what reading both fields gives, without the names; reading
// the settings alone gives the settings and how far the reading got, and no slot.
void RequirePartsAgree(QByteArrayView input, const TConfigReadResult& read) {
    TModel& part = Part();
    for (const TRecordFields fields : {TRecordFields::NumbersOnly, TRecordFields::SettingsOnly}) {
        part.configuration.Settings.ApplyStartupValues();
        part.configuration.Directory.ClearAll();
        const TConfigReadResult partRead = ReadConfig(input, part.configuration, fields);
        Require(partRead.Marked == read.Marked && partRead.RanOut == read.RanOut);
        Require(SameSettings(part.configuration.Settings, Loaded().configuration.Settings));
        for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
            const TDirectoryEntry& entry = part.configuration.Directory.Entry(s);
            Require(entry.Name.isEmpty() &&
                    entry.Digits == (fields == TRecordFields::NumbersOnly
                                         ? Loaded().configuration.Directory.Entry(s).Digits
                                         : TDirectoryEntry::TDigits{}));
        }
    }
}

void WriteFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            file.write(bytes.data(), bytes.size()) == bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The window's "&Apri" and "&Salva" on the same input: they load what the bytes load and save
// what the bytes save.
void RequireFilesAgree(QByteArrayView input, bool marked, const QByteArray& saved) {
    static QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("input.dat"));
    const QString savedPath = dir.filePath(QStringLiteral("saved.dat"));
    WriteFile(inputPath, input);

    TModel& viaFile = Reloaded();
    viaFile.configuration.Settings.ApplyStartupValues();
    Require(viaFile.file.LoadConfig(inputPath) == marked);
    Require(SameModel(viaFile, Loaded()));
    if (marked) {
        viaFile.file.SaveConfig(savedPath);
        Require(ReadFile(savedPath) == saved);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(data, qsizetype(size));
    TModel& loaded = Loaded();
    const TConfigReadResult read = loaded.Load(input);
    RequirePartsAgree(input, read);
    QByteArray saved;
    if (read.Marked) {
        saved = ConfigFileBytes(loaded.configuration);
        Require(saved.size() == kSavedSize);
    } else {
        Require(SameSettings(loaded.configuration.Settings, StartupSettings()));
    }
    if (size % kThroughFilesEvery == 0) {
        RequireFilesAgree(input, read.Marked, saved);
    }
    if (read.Marked) {
        RequireReloadsToSameModel(loaded, saved);
    }
    return 0;
}
