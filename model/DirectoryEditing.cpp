#include "model/DirectoryEditing.h"

#include "model/DirectoryEntry.h"
#include "model/WindowTexts.h"

TInsertCheck CheckInsert(const QString& name, const QString& number) {
    if (number.size() > TDirectoryEntry::DigitCellCount) {
        return TInsertCheck::NumberTooLong;
    }
    if (number.isEmpty()) {
        return TInsertCheck::NumberMissing;
    }
    if (name.size() > TDirectoryEntry::NameWidth) {
        return TInsertCheck::NameTooLong;
    }
    return TInsertCheck::Passed;
}

bool IsNumberCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'*';
}

QString InsertCheckMessage(TInsertCheck check) {
    switch (check) {
        case TInsertCheck::Passed:
            return QString();
        case TInsertCheck::NumberTooLong:
            return WindowTexts::NumberTooLong;
        case TInsertCheck::NumberMissing:
            return WindowTexts::NumberMissing;
        case TInsertCheck::NameTooLong:
            return WindowTexts::NameTooLong;
    }
    return QString();
}
