#include "cli/Columns.h"

#include "model/SlotText.h"

TColumns& TColumns::Left(QStringView text, qsizetype width) {
    line_ += text;
    Pad(width - text.size());
    return *this;
}

TColumns& TColumns::Right(QStringView text, qsizetype width) {
    Pad(width - text.size());
    line_ += text;
    return *this;
}

TColumns& TColumns::Gap() {
    Pad(2);
    return *this;
}

QString TColumns::Line() {
    return SlotText::WithoutTrailingBlanks(std::move(line_));
}

void TColumns::Pad(qsizetype blanks) {
    if (blanks > 0) {
        line_.resize(line_.size() + blanks, QLatin1Char(' '));
    }
}
