#ifdef _WIN32
#include <windows.h>
#endif

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>
#include <array>
#include <optional>

#include "model/AnsiCodePage.h"
#include "tests/model/ModelTest.h"

namespace {

// The reference the page was first built from: Qt's own converter. The Windows build's Qt has
// none (it is built without ICU), and there the system's own code page 1252 is the reference.
#ifdef Q_OS_WIN
constexpr UINT kWindows1252 = 1252;

std::optional<QString> ReferenceDecoded(char byte) {
    wchar_t unit = 0;
    if (::MultiByteToWideChar(kWindows1252, MB_ERR_INVALID_CHARS, &byte, 1, &unit, 1) != 1) {
        return std::nullopt;
    }
    return QString(QChar(char16_t(unit)));
}

std::optional<char> ReferenceByte(QChar ch) {
    const wchar_t unit = wchar_t(ch.unicode());
    char byte = 0;
    BOOL unmappable = FALSE;
    const int length = ::WideCharToMultiByte(kWindows1252, WC_NO_BEST_FIT_CHARS, &unit, 1, &byte, 1,
                                             nullptr, &unmappable);
    return length == 1 && !unmappable ? std::optional<char>(byte) : std::nullopt;
}
#else
std::optional<QString> ReferenceDecoded(char byte) {
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    return decoder.decode(QByteArray(1, byte));
}

std::optional<char> ReferenceByte(QChar ch) {
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(QStringView(&ch, 1));
    // A lone surrogate gives no byte and waits for its pair: the page cannot hold it.
    return !encoder.hasError() && bytes.size() == 1 ? std::optional<char>(bytes[0]) : std::nullopt;
}
#endif

}  // namespace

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

// The whole page, byte by byte: Windows-1252, with the five bytes it leaves undefined standing
// for the C1 controls of the same value. Every byte decodes to its code unit and back.
void TModelTest::everyByteOfThePage_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codeUnit");

    constexpr std::array<int, 32> ownCodes = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
    };
    for (int b = 0; b < 256; ++b) {
        const bool own = b >= 0x80 && b < 0xA0;
        QTest::addRow("byte 0x%02X", b) << b << (own ? ownCodes[std::size_t(b - 0x80)] : b);
    }
}

void TModelTest::everyByteOfThePage() {
    QFETCH(int, byte);
    QFETCH(int, codeUnit);
    const QChar ch{char16_t(codeUnit)};

    QCOMPARE(AnsiCodePage::ToChar(static_cast<unsigned char>(byte)), ch);
    QCOMPARE(AnsiCodePage::Decode(QByteArray(1, char(byte))), QString(ch));
    QCOMPARE(AnsiCodePage::PageByte(ch), std::optional<char>(char(byte)));
    QCOMPARE(AnsiCodePage::Encode(QString(ch)), QByteArray(1, byte == 0x1A ? '?' : char(byte)));
}

// What the reference converter says of every byte and every code unit.
void TModelTest::pageMatchesQtsConverter() {
    for (int b = 0; b < 256; ++b) {
        const std::optional<QString> decoded = ReferenceDecoded(char(b));
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->size(), 1);
        QCOMPARE(AnsiCodePage::ToChar(static_cast<unsigned char>(b)), decoded->front());
    }
    for (int unit = 0; unit < 0x10000; ++unit) {
        const QChar ch{char16_t(unit)};
        QVERIFY2(AnsiCodePage::PageByte(ch) == ReferenceByte(ch),
                 qPrintable(QString::number(unit, 16)));
    }
}
