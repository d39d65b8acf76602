/*
 * Checks the conversions between Qt strings and the Windows-1252, OEM 437 and OEM 850 code pages.
 * A table of single characters pins chosen mappings in both directions, and whole-page loops then
 * prove that no byte is lost on the way back. The remaining tests cover the edges: characters a
 * page lacks, codes Windows-1252 leaves unassigned, raw binary data and single-character lookups.
 */
#include "platform/codepage/codepage.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using codepage::Page;

struct CodeCase {
    Page page;
    unsigned char byte;
    char16_t character;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CodeCase. The casts hand over numbers, since a byte such as 0x80 is not printable by itself.
void PrintTo(const CodeCase& c, std::ostream* os)
{
    vztest::imprime(os, int(c.page), int(c.byte), int(c.character));
}

class CodepageTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodepageTable, DecodesAndEncodesBothWays)
{
    const auto c = GetParam();
    const QByteArray bytes(1, static_cast<char>(c.byte));
    EXPECT_EQ(codepage::decode(bytes, c.page), QString(QChar(c.character)));
    EXPECT_EQ(codepage::encode(QString(QChar(c.character)), c.page), bytes);
}

INSTANTIATE_TEST_SUITE_P(Pages, CodepageTable,
    ::testing::Values(CodeCase { Page::Windows1252, 0x80, u'€' }, CodeCase { Page::Windows1252, 0x9C, u'œ' },
        CodeCase { Page::Windows1252, 0xE9, u'é' }, CodeCase { Page::Windows1252, 0x92, u'\u2019' },
        CodeCase { Page::Windows1252, 0xA0, u'\u00A0' }, CodeCase { Page::Oem437, 0x82, u'é' },
        CodeCase { Page::Oem437, 0xC4, u'\u2500' }, CodeCase { Page::Oem850, 0x82, u'é' },
        CodeCase { Page::Oem850, 0x90, u'É' }, CodeCase { Page::Oem850, 0xB7, u'À' },
        CodeCase { Page::Oem437, 0x41, u'A' }),
    vztest::NomLisible());

// Every byte of each page is a character of its own, so that nothing a printer or another
// workstation wrote changes when read and written again; each page agrees with the system's table.
TEST(Codepage, EveryByteOfEachPageRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    for (Page page : { Page::Windows1252, Page::Oem437, Page::Oem850 }) {
        const QString text = codepage::decode(all, page);
        // One character per byte is required before comparing: a page that merged or dropped bytes
        // would stop the test here.
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(codepage::encode(text, page), all) << static_cast<int>(page);
    }
    // These bytes mean the same in both OEM pages; the later lines use codes where the two differ.
    EXPECT_EQ(codepage::decode(QByteArray("\x9C\xE1\xF8\xFD"), Page::Oem850), QStringLiteral("£ß°²"));
    EXPECT_EQ(codepage::decode(QByteArray("\x9C\xE1\xF8\xFD"), Page::Oem437), QStringLiteral("£ß°²"));
    EXPECT_EQ(codepage::decode(QByteArray("\x87\x85\x8A\x97"), Page::Oem850), QStringLiteral("çàèù"));
    EXPECT_EQ(codepage::decode(QByteArray("\xD5\xB8"), Page::Oem850), QStringLiteral("ı©"));
    EXPECT_EQ(codepage::decode(QByteArray("\xE3\xEC"), Page::Oem437), QStringLiteral("π∞"));
}

TEST(Codepage, SectionNamesOfOtherWorkstationsRoundTrip)
{
    const QString section = QStringLiteral("Réseau Poste : 01 Méthode 3 — 12 €");
    EXPECT_EQ(codepage::fromCp1252(codepage::toCp1252(section)), section);
    EXPECT_EQ(codepage::toCp1252(QStringLiteral("Réseau")), QByteArray("R\xE9seau"));
}

TEST(Codepage, CharactersOutsideThePageBecomeQuestionMarks)
{
    // U+4E2D is a single UTF-16 unit, so it gives one question mark and the length stays 3.
    EXPECT_EQ(codepage::toCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(codepage::encode(QStringLiteral("€"), Page::Oem437), QByteArray("?"));
}

TEST(Codepage, UndefinedCp1252CodesSurviveARoundTrip)
{
    for (int b : { 0x81, 0x8D, 0x8F, 0x90, 0x9D }) {
        const QByteArray bytes(1, static_cast<char>(b));
        // Only the byte's return is checked, not which character stands for it in between.
        EXPECT_EQ(codepage::toCp1252(codepage::fromCp1252(bytes)), bytes) << b;
    }
}

TEST(Codepage, BinaryStringsKeepEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    // The data starts with byte 0, so a conversion stopping at a terminator would return nothing.
    EXPECT_EQ(codepage::toLatin1Bytes(codepage::fromBytesAsLatin1(all)), all);
}

TEST(Codepage, AscAndChrFollowWindows1252)
{
    // The result is the page's code, 0x80 = 128, not the Unicode value 0x20AC; -1 marks a
    // character without one, where encoding would give a question mark.
    EXPECT_EQ(codepage::cp1252Code(QChar(u'€')), 128);
    EXPECT_EQ(codepage::cp1252Char(128), QChar(u'€'));
    EXPECT_EQ(codepage::cp1252Code(QChar(u'\u4E2D')), -1);
}
