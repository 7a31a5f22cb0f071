#pragma once

#include <QString>
#include <QStringView>

#include "model/TextBuilder.h"

// Lines of columns as the commands print them, written straight into one text: each column
// padded with blanks to its width (a longer text keeps all of it), two blanks between columns.
// A line made of a text per column, padded, joined and cut, cost more than the rest of `show`;
// the small steps are here, to be made in place of their calls.
class TColumns {
public:
    // A line of its own, taken out with Text() or Line().
    TColumns() : text_(own_), builder_(own_) {}
    // Lines appended to `text`, a command's whole output in one text, each ended by EndLine().
    // Until the columns are gone `text` holds room after the last line: write nothing else to
    // it in between.
    explicit TColumns(QString& text) : text_(text), builder_(text), lineStart_(text.size()) {}

    // `text`, then blanks up to `width`.
    TColumns& Left(QStringView text, qsizetype width = 0) {
        builder_.Append(text);
        builder_.Fill(width - text.size(), QLatin1Char(' '));
        return *this;
    }
    // `text` as the console shows it (Console::Shown), then blanks up to `width`.
    TColumns& LeftShown(QStringView text, qsizetype width = 0);
    // Blanks up to `width`, then `text`.
    TColumns& Right(QStringView text, qsizetype width) {
        builder_.Fill(width - text.size(), QLatin1Char(' '));
        builder_.Append(text);
        return *this;
    }
    // The two blanks between columns.
    TColumns& Gap() {
        builder_.Fill(2, QLatin1Char(' '));
        return *this;
    }
    // The line's trailing blanks cut and a line feed.
    TColumns& EndLine();
    // The same for the line from `lineStart` on of a text written through `text`.
    static void EndLine(TTextBuilder& text, qsizetype lineStart);

    // The line as it is, taken out.
    QString Text();
    // The line without its trailing blanks, taken out.
    QString Line();

private:
    static void CutTrailingBlanks(TTextBuilder& text, qsizetype lineStart);

    QString own_;
    QString& text_;
    TTextBuilder builder_;
    qsizetype lineStart_ = 0;
};
