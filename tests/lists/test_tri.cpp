// Sorting and column editing: the rewrites of the SELECT (tables of cases), then a list sorted by
// its titles (again reversed, Shift for a second key, a memo on its first 50 characters) and
// its columns added, removed, moved and resized with their titles, widths and flags following.

#include "lists/liste.h"
#include "lists/tri.h"
#include "lists/vues.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// One rewrite by TrieSur: the statement, the key asked for and the statement expected. The suites
// of cases work on text alone, without a database; the list tests further down reach the same kind
// of rewrite through title clicks and check the rows that come out.
struct CasTri
{
    const char* nom;
    const char* sql;
    const char* cle;
    // True makes the key the first one, as a plain click does; false keeps the present first key
    // and puts this one second, as Shift does.
    bool remplace;
    const char* attendu;
};

// GoogleTest finds PrintTo by argument-dependent lookup and shows the case name in a failure;
// without it the struct would be printed as raw bytes.
void PrintTo(const CasTri& c, std::ostream* os) { *os << c.nom; }

class ReecritureTri : public ::testing::TestWithParam<CasTri>
{
};

TEST_P(ReecritureTri, OrderByReecrit)
{
    const CasTri& c = GetParam();
    EXPECT_EQ(TrieSur(QString::fromUtf8(c.sql), QString::fromUtf8(c.cle), c.remplace), QString::fromUtf8(c.attendu));
}

// Asking for T.B DESC on "T.A, T.B" drops both old keys, but T.A DESC is the first key reversed,
// so T.B is kept behind it. A second key replaces all that followed the first: "T.A DESC, T.B,
// T.C" with T.C gives "T.A DESC, T.C". Commas inside a function do not separate keys, and an ORDER
// BY inside a literal or a sub-query is not taken for the statement's own.
INSTANTIATE_TEST_SUITE_P(Tri, ReecritureTri,
    ::testing::Values(
        CasTri { "SansTri", "SELECT A, B FROM T WHERE x = 1", "T.A", true, "SELECT A, B FROM T WHERE x = 1 ORDER BY T.A" },
        CasTri { "RemplaceLesCles", "SELECT A, B FROM T ORDER BY T.A, T.B", "T.B DESC", true,
            "SELECT A, B FROM T ORDER BY T.B DESC" },
        CasTri { "LaPremiereCleInverseeGardeLesSuivantes", "SELECT A, B FROM T ORDER BY T.A, T.B", "T.A DESC", true,
            "SELECT A, B FROM T ORDER BY T.A DESC, T.B" },
        CasTri { "SecondeCle", "SELECT A, B, C FROM T ORDER BY T.A DESC, T.B, T.C", "T.C", false,
            "SELECT A, B, C FROM T ORDER BY T.A DESC, T.C" },
        CasTri { "VirguleDansUneFonction", "SELECT A FROM T ORDER BY Left$(T.M, 50), T.A", "Left$(T.M, 50) DESC",
            true, "SELECT A FROM T ORDER BY Left$(T.M, 50) DESC, T.A" },
        CasTri { "OrderByDansUnLitteral", "SELECT A FROM T WHERE B = 'x ORDER BY y'", "T.A", true,
            "SELECT A FROM T WHERE B = 'x ORDER BY y' ORDER BY T.A" },
        CasTri { "SousRequeteTriee", "SELECT A FROM T WHERE A IN (SELECT A FROM U ORDER BY A)", "T.A", true,
            "SELECT A FROM T WHERE A IN (SELECT A FROM U ORDER BY A) ORDER BY T.A" }),
    vztest::NomLisible());

struct CasColonnes
{
    const char* nom;
    const char* sql;
    int action; // 0 insert, 1 remove, 2 move
    // For an insertion, the index the new column takes, -1 meaning the end; for a removal, the
    // column taken out; for a move, the column being moved. Indexes start at 0.
    int a;
    // The column on which the moved one is dropped; the other two actions do not read it.
    int b;
    const char* attendu;
};

void PrintTo(const CasColonnes& c, std::ostream* os) { *os << c.nom; }

class ReecritureColonnes : public ::testing::TestWithParam<CasColonnes>
{
};

TEST_P(ReecritureColonnes, ListeSelectReecrite)
{
    const CasColonnes& c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    QString r;
    if (c.action == 0)
        r = InsereColonne(sql, QStringLiteral("T.N"), c.a);
    else if (c.action == 1)
        r = RetireColonne(sql, c.a);
    else
        r = DeplaceColonne(sql, c.a, c.b);
    EXPECT_EQ(r, QString::fromUtf8(c.attendu));
}

// A moved column lands before its target, except on its right neighbour, where that would change
// nothing: it then goes after it. So in A, B, C both 0 to 1 and 0 to 2 give B, A, C. DISTINCT and
// TOP 10 stay in front of the first column and are not part of it, commas inside a function or a
// literal do not separate columns, and the last remaining column is not removed.
INSTANTIATE_TEST_SUITE_P(Colonnes, ReecritureColonnes,
    ::testing::Values(
        CasColonnes { "AjoutEnTete", "SELECT A, B FROM T", 0, 0, 0, "SELECT T.N, A, B FROM T" },
        CasColonnes { "AjoutAuMilieu", "SELECT DISTINCT A, B FROM T", 0, 1, 0, "SELECT DISTINCT A, T.N, B FROM T" },
        CasColonnes { "AjoutALaFin", "SELECT TOP 10 A, Nz(B, 0) AS C FROM T ORDER BY A", 0, -1, 0,
            "SELECT TOP 10 A, Nz(B, 0) AS C, T.N FROM T ORDER BY A" },
        CasColonnes { "RetraitDuPremier", "SELECT A, B, C FROM T", 1, 0, 0, "SELECT B, C FROM T" },
        CasColonnes { "RetraitDUneExpression", "SELECT A, IIf(B > 0, 'a, b', C) AS D FROM T", 1, 1, 0,
            "SELECT A FROM T" },
        CasColonnes { "LaSeuleColonneReste", "SELECT A FROM T", 1, 0, 0, "SELECT A FROM T" },
        CasColonnes { "DeplaceSurSonVoisinDeDroite", "SELECT A, B, C FROM T", 2, 0, 1, "SELECT B, A, C FROM T" },
        CasColonnes { "DeplaceVersLaGauche", "SELECT A, B, C FROM T", 2, 2, 0, "SELECT C, A, B FROM T" },
        CasColonnes { "DeplaceSurLuiMeme", "SELECT A, B, C FROM T", 2, 1, 1, "SELECT A, B, C FROM T" },
        CasColonnes { "DeplaceAvantUnePlusADroite", "SELECT A, B, C FROM T", 2, 0, 2, "SELECT B, A, C FROM T" }),
    vztest::NomLisible());

TEST(OrderBy, PremiereCleEtReste)
{
    QString k1;
    QString k2;
    // The comma inside Left(T.A, 3) does not end the first key, DESC stays with its key, and outer
    // blanks are dropped from both parts.
    SepareOrderBy(QStringLiteral(" Left(T.A, 3) DESC , T.B, T.C "), k1, k2);
    EXPECT_EQ(k1, QStringLiteral("Left(T.A, 3) DESC"));
    EXPECT_EQ(k2, QStringLiteral("T.B, T.C"));
    // The first key alone is returned, without its direction, and an unqualified name is given the
    // table passed as second argument.
    EXPECT_EQ(ChampDeOrderBy(QStringLiteral("Compte DESC, Nom"), QStringLiteral("PlanCp")),
        QStringLiteral("PlanCp.Compte"));
    EXPECT_EQ(RetireCleTri(QStringLiteral("SELECT A FROM T ORDER BY A, B"), 0), QStringLiteral("SELECT A FROM T ORDER BY B"));
    // Removing the last key takes the ORDER BY words away as well, as an empty clause would be
    // invalid SQL.
    EXPECT_EQ(RetireCleTri(QStringLiteral("SELECT A FROM T ORDER BY A"), 0), QStringLiteral("SELECT A FROM T"));
    // Removing the second key also drops the third: what follows the first key is treated as one
    // block.
    EXPECT_EQ(RetireCleTri(QStringLiteral("SELECT A FROM T ORDER BY A, B, C"), 1), QStringLiteral("SELECT A FROM T ORDER BY A"));
    // Brackets are ignored in the comparison. The next call shows that an unqualified field with
    // an alias is matched too, and -1 means that the field is not in the SELECT.
    EXPECT_EQ(ItemDeReference(QStringLiteral("SELECT [PlanCp].[Compte], PlanCp.Intitule FROM PlanCp"),
                  QStringLiteral("PlanCp.Compte")),
        0);
    EXPECT_EQ(ItemDeReference(QStringLiteral("SELECT Compte, Intitule AS Nom FROM PlanCp"), QStringLiteral("PlanCp.Intitule")), 1);
    EXPECT_EQ(ItemDeReference(QStringLiteral("SELECT Compte FROM PlanCp"), QStringLiteral("PlanCp.Solde")), -1);
}

class TriListeTest : public BaseListesTest
{
protected:
    // Saves a default view for LPC with the given statement, then opens a list that finds it by
    // its type. The titles, widths and totals are set for three columns, so the statement should
    // select three.
    std::unique_ptr<Liste> ouvre(const QString& sql)
    {
        CreeTablesVues(db());
        Vue v;
        v.typeVue = QStringLiteral("LPC");
        v.table = QStringLiteral("PlanCp");
        v.sql = sql;
        v.defaut = true;
        v.titres = QStringList { "Compte", "Libellé", "Solde" };
        v.largeurs = QStringList { "10", "20", "12" };
        // The flags are stored as text, -1 being true: the third column is the one that can be
        // totalled.
        v.totalisables = QStringList { "0", "0", "-1" };
        EnregistreVue(db(), v);
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.Titre = QStringLiteral("Plan comptable");
        l->Init(i);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(l->Charge());
        return l;
    }
    // Gives the values of one column in the order of the list's page, which is how the tests see
    // the effect of a sort.
    static QStringList premiers(Liste& l, int colonne = 0)
    {
        QStringList r;
        for (const LignePage& p : l.Page())
            r << vb::CStr(p.valeurs.at(colonne));
        return r;
    }
    // A list over a table with a Memo field (two rows), not loaded yet.
    std::unique_ptr<Liste> listeNotes(const QString& sqlDefaut)
    {
        execute(QStringLiteral("CREATE TABLE Notes (Code TEXT(10), Texte MEMO)"));
        execute(QStringLiteral("INSERT INTO Notes VALUES ('a', 'zèbre')"));
        execute(QStringLiteral("INSERT INTO Notes VALUES ('b', 'abeille')"));
        CreeTablesVues(db());
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LNOTES");
        i.Table = QStringLiteral("Notes");
        // No view is saved for LNOTES, so the list starts from this default statement.
        i.SqlDefaut = sqlDefaut;
        l->Init(i);
        return l;
    }
    // Each column becomes title/width, followed by /T when it can be totalled, for example
    // "Solde/12/T".
    static QStringList titres(const Liste& l)
    {
        QStringList r;
        for (const ColonneListe& c : l.colonnes())
            r << c.titre + u'/' + QString::number(c.largeur) + (c.totalisable ? QStringLiteral("/T") : QString());
        return r;
    }
};

TEST_F(TriListeTest, UnClicTrieUnSecondInverseShiftAjouteUneSecondeCle)
{
    auto l = ouvre(QStringLiteral("SELECT PlanCp.Compte, PlanCp.Classe, PlanCp.Solde FROM PlanCp"));
    // Column 2 is Solde. The click sorts on it and also makes it the search column, as checked
    // below.
    EXPECT_TRUE(l->CliqueTitre(2, false));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Solde"));
    // 512000 has the lowest balance and 411000 the highest, so the first row is enough to tell the
    // two directions apart.
    EXPECT_EQ(premiers(*l, 0).first(), QStringLiteral("512000"));
    EXPECT_EQ(l->colonneRecherche(), 2);
    EXPECT_TRUE(l->CliqueTitre(2, false));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Solde DESC"));
    EXPECT_EQ(premiers(*l, 0).first(), QStringLiteral("411000"));
    bool desc = false;
    // ColonneTri goes from the rank of a sort key to the index of its column, and reports the
    // direction through the optional pointer.
    EXPECT_EQ(l->ColonneTri(0, &desc), 2);
    EXPECT_TRUE(desc);
    EXPECT_TRUE(l->CliqueTitre(2, false)); // a third click sorts as at first
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Solde"));
    // Shift on another column: a second key; a plain click on the first key reverses it and keeps the second.
    EXPECT_TRUE(l->CliqueTitre(1, false));
    EXPECT_TRUE(l->CliqueTitre(0, true));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Classe, PlanCp.Compte"));
    EXPECT_EQ(l->ColonneTri(1), 0);
    EXPECT_TRUE(l->CliqueTitre(1, false));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Classe DESC, PlanCp.Compte"));
    // The accounts starting with 4 come out in Compte order: the first key is reversed while the
    // second stays ascending.
    EXPECT_EQ(premiers(*l), QStringList({ "607000", "512000", "401000", "411000", "411DUP" }));
    // Solde is not the first key, so a plain click on it drops both keys and not just the first.
    EXPECT_TRUE(l->CliqueTitre(2, false));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Solde"));
    EXPECT_FALSE(l->vueModifiee()); // a sort alone does not modify the view
    EXPECT_EQ(l->GetChampFromOrderBy(), QStringLiteral("PlanCp.Solde"));
}

TEST_F(TriListeTest, UnMemoSeTrieSurSesCinquantePremiersCaracteres)
{
    auto l = listeNotes(QStringLiteral("SELECT Notes.Code, Notes.Texte FROM Notes"));
    ASSERT_TRUE(l->Charge());
    EXPECT_TRUE(l->CliqueTitre(1, false));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("Left$(Notes.Texte, 50)"));
    // Row b holds "abeille" and row a "zèbre", so b comes first.
    EXPECT_EQ(premiers(*l), QStringList({ "b", "a" }));
    // The sorted column is still recognised although its key is wrapped in Left$.
    EXPECT_EQ(l->ColonneTri(0), 1);
}

TEST_F(TriListeTest, LeTriDUneVueSurUnMemoSeFaitSurSesCinquantePremiersCaracteres)
{
    // The view sorts on the alias Note. The key has to be traced back to Notes.Texte to be known
    // as a Memo, and the rewritten key uses that field and not the alias.
    auto l = listeNotes(
        QStringLiteral("SELECT Notes.Code, Notes.Texte AS Note FROM Notes ORDER BY Note DESC, Notes.Code DESC"));
    // A second "abeille" makes a tie that only the Code DESC key can settle, giving c before b.
    // The row is added before Charge so that the list reads it.
    execute(QStringLiteral("INSERT INTO Notes VALUES ('c', 'abeille')"));
    ASSERT_TRUE(l->Charge());
    EXPECT_EQ(l->OrderBy(), QStringLiteral("Left$(Notes.Texte, 50) DESC, Notes.Code DESC"));
    EXPECT_EQ(premiers(*l), QStringList({ "a", "c", "b" }));
    EXPECT_EQ(l->ColonneTri(0), 1);
    // A key already cut, or not a Memo, stays as written.
    EXPECT_EQ(l->TriMemos(QStringLiteral("SELECT Notes.Code FROM Notes ORDER BY Left$(Notes.Texte, 10), Code")),
        QStringLiteral("SELECT Notes.Code FROM Notes ORDER BY Left$(Notes.Texte, 10), Code"));
    // A Memo key written without its table is cut as well, and keeps its unqualified form.
    EXPECT_EQ(l->TriMemos(QStringLiteral("SELECT Code FROM Notes ORDER BY Texte")),
        QStringLiteral("SELECT Code FROM Notes ORDER BY Left$(Texte, 50)"));
}

TEST_F(TriListeTest, AjouterRetirerDeplacerUneColonneGardeLesAttributs)
{
    auto l = ouvre(QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte"));
    // The search column is put on Solde, so that the insertion in front of it and the move below
    // can show that the index follows.
    l->setColonneRecherche(2);
    ASSERT_TRUE(l->AjouteColonne(QStringLiteral("PlanCp.Classe"), 1));
    EXPECT_EQ(l->GetRequete(),
        QStringLiteral("SELECT PlanCp.Compte, PlanCp.Classe, PlanCp.Intitule, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte"));
    const QStringList t = titres(*l);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], QStringLiteral("Compte/10"));
    // The new column has no saved title or width. Only the start is compared, as its width is
    // chosen by the list.
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Classe/")));
    EXPECT_EQ(t[2], QStringLiteral("Libellé/20"));
    EXPECT_EQ(t[3], QStringLiteral("Solde/12/T"));
    EXPECT_EQ(l->colonneRecherche(), 3); // it follows its column
    EXPECT_TRUE(l->vueModifiee());
    // Already shown: nothing more.
    EXPECT_FALSE(l->AjouteColonne(QStringLiteral("[PlanCp].[Classe]"), -1));
    // Moved on its right neighbour: after it.
    ASSERT_TRUE(l->DeplaceColonne(3, 0));
    // Solde went from index 3 to 0 with its width and total flag. The order is now Solde, Compte,
    // Classe, Libellé, on which the indexes below depend.
    EXPECT_EQ(titres(*l).first(), QStringLiteral("Solde/12/T"));
    EXPECT_EQ(l->colonneRecherche(), 0);
    // The list's key cannot be removed; another column can, the sort staying.
    EXPECT_FALSE(l->ColonneRetirable(1));
    EXPECT_FALSE(l->RetireColonne(1));
    // Index 3 is Libellé. It is neither the list's key nor a sort key, so the ORDER BY is left
    // alone.
    ASSERT_TRUE(l->RetireColonne(3));
    EXPECT_EQ(titres(*l).size(), 3);
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Compte"));
    // A width of 0 hides the column but leaves it in the SELECT.
    l->LargeurColonne(0, 0);
    EXPECT_EQ(l->colonnes()[0].largeur, 0);
    // A hidden column added again is shown again.
    ASSERT_TRUE(l->AjouteColonne(QStringLiteral("PlanCp.Solde"), -1));
    // The column is shown in place, at index 0, although -1 asked for the end: nothing is inserted
    // a second time.
    EXPECT_GT(l->colonnes()[0].largeur, 1);
    // The answer is planned before EnregPropListe, which asks whether to save the modified view.
    ecran->reponds(QStringLiteral("&Oui"));
    l->EnregPropListe();
    Vue v;
    // The view is read back from the database, to check that the statement and the reordered
    // titles were saved together.
    ChargeVue(db(), QStringLiteral("LPC"), l->IDVue(), v);
    EXPECT_EQ(v.sql, l->GetRequete());
    EXPECT_EQ(v.titres.first(), QStringLiteral("Solde"));
}

TEST_F(TriListeTest, RetirerLaPremiereCleDeTriPromeutLaSeconde)
{
    auto l = ouvre(QStringLiteral(
        "SELECT PlanCp.Compte, PlanCp.Classe, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Classe DESC, PlanCp.Solde"));
    // Column 1 is Classe, the first sort key. Its key must leave the ORDER BY with it, and Solde
    // then becomes the first key, ascending as before.
    ASSERT_TRUE(l->RetireColonne(1));
    EXPECT_EQ(l->OrderBy(), QStringLiteral("PlanCp.Solde"));
    // The rows are read again in the new order: 512000 has the lowest balance.
    EXPECT_EQ(premiers(*l).first(), QStringLiteral("512000"));
}

} // namespace
