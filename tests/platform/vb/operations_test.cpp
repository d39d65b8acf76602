/*
 * Checks the operators and functions of Variant against VB's results: arithmetic, raised errors,
 * comparisons, logic and Like. Each table of cases feeds one parameterised test, and a PrintTo
 * beside each case type lets GoogleTest show a failing case in readable form. The fixtures behind
 * them reset the convention and the clock before and after each test, so no case depends on the
 * one run before it. Results are compared mostly by their CStr text, which is why the expected
 * numbers carry a decimal comma. What does not fit a table is in TEST_F tests that use the same
 * fixtures.
 */
#include "outils.h"
#include "platform/vb/operations.h"
#include "tests/support/noms.h"

using namespace vb;
using namespace vbtest;

namespace {

// A plain function pointer lets wrapped operators and named functions such as IDiv share one
// table. The operands are built from C++ literals, so the literal's type picks the VB kind: short
// gives Integer, int gives Long, float gives Single. Writing 2 for short(2) would test another
// case.
struct CasOperation
{
    const char* nom;
    Variant (*operation)(const Variant&, const Variant&);
    Variant a, b;
    Kind genre;
    const char* texte; // CStr of the result
};

void PrintTo(const CasOperation& c, std::ostream* os)
{
    *os << c.nom << " -> " << c.texte;
}

// The table needs a function of this exact signature, which the wrapper supplies whether the
// operator is a member or a free function.
Variant plus(const Variant& a, const Variant& b)
{
    return a + b;
}
Variant moins(const Variant& a, const Variant& b)
{
    return a - b;
}
Variant fois(const Variant& a, const Variant& b)
{
    return a * b;
}
Variant divise(const Variant& a, const Variant& b)
{
    return a / b;
}
// On a Variant, & joins texts as in VB; the bitwise operation is the function And.
Variant concatene(const Variant& a, const Variant& b)
{
    return a & b;
}

} // namespace

using Arithmetique = ValeursCas<CasOperation>;

TEST_P(Arithmetique, GivesVbsKindAndValue)
{
    const auto& c = GetParam();
    const Variant r = c.operation(c.a, c.b);
    // The text cannot tell Integer 5 from Long 5, so the kind is checked apart.
    EXPECT_EQ(r.kind(), c.genre);
    // A Null result stops at its kind; the "" given in those cases is not compared.
    if (!r.isNull()) {
        EXPECT_EQ(CStr(r), u8(c.texte));
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, Arithmetique,
    ::testing::Values(CasOperation { "Integer+Integer", plus, short(2), short(3), Kind::Integer, "5" },
        CasOperation { "Integer overflow widens", plus, short(32767), short(1), Kind::Long, "32768" },
        CasOperation { "Long overflow widens", fois, 2147483647, 2, Kind::Double, "4294967294" },
        CasOperation {
            "Byte-Byte below zero", moins, (unsigned char)1, (unsigned char)2, Kind::Integer, "-1" },
        CasOperation { "Long+Double", plus, 1, 0.5, Kind::Double, "1,5" },
        CasOperation { "Single+Long is Double", plus, 1.5f, 1, Kind::Double, "2,5" },
        CasOperation { "Single+Integer", plus, 1.5f, short(1), Kind::Single, "2,5" },
        CasOperation { "Currency*Long exact", fois, Currency::fromDouble(0.1), 3, Kind::Currency, "0,3" },
        CasOperation { "Currency*Currency rounds", fois, Currency::fromDouble(1.0001),
            Currency::fromDouble(1.0001), Kind::Currency, "1,0002" },
        CasOperation { "Currency+Double", plus, Currency::fromDouble(1), 0.00005, Kind::Currency, "1" },
        CasOperation { "Currency*Double", fois, Currency::fromDouble(1), 0.00005, Kind::Double, "5E-05" },
        CasOperation { "Currency*Single", fois, Currency::fromDouble(2), 0.5f, Kind::Currency, "1" },
        CasOperation { "Date beyond 9999", plus, Variant::date(2958465), 1, Kind::Double, "2958466" },
        CasOperation { "Empty+Empty", plus, Variant(), Variant(), Kind::Integer, "0" },
        CasOperation { "Empty+Long", plus, Variant(), 3, Kind::Long, "3" },
        CasOperation { "Boolean+Integer", plus, true, short(1), Kind::Integer, "0" },
        CasOperation { "text+text joins", plus, "12", "3", Kind::String, "123" },
        CasOperation { "text+number adds", plus, "12,5", 1, Kind::Double, "13,5" },
        CasOperation { "text-text subtracts", moins, "12", "3", Kind::Double, "9" },
        CasOperation { "Date+number", plus, Variant::date(39508), 1, Kind::Date, "02/03/2008" },
        CasOperation { "Date-Date", moins, Variant::date(39508), Variant::date(39500), Kind::Double, "8" },
        CasOperation { "Date-number", moins, Variant::date(39508), 0.5, Kind::Date, "29/02/2008 12:00:00" },
        CasOperation { "Long/Long", divise, 7, 2, Kind::Double, "3,5" },
        CasOperation { "Integer/Integer is Single", divise, short(1), short(3), Kind::Single, "0,3333333" },
        CasOperation { "Null+1", plus, Variant(Null), 1, Kind::Null, "" },
        CasOperation { "1*Null", fois, 1, Variant(Null), Kind::Null, "" },
        CasOperation { "Null/0", divise, Variant(Null), 0, Kind::Null, "" },
        CasOperation { "Null-text", moins, Variant(Null), "x", Kind::Null, "" },
        CasOperation { "& joins numbers", concatene, 12, 3.5, Kind::String, "123,5" },
        CasOperation { "Null & text", concatene, Variant(Null), "a", Kind::String, "a" },
        CasOperation { "text & Null", concatene, "a", Variant(Null), Kind::String, "a" },
        CasOperation { "Null & Null", concatene, Variant(Null), Variant(Null), Kind::Null, "" },
        CasOperation { "Boolean & text", concatene, true, "!", Kind::String, "Vrai!" },
        CasOperation { "IDiv rounds first", IDiv, 7.5, 2, Kind::Long, "4" },
        CasOperation { "IDiv Integer", IDiv, short(-7), short(2), Kind::Integer, "-3" },
        CasOperation { "Mod sign of left", Mod, -7, 3, Kind::Long, "-1" },
        CasOperation { "Mod rounds", Mod, 10.5, 4, Kind::Long, "2" },
        CasOperation { "Pow", Pow, 2, 10, Kind::Double, "1024" },
        CasOperation { "Mod Null", Mod, Variant(Null), 3, Kind::Null, "" }),
    vztest::NomLisible());

struct CasErreur
{
    const char* nom;
    Variant (*operation)(const Variant&, const Variant&);
    Variant a, b;
    // The VB number: 5 invalid call, 6 overflow, 11 division by zero, 13 type mismatch.
    int numero;
};

void PrintTo(const CasErreur& c, std::ostream* os)
{
    *os << c.nom;
}

using ErreursArithmetique = ValeursCas<CasErreur>;

TEST_P(ErreursArithmetique, RaisesVbsError)
{
    const auto& c = GetParam();
    // The result is dropped, as only the raise counts. numeroErreur gives 0 when nothing is
    // raised, so an operation that succeeds fails the case.
    EXPECT_EQ(numeroErreur([&] { c.operation(c.a, c.b); }), c.numero);
}

// 0/0 is an overflow (6) where 1/0 is a division by zero (11). Empty divides as 0, and 0.4 rounds
// to 0 before Mod uses it. 9e14 * 100 passes Currency's limit of about 9.22e14, and IDiv refuses
// 1e12 because it does not fit a Long.
INSTANTIATE_TEST_SUITE_P(Cas, ErreursArithmetique,
    ::testing::Values(CasErreur { "1/0", divise, 1, 0, 11 }, CasErreur { "0/0", divise, 0, 0, 6 },
        CasErreur { "1/Empty", divise, 1, Variant(), 11 }, CasErreur { "IDiv 0", IDiv, 1, 0, 11 },
        CasErreur { "Mod 0.4", Mod, 1, 0.4, 11 }, CasErreur { "text+number", plus, "abc", 1, 13 },
        CasErreur { "number*text", fois, 2, "x", 13 },
        CasErreur { "Currency overflow", fois, Currency::fromDouble(9e14), 100, 6 },
        CasErreur { "0^-1", Pow, 0, -1, 5 }, CasErreur { "IDiv beyond Long", IDiv, 1e12, 2, 6 },
        CasErreur { "bytes+1", plus, Variant(QByteArray("a")), 1, 13 }),
    vztest::NomLisible());

// The fixture serves here only for its resets: a TEST_F has no parameter, so GetParam must not be
// called.
TEST_F(ErreursArithmetique, Negation)
{
    // +32768 does not exist as an Integer, so the result widens to Long.
    EXPECT_EQ((-Variant(short(-32768))).kind(), Kind::Long);
    EXPECT_EQ(CStr(-Variant(short(5))), "-5");
    // True is -1, hence 1 once negated.
    EXPECT_EQ(CStr(-Variant(true)), "1");
    EXPECT_TRUE((-Variant(Null)).isNull());
    EXPECT_EQ(CStr(-Variant("2,5")), "-2,5");
}

struct CasComparaison
{
    Variant a, b;
    // Sign of a against b: -1, 0 or 1.
    int attendu;
};

void PrintTo(const CasComparaison& c, std::ostream* os)
{
    vztest::imprime(os, c.a, c.b);
}

using Comparaisons = ValeursCas<CasComparaison>;

TEST_P(Comparaisons, OrdersAsVbDoes)
{
    const auto& c = GetParam();
    // Compare returns an optional; an empty one differs from each expected number, so an
    // unexpected Null fails here.
    EXPECT_EQ(Compare(c.a, c.b), c.attendu);
    // The operators are held to the same sign as Compare, so the two ways of comparing cannot
    // drift apart.
    EXPECT_EQ(c.a == c.b, c.attendu == 0);
    EXPECT_EQ(c.a < c.b, c.attendu < 0);
    EXPECT_EQ(c.a >= c.b, c.attendu >= 0);
}

// Two texts compare by character, so "10" comes before "9" and "B" (66) before "a" (97). A number
// against a numeric text compares by value: 10 is above "9", and 12 equals "12,0". Against a text
// that is no number, the number comes first. Empty equals both 0 and "".
INSTANTIATE_TEST_SUITE_P(Cas, Comparaisons,
    ::testing::Values(CasComparaison { 1, 1.0, 0 }, CasComparaison { short(2), 10, -1 },
        CasComparaison { "abc", "abd", -1 }, CasComparaison { "B", "a", -1 },
        CasComparaison { "10", "9", -1 }, CasComparaison { 10, "9", 1 }, CasComparaison { 12, "12,0", 0 },
        CasComparaison { 5, "abc", -1 }, CasComparaison { "abc", 5, 1 }, CasComparaison { Variant(), 0, 0 },
        CasComparaison { Variant(), "", 0 }, CasComparaison { Variant(), Variant(), 0 },
        CasComparaison { true, -1, 0 }, CasComparaison { Variant::date(39508), "01/03/2008", 0 },
        CasComparaison { Variant::date(39508), 39507, 1 },
        CasComparaison { Currency::fromDouble(0.1), 0.1, 0 }),
    vztest::NomLisible());

TEST_F(Comparaisons, NullMakesEveryComparisonNull)
{
    const Variant n(Null);
    EXPECT_FALSE(Compare(n, 1).has_value());
    // The named functions can answer Null; the C++ operators below return a bool and answer false
    // instead.
    EXPECT_TRUE(Egal(n, n).isNull());
    EXPECT_TRUE(Different(n, 1).isNull());
    EXPECT_TRUE(Inferieur(1, n).isNull());
    EXPECT_FALSE(n == n);
    // Both == and != are false with Null, so one cannot be replaced by the negation of the other.
    EXPECT_FALSE(n != 1);
    EXPECT_FALSE(n < 1);
    EXPECT_FALSE(n >= 1);
    EXPECT_FALSE(Vrai(Egal(n, 1)));
    EXPECT_TRUE(CBool(Egal(1, 1)));
}

TEST_F(Comparaisons, TextCompareIgnoresCase)
{
    EXPECT_EQ(Compare("abc", "ABC", vbTextCompare), 0);
    // In binary mode "a" (97) comes after "A" (65).
    EXPECT_EQ(Compare("abc", "ABC", vbBinaryCompare), 1);
    EXPECT_TRUE(CBool(Egal(u8("été"), u8("ÉTÉ"), vbTextCompare)));
}

struct CasLogique
{
    Variant (*operation)(const Variant&, const Variant&);
    Variant a, b;
    // Compared by kind and raw integer, so an Integer 8 does not pass for a Long 8.
    Variant attendu;
};

// Finds the name by comparing addresses; an operation added to the table prints as "?" until it is
// added here.
const char* nomOperation(Variant (*operation)(const Variant&, const Variant&))
{
    return operation == And ? "And" : operation == Or ? "Or" : operation == Xor ? "Xor" : "?";
}

void PrintTo(const CasLogique& c, std::ostream* os)
{
    vztest::imprime(os, nomOperation(c.operation), c.a, c.b);
}

using Logique = ValeursCas<CasLogique>;

TEST_P(Logique, FollowsVbsNullRules)
{
    const auto& c = GetParam();
    const Variant r = c.operation(c.a, c.b);
    EXPECT_EQ(r.kind(), c.attendu.kind());
    if (!r.isNull()) {
        EXPECT_EQ(r.entierBrut(), c.attendu.entierBrut());
    }
}

// Null stands for an unknown value: the result is Null unless the other operand settles it, as
// False does for And and True for Or. Numbers combine bit by bit: 12 And 10 is 1100 And 1010 =
// 1000, that is 8.
INSTANTIATE_TEST_SUITE_P(Cas, Logique,
    ::testing::Values(CasLogique { And, true, false, false }, CasLogique { Or, true, false, true },
        CasLogique { Xor, true, true, false }, CasLogique { And, Variant(Null), false, false },
        CasLogique { And, Variant(Null), true, Variant(Null) }, CasLogique { Or, Variant(Null), true, true },
        CasLogique { Or, Variant(Null), false, Variant(Null) },
        CasLogique { Xor, Variant(Null), true, Variant(Null) },
        CasLogique { And, short(12), short(10), short(8) }, CasLogique { Or, 12, 3, 15 },
        CasLogique { And, Variant(Null), 0, 0 }, CasLogique { Xor, short(5), short(1), short(4) }),
    vztest::NomLisible());

TEST_F(Logique, NotAndConditions)
{
    EXPECT_EQ(Not(true).entierBrut(), 0);
    EXPECT_EQ(Not(short(0)).entierBrut(), -1);
    // Not inverts the bits, so it gives -x - 1: 5 becomes -6, which is still true as a condition.
    EXPECT_EQ(Not(5).entierBrut(), -6);
    EXPECT_TRUE(Not(Variant(Null)).isNull());
    EXPECT_TRUE(Vrai("Vrai"));
    EXPECT_TRUE(Vrai(2));
    EXPECT_FALSE(Vrai(Variant()));
    // "Vrai" is read as a Boolean, but another word is a type mismatch, not false.
    EXPECT_EQ(numeroErreur([] { Vrai("oui"); }), 13);
}

struct CasLike
{
    const char* texte;
    const char* motif;
    bool attendu;
};

void PrintTo(const CasLike& c, std::ostream* os)
{
    vztest::imprime(os, c.texte, c.motif);
}

using LikeCas = ValeursCas<CasLike>;

TEST_P(LikeCas, MatchesPatterns)
{
    EXPECT_EQ(Like(u8(GetParam().texte), u8(GetParam().motif)), GetParam().attendu);
}

// In "*ab?" on "abcabd", stopping at the first "ab" leaves "bd" over, so the star has to move on
// to the second. Brackets make the star literal in "a[*]b".
INSTANTIATE_TEST_SUITE_P(Cas, LikeCas,
    ::testing::Values(CasLike { "401000", "401*", true }, CasLike { "4010", "401?", true },
        CasLike { "401", "401?", false }, CasLike { "a1b", "a#b", true }, CasLike { "axb", "a#b", false },
        CasLike { "F", "[A-F]", true }, CasLike { "G", "[A-F]", false }, CasLike { "G", "[!A-F]", true },
        CasLike { "abc", "*c", true }, CasLike { "abc", "a*b*c*", true }, CasLike { "", "*", true },
        CasLike { "a*b", "a[*]b", true }, CasLike { "ABC", "abc", false }, CasLike { "abcabd", "*ab?", true },
        CasLike { "aab", "*a*b", true }, CasLike { "ab", "*a*b*c", false }),
    vztest::NomLisible());

// Many * against a long text that almost matches: neither the stack nor the time grows with them.
TEST_F(LikeCas, ManyStarsStayLinear)
{
    const QString texte(100000, u'a');
    EXPECT_FALSE(Like(texte, QStringLiteral("*a").repeated(100000) + u'b'));
    // Thirty stars over 100000 letters would take a matcher that retries each earlier star far too
    // long.
    EXPECT_FALSE(Like(texte, QStringLiteral("*a").repeated(30) + QStringLiteral("*b")));
    // The same pattern matches once the b is there, so the refusal above comes from the missing
    // letter and not from giving up early.
    EXPECT_TRUE(Like(texte + u'b', QStringLiteral("*a").repeated(30) + QStringLiteral("*b")));
}

TEST_F(LikeCas, TextModeAndBadPattern)
{
    EXPECT_TRUE(Like("ABC", "a?c", vbTextCompare));
    // 93 is VB's invalid pattern error, here for a bracket left open.
    EXPECT_EQ(numeroErreur([] { Like("a", "[a"); }), 93);
}

TEST_F(Logique, IIfAndChoose)
{
    EXPECT_EQ(CStr(IIf(true, "a", "b")), "a");
    EXPECT_EQ(CStr(IIf(Variant(Null), "a", "b")), "b");
    EXPECT_EQ(CStr(Choose(2, { "a", "b", "c" })), "b");
    // The index is truncated: 2.9 picks item 2, where rounding would pick "c".
    EXPECT_EQ(CStr(Choose(2.9, { "a", "b", "c" })), "b");
    // An index outside the list gives Null and raises nothing.
    EXPECT_TRUE(Choose(4, { "a", "b", "c" }).isNull());
    EXPECT_TRUE(Choose(0, { "a" }).isNull());
}

TEST_F(Logique, CompoundAssignments)
{
    // Starts Empty, which adds as 0: 10.5 + 20.25 - 0.75 = 30.
    Variant total;
    for (double montant : { 10.5, 20.25, -0.75 })
        total += montant;
    EXPECT_EQ(CStr(total), "30");
    Variant texte(Null);
    texte &= "a";
    texte &= 1;
    EXPECT_EQ(CStr(texte), "a1");
    // 7 * 2 = 14, less 4 is 10, divided by 4 is 2.5: the variable takes the kind of each result
    // and does not stay an Integer.
    Variant n(short(7));
    n *= short(2);
    n -= short(4);
    n /= 4;
    EXPECT_EQ(CStr(n), "2,5");
}
