#include "cli/Columns.h"

#include "cli/Console.h"
#include "model/SlotText.h"

TColumns& TColumns::LeftShown(QStringView text, qsizetype width) {
    // Almost every name and number is printed as it is; only one that needs escaping gets a
    // text of its own.
    return Console::NeedsEscape(text) ? Left(Console::Shown(text.toString()), width)
                                      : Left(text, width);
}

TColumns& TColumns::EndLine() {
    EndLine(builder_, lineStart_);
    lineStart_ = builder_.Size();
    return *this;
}

void TColumns::EndLine(TTextBuilder& text, qsizetype lineStart) {
    CutTrailingBlanks(text, lineStart);
    text.Append(QLatin1Char('\n'));
}

QString TColumns::Text() {
    builder_.Finish();
    return std::move(text_);
}

QString TColumns::Line() {
    CutTrailingBlanks(builder_, lineStart_);
    return Text();
}

void TColumns::CutTrailingBlanks(TTextBuilder& text, qsizetype lineStart) {
    const QStringView line = text.Written().sliced(lineStart);
    text.Truncate(lineStart + SlotText::WithoutTrailingBlanks(line).size());
}
