/*
 * Checks the tests a name and number must pass before insertion, and the message that belongs to
 * each result. The result of CheckInsert is compared first, then the text for the expected result.
 * Rows that break two rules at once fix the order in which the rules are applied.
 */
#include <QtTest>

#include "model/DirectoryEditing.h"
#include "tests/model/ModelTest.h"

void TModelTest::insertChecks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<TInsertCheck>("check");
    QTest::addColumn<QString>("message");

    // The longest number and the longest name that still pass; the failing rows add one character
    // to them.
    const QString digits24(24, '1');
    const QString name16(16, 'n');
    QTest::newRow("24 digits, 16 letters")
        << name16 << digits24 << TInsertCheck::Passed << QString();
    QTest::newRow("empty name") << QString() << "1" << TInsertCheck::Passed << QString();
    QTest::newRow("25 digits") << "A" << digits24 + "1" << TInsertCheck::NumberTooLong
                               << "Numero massimo 24 cifre!";
    QTest::newRow("25 digits win over a long name")
        << name16 + "n" << digits24 + "1" << TInsertCheck::NumberTooLong
        << "Numero massimo 24 cifre!";
    QTest::newRow("empty number") << "A" << QString() << TInsertCheck::NumberMissing
                                  << "Inserire Numero!";
    // Both the number and the name are at fault here, and the number is reported. The name's
    // length thus matters only once the number has passed.
    QTest::newRow("empty number wins over a 20-character name")
        << QString(20, 'n') << QString() << TInsertCheck::NumberMissing << "Inserire Numero!";
    QTest::newRow("17-character name")
        << name16 + "n"
        << "1" << TInsertCheck::NameTooLong << "Nome massimo 16 caratteri!";
}

void TModelTest::insertChecks() {
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(TInsertCheck, check);
    QFETCH(QString, message);

    QCOMPARE(CheckInsert(name, number), check);
    QCOMPARE(InsertCheckMessage(check), message);
}
