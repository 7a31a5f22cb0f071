#pragma once

#include <QStringView>
#include <QVarLengthArray>
#include <span>

class TTextBuilder;

// A pattern split once at its placeholders %1 ... %9, to be filled in many times without
// looking for them again: a thousand slots worded through the same pattern. Each value goes in
// as it is, in one pass, so that a placeholder inside a value stays as it is.
class TFilledPattern {
public:
    // The placeholders of the first `count` values; any other % stays as it is.
    TFilledPattern(QStringView pattern, qsizetype count);

    // The pattern with `values` (`count` of them) in its placeholders, appended to `text`.
    void Append(TTextBuilder& text, std::span<const QStringView> values) const;
    // How long Append() makes the pattern for values of `sizes`.
    qsizetype Size(std::span<const qsizetype> sizes) const;

private:
    // The plain text up to a placeholder, and that placeholder's value (none after the last).
    struct TPiece {
        QStringView Plain;
        qsizetype Value;
    };
    static constexpr qsizetype kNoValue = -1;

    QVarLengthArray<TPiece, 4> pieces_;
};
