#include "wording/Wording.h"

#include <array>
#include <iterator>
#include <tuple>

#include "model/Configuration.h"
#include "model/SettingsText.h"

namespace {

// `pattern` with each %1 ... %9 replaced by its value, in one pass, appended to `text`: a value
// is never read again for placeholders, whatever it holds.
template <typename TValues>
void AppendFilled(QString& text, QStringView pattern, const TValues& values) {
    const qsizetype count = qsizetype(std::size(values));
    qsizetype plain = 0;  // where the text not yet appended starts
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            continue;
        }
        const int index = pattern[i + 1].digitValue() - 1;
        if (index >= 0 && index < count) {
            text += pattern.sliced(plain, i - plain);
            text += values[index];
            plain = ++i + 1;
        }
    }
    text += pattern.sliced(plain);
}

QString Filled(QStringView pattern, const QStringList& values) {
    QString text;
    text.reserve(pattern.size());
    AppendFilled(text, pattern, values);
    return text;
}

// A number's decimal digits, made without a text of their own.
class TDigits {
public:
    explicit TDigits(qint64 value) {
        const bool negative = value < 0;
        quint64 rest = negative ? 0 - quint64(value) : quint64(value);
        do {
            characters_[--start_] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        if (negative) {
            characters_[--start_] = u'-';
        }
    }
    QStringView View() const {
        return {characters_.data() + start_, qsizetype(characters_.size()) - start_};
    }

private:
    std::array<char16_t, 21> characters_;
    qsizetype start_ = qsizetype(std::tuple_size_v<decltype(characters_)>);
};

QString Quoted(const TLanguage& language, const TExcerpt& excerpt) {
    if (excerpt.IsCut()) {
        return Filled(language.CutExcerpt, {excerpt.Start, QString::number(excerpt.Length)});
    }
    return QLatin1Char('"') + excerpt.Start + QLatin1Char('"');
}

QString Shown(const TLanguage& language, const TMessageArgument& argument) {
    if (const auto* number = std::get_if<qint64>(&argument)) {
        return QString::number(*number);
    }
    if (const auto* text = std::get_if<QString>(&argument)) {
        return *text;
    }
    if (const auto* excerpt = std::get_if<TExcerpt>(&argument)) {
        return Quoted(language, *excerpt);
    }
    QStringList columns;
    for (const TColumnHeading& column : std::get<QList<TColumnHeading>>(argument)) {
        columns << (column.Heading
                        ? Quoted(language, *column.Heading)
                        : Filled(language.ColumnWithoutHeading, {QString::number(column.Column)}));
    }
    return columns.join(QStringLiteral(", "));
}

QString Filled(const TLanguage& language, const QString& pattern,
               const TMessageArguments& arguments) {
    QStringList values;
    for (const TMessageArgument& argument : arguments) {
        values << Shown(language, argument);
    }
    return Filled(pattern, values);
}

}  // namespace

QString Worded(const TLanguage& language, const TDatFinding& finding) {
    return Filled(language, language.Finding(finding.Problem), finding.Arguments);
}

QString Worded(const TLanguage& language, const TImportProblem& problem) {
    return Filled(language, language.ImportProblem(problem.Kind), problem.Arguments);
}

QString Worded(const TLanguage& language, const TImportWarning& warning) {
    return Filled(language, language.ImportWarning(warning.Kind), warning.Arguments);
}

void AppendField(QString& text, const TLanguage& language,
                 const TConfigurationDifference& difference, const TConfiguration& side) {
    using TField = TConfigurationDifference::TField;
    const int index = difference.Index;
    switch (difference.Field) {
        case TField::Setting:
            text += SettingsText::Settings(side.Settings).at(index).Caption;
            return;
        case TField::Flag:
            text += TDeviceSettings::FlagCaption(index);
            return;
        case TField::Slot:
            break;
    }
    AppendFilled(text, language.SlotField, std::array{TDigits(index).View()});
}

void AppendValue(QString& text, const TLanguage& language,
                 const TConfigurationDifference& difference, const TConfiguration& side,
                 const TSlotValue& slotValue) {
    using TField = TConfigurationDifference::TField;
    const int index = difference.Index;
    switch (difference.Field) {
        case TField::Setting:
            text += TDigits(SettingsText::Settings(side.Settings).at(index).Value).View();
            return;
        case TField::Flag:
            text += side.Settings.OptionFlag(index) ? language.FlagOn : language.FlagOff;
            return;
        case TField::Slot:
            break;
    }
    slotValue(text, side.Directory.Entry(index));
}

TDifferenceText Worded(const TLanguage& language, const TConfigurationDifference& difference,
                       const TConfiguration& a, const TConfiguration& b,
                       const std::function<QString(const TDirectoryEntry&)>& slotValue) {
    const TSlotValue appended = [&slotValue](QString& text, const TDirectoryEntry& entry) {
        text += slotValue(entry);
    };
    TDifferenceText worded;
    AppendField(worded.Field, language, difference, a);
    AppendValue(worded.Left, language, difference, a, appended);
    AppendValue(worded.Right, language, difference, b, appended);
    return worded;
}
