#include "outils.h"
#include "platform/vb/variant.h"

#include "tests/support/noms.h"
#include <QVariant>

using namespace vb;

using namespace vbtest;

using Coercions = Valeurs;

TEST_F(Coercions, ConstructionGivesTheKind)
{
    EXPECT_EQ(Variant().kind(), Kind::Empty);
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_TRUE(Variant(Null).isNull());
    EXPECT_EQ(Variant(true).kind(), Kind::Boolean);
    EXPECT_EQ(Variant(static_cast<unsigned char>(3)).kind(), Kind::Byte);
    EXPECT_EQ(Variant(short(3)).kind(), Kind::Integer);
    EXPECT_EQ(Variant(3).kind(), Kind::Long);
    EXPECT_EQ(Variant(3LL).kind(), Kind::Long);
    EXPECT_EQ(Variant(5000000000LL).kind(), Kind::Double);
    EXPECT_EQ(Variant(1.5f).kind(), Kind::Single);
    EXPECT_EQ(Variant(1.5).kind(), Kind::Double);
    EXPECT_EQ(Variant(Currency::fromDouble(1.5)).kind(), Kind::Currency);
    EXPECT_EQ(Variant::date(39508).kind(), Kind::Date);
    EXPECT_EQ(Variant("abc").kind(), Kind::String);
    EXPECT_EQ(Variant(QByteArray("\x00\xff", 2)).kind(), Kind::Bytes);
    EXPECT_EQ(CDbl(Variant(true)), -1);
}

struct CasCStr
{
    Variant valeur;
    const char* attendu;
};

void PrintTo(const CasCStr& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur);
}

using CStrCas = ValeursCas<CasCStr>;

TEST_P(CStrCas, WritesUnderTheConvention)
{
    EXPECT_EQ(CStr(GetParam().valeur), QString::fromUtf8(GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(Cas, CStrCas,
    ::testing::Values(CasCStr { Variant(), "" }, CasCStr { Variant(true), "Vrai" },
        CasCStr { Variant(false), "Faux" }, CasCStr { Variant(1234.5), "1234,5" },
        CasCStr { Variant(-0.25), "-0,25" }, CasCStr { Variant(1e15), "1E+15" },
        CasCStr { Variant(0.00001), "1E-05" }, CasCStr { Variant(0.0001), "0,0001" },
        CasCStr { Variant(123456789012345678.0), "1,23456789012346E+17" }, CasCStr { Variant(0.1f), "0,1" },
        CasCStr { Variant(Currency::fromDouble(-12.5)), "-12,5" },
        CasCStr { Variant(Currency::fromRaw(10001)), "1,0001" },
        CasCStr { Variant::date(39508), "01/03/2008" }, CasCStr { Variant::date(0.5), "12:00:00" },
        CasCStr { Variant::date(39508.75), "01/03/2008 18:00:00" }, CasCStr { Variant(short(-7)), "-7" }),
    vztest::NomLisible());

TEST_F(Coercions, CStrFollowsTheDecimalSeparatorOfTheConvention)
{
    convention().decimal = u'.';
    EXPECT_EQ(CStr(Variant(2.5)), "2.5");
}

struct CasNombre
{
    const char* texte;
    double attendu;
};

void PrintTo(const CasNombre& c, std::ostream* os)
{
    vztest::imprime(os, c.texte);
}

using CDblCas = ValeursCas<CasNombre>;

TEST_P(CDblCas, ReadsTextUnderTheConvention)
{
    EXPECT_DOUBLE_EQ(CDbl(Variant(QString::fromUtf8(GetParam().texte))), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, CDblCas,
    ::testing::Values(CasNombre { "12,5", 12.5 }, CasNombre { " -3 ", -3 }, CasNombre { "1 234,50", 1234.5 },
        CasNombre { "1\u00a0234,50", 1234.5 }, CasNombre { "(12)", -12 }, CasNombre { "1,5E3", 1500 },
        CasNombre { "&HFF", 255 }, CasNombre { "&HFFFF", -1 }, CasNombre { "12 €", 12 },
        CasNombre { "+,5", 0.5 }),
    vztest::NomLisible());

using CDblRefuse = ValeursCas<const char*>;

TEST_P(CDblRefuse, RaisesTypeMismatch)
{
    EXPECT_EQ(numeroErreur([] { CDbl(Variant(QString::fromUtf8(GetParam()))); }), 13);
}

INSTANTIATE_TEST_SUITE_P(Cas, CDblRefuse,
    ::testing::Values("", "abc", "12.5", "1,2,3", "12a", "-", "1E", "--1"), vztest::NomLisible());

TEST_F(Coercions, IntegerTargetsRoundHalfToEven)
{
    EXPECT_EQ(CInt(Variant(2.5)), 2);
    EXPECT_EQ(CInt(Variant(3.5)), 4);
    EXPECT_EQ(CInt(Variant(-2.5)), -2);
    EXPECT_EQ(CLng(Variant("2,5")), 2);
    EXPECT_EQ(CLng(Variant(Currency::fromDouble(2.5))), 2);
    EXPECT_EQ(CLng(Variant(Currency::fromDouble(-3.5))), -4);
    EXPECT_EQ(CByte(Variant(254.5)), 254);
    EXPECT_EQ(CInt(Variant(true)), -1);
    EXPECT_EQ(CLng(Variant()), 0);
}

TEST_F(Coercions, OutOfRangeRaisesOverflow)
{
    EXPECT_EQ(numeroErreur([] { CInt(Variant(32767.5)); }), 6);
    EXPECT_EQ(numeroErreur([] { CInt(Variant(-32768.6)); }), 6);
    EXPECT_EQ(numeroErreur([] { CLng(Variant(2147483648.0)); }), 6);
    EXPECT_EQ(numeroErreur([] { CByte(Variant(-1)); }), 6);
    EXPECT_EQ(numeroErreur([] { CCur(Variant(1e16)); }), 6);
    EXPECT_EQ(numeroErreur([] { CDate(Variant(1e10)); }), 6);
    EXPECT_EQ(numeroErreur([] { CSng(Variant(1e300)); }), 6);
    EXPECT_EQ(CInt(Variant(-32768.4)), -32768);
}

TEST_F(Coercions, NullRaisesInvalidUseOfNullExceptInCVar)
{
    const Variant n(Null);
    for (const auto& f : std::initializer_list<std::function<void()>> { [&] { CStr(n); }, [&] { CDbl(n); },
             [&] { CLng(n); }, [&] { CInt(n); }, [&] { CBool(n); }, [&] { CDate(n); }, [&] { CCur(n); } })
        EXPECT_EQ(numeroErreur(f), 94);
    EXPECT_TRUE(CVar(n).isNull());
}

TEST_F(Coercions, CBoolReadsWordsAndNumbers)
{
    EXPECT_TRUE(CBool(Variant("Vrai")));
    EXPECT_TRUE(CBool(Variant("true")));
    EXPECT_FALSE(CBool(Variant("FAUX")));
    EXPECT_TRUE(CBool(Variant("-1")));
    EXPECT_FALSE(CBool(Variant("0")));
    EXPECT_TRUE(CBool(Variant(0.5)));
    EXPECT_EQ(numeroErreur([] { CBool(Variant("oui")); }), 13);
}

TEST_F(Coercions, CCurKeepsFourDecimalsHalfToEven)
{
    EXPECT_EQ(CCur(Variant(1.00005)).raw(), 10000);
    EXPECT_EQ(CCur(Variant(-0.00005)).raw(), 0);
    EXPECT_EQ(CCur(Variant(0.00006)).raw(), 1);
    EXPECT_EQ(CCur(Variant(1.00015)).raw(), 10002);
    EXPECT_EQ(CCur(Variant("1 234,5678")).raw(), 12345678);
    EXPECT_EQ(CCur(Variant(922337203685477)).raw(), 9223372036854770000LL);
    // Amounts already in ten-thousandths, a sum off by its binary form, and the widest of them.
    EXPECT_EQ(CCur(Variant(-12.34)).raw(), -123400);
    EXPECT_EQ(CCur(Variant(0.1 + 0.2)).raw(), 3000);
    EXPECT_EQ(CCur(Variant(99999999999.9999)).raw(), 999999999999999LL);
    EXPECT_EQ(CCur(Variant(123456789012.34567)).raw(), 1234567890123460LL);
}

TEST_F(Coercions, CDateReadsTextAndNumbers)
{
    EXPECT_EQ(CDate(Variant("01/03/2008")).serie, 39508);
    EXPECT_EQ(CDate(Variant(39508.5)).serie, 39508.5);
    EXPECT_EQ(numeroErreur([] { CDate(Variant("31/04/2008")); }), 13);
}

TEST_F(Coercions, QVariantRoundTrip)
{
    EXPECT_TRUE(Variant::fromQVariant(QVariant()).isNull());
    EXPECT_TRUE(Variant(Null).toQVariant().isNull());
    EXPECT_TRUE(Variant::fromQVariant(Variant(Null).toQVariant()).isNull());
    EXPECT_FALSE(Variant().toQVariant().isValid());
    EXPECT_EQ(Variant::fromQVariant(QVariant(42)).kind(), Kind::Long);
    EXPECT_EQ(CStr(Variant::fromQVariant(QVariant(QStringLiteral("é")))), QStringLiteral("é"));
    const Variant d = Variant::date(39508.75);
    EXPECT_EQ(Variant::fromQVariant(d.toQVariant()).reelBrut(), 39508.75);
    EXPECT_EQ(Variant::fromQVariant(Variant(QByteArray("\x01\x02")).toQVariant()).kind(), Kind::Bytes);
}

struct CasConvention
{
    const char* decimal;
    const char* milliers;
    char16_t decimalAttendu;
    char16_t milliersAttendu;
};

void PrintTo(const CasConvention& c, std::ostream* os)
{
    vztest::imprime(os, c.decimal, c.milliers);
}

using AjusteConvention = ValeursCas<CasConvention>;

TEST_P(AjusteConvention, KeepsOnlyTheSeparatorsTheProgramAccepts)
{
    const auto& c = GetParam();
    const Convention& r = ajusteConvention(u8(c.decimal), u8(c.milliers));
    EXPECT_EQ(r.decimal, QChar(c.decimalAttendu));
    EXPECT_EQ(r.milliers, QChar(c.milliersAttendu));
    EXPECT_EQ(r.dateCourte, "dd/mm/yyyy");
}

INSTANTIATE_TEST_SUITE_P(Cas, AjusteConvention,
    ::testing::Values(CasConvention { ";", ";", u',', u' ' }, CasConvention { ".", ",", u'.', u',' },
        CasConvention { ",", ".", u',', u'.' }, CasConvention { ",", ",", u',', u' ' },
        CasConvention { ",", "", u',', u' ' }, CasConvention { ",", "\u00a0", u',', u' ' },
        CasConvention { ",", "'", u',', u' ' }, CasConvention { "", " ", u',', u' ' }),
    vztest::NomLisible());
