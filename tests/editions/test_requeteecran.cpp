// The screen edition's queries: joins added to a FROM clause by the relations, the tables a text
// names, the SQL literal of a criterion by field type, display names and the saved contexts' table.

#include "editions/requeteecran.h"
#include "tests/editions/base_editions.h"

#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace editions;

namespace {

// Checks functions that build pieces of SQL, mostly by comparing the whole text returned, so
// blanks, brackets and parentheses all count. The joins and the literals run from case tables,
// where each row supplies its own test name, inputs and expected text. Join cases share one
// constant list of relations; a separate test builds its list from the edition's parameters and
// passes it to the same join function. The last fixture needs a real database, for display names
// and for a table created on demand.
RelationJointure relation(const QString& nom, const QString& table, const QString& etrangere, const QString& champ,
    const QString& champEtranger)
{
    return { nom, table, etrangere, { { champ, champEtranger } } };
}

// In each relation the joined table comes first and the table expected in the FROM clause second.
// The second relation is the one whose join compares only the first two characters of the foreign
// field, as the CodePostal case expects.
const Relations kRelations {
    relation(QStringLiteral("PlanCp_Ecritures"), QStringLiteral("PlanCp"), QStringLiteral("Ecritures"),
        QStringLiteral("Compte"), QStringLiteral("Compte")),
    relation(QStringLiteral("Cedex_CodeP_RelationCP"), QStringLiteral("Dept"), QStringLiteral("Tiers"),
        QStringLiteral("Code"), QStringLiteral("CodeP")),
};

struct CasJointure
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* nom;
    // The text searched for table names; a table named here but absent from the clause is what
    // calls for a join.
    const char* expression;
    // The clause without the word FROM, possibly with its GROUP BY.
    const char* from;
    const char* attendu;
};

class Jointures : public ::testing::TestWithParam<CasJointure>
{
};

TEST_P(Jointures, CompleteLaClauseFrom)
{
    const CasJointure& c = GetParam();
    QString from = QString::fromUtf8(c.from);
    // The clause is completed in place; it must come back untouched when no join applies.
    AjouteJointures(QString::fromUtf8(c.expression), from, kRelations);
    EXPECT_EQ(from, QString::fromUtf8(c.attendu));
}

// The anchor table is found whatever its case, but the ON part takes the relation's spelling, and
// the clause's trailing blank is kept, hence two blanks before LEFT JOIN. A join goes before GROUP
// BY, and an existing join is first wrapped in parentheses, since Jet SQL needs them around nested
// joins. A table named only inside a subquery with its own FROM adds nothing, nor does the "1." of
// 1.5.
INSTANTIATE_TEST_SUITE_P(Cas, Jointures,
    ::testing::Values(
        CasJointure { "TableLieeAjoutee", "[Ecritures].[Compte], [PlanCp].[Nom]", "[Ecritures]",
            "[Ecritures] LEFT JOIN [PlanCp] ON [PlanCp].[Compte] = [Ecritures].[Compte]" },
        CasJointure { "AncreSansEgardALaCasse", "PlanCp.Nom", "[ecritures] ",
            "[ecritures]  LEFT JOIN [PlanCp] ON [PlanCp].[Compte] = [Ecritures].[Compte]" },
        CasJointure { "TableDejaPresente", "[Ecritures].[Compte]", "[Ecritures]", "[Ecritures]" },
        CasJointure { "TableSansRelation", "[Journal].[Code]", "[Ecritures] GROUP BY [Ecritures].[Compte]",
            "[Ecritures] GROUP BY [Ecritures].[Compte]" },
        CasJointure { "GroupByResteALaFin", "[PlanCp].[Nom]", "[Ecritures] GROUP BY [Ecritures].[Compte]",
            "[Ecritures] LEFT JOIN [PlanCp] ON [PlanCp].[Compte] = [Ecritures].[Compte] GROUP BY [Ecritures].[Compte]" },
        CasJointure { "JointureExistanteEntreParentheses", "[PlanCp].[Nom]",
            "[Ecritures] LEFT JOIN [Journal] ON [Journal].[Code] = [Ecritures].[Journal]",
            "( [Ecritures] LEFT JOIN [Journal] ON [Journal].[Code] = [Ecritures].[Journal] ) LEFT JOIN [PlanCp] ON "
            "[PlanCp].[Compte] = [Ecritures].[Compte]" },
        CasJointure { "CodePostal", "[Dept].[Nom]", "[Tiers]", "[Tiers] LEFT JOIN [Dept] ON [Dept].[Code] = LEFT([Tiers].[CodeP],2)" },
        CasJointure { "SousRequeteSansTable", "[Ecritures].[Compte] IN (SELECT [PlanCp].[Compte] FROM [PlanCp])",
            "[Ecritures]", "[Ecritures]" },
        CasJointure { "NombreDecimalPasUneTable", "[Ecritures].[Debit] > 1.5", "[Ecritures]", "[Ecritures]" }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(TablesReferencees, NommeesAvecOuSansCrochetsUneFoisChacune)
{
    // T appears with and without brackets yet is listed once, and 1.5 is not taken for a table.
    EXPECT_EQ(TablesReferencees(QStringLiteral("[T].[x] = T.y AND U.z > 1.5"), false), QStringLiteral(" [T] ; [U] "));
    // With true the text is read as a FROM clause, so bare names such as A and B count as tables
    // without a dot after them.
    EXPECT_EQ(TablesReferencees(QStringLiteral("A, B LEFT JOIN C ON C.k = A.k"), true), QStringLiteral(" [A] ; [B] ; [C] "));
    EXPECT_EQ(TablesReferencees(QStringLiteral("rien"), false), QString());
}

TEST(RelationsRequete, ChampsLusEnPasJusquAuPremierVide)
{
    session::ParamEdEcran p;
    // Dots separate the fields of a composite key; the two lists are paired by position, Compte
    // with Compte, then Classe with Classe.
    session::CreeRelation(p, QStringLiteral("PlanCp"), QStringLiteral("Compte.Classe"), QStringLiteral("Ecritures"),
        QStringLiteral("Compte.Classe"));
    // Same pair of tables as above: the first relation stays, with its two fields.
    session::CreeRelation(p, QStringLiteral("PlanCp"), QStringLiteral("Compte"), QStringLiteral("Ecritures"), QStringLiteral("Compte"));
    // No field on the first side, so no pair can be formed and no relation results.
    session::CreeRelation(p, QStringLiteral("X"), QString(), QStringLiteral("Y"), QStringLiteral("a"));
    const Relations r = RelationsRequete(p);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].nom, QStringLiteral("PlanCp_Ecritures"));
    EXPECT_EQ(r[0].champs.size(), 2);
    QString from = QStringLiteral("[Ecritures]");
    AjouteJointures(QStringLiteral("[PlanCp].[Nom]"), from, r);
    // With several pairs each equality gets its own parentheses, joined by AND; a single pair has
    // none.
    EXPECT_EQ(from, QStringLiteral("[Ecritures] LEFT JOIN [PlanCp] ON ([PlanCp].[Compte] = [Ecritures].[Compte]) AND "
                                   "([PlanCp].[Classe] = [Ecritures].[Classe])"));
}

struct CasLitteral
{
    const char* nom;
    const char* critere;
    // A DAO field type; it decides how the criterion is read and written.
    int type;
    const char* operateur;
    // Empty when the criterion can't be turned into a literal of that type.
    const char* attendu;
};

class Litteraux : public ::testing::TestWithParam<CasLitteral>
{
};

TEST_P(Litteraux, SelonLeTypeDuChamp)
{
    const CasLitteral& c = GetParam();
    EXPECT_EQ(LitteralSQL(QString::fromUtf8(c.critere), c.type, QString::fromUtf8(c.operateur)), QString::fromUtf8(c.attendu));
}

// Decimal commas become points, and 2,5 in a Long gives 2, not 3. An empty number gives 0 but an
// empty date gives NULL. Dates typed day first come out month first between # signs: 31/12/2008
// becomes #12/31/2008#. Under "like", # is bracketed so that it matches itself and not a digit.
// 300 overflows a Byte, and like an unreadable date or an unhandled type it yields empty text,
// never the raw criterion.
INSTANTIATE_TEST_SUITE_P(Cas, Litteraux,
    ::testing::Values(CasLitteral { "DoubleVirgule", "12,5", dao::dbDouble, "", "12.5" },
        CasLitteral { "LongVide", "", dao::dbLong, "", "0" },
        CasLitteral { "LongArrondi", "2,5", dao::dbLong, "", "2" },
        CasLitteral { "CurrencyQuatreDecimales", "1,23456", dao::dbCurrency, "", "1.2346" },
        CasLitteral { "BooleenVrai", "Vrai", dao::dbBoolean, "", "-1" },
        CasLitteral { "DateVide", "", dao::dbDate, "", "NULL" },
        CasLitteral { "DateNull", "NULL", dao::dbDate, "", "NULL" },
        CasLitteral { "DateFrancaise", "31/12/2008", dao::dbDate, "", "#12/31/2008#" },
        CasLitteral { "DateJet", "#12/31/2008#", dao::dbDate, "", "#12/31/2008#" },
        CasLitteral { "Texte", "Dupont", dao::dbText, "", "\"Dupont\"" },
        // Both quote kinds: the apostrophe is doubled, the value searched stays the same.
        CasLitteral { "DeuxGuillemets", "L'\"As\"", dao::dbText, "", "'L''\"As\"'" },
        CasLitteral { "TexteLike", "a#b", dao::dbText, "like", "\"a[#]b\"" },
        CasLitteral { "ByteHorsLimite", "300", dao::dbByte, "", "" },
        CasLitteral { "TypeInconnu", "1) OR (1=1", dao::dbLongBinary, "", "" },
        CasLitteral { "DateIllisible", "pas une date", dao::dbDate, "", "" }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(NomQualifie, CrochetsEtBlancs)
{
    // Outer blanks go, and without a field no dot is added.
    EXPECT_EQ(NomQualifie(QStringLiteral(" Ecritures "), QString()), QStringLiteral("[Ecritures]"));
    // Brackets already present are not doubled.
    EXPECT_EQ(NomQualifie(QStringLiteral("[A]"), QStringLiteral("b")), QStringLiteral("[A].[b]"));
    EXPECT_EQ(NomQualifie(QString(), QStringLiteral("b")), QStringLiteral("[b]"));
}

TEST(EchappeLike, CinqCaracteresEntreCrochets)
{
    // The brackets added must not be escaped in turn: "[b]" gives "[[]b[]]". The star is left
    // alone and still works as a wildcard.
    EXPECT_EQ(EchappeLike(QStringLiteral("a[b]?c#d!e*")), QStringLiteral("a[[]b[]][?]c[#]d[!]e*"));
    EXPECT_EQ(EchappeLike(QString()), QString());
    // The way back from a literal to typed text: the # signs go and day and month change places
    // again.
    EXPECT_EQ(DateSQLEnTexte(QStringLiteral("#12/31/2008#")), QStringLiteral("31/12/2008"));
}

class ContextesEtNoms : public BaseEditionsTest
{
};

TEST_F(ContextesEtNoms, NomsClairsDesChamps)
{
    EXPECT_EQ(NomClairChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("[PlanCp].[Compte]")), QStringLiteral("N° de compte"));
    // A field of a table other than the one passed gets that table's display name in parentheses.
    EXPECT_EQ(NomClairChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("PlanTiers.Ville")), QStringLiteral("Ville (Tiers)"));
    EXPECT_EQ(NomClairChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("PlanCp.Classe")), QStringLiteral("Classe"));
    // Without a table prefix the result is empty, even though the table passed has this field.
    EXPECT_EQ(NomClairChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte")), QString());
}

TEST_F(ContextesEtNoms, SysContextesCreeeQuandElleManque)
{
    // Removes the table so that the next call has to create it.
    execute(QStringLiteral("DROP TABLE SysContextes"));
    dao::Recordset rs = OuvreSysContextes(db());
    ASSERT_FALSE(rs.isNothing());
    rs.Close();
    const dao::TableDef t = db().tableDefs()(QStringLiteral("SysContextes"));
    EXPECT_TRUE(t.indexes()(QStringLiteral("TypeNom")).Primary());
    // The table comes with the contexts the program ships: the analytic statement's one.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM SysContextes WHERE Type = 'ANABIL' AND Id = 1 AND Defaut = True"))),
        QStringLiteral("Standard"));
    execute(QStringLiteral("INSERT INTO SysContextes (Type, Id, Nom, Defaut, Contexte) VALUES ('CONSULT', 1, 'Mois', True, '')"));
    // A second opening must keep the existing table: the row just inserted is still there, and
    // only once.
    OuvreSysContextes(db()).Close();
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysContextes WHERE Type = 'CONSULT'"))), 1);
}

} // namespace
