// The view SQL functions: splitting a statement, field references, typed values as literals,
// the WHERE text of filter rows with its joins, colour criteria resolved in a recordset.

#include "lists/requete.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// The braces of attendu follow the member order of PartiesSql: parameters, select, from, where,
// then order by.
struct CasDecoupe
{
    const char* nom;
    const char* sql;
    PartiesSql attendu;
    friend void PrintTo(const CasDecoupe& c, std::ostream* os) { *os << c.nom; }
};

class Decoupe : public ::testing::TestWithParam<CasDecoupe>
{
};

TEST_P(Decoupe, DonneChaqueClauseSansSonMotCle)
{
    const CasDecoupe& c = GetParam();
    // DecoupeSql trims the text it receives, so it needs a variable and not a constant.
    QString sql = QString::fromUtf8(c.sql);
    const PartiesSql p = DecoupeSql(sql);
    EXPECT_EQ(p.parametres, c.attendu.parametres);
    EXPECT_EQ(p.select, c.attendu.select);
    EXPECT_EQ(p.from, c.attendu.from);
    EXPECT_EQ(p.where, c.attendu.where);
    EXPECT_EQ(p.orderBy, c.attendu.orderBy);
}

// Keywords count only as whole words outside parentheses: FROMAGE is not a FROM, and the
// subqueries keep their own WHERE and ORDER BY. A GROUP BY after a WHERE appears in none of the
// parts, while without a WHERE it stays in the from part. A statement that is not a SELECT yields
// its parameters alone, and the final semicolon or WITH OWNERACCESS OPTION is left out of the
// order by.
INSTANTIATE_TEST_SUITE_P(Cas, Decoupe,
    ::testing::Values(CasDecoupe { "parametres_where_groupby_orderby",
                          "PARAMETERS [d] DateTime;\r\nSELECT A FROM T WHERE x=1 GROUP BY A ORDER BY A;",
                          { "[d] DateTime", "A", "T", "x=1", "A" } },
        CasDecoupe { "sous_requete_non_coupee",
            "SELECT A, (SELECT Max(B) FROM U WHERE U.k = T.k) AS M FROM T WHERE A IN (SELECT C FROM V ORDER "
            "BY C) "
            "ORDER BY A DESC",
            { "", "A, (SELECT Max(B) FROM U WHERE U.k = T.k) AS M", "T", "A IN (SELECT C FROM V ORDER BY C)",
                "A DESC" } },
        CasDecoupe { "groupby_sans_where_reste_dans_from", "select A, Sum(B) from T group by A order by A",
            { "", "A, Sum(B)", "T group by A", "", "A" } },
        CasDecoupe {
            "mot_plus_long_que_from_ignore", "SELECT FROMAGE FROM T", { "", "FROMAGE", "T", "", "" } },
        CasDecoupe { "pas_un_select", "PARAMETERS [a] Long; DELETE FROM T", { "[a] Long", "", "", "", "" } },
        CasDecoupe { "order_by_sans_with_owneraccess", "SELECT A FROM T ORDER BY A WITH OWNERACCESS OPTION",
            { "", "A", "T", "", "A" } },
        CasDecoupe { "vide", "", { "", "", "", "", "" } }),
    vztest::NomLisible());

TEST(RechercheMot, TrouveUnMotEntierEtUnSigneNImporteOu)
{
    // Positions count from 1, as in Visual Basic, and 0 means not found. The FROM inside FROMAGE
    // at 8 is passed over for the one at 16.
    EXPECT_EQ(RechercheMot(QStringLiteral("SELECT FROMAGE FROM T"), QStringLiteral("from")), 16);
    EXPECT_EQ(RechercheMot(QStringLiteral("a(b(c"), QStringLiteral("(")), 2);
    // With the last argument true, text between parentheses is skipped, so the FROM at 6 is
    // ignored and the one at 14 is returned.
    EXPECT_EQ(RechercheMot(QStringLiteral("x (a FROM b) FROM c"), QStringLiteral("FROM"), 0, true), 14);
    EXPECT_EQ(RechercheMot(QStringLiteral("rien"), QStringLiteral("FROM")), 0);
}

TEST(DecoupeSql, RendLInstructionSansSeparateursAuxBouts)
{
    QString sql = QStringLiteral("\r\n SELECT A FROM T; \r\n");
    // Called for its effect on the argument: leading and trailing spaces, line ends and the
    // semicolon are removed from the caller's own text.
    DecoupeSql(sql);
    EXPECT_EQ(sql, QStringLiteral("SELECT A FROM T"));
}

TEST(ExpressionColonne, DistingueUnCalculDUnChampSimple)
{
    const QString sql
        = QStringLiteral("SELECT PlanCp.Compte, Debit - Credit AS Solde, Format(D, \"a,b\") FROM PlanCp");
    QString expr;
    // Columns count from 0. The result says whether the column is calculated, and expr receives
    // its text in capitals, literals included.
    EXPECT_FALSE(ExpressionColonne(sql, 0, &expr));
    EXPECT_EQ(expr, QStringLiteral("PLANCP.COMPTE"));
    EXPECT_TRUE(ExpressionColonne(sql, 1, &expr));
    EXPECT_EQ(expr, QStringLiteral("DEBIT - CREDIT AS SOLDE"));
    // The comma inside the quoted format must not split the column in two.
    ExpressionColonne(sql, 2, &expr);
    EXPECT_EQ(expr, QStringLiteral("FORMAT(D, \"A,B\")"));
    EXPECT_FALSE(ExpressionColonne(QStringLiteral("  "), 0));
}

// Bas, Sin, Cos, Tan and Rac end like words used in calculations, but after a table name they are
// plain fields. An alias, an operator or a call makes the column calculated, even when the alias
// only renames a field.
TEST(ExpressionColonne, UnChampFiniCommeUnMotDeCalculNEstPasCalcule)
{
    const struct
    {
        const char* colonne;
        bool calcule;
    } cas[] = {
        { "T.Bas", false },
        { "T.Sin", false },
        { "[T].[Cos]", false },
        { "T.Tan", false },
        { "T.Rac", false },
        { "T.Bas AS Niveau", true },
        { "T.Bas + 1", true },
        { "Sin (T.A)", true },
    };
    for (const auto& c : cas) {
        // T.Code takes position 0, so the column under test is always at 1.
        const QString sql = QStringLiteral("SELECT T.Code, %1 FROM T").arg(QString::fromUtf8(c.colonne));
        EXPECT_EQ(ExpressionColonne(sql, 1), c.calcule) << c.colonne;
    }
}

TEST(NomComplet, MetEntreCrochetsLesNomsQuiLeDemandent)
{
    // Only the part that needs brackets gets them, and [T x], already bracketed further down, is
    // not wrapped a second time.
    EXPECT_EQ(
        NomComplet(QStringLiteral("Plan Cp"), QStringLiteral("Compte")), QStringLiteral("[Plan Cp].Compte"));
    EXPECT_EQ(NomComplet(QStringLiteral("PlanCp"), QStringLiteral("Adresse1")),
        QStringLiteral("PlanCp.[Adresse1]"));
    EXPECT_EQ(NomComplet(QStringLiteral("[T x]"), QStringLiteral("2")), QStringLiteral("[T x].[2]"));
    // A number, signed or not, is bracketed; a name that only starts like one is not.
    EXPECT_EQ(NomComplet(QStringLiteral("T"), QStringLiteral("-2.5")), QStringLiteral("T.[-2.5]"));
    EXPECT_EQ(NomComplet(QStringLiteral("T"), QStringLiteral(".5")), QStringLiteral("T.[.5]"));
    EXPECT_EQ(NomComplet(QStringLiteral("T"), QStringLiteral("Numero")), QStringLiteral("T.Numero"));
}

struct CasValeur
{
    const char* nom;
    const char* valeur;
    int type;
    const char* attendu;
    friend void PrintTo(const CasValeur& c, std::ostream* os) { *os << c.nom; }
};

class ValeurTapee : public ::testing::TestWithParam<CasValeur>
{
};

TEST_P(ValeurTapee, DevientUnLitteralJet)
{
    // Each case has its own parameter table, because ValeurSql may add to it when a word is typed
    // for a number.
    TableauParametres p;
    EXPECT_EQ(ValeurSql(QString::fromUtf8(GetParam().valeur), GetParam().type, p),
        QString::fromUtf8(GetParam().attendu));
}

// Text goes between double quotes; if it contains one, single quotes are used and its apostrophes
// are doubled, so L'"As" becomes 'L''"As"'. A value already written as a literal is kept. An empty
// integer gives 0 but an empty date gives NULL. What cannot be read as the expected number becomes
// a quoted text, as with 1 OR 1=1 or with 99999, which exceeds the 32767 of an Integer, so typed
// text cannot extend the statement.
INSTANTIATE_TEST_SUITE_P(Cas, ValeurTapee,
    ::testing::Values(CasValeur { "double_virgule_decimale", "12,5", dao::dbDouble, "12.5" },
        CasValeur { "entier_vide", "", dao::dbInteger, "0" },
        CasValeur { "date_jour_en_premier", "31/12/2008", dao::dbDate, "#12/31/2008#" },
        CasValeur { "date_vide", "", dao::dbDate, "NULL" },
        CasValeur { "date_deja_en_sql", "#12/31/2008#", dao::dbDate, "#12/31/2008#" },
        CasValeur { "texte", "Dupont", dao::dbText, "\"Dupont\"" },
        CasValeur { "texte_deja_en_sql", "\"Dupont\"", dao::dbText, "\"Dupont\"" },
        CasValeur { "texte_avec_guillemet", "Le \"Bon\"", dao::dbText, "'Le \"Bon\"'" },
        CasValeur { "texte_avec_deux_sortes_de_guillemets", "L'\"As\"", dao::dbText, "'L''\"As\"'" },
        CasValeur { "booleen", "Vrai", dao::dbBoolean, "-1" },
        CasValeur { "octet", "255", dao::dbByte, "255" },
        CasValeur { "monetaire", "-1 234,56", dao::dbCurrency, "-1234.56" },
        CasValeur { "nombre_suivi_de_sql", "1 OR 1=1", dao::dbLong, "'1 OR 1=1'" },
        CasValeur { "entier_hors_bornes", "99999", dao::dbInteger, "'99999'" }),
    vztest::NomLisible());

TEST(ValeurSql, UnMotAttenduNombreDevientUnParametre)
{
    TableauParametres p;
    EXPECT_EQ(ValeurSql(QStringLiteral("Seuil"), dao::dbLong, p), QStringLiteral("[Seuil]"));
    EXPECT_EQ(ValeurSql(QStringLiteral("[Date debut]"), dao::dbDate, p), QStringLiteral("[Date debut]"));
    // The same word gives the same reference again without a second declaration, so three calls
    // leave two entries.
    EXPECT_EQ(ValeurSql(QStringLiteral("Seuil"), dao::dbLong, p), QStringLiteral("[Seuil]"));
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].nom, QStringLiteral("Seuil"));
    // The type comes from the field being compared, not from the typed word.
    EXPECT_EQ(p[0].type, dao::dbLong);
    EXPECT_EQ(p[1].nom, QStringLiteral("Date debut"));
    // A bracketed text that would close its brackets early stays a value.
    EXPECT_EQ(ValeurSql(QStringLiteral("[a]b]"), dao::dbText, p), QStringLiteral("\"[a]b]\""));
}

TEST(ValeurAffichee, RendLaFormeTapee)
{
    // Jet writes the month first and the screen shows the day first, so the two are swapped. Outer
    // quotes are removed and doubled apostrophes become single again.
    EXPECT_EQ(ValeurAffichee(QStringLiteral("#12/31/2008#")), QStringLiteral("31/12/2008"));
    EXPECT_EQ(ValeurAffichee(QStringLiteral("\"41*\"")), QStringLiteral("41*"));
    EXPECT_EQ(ValeurAffichee(QStringLiteral("'L''\"As\"'")), QStringLiteral("L'\"As\""));
    QString v = QStringLiteral("#01/02/2008#");
    // Given a variable, the function changes it in place: #01/02/2008#, the second of January,
    // becomes 02/01/2008.
    ValeurAffichee(v);
    EXPECT_EQ(v, QStringLiteral("02/01/2008"));
}

TEST(RemplaceTout, NeRemplacePasDansLeRemplacement)
{
    QString t = QStringLiteral("Sum(A)");
    // The replacement contains the sought text, so the search must resume after what was inserted;
    // starting again from the beginning would find the new parenthesis each time and never end.
    RemplaceTout(t, QStringLiteral("("), QStringLiteral(" ( "));
    EXPECT_EQ(t, QStringLiteral("Sum ( A)"));
    t = QStringLiteral("aXbxc");
    RemplaceTout(t, QStringLiteral("x"), QStringLiteral("-"));
    EXPECT_EQ(t, QStringLiteral("a-b-c"));
}

class FiltreSql : public BaseListesTest
{
};

TEST_F(FiltreSql, ChaqueOperateurDonneSonTexte)
{
    struct Cas
    {
        LigneFiltre ligne;
        QString attendu;
    };
    // Comme adds a final star only when the value has no wildcard: 41 becomes 41*, while 4?1 is
    // kept. Entre and Dans use the comma as a separator, so 1,9 is two bounds, whereas after >=
    // the text 12,5 is one decimal number. An operator outside the known ones is replaced by = and
    // does not reach the statement. Each text begins with a space, which lets callers join it
    // straight to WHERE.
    const QList<Cas> cas {
        { { "PlanCp.Compte", "Comme", "41" }, " PlanCp.Compte LIKE \"41*\"" },
        { { "PlanCp.Compte", "Comme", "4?1" }, " PlanCp.Compte LIKE \"4?1\"" },
        { { "PlanCp.Classe", "Entre", "1,9" }, " (PlanCp.Classe BETWEEN 1 AND 9)" },
        { { "PlanCp.Classe", "Dans", "1, 4 ,7" }, " PlanCp.Classe IN (1, 4, 7)" },
        { { "PlanCp.Solde", ">=", "12,5" }, " PlanCp.Solde >= 12.5" },
        { { "PlanCp.Creation", "<", "31/12/2008" }, " PlanCp.Creation < #12/31/2008#" },
        { { "PlanCp.Intitule", "=", "L'\"As\"" }, " PlanCp.Intitule = 'L''\"As\"'" },
        { { "PlanCp.Intitule", "; DROP", "x" }, " PlanCp.Intitule = \"x\"" },
    };
    for (const Cas& c : cas) {
        // The FROM text is both read and extended by ConstruitSql, so it is set again for each
        // case; a field of the main table must leave it unchanged.
        QString from = QStringLiteral("PlanCp");
        EXPECT_EQ(ConstruitSql(db(), { c.ligne }, from, QStringLiteral("PlanCp")).where, c.attendu)
            << c.ligne.operateur.toStdString();
        EXPECT_EQ(from, QStringLiteral("PlanCp"));
    }
}

TEST_F(FiltreSql, LeFiltreRetientLesBonnesLignes)
{
    QString from = QStringLiteral("PlanCp");
    const ResultatFiltre r
        = ConstruitSql(db(), { { "PlanCp.Compte", "Comme", "41" } }, from, QStringLiteral("PlanCp"));
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Compte FROM ") + from
        + QStringLiteral(" WHERE") + r.where + QStringLiteral(" ORDER BY Compte"));
    QStringList comptes;
    for (; !rs.Eof(); rs.MoveNext())
        comptes << vb::CStr(rs(0).Value());
    // 401000 shares the first digit but not the prefix 41, so its absence shows that the condition
    // really filters.
    EXPECT_EQ(comptes, QStringList({ "411000", "411DUP" }));
}

TEST_F(FiltreSql, DeuxLignesSurUneTableLieeFontUneSeuleJointure)
{
    QString from = QStringLiteral("PlanCp");
    // Two rows on PlanTiers must share one join. The row without a field and the one on an unknown
    // table are skipped whole, leaving no stray AND in the condition.
    const ResultatFiltre r = ConstruitSql(db(),
        { { "PlanTiers.Ville", "Comme", "Par" }, { "", "=", "ignorée" }, { "PlanTiers.Nom", "Comme", "D" },
            { "Inconnue.Champ", "=", "1" } },
        from, QStringLiteral("PlanCp"));
    EXPECT_EQ(from, QStringLiteral("PlanCp LEFT JOIN [PlanTiers] ON PlanCp.Compte=PlanTiers.Compte"));
    EXPECT_EQ(r.where, QStringLiteral(" PlanTiers.Ville LIKE \"Par*\" AND PlanTiers.Nom LIKE \"D*\""));
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT PlanCp.Compte FROM ") + from + QStringLiteral(" WHERE") + r.where);
    // An assertion, because reading a field needs a current row and an empty result has none.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("411DUP"));
}

TEST_F(FiltreSql, LesParametresSontDeclares)
{
    QString from = QStringLiteral("PlanCp");
    // Both ways of naming a parameter are covered: a bracketed text, and a plain word where a
    // number is expected.
    const ResultatFiltre r = ConstruitSql(db(),
        { { "PlanCp.Creation", ">=", "[Date debut]" }, { "PlanCp.Solde", "<", "Plafond" } }, from,
        QStringLiteral("PlanCp"));
    EXPECT_EQ(r.where, QStringLiteral(" PlanCp.Creation >= [Date debut] AND PlanCp.Solde < [Plafond]"));
    // The declared types follow the fields, a date and a double. Plafond is bracketed in the
    // condition but bare in the declaration; DecoupeDeclarations reads both forms.
    EXPECT_EQ(r.parametres, QStringLiteral("[Date debut] DateTime, Plafond Double"));
}

TEST_F(FiltreSql, LeLibelleDUnChampDUneAutreTableNommeSaTable)
{
    EXPECT_EQ(LibelleChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("PlanCp.Compte")),
        QStringLiteral("N° de compte"));
    // The brackets in the reference are ignored for the lookup, and the table's label is added
    // because it is not the main table.
    EXPECT_EQ(LibelleChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("[PlanTiers].[Ville]")),
        QStringLiteral("Ville (Tiers)"));
    // The answer is empty when the field has no label, and also when the reference does not name
    // its table.
    EXPECT_EQ(LibelleChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("PlanCp.Solde")), QString());
    EXPECT_EQ(LibelleChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte")), QString());
}

TEST_F(FiltreSql, LesCriteresDeCouleurTrouventLeurColonne)
{
    dao::Recordset rs
        = db().OpenRecordset(QStringLiteral("SELECT PlanCp.Compte, PlanCp.Solde AS S FROM PlanCp"));
    QList<CritereCouleur> c {
        { "Inconnu", "=", vb::Variant(1), 255 },
        { "PlanCp.Solde", ">", vb::Variant(QStringLiteral("12,5")), 65280 },
        { "Compte", "Comme", vb::Variant(QStringLiteral("41*")), 16711680 },
    };
    // The list is reduced to the criteria whose column was found, so Inconnu disappears and the
    // indexes move down by one.
    PrepareCriteres(c, db(), rs);
    ASSERT_EQ(c.size(), 2);
    // PlanCp.Solde is found at position 1 although the recordset calls it S, so the search cannot
    // rely on the displayed name alone.
    EXPECT_EQ(c[0].position, 1);
    // The typed text 12,5 has become the number 12.5, whereas the Comme pattern below must remain
    // text.
    EXPECT_EQ(c[0].valeur.toQVariant().toDouble(), 12.5);
    EXPECT_EQ(c[1].position, 0);
    EXPECT_TRUE(c[1].valeur.isString());
}

} // namespace
