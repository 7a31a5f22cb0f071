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
    CutTrailingBlanks();
    builder_.Append(QLatin1Char('\n'));
    lineStart_ = builder_.Size();
    return *this;
}

QString TColumns::Text() {
    builder_.Finish();
    return std::move(text_);
}

QString TColumns::Line() {
    CutTrailingBlanks();
    return Text();
}

void TColumns::CutTrailingBlanks() {
    const QStringView line = builder_.Written().sliced(lineStart_);
    builder_.Truncate(lineStart_ + SlotText::WithoutTrailingBlanks(line).size());
}
