#include "file/DatCheck.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

#include "file/ConfigFormat.h"
#include "file/InputFile.h"
#include "model/AnsiCodePage.h"
#include "model/DeviceSettings.h"
#include "model/DirectoryEditing.h"
#include "model/Error.h"

namespace {

// Of a line quoted in a finding, no more than this is shown.
constexpr qsizetype kShownLimit = 48;

// A line's text as the window reads it, cut short when long. Control characters stay:
// whatever prints a finding shows them escaped.
TExcerpt Shown(QByteArrayView bytes) {
    return {AnsiCodePage::Decode(bytes.first(std::min(bytes.size(), kShownLimit))), bytes.size()};
}

// Which findings are the same problem, for joining them across consecutive lines.
QString Key(TDatProblem problem, const TMessageArguments& arguments) {
    QString key = QString::number(int(problem));
    for (const TMessageArgument& argument : arguments) {
        key += QChar(0);
        if (const auto* number = std::get_if<qint64>(&argument)) {
            key += QString::number(*number);
        } else if (const auto* text = std::get_if<QString>(&argument)) {
            key += *text;
        } else if (const auto* excerpt = std::get_if<TExcerpt>(&argument)) {
            key += QString::number(excerpt->Length) + QChar(0) + excerpt->Start;
        }
    }
    return key;
}

// The first `byte` of `bytes` from `from` on, -1 when there is none; a file's every line is
// searched three times, and Qt's general search cost several times the system's.
qsizetype IndexOf(QByteArrayView bytes, char byte, qsizetype from = 0) {
    if (from >= bytes.size()) {
        return -1;
    }
    const void* found = std::memchr(bytes.data() + from, byte, bytes.size() - from);
    return found == nullptr ? -1 : static_cast<const char*>(found) - bytes.data();
}

// Where the first end-of-file mark from `from` on is, or the end of `bytes`.
qsizetype NextMark(QByteArrayView bytes, qsizetype from) {
    const qsizetype mark = IndexOf(bytes, ConfigFormat::EndOfFileMark, from);
    return mark < 0 ? bytes.size() : mark;
}

class TChecker {
public:
    // `whole` is false when `bytes` are only the start of the file: its last line then goes on
    // beyond them, and the count of lines is not known.
    QList<TDatFinding> Check(QByteArrayView bytes, bool whole) {
        int line = 0;
        qsizetype start = 0;
        // The next end-of-file mark, or the end: found for the whole file rather than looked
        // for in every line, since a file rarely holds one.
        qsizetype mark = NextMark(bytes, 0);
        while (start < bytes.size()) {
            ++line;
            const qsizetype lineFeed = IndexOf(bytes, '\n', start);
            const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed;
            QByteArrayView text = bytes.sliced(start, end - start);
            if (lineFeed < 0) {
                if (whole) {
                    Add(line, TDatProblem::NoLastLineEnd);
                }
            } else if (text.endsWith('\r')) {
                text.chop(1);
            } else {
                Add(line, TDatProblem::LineFeedAlone);
            }
            const bool marked = mark < end;
            if (marked) {
                mark = NextMark(bytes, end);
            }
            CheckLine(line, text, marked);
            start = end + 1;
        }
        if (whole ? line != ConfigFormat::LineCount : line > ConfigFormat::LineCount) {
            Add(0, TDatProblem::LineCount,
                {line, ConfigFormat::LineCount, ConfigFormat::HeaderLineCount,
                 ConfigFormat::RecordCount});
        }
        return findings_;
    }

private:
    // `marked`: the line holds an end-of-file mark.
    void CheckLine(int line, QByteArrayView text, bool marked) {
        if (marked) {
            Add(line, TDatProblem::EndOfFileMark);
        }
        if (IndexOf(text, '\r') >= 0) {
            Add(line, TDatProblem::CarriageReturnInside);
        }
        if (line == 1) {
            CheckMarker(text);
        } else if (line < ConfigFormat::FirstValueLine + ConfigFormat::ValueLineCount) {
            CheckValueLine(line, ConfigFormat::ValueLines[line - ConfigFormat::FirstValueLine],
                           text);
        } else if (line <= ConfigFormat::HeaderLineCount) {
            CheckFixed(line, ConfigFormat::FillerMark, text);
        } else if (line <= ConfigFormat::LineCount) {
            CheckRecord(line, text);
        }
    }

    void CheckMarker(QByteArrayView text) {
        if (!text.startsWith(ConfigFormat::Marker)) {
            Add(1, TDatProblem::MarkerMissing, {Shown(text)});
        } else if (text.size() != 1) {
            Add(1, TDatProblem::MarkerNotAlone, {Shown(text)});
        }
    }

    void CheckValueLine(int line, const ConfigFormat::TValueLine& value, QByteArrayView text) {
        using ConfigFormat::TLineKind;
        if (value.Kind == TLineKind::Fixed) {
            CheckFixed(line, value.Text, text);
            return;
        }
        const char first = text.isEmpty() ? '\0' : text.front();
        if (value.Kind == TLineKind::Flag) {
            if (text.size() != 1 ||
                (first != ConfigFormat::FlagSet && first != ConfigFormat::FlagClear)) {
                Add(line, TDatProblem::FlagNotBinary,
                    {Shown(text), TDeviceSettings::FlagCaption(value.Flag)});
            }
            return;
        }
        const SettingsTable::TSettingRow& setting = SettingsTable::Row(value.Setting);
        const SettingsTable::TRange range = setting.Range;
        const int number = first - ConfigFormat::DigitZero;
        if (text.size() != 1 || number < range.Min || number > range.Max) {
            Add(line, TDatProblem::SettingOutOfRange,
                {Shown(text), CaptionWithoutColon(setting.Caption), range.Min, range.Max});
        }
    }

    void CheckFixed(int line, char expected, QByteArrayView text) {
        if (text.size() != 1 || text.front() != expected) {
            Add(line, TDatProblem::FixedLineDiffers,
                {Shown(text), QString(QChar::fromLatin1(expected))});
        }
    }

    void CheckRecord(int line, QByteArrayView text) {
        if (text.size() != ConfigFormat::RecordWidth) {
            Add(line, TDatProblem::RecordWidth, {text.size(), ConfigFormat::RecordWidth});
        }
        const QByteArrayView number =
            text.sliced(std::min(text.size(), qsizetype(ConfigFormat::NameFieldWidth)));
        static const std::array<bool, 256> allowed = [] {
            std::array<bool, 256> bytes;
            for (int byte = 0; byte < 256; ++byte) {
                bytes[byte] =
                    IsNumberCharacter(QLatin1Char(char(byte))) || byte == ConfigFormat::FieldFill;
            }
            return bytes;
        }();
        // Every byte looked at, without a branch for each: a loop the compiler can widen.
        bool onlyAllowed = true;
        for (const char c : number) {
            onlyAllowed &= allowed[static_cast<unsigned char>(c)];
        }
        if (!onlyAllowed) {
            QByteArrayView shown = number;
            while (shown.endsWith(ConfigFormat::FieldFill)) {
                shown.chop(1);
            }
            Add(line, TDatProblem::NumberFieldNotDigits, {Shown(shown)});
        }
    }

    // The caption beside the setting's editor, without its colon.
    static QString CaptionWithoutColon(QStringView caption) {
        if (caption.endsWith(QLatin1Char(':'))) {
            caption.chop(1);
        }
        return caption.toString();
    }

    // The same problem on the line after the last finding's lines extends that finding.
    void Add(int line, TDatProblem problem, const TMessageArguments& arguments = {}) {
        const QString key = Key(problem, arguments);
        const qsizetype latest = latestWithKey_.value(key, -1);
        if (line > 0 && latest >= 0 && findings_[latest].LastLine == line - 1) {
            findings_[latest].LastLine = line;
            return;
        }
        latestWithKey_.insert(key, findings_.size());
        findings_.append({line, line, problem, arguments});
    }

    QList<TDatFinding> findings_;
    QHash<QString, qsizetype> latestWithKey_;
};

}  // namespace

QList<TDatFinding> CheckDat(QByteArrayView bytes) {
    return TChecker().Check(bytes, true);
}

QList<TDatFinding> CheckDatStart(const InputFile::TStart& start) {
    QList<TDatFinding> findings = TChecker().Check(start.Bytes, start.Whole);
    if (!start.Whole) {
        findings.append({0, 0, TDatProblem::OnlyStartChecked, {start.Bytes.size()}});
    }
    return findings;
}

QList<TDatFinding> CheckDatFile(const QString& path) {
    try {
        return CheckDatStart(InputFile::ReadRegular(path, ConfigFormat::ReadLimit));
    } catch (const TError& error) {
        throw TError(QStringLiteral("%1: %2").arg(path, error.Message()));
    }
}

QString FindingLines(const TDatFinding& finding) {
    if (finding.FirstLine == 0) {
        return QString();
    }
    return finding.FirstLine == finding.LastLine
               ? QString::number(finding.FirstLine)
               : QStringLiteral("%1-%2").arg(finding.FirstLine).arg(finding.LastLine);
}
