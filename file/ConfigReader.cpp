#include "file/ConfigReader.h"

#include "model/AnsiCodePage.h"

bool TConfigReader::AtEnd() const {
    return pos_ >= bytes_.size() || bytes_[pos_] == char(EndOfFile);
}

QChar TConfigReader::ReadChar() {
    if (AtEnd()) {
        return QChar(EndOfFile);
    }
    return AnsiCodePage::ToChar(static_cast<unsigned char>(bytes_[pos_++]));
}

void TConfigReader::SkipLine() {
    while (!AtEnd()) {
        if (bytes_[pos_++] == '\n') {
            return;
        }
    }
}
