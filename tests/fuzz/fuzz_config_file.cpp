// Any bytes as a ".dat" file: the reader never crashes or reads past its input, and whatever
// it loads saves and loads back to the same model.
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "file/ConfigFile.h"
#include "model/Configuration.h"

namespace {

void WriteFile(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        abort();
    }
}

// A file that ends inside a record stores its end-of-file marks in the cells; the writer puts
// '?' in their place, since the byte itself would end the file early.
QChar Saved(QChar ch) {
    return ch == QChar(0x1A) ? QChar('?') : ch;
}

void ExpectSameAfterSave(const TConfiguration& loaded, const TConfiguration& reloaded) {
    const TDeviceSettings& a = loaded.Settings;
    const TDeviceSettings& b = reloaded.Settings;
    if (a.IdCode() != b.IdCode() || a.VolumeRx() != b.VolumeRx() || a.VolumeTx() != b.VolumeTx() ||
        a.CompDelay() != b.CompDelay()) {
        abort();
    }
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        if (a.OptionFlag(i) != b.OptionFlag(i))
            abort();
    }
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        const TDirectoryEntry& x = loaded.Directory.Entry(s);
        const TDirectoryEntry& y = reloaded.Directory.Entry(s);
        QString name = x.Name;
        for (QChar& ch : name)
            ch = Saved(ch);
        // A saved record is never shorter than 40 characters: the reloaded name is filled.
        if (name.leftJustified(TNumberDirectory::NameWidth) != y.Name)
            abort();
        const QString number = x.NumberText();
        const QString reloadedNumber = y.NumberText();
        for (int d = 0; d < TNumberDirectory::DigitCellCount; ++d) {
            const QChar expected = d < number.size() ? Saved(number[d]) : QChar(' ');
            if (reloadedNumber[d] != expected)
                abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString input = dir.filePath("input.dat");
    const QString saved = dir.filePath("saved.dat");
    WriteFile(input, data, size);

    TConfiguration loaded;
    TConfigFile loadedFile(loaded);
    if (!loadedFile.LoadConfig(input))
        return 0;
    loadedFile.SaveConfig(saved);

    TConfiguration reloaded;
    if (!TConfigFile(reloaded).LoadConfig(saved))
        abort();
    ExpectSameAfterSave(loaded, reloaded);
    return 0;
}
