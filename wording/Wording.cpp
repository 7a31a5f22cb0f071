/*
 * Turns findings, import problems and warnings, and configuration differences into text in a given
 * language. For the first three, the language supplies a pattern for the kind of message, Shown
 * turns each argument into text, and Filled puts them into the placeholders. Differences go
 * through TDifferenceWording, which appends to a caller's TTextBuilder, so that one object can
 * word many of them. The last Worded wraps it for a single difference and returns finished
 * strings.
 */
#include "wording/Wording.h"

#include <QVarLengthArray>

#include "model/Configuration.h"
#include "model/SettingsText.h"
#include "model/TextBuilder.h"

namespace {

// `pattern` with each %1 ... %9 replaced by its value.
QString Filled(QStringView pattern, const QStringList& values) {
    // The views borrow the strings in `values`, which the caller's list keeps alive for the whole
    // call. Their number is also the placeholder limit: with two values, a %3 stays in the text as
    // it is.
    const QVarLengthArray<QStringView, 4> views(values.cbegin(), values.cend());
    QString text;
    {
        TTextBuilder builder(text);
        TFilledPattern(pattern, views.size()).Append(builder, {views.data(), size_t(views.size())});
    }
    return text;
}

QString Quoted(const TLanguage& language, const TExcerpt& excerpt) {
    if (excerpt.IsCut()) {
        // A cut excerpt is shown through the language's pattern, with its start as %1 and its
        // length as %2, so that it can't pass for the complete text.
        return Filled(language.CutExcerpt, {excerpt.Start, QString::number(excerpt.Length)});
    }
    return QLatin1Char('"') + excerpt.Start + QLatin1Char('"');
}

// Tries the kinds of argument one by one. The column list is the last, taken with std::get, which
// throws for any other kind: a new alternative in TMessageArgument needs its own branch above.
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
        // A column with a heading is named by it, in quotes; one without is named by its number
        // through the language's pattern.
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
        // The order of the arguments decides their placeholders: the first fills %1, the second
        // %2.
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

// The slot pattern is split once here and reused for each slot. Its pieces are views, so the
// language's SlotField text must outlive this object.
TDifferenceWording::TDifferenceWording(const TLanguage& language)
    : language_(language), slotField_(language.SlotField, 1) {}

void TDifferenceWording::AppendField(TTextBuilder& text, const TConfigurationDifference& difference,
                                     const TConfiguration& side) const {
    using TField = TConfigurationDifference::TField;
    const int index = difference.Index;
    switch (difference.Field) {
        case TField::Setting:
            text.Append(SettingsText::Settings(side.Settings).at(index).Caption);
            return;
        case TField::Flag:
            text.Append(TDeviceSettings::FlagCaption(index));
            return;
        case TField::Slot:
            break;
    }
    // `digits` is named because `slot` is only a view and is still read in the next statement,
    // when a temporary would be gone.
    const TDecimal digits(index);
    const QStringView slot = digits.View();
    slotField_.Append(text, {&slot, 1});
}

// Follows AppendField case by case and must change with it, or the size given here no longer fits
// the text appended there.
qsizetype TDifferenceWording::FieldSize(const TConfigurationDifference& difference,
                                        const TConfiguration& side) const {
    using TField = TConfigurationDifference::TField;
    const int index = difference.Index;
    switch (difference.Field) {
        case TField::Setting:
            return SettingsText::Settings(side.Settings).at(index).Caption.size();
        case TField::Flag:
            return TDeviceSettings::FlagCaption(index).size();
        case TField::Slot:
            break;
    }
    const qsizetype slot = TDecimal(index).View().size();
    return slotField_.Size({&slot, 1});
}

// `side` decides whose value is worded, so a caller runs this once for each configuration with the
// same difference. A slot's entry is left to `slotValue`, which appends to `text` itself.
void TDifferenceWording::AppendValue(TTextBuilder& text, const TConfigurationDifference& difference,
                                     const TConfiguration& side,
                                     const TSlotValue& slotValue) const {
    using TField = TConfigurationDifference::TField;
    const int index = difference.Index;
    switch (difference.Field) {
        case TField::Setting:
            text.Append(TDecimal(SettingsText::Settings(side.Settings).at(index).Value).View());
            return;
        case TField::Flag:
            text.Append(side.Settings.OptionFlag(index) ? language_.FlagOn : language_.FlagOff);
            return;
        case TField::Slot:
            break;
    }
    slotValue(text, side.Directory.Entry(index));
}

TDifferenceText Worded(const TLanguage& language, const TConfigurationDifference& difference,
                       const TConfiguration& a, const TConfiguration& b,
                       const std::function<QString(const TDirectoryEntry&)>& slotValue) {
    const TDifferenceWording wording(language);
    // Adapts a function that returns a string to one that appends. It holds `slotValue` by
    // reference, which is enough because it is used only within this call.
    const TDifferenceWording::TSlotValue appended = [&slotValue](TTextBuilder& text,
                                                                 const TDirectoryEntry& entry) {
        text.Append(slotValue(entry));
    };
    TDifferenceText worded;
    {
        TTextBuilder field(worded.Field);
        // The field is worded from `a` alone and stands for both sides; only the values are taken
        // from each.
        wording.AppendField(field, difference, a);
        TTextBuilder left(worded.Left);
        wording.AppendValue(left, difference, a, appended);
        TTextBuilder right(worded.Right);
        wording.AppendValue(right, difference, b, appended);
    }
    return worded;
}
