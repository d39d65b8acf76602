#include "outils.h"
#include "platform/vb/chaines.h"

using namespace vb;
using namespace vbtest;

using Chaines = Valeurs;

TEST_F(Chaines, LeftRightMid)
{
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5), "ef");
    EXPECT_EQ(Mid("abc", 10), "");
    EXPECT_EQ(Len(u8("été")), 3);
    EXPECT_EQ(numeroErreur([] { Mid("abc", 0); }), 5);
    EXPECT_EQ(numeroErreur([] { Left("abc", -1); }), 5);
}

TEST_F(Chaines, MidStatementOverwritesInPlace)
{
    QString s = "abcdef";
    Mid(s, 2, 3, "XYZW");
    EXPECT_EQ(s, "aXYZef");
    Mid(s, 5, -1, "1234");
    EXPECT_EQ(s, "aXYZ12");
    Mid(s, 1, 1, "");
    EXPECT_EQ(s, "aXYZ12");
    EXPECT_EQ(numeroErreur([&] { Mid(s, 7, 1, "x"); }), 5);
}

TEST_F(Chaines, Searching)
{
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr(9, "abc", "a"), 0);
    EXPECT_EQ(InStr("ABC", "b", vbTextCompare), 2);
    EXPECT_EQ(InStrRev("abcabc", "c"), 6);
    EXPECT_EQ(InStrRev("abcabc", "c", 5), 3);
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(numeroErreur([] { InStr(0, "abc", "a"); }), 5);
}

TEST_F(Chaines, ReplaceStartsAtDebut)
{
    EXPECT_EQ(Replace("a-b-c", "-", "/"), "a/b/c");
    EXPECT_EQ(Replace("a-b-c", "-", "/", 1, 1), "a/b-c");
    EXPECT_EQ(Replace("a-b-c", "-", "", 3), "bc");
    EXPECT_EQ(Replace("aAa", "a", "x", 1, -1, vbTextCompare), "xxx");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
}

TEST_F(Chaines, TrimCaseAndRepetition)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim(" a  "), " a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(UCase(u8("été")), u8("ÉTÉ"));
    // As Windows does: the length stays and so does the code page.
    EXPECT_EQ(UCase(u8("straße µm ÿ œ")), u8("STRAßE µM Ÿ Œ"));
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, "ab"), "aaa");
    EXPECT_EQ(String(2, 48), "00");
    EXPECT_EQ(StrReverse("abc"), "cba");
    EXPECT_EQ(LSet("12345", "ab"), "ab   ");
    EXPECT_EQ(RSet("12345", "ab"), "   ab");
    EXPECT_EQ(LSet("123", "abcdef"), "abc");
}

TEST_F(Chaines, SplitAndJoin)
{
    EXPECT_EQ(Split("a;b;;c", ";"), QStringList({ "a", "b", "", "c" }));
    EXPECT_EQ(Split("a b c"), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(Split("a;b;c", ";", 2), QStringList({ "a", "b;c" }));
    EXPECT_TRUE(Split("", ";").isEmpty());
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(Join({ "a", "b" }, ";"), "a;b");
    EXPECT_EQ(StrComp("a", "B"), 1);
    EXPECT_EQ(StrComp("a", "B", vbTextCompare), -1);
    EXPECT_EQ(StrComp("a", "a"), 0);
}

TEST_F(Chaines, CodesAreWindows1252)
{
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(u8("€")), 128);
    EXPECT_EQ(Asc(u8("é")), 233);
    EXPECT_EQ(Chr(128), u8("€"));
    EXPECT_EQ(Chr(9), "\t");
    EXPECT_EQ(AscW(u8("€")), 0x20AC);
    EXPECT_EQ(ChrW(0x20AC), u8("€"));
    EXPECT_EQ(numeroErreur([] { Asc(""); }), 5);
    EXPECT_EQ(numeroErreur([] { Chr(256); }), 5);
}

TEST_F(Chaines, StrUsesAPointAndALeadingBlank)
{
    EXPECT_EQ(Str(Variant(12.5)), " 12.5");
    EXPECT_EQ(Str(Variant(-3)), "-3");
    EXPECT_EQ(numeroErreur([] { Str(Variant(Null)); }), 94);
}
