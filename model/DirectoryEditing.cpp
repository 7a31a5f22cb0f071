#include "model/DirectoryEditing.h"

#include "model/DirectoryEntry.h"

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

QString InsertCheckMessage(TInsertCheck check) {
    switch (check) {
        case TInsertCheck::Passed:
            return QString();
        case TInsertCheck::NumberTooLong:
            return QStringLiteral("Numero massimo 24 cifre!");
        case TInsertCheck::NumberMissing:
            return QStringLiteral("Inserire Numero!");
        case TInsertCheck::NameTooLong:
            return QStringLiteral("Nome massimo 16 caratteri!");
    }
    return QString();
}
