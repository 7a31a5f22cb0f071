#include "wording/Wording.h"

#include "model/Configuration.h"
#include "model/SettingsText.h"

namespace {

// `pattern` with each %1 ... %9 replaced by its value, in one pass: a value is never read
// again for placeholders, whatever it holds.
QString Filled(QStringView pattern, const QStringList& values) {
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int index = pattern[i + 1].digitValue() - 1;
            if (index >= 0 && index < values.size()) {
                text += values[index];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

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

TDifferenceText Worded(const TLanguage& language, const TConfigurationDifference& difference,
                       const TConfiguration& a, const TConfiguration& b,
                       const std::function<QString(const TDirectoryEntry&)>& slotValue) {
    using TField = TConfigurationDifference::TField;
    const int index = difference.Index;
    switch (difference.Field) {
        case TField::Setting: {
            const SettingsText::TSetting left = SettingsText::Settings(a.Settings).at(index);
            const SettingsText::TSetting right = SettingsText::Settings(b.Settings).at(index);
            return {left.Caption, QString::number(left.Value), QString::number(right.Value)};
        }
        case TField::Flag: {
            const auto state = [&](bool on) {
                return (on ? language.FlagOn : language.FlagOff).toString();
            };
            return {TDeviceSettings::FlagCaption(index), state(a.Settings.OptionFlag(index)),
                    state(b.Settings.OptionFlag(index))};
        }
        case TField::Slot:
            break;
    }
    return {Filled(language.SlotField, {QString::number(index)}),
            slotValue(a.Directory.Entry(index)), slotValue(b.Directory.Entry(index))};
}
