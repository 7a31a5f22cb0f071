#include "file/DatCheck.h"

#include <QHash>
#include <algorithm>

#include "file/ConfigFormat.h"
#include "file/InputFile.h"
#include "model/AnsiCodePage.h"
#include "model/DeviceSettings.h"
#include "model/DirectoryEditing.h"
#include "model/Error.h"

namespace {

// Of a line quoted in a finding, no more than this is shown.
constexpr qsizetype kShownLimit = 48;

// A line's text as the window reads it, quoted; cut short when long. Control characters stay:
// whatever prints a finding shows them escaped.
QString Shown(QByteArrayView bytes) {
    const QString text = AnsiCodePage::Decode(bytes.first(std::min(bytes.size(), kShownLimit)));
    if (bytes.size() <= kShownLimit) {
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text).arg(bytes.size());
}

class TChecker {
public:
    // `whole` is false when `bytes` are only the start of the file: its last line then goes on
    // beyond them, and the count of lines is not known.
    QList<TDatFinding> Check(QByteArrayView bytes, bool whole) {
        int line = 0;
        qsizetype start = 0;
        while (start < bytes.size()) {
            ++line;
            const qsizetype lineFeed = bytes.indexOf('\n', start);
            const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed;
            QByteArrayView text = bytes.sliced(start, end - start);
            if (lineFeed < 0) {
                if (whole) {
                    Add(line,
                        QStringLiteral("the last line has no line end (the file is cut short)"));
                }
            } else if (text.endsWith('\r')) {
                text.chop(1);
            } else {
                Add(line, QStringLiteral("the line ends with LF alone, not CR LF"));
            }
            CheckLine(line, text);
            start = end + 1;
        }
        if (whole ? line != ConfigFormat::LineCount : line > ConfigFormat::LineCount) {
            Add(0, QStringLiteral("the file has %1 lines, not %2 (%3 header lines and %4 records)")
                       .arg(line)
                       .arg(ConfigFormat::LineCount)
                       .arg(ConfigFormat::HeaderLineCount)
                       .arg(ConfigFormat::RecordCount));
        }
        return findings_;
    }

private:
    void CheckLine(int line, QByteArrayView text) {
        if (text.contains(ConfigFormat::EndOfFileMark)) {
            Add(line, QStringLiteral("an end-of-file mark (byte 0x1A): the window reads nothing "
                                     "after it"));
        }
        if (text.contains('\r')) {
            Add(line, QStringLiteral("a CR that does not end the line"));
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
            Add(1, QStringLiteral("%1 where the marker \"A\" belongs: the window refuses the file "
                                  "(\"File non corretto\")")
                       .arg(Shown(text)));
        } else if (text.size() != 1) {
            Add(1, QStringLiteral("%1 where this program writes \"A\" alone").arg(Shown(text)));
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
                Add(line, QStringLiteral("%1 where the flag \"%2\" is 0 or 1")
                              .arg(Shown(text), TDeviceSettings::FlagCaption(value.Flag)));
            }
            return;
        }
        const SettingsTable::TSettingRow& setting = SettingsTable::Row(value.Setting);
        const SettingsTable::TRange range = setting.Range;
        const int number = first - ConfigFormat::DigitZero;
        if (text.size() != 1 || number < range.Min || number > range.Max) {
            Add(line, QStringLiteral("%1 where \"%2\" is a digit from %3 to %4")
                          .arg(Shown(text), CaptionWithoutColon(setting.Caption))
                          .arg(range.Min)
                          .arg(range.Max));
        }
    }

    void CheckFixed(int line, char expected, QByteArrayView text) {
        if (text.size() != 1 || text.front() != expected) {
            Add(line, QStringLiteral("%1 where this program writes \"%2\"")
                          .arg(Shown(text), QChar::fromLatin1(expected)));
        }
    }

    void CheckRecord(int line, QByteArrayView text) {
        if (text.size() != ConfigFormat::RecordWidth) {
            Add(line, QStringLiteral("a record of %1 characters, not %2: every later record is "
                                     "read shifted")
                          .arg(text.size())
                          .arg(ConfigFormat::RecordWidth));
        }
        const QByteArrayView number =
            text.sliced(std::min(text.size(), qsizetype(ConfigFormat::NameFieldWidth)));
        for (const char c : number) {
            if (!IsNumberCharacter(QLatin1Char(c)) && c != ConfigFormat::FieldFill) {
                QByteArrayView shown = number;
                while (shown.endsWith(ConfigFormat::FieldFill)) {
                    shown.chop(1);
                }
                Add(line, QStringLiteral("the number field %1 holds more than digits, * and "
                                         "blanks")
                              .arg(Shown(shown)));
                break;
            }
        }
    }

    // The caption beside the setting's editor, without its colon.
    static QString CaptionWithoutColon(QStringView caption) {
        if (caption.endsWith(QLatin1Char(':'))) {
            caption.chop(1);
        }
        return caption.toString();
    }

    // The same text on the line after the last finding's lines extends that finding.
    void Add(int line, const QString& text) {
        const qsizetype latest = latestWithText_.value(text, -1);
        if (line > 0 && latest >= 0 && findings_[latest].LastLine == line - 1) {
            findings_[latest].LastLine = line;
            return;
        }
        latestWithText_.insert(text, findings_.size());
        findings_.append({line, line, text});
    }

    QList<TDatFinding> findings_;
    QHash<QString, qsizetype> latestWithText_;
};

}  // namespace

QList<TDatFinding> CheckDat(QByteArrayView bytes) {
    return TChecker().Check(bytes, true);
}

QList<TDatFinding> CheckDatStart(const InputFile::TStart& start) {
    QList<TDatFinding> findings = TChecker().Check(start.Bytes, start.Whole);
    if (!start.Whole) {
        findings.append({0, 0,
                         QStringLiteral("the file is longer than %1 bytes; only its start was "
                                        "checked")
                             .arg(start.Bytes.size())});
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

QString FindingText(const TDatFinding& finding) {
    if (finding.FirstLine == 0) {
        return finding.Text;
    }
    const QString lines =
        finding.FirstLine == finding.LastLine
            ? QString::number(finding.FirstLine)
            : QStringLiteral("%1-%2").arg(finding.FirstLine).arg(finding.LastLine);
    return lines + QStringLiteral(": ") + finding.Text;
}
