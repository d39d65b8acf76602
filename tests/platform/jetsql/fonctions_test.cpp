// The JET collation, Like, the exact sum and the quoting helpers.

#include "base_test.h"

#include "platform/jetsql/collation.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include "tests/support/noms.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace jetsql;
using namespace jetsql::test;

namespace {

// Checks text ordering, Like matching, summation and the writing of values as Jet literals.
// Ordering, literal writing and pattern escaping are tested by calling compareJet, sqlValeur and
// motifLitteral directly. Like and Sum are tested from end to end: a Jet statement goes to lignes,
// and the result text is compared. Tables of cases feed the parameterised tests, and the PrintTo
// overloads make a failing case readable. Tests that create tables must also add them to schema,
// because execute and the dialect know them separately.
struct Ordre
{
    const char* a;
    const char* b;
    int signe;
};

void PrintTo(const Ordre& o, std::ostream* os)
{
    *os << o.a << " ? " << o.b;
}

class Collation : public ::testing::TestWithParam<Ordre>
{
};

TEST_P(Collation, RangeCommeJet)
{
    // Only the sign of compareJet counts, so both results are reduced to -1, 0 or 1. The swapped
    // call must give the opposite sign.
    const Ordre& o = GetParam();
    const int r = compareJet(QString::fromUtf8(o.a), QString::fromUtf8(o.b));
    EXPECT_EQ((r > 0) - (r < 0), o.signe);
    const int inverse = compareJet(QString::fromUtf8(o.b), QString::fromUtf8(o.a));
    EXPECT_EQ((inverse > 0) - (inverse < 0), -o.signe);
}

// Accents and hyphens only break ties. Éric sorts after Eric but before Erica, because the extra
// letter outweighs the accent; likewise coop, co-op, coopa. Case never separates two texts here, œ
// equals oe, and the curly apostrophe equals the straight one. A space or hyphen precedes digits,
// and digits precede letters, so 411DUP comes after 4110éric.
const Ordre ordres[] = {
    { "eric", "Eric", 0 },
    { "ERIC", "eric", 0 },
    { "Eric", "Éric", -1 },
    { "Éric", "Erica", -1 },
    { "éric", "Erica", -1 },
    { "9", "A", -1 },
    { "411000", "4110eric", -1 },
    { "411DUP", "4110éric", 1 },
    { "a", "B", -1 },
    { "", "a", -1 },
    { " x", "0", -1 },
    { "-", "0", -1 },
    { "oeuf", "œuf", 0 },
    { "Ecole", "École", -1 },
    { "cote", "côte", -1 },
    { "côte", "coter", -1 },
    { "ça", "CA", 1 },
    { "ça", "cb", -1 },
    { "coop", "co-op", -1 },
    { "co-op", "coopa", -1 },
    { "Jeanne", "Jean-Pierre", -1 },
    { "L'Oréal", "Loqui", 1 },
    { "L'Oréal", "Lorraine", -1 },
    { "co", "co-", -1 },
    { "a-b", "a'b", 1 },
    { "l’an", "l'an", 0 },
};

INSTANTIATE_TEST_SUITE_P(Paires, Collation, ::testing::ValuesIn(ordres), vztest::NomLisible());

// An index sorted with an inconsistent order is a corrupt index: the order must be total.
TEST(CollationTotale, AntisymetriqueEtTransitiveSurDesTextesMeles)
{
    const QString alphabet = QStringLiteral("aAeEéÉèoOœŒ1 -'’ßz");
    std::vector<QString> textes;
    // The fixed seed makes the texts the same on each run. Seed 7 gives length 7 % 6 = 1, and the
    // first letter drawn is è.
    unsigned graine = 7;
    for (int i = 0; i < 400; ++i) {
        QString t;
        const int n = int(graine % 6);
        for (int k = 0; k < n; ++k) {
            graine = graine * 1103515245u + 12345u;
            t += alphabet[int((graine >> 16) % alphabet.size())];
        }
        // This extra step is needed for empty texts: with n at 0 the inner loop leaves graine
        // unchanged, and each later text would be empty too.
        graine = graine * 1103515245u + 12345u;
        textes.push_back(t);
    }
    // Covers the 160,000 ordered pairs, including each text against itself, where the result must
    // be 0.
    for (const QString& a : textes)
        for (const QString& b : textes) {
            const int ab = compareJet(a, b), ba = compareJet(b, a);
            ASSERT_EQ((ab > 0) - (ab < 0), -((ba > 0) - (ba < 0)))
                << a.toStdString() << " / " << b.toStdString();
        }
    std::sort(textes.begin(), textes.end(),
        [](const QString& a, const QString& b) { return compareJet(a, b) < 0; });
    // Each pair is compared, not just neighbours, because a cycle such as a < b < c < a can hide
    // between sorted neighbours. Zero is allowed: different texts can rank equal, like œ and oe.
    for (size_t i = 0; i < textes.size(); ++i)
        for (size_t j = i + 1; j < textes.size(); ++j)
            ASSERT_LE(compareJet(textes[i], textes[j]), 0)
                << textes[i].toStdString() << " / " << textes[j].toStdString();
}

struct Motif
{
    const char* motif;
    const char* texte;
    bool correspond;
};

void PrintTo(const Motif& m, std::ostream* os)
{
    *os << m.texte << " Like " << m.motif;
}

// Serves both TEST_P and TEST_F; the TEST_F cases must not call GetParam, which has no value
// there.
class Like : public AvecBase<Motif>
{
};

TEST_P(Like, SuitLesJokersDeJet)
{
    const Motif& m = GetParam();
    const QString jet = QStringLiteral("SELECT %1 Like %2")
                            .arg(sqlTexte(QString::fromUtf8(m.texte)), sqlTexte(QString::fromUtf8(m.motif)));
    // True is -1 in Jet.
    EXPECT_EQ(lignes(jet), m.correspond ? QStringLiteral("-1") : QStringLiteral("0"));
}

// Matching ignores case but not accents: é* finds École and e* does not. Brackets make a joker
// literal, as in [*], and an empty pair [] matches nothing at all, so a[]b fits ab.
const Motif motifs[] = {
    { "41*", "411000", true },
    { "41*", "4x", false },
    { "ECRI*", "ecritures", true },
    { "a?c", "ABC", true },
    { "a?c", "ac", false },
    { "#1", "91", true },
    { "#1", "a1", false },
    { "[a-c]x", "Bx", true },
    { "[!a-c]x", "bx", false },
    { "[!a-c]x", "dx", true },
    { "*[*]*", "a*b", true },
    { "*[*]*", "ab", false },
    { "*", "", true },
    { "a[]b", "ab", true },
    { "a*b*c", "aXXbYYc", true },
    { "a*b*c", "aXXbYY", false },
    { "é*", "École", true },
    { "e*", "École", false },
};

INSTANTIATE_TEST_SUITE_P(Motifs, Like, ::testing::ValuesIn(motifs), vztest::NomLisible());

TEST_F(Like, UnCrochetSansFinEstUnMotifInvalide)
{
    EXPECT_EQ(lignes(QStringLiteral("SELECT 'a' Like 'a[b'")), QStringLiteral("ERR 3075"));
}

TEST_F(Like, BeaucoupDEtoilesSurUnLongTexteRestentRapides)
{
    // With no b in the text, a matcher that retries each star would explore a huge number of ways
    // to place 30 of them among 20,000 letters. The second pattern ends in a star and must match.
    const QString texte = QString(20000, u'a');
    const QString motif = QStringLiteral("*a").repeated(30) + QStringLiteral("*b");
    EXPECT_EQ(lignes(QStringLiteral("SELECT %1 Like %2, %1 Like %3")
                         .arg(sqlTexte(texte), sqlTexte(motif),
                             sqlTexte(QStringLiteral("*a").repeated(30) + u'*'))),
        QStringLiteral("0|-1"));
}

class Sommes : public AvecBase<>
{
};

TEST_F(Sommes, DixFoisUnDixiemeFontExactementUn)
{
    // The table is created in the database and then described in schema, which the translation
    // reads.
    execute(
        db, QStringLiteral("CREATE TABLE U (x REAL); CREATE TABLE Un (v REAL); INSERT INTO Un VALUES (1)"));
    schema.tables.append({ QStringLiteral("U"), { { QStringLiteral("x"), TypeDouble, 8 } } });
    schema.tables.append({ QStringLiteral("Un"), { { QStringLiteral("v"), TypeDouble, 8 } } });
    for (int i = 0; i < 10; ++i)
        execute(db, QStringLiteral("INSERT INTO U VALUES (0.1)"));
    // Plain double addition of ten 0.1 gives 0.9999999999999999, which would not equal 1 and would
    // count 0 rows.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Count(*) FROM Un WHERE v = (SELECT Sum(x) FROM U)")),
        QStringLiteral("1"));
    EXPECT_EQ(lignes(QStringLiteral("SELECT Sum(x) FROM U WHERE x > 1")), QStringLiteral("Null"));
}

TEST_F(Sommes, MilleBordereauxEquilibresNeSortentPas)
{
    execute(db, QStringLiteral("CREATE TABLE L (Piece INTEGER, Debit REAL, Credit REAL)"));
    schema.tables.append({ QStringLiteral("L"),
        { { QStringLiteral("Piece"), TypeEntierLong, 4 }, { QStringLiteral("Debit"), TypeDouble, 8 },
            { QStringLiteral("Credit"), TypeDouble, 8 } } });
    // One transaction holds the 6,997 inserts, which avoids a commit per row.
    execute(db, QStringLiteral("BEGIN"));
    unsigned graine = 12345;
    for (int piece = 1; piece <= 1000; ++piece) {
        // The total is kept in whole cents, so it stays exact until the single division that
        // writes the credit.
        long long centimes = 0;
        const int n = 2 + piece % 9;
        for (int k = 0; k < n; ++k) {
            graine = graine * 1103515245u + 12345u;
            const long long c = 1 + (graine >> 8) % 999999;
            centimes += c;
            execute(
                db, QStringLiteral("INSERT INTO L VALUES (%1, %2, 0)").arg(piece).arg(sqlNombre(c / 100.0)));
        }
        execute(db,
            QStringLiteral("INSERT INTO L VALUES (%1, 0, %2)").arg(piece).arg(sqlNombre(centimes / 100.0)));
    }
    execute(db, QStringLiteral("COMMIT"));
    // Many rounded debits are summed against one credit, so any leftover in the last bits would
    // list the piece.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Piece FROM L GROUP BY Piece HAVING SUM(Debit) <> SUM(Credit)")),
        QString());
    // Piece 7 has 2 + 7 % 9 = 9 debits and one credit. This shows that the empty result above does
    // not come from an empty table.
    EXPECT_EQ(lignes(QStringLiteral("SELECT Count(*) FROM L WHERE Piece = 7")), QStringLiteral("10"));
}

struct Citation
{
    vb::Variant valeur;
    const char* attendu;
};

void PrintTo(const Citation& c, std::ostream* os)
{
    *os << c.attendu;
}

class Citations : public AvecBase<Citation>
{
};

TEST_P(Citations, EcritLaValeurEnJetEtLaRelitTelle)
{
    const Citation& c = GetParam();
    const QString sql = sqlValeur(c.valeur);
    EXPECT_EQ(sql, QString::fromUtf8(c.attendu));
    // Read back through the dialect, the literal gives the value it was made from.
    const QString relu = lignes(QStringLiteral("SELECT ") + sql);
    // A date comes back as its day number, so dates and doubles are compared as numbers. Integers,
    // booleans and Null are checked by their literal text alone.
    switch (c.valeur.kind()) {
    case vb::Kind::String:
        EXPECT_EQ(relu, c.valeur.texteBrut());
        break;
    case vb::Kind::Date:
    case vb::Kind::Double:
        EXPECT_EQ(relu.toDouble(), c.valeur.reelBrut());
        break;
    default:
        break;
    }
}

// Dates are written month first. The time appears only if the day number has a fraction, and the
// date is dropped when the day is 0: 0.75 is 18:00:00.
const Citation citations[] = {
    { vb::Variant(QStringLiteral("L'Oréal")), "'L''Oréal'" },
    { vb::Variant(QStringLiteral("\"x\"")), "'\"x\"'" },
    { vb::Variant(QString()), "''" },
    { vb::Variant(vb::DateVB(45323)), "#02/01/2024#" },
    { vb::Variant(vb::DateVB(45323.5)), "#02/01/2024 12:00:00#" },
    { vb::Variant(vb::DateVB(0.75)), "#18:00:00#" },
    // Either side of the two-digit-year window: the year is always written whole.
    { vb::Variant(vb::DateVB(47498)), "#01/15/2030#" },
    { vb::Variant(vb::DateVB(54788)), "#12/31/2049#" },
    { vb::Variant(vb::DateVB(18264)), "#01/01/1950#" },
    { vb::Variant(-1234.5), "-1234.5" },
    { vb::Variant(0.1), "0.1" },
    { vb::Variant(1e20), "1E+20" },
    { vb::Variant(42), "42" },
    { vb::Variant(true), "True" },
    { vb::Variant(vb::Null), "Null" },
};

INSTANTIATE_TEST_SUITE_P(Valeurs, Citations, ::testing::ValuesIn(citations), vztest::NomLisible());

struct Incitable
{
    const char* nom;
    vb::Variant valeur;
    int erreur;
};

void PrintTo(const Incitable& c, std::ostream* os)
{
    *os << c.nom;
}

class Incitables : public ::testing::TestWithParam<Incitable>
{
};

// Values no Jet literal can hold are refused with VB's error before any SQL is made.
TEST_P(Incitables, SontRefuseesAvantToutSql)
{
    try {
        const QString sql = sqlValeur(GetParam().valeur);
        FAIL() << sql.toStdString();
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), GetParam().erreur);
    }
}

// The explicit length 3 keeps the zero byte inside the array; without it the copy would stop after
// the a. 2958466 is the day after 31 December 9999.
const Incitable incitables[] = {
    { "NaN", vb::Variant(std::nan("")), 6 },
    { "PlusInfini", vb::Variant(HUGE_VAL), 6 },
    { "MoinsInfini", vb::Variant(-HUGE_VAL), 6 },
    { "SingleInfini", vb::Variant(static_cast<float>(HUGE_VAL)), 6 },
    { "DateAvantLAn100", vb::Variant(vb::DateVB(-657435.0 - 1)), 6 },
    { "DateApres9999", vb::Variant(vb::DateVB(2958466.0)), 6 },
    { "DateNaN", vb::Variant(vb::DateVB(std::nan(""))), 6 },
    { "TexteAvecNul", vb::Variant(QStringLiteral("avant") + QChar(0) + QStringLiteral("' OR 1=1 --")), 5 },
    { "OctetsAvecNul", vb::Variant(QByteArray("a\0b", 3)), 5 },
};

// Test names accept only letters, digits and underscores, so nom must follow that and be unique.
INSTANTIATE_TEST_SUITE_P(Valeurs, Incitables, ::testing::ValuesIn(incitables),
    [](const ::testing::TestParamInfo<Incitable>& i) { return std::string(i.param.nom); });

TEST(Citation, LesBornesDesDatesRestentCitables)
{
    // The year is padded to four digits, so year 100 is written 0100.
    EXPECT_EQ(sqlValeur(vb::Variant(vb::DateSerial(100, 1, 1))), QStringLiteral("#01/01/0100#"));
    EXPECT_EQ(sqlValeur(vb::Variant(vb::DateSerial(9999, 12, 31))), QStringLiteral("#12/31/9999#"));
}

TEST(MotifLitteral, MetLesJokersEntreCrochets)
{
    EXPECT_EQ(motifLitteral(QStringLiteral("a*b?c#d[e")), QStringLiteral("a[*]b[?]c[#]d[[]e"));
}

} // namespace
