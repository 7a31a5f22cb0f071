#include <QtTest>

#include "model/AnsiCodePage.h"
#include "tests/model/ModelTest.h"

void TModelTest::codePageMapping_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codeUnit");

    QTest::newRow("ASCII letter") << 0x41 << 0x41;
    QTest::newRow("hash") << 0x23 << 0x23;
    QTest::newRow("euro sign") << 0x80 << 0x20AC;
    QTest::newRow("undefined 0x81 keeps its value") << 0x81 << 0x81;
    QTest::newRow("undefined 0x9D keeps its value") << 0x9D << 0x9D;
    QTest::newRow("capital Y with diaeresis") << 0x9F << 0x178;
    QTest::newRow("small e with acute") << 0xE9 << 0xE9;
    QTest::newRow("small y with diaeresis") << 0xFF << 0xFF;
}

void TModelTest::codePageMapping() {
    QFETCH(int, byte);
    QFETCH(int, codeUnit);

    QCOMPARE(AnsiCodePage::ToChar(static_cast<unsigned char>(byte)).unicode(), codeUnit);
    QCOMPARE(static_cast<unsigned char>(AnsiCodePage::ToByte(QChar(char16_t(codeUnit)))), byte);
}

void TModelTest::everyByteRoundTrips() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.append(char(b));
    }
    const QString text = AnsiCodePage::Decode(bytes);
    QCOMPARE(text.size(), 256);

    QByteArray expected = bytes;
    expected[0x1A] = '?';
    QCOMPARE(AnsiCodePage::Encode(text), expected);
}

// Decoding passes over runs of ASCII a word at a time: the page's own bytes must be found
// wherever they stand in a word, at either end of the text and between runs of any length.
void TModelTest::decodeMatchesEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");

    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
    }
    for (int lead = 0; lead <= 9; ++lead) {
        QTest::addRow("every byte after %d ASCII", lead) << QByteArray(lead, 'a') + all;
    }
    QTest::newRow("euro sign at each end of a long run") << "\x80" + QByteArray(40, '1') + "\x80";
    QTest::newRow("own bytes between runs of 7 and 9")
        << QByteArray(7, 'x') + "\x9F" + QByteArray(9, 'y') + "\x8A\xE9" + QByteArray(8, 'z');
    QTest::newRow("shorter than a word") << QByteArray("\x80\x9F");
}

void TModelTest::decodeMatchesEveryByte() {
    QFETCH(QByteArray, bytes);
    const QString text = AnsiCodePage::Decode(bytes);
    QCOMPARE(text.size(), bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QCOMPARE(text[i], AnsiCodePage::ToChar(static_cast<unsigned char>(bytes[i])));
    }
}

void TModelTest::unmappableEncodesAsQuestionMark_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("A with macron") << QStringLiteral("A\u0100B") << QByteArray("A?B");
    QTest::newRow("CJK ideograph") << QStringLiteral("\u4E2D1") << QByteArray("?1");
    QTest::newRow("surrogate pair, one mark per code unit")
        << QString::fromUtf16(u"\U0001F600") << QByteArray("??");
    QTest::newRow("SUB would end the file") << QStringLiteral("1\u001A2") << QByteArray("1?2");
}

void TModelTest::unmappableEncodesAsQuestionMark() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(AnsiCodePage::Encode(text), bytes);
}
