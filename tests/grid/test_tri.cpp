// Sorting: short memory grids in memory, longer ones through a table of the workstation's own
// temporary database, recordset grids by their host.

#include "core/statut.h"
#include "platform/win/machine.h"
#include "tests/grid/grille_test.h"

#include <QDir>

namespace grid {
namespace {

// Status panel that keeps the current text for texte() and also the succession of texts shown, so
// a test can check a message that was replaced before the sort returned.
class StatutNote : public core::PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& t) override
    {
        m_texte = t;
        textes.append(t);
    }
    QStringList textes;

private:
    QString m_texte;
};

class Tri : public GrilleTest
{
protected:
    void SetUp() override
    {
        GrilleTest::SetUp();
        ASSERT_TRUE(m_machine.isValid());
        // The root and the engine reset come before any grid work, so each test starts on its own
        // temporary machine folder.
        win::definitRacineMachine(m_machine.path());
        dao::DBEngine().reinitialise();
        core::installePanneauStatut(&statut);
    }
    void TearDown() override
    {
        // The panel was installed by address and statut is a member of the fixture, so it has to
        // be withdrawn before the fixture is destroyed.
        core::installePanneauStatut(nullptr);
        dao::DBEngine().reinitialise();
        GrilleTest::TearDown();
    }
    // A memory grid with a text, an amount and a date column, filled from the given values
    // (an empty text leaves the line blank).
    void prepare(const QList<QStringList>& lignes)
    {
        grille.ecran(&ecran);
        grille.Form(&hote);
        grille.Style(style::Memoire);
        grille.TypeParametrage(QStringLiteral("01TEST"));
        grille.AddCol(nouvelleColonne(QStringLiteral("LIB"), 60));
        grille.AddCol(nouvelleColonne(QStringLiteral("MT"), 60, types::Nombre));
        grille.AddCol(nouvelleColonne(QStringLiteral("DT"), 60, types::Date));
        grille.FinParam();
        grille.MajEcran(0);
        for (int l = 0; l < lignes.size(); ++l)
            for (int i = 0; i < 3; ++i)
                if (!lignes[l].value(i).isEmpty()) grille.DonneeL(l + 1, i + 1, lignes[l][i]);
        // The loop skips empty texts, so a blank last line would otherwise never be written. Needs
        // at least one line, as the index used is the line count.
        grille.DonneeL(lignes.size(), 1, grille.DonneeL(lignes.size(), 1)); // the grid ends at the last line
        grille.MajEcran(-1);
        grille.Refresh();
    }
    QStringList colonne(int i)
    {
        QStringList r;
        // SansNull makes a blank cell read as an empty text, which is what the tests compare with.
        for (int l = 1; l <= grille.CurMaxLigne(); ++l) r.append(vb::CStr(core::SansNull(grille.DonneeL(l, i))));
        return r;
    }
    // Builds n lines, the first `vides` of them blank. As long as n is not a multiple of 7, the
    // step of 7 visits each remainder once, giving distinct amounts in a shuffled order: n = 10
    // gives 1, 8, 5, 2, 9, 6, 3, 10, 7, 4.
    static QList<QStringList> montants(int n, int vides, int premier = 1)
    {
        QList<QStringList> r;
        for (int i = 0; i < n; ++i)
            r.append(i < vides ? QStringList { "", "", "" } : QStringList { QStringLiteral("L%1").arg(i), QString::number(premier + (i * 7) % n) });
        return r;
    }

    StatutNote statut;

private:
    QTemporaryDir m_machine;
};

TEST_F(Tri, DesMontantsEgauxGardentLeurOrdre)
{
    // Compared as texts, "10" would come before "2"; b coming first shows a numeric comparison,
    // and a before c shows that ties keep their line order.
    prepare({ { "a", "10" }, { "b", "2" }, { "c", "10" } });
    grille.TriScroll(2);
    EXPECT_EQ(colonne(1), QStringList({ "b", "a", "c" }));
    EXPECT_EQ(hote.appels(), QStringList({ "AvertirTriScroll" }));
    EXPECT_EQ(hote.journal()[0].arguments, QStringLiteral("MT"));
}

TEST_F(Tri, LesDatesSeComparentParLeurSiecle)
{
    // The two-digit years read as 2029, 1999 and 2005, hence b, c, a. Compared as texts, the same
    // dates would give a, c, b.
    prepare({ { "a", "", "01/01/29" }, { "b", "", "31/12/99" }, { "c", "", "15/06/05" } });
    grille.TriScroll(3);
    EXPECT_EQ(colonne(1), QStringList({ "b", "c", "a" }));
}

// One sort of a grid with three blank lines: ordre is 1 for descending and 0 for ascending,
// videsEnTete tells at which end the blanks are expected.
struct CasVides
{
    const char* nom;
    int lignes;
    int ordre;
    bool videsEnTete;
};

class TriVides : public Tri, public ::testing::WithParamInterface<CasVides>
{
};

TEST_P(TriVides, PlaceLesLignesVides)
{
    // The blank lines start at the top, so finding them at the end proves that the sort moved
    // them.
    prepare(montants(GetParam().lignes, 3));
    grille.TriScroll(2, GetParam().ordre);
    const QStringList mt = colonne(2);
    const QStringList vides { "", "", "" };
    if (GetParam().videsEnTete)
        EXPECT_EQ(mt.mid(0, 3), vides);
    else
        EXPECT_EQ(mt.mid(mt.size() - 3), vides);
    QList<double> nombres;
    const QStringList pleins = GetParam().videsEnTete ? mt.mid(3) : mt.mid(0, mt.size() - 3);
    for (const auto& t : pleins) nombres.append(t.toDouble());
    // The expected order is computed from the values read back, so it holds for whatever line
    // count the case gives.
    QList<double> tries = nombres;
    std::sort(tries.begin(), tries.end());
    if (GetParam().ordre == 1) std::reverse(tries.begin(), tries.end());
    EXPECT_EQ(nombres, tries);
}

// Up to 39 lines, blanks go last in both directions; from 40 lines, sorted through the table, they
// lead a descending sort and end an ascending one. The cases of 39 and 40 lines pin that limit.
INSTANTIATE_TEST_SUITE_P(TriScroll, TriVides,
    ::testing::Values(CasVides { "LongueDecroissante", 50, 1, true }, CasVides { "LongueCroissante", 50, 0, false },
        CasVides { "CourteDecroissante", 20, 1, false }, CasVides { "CourteCroissante", 20, 0, false },
        CasVides { "TrenteNeufLignesEnMemoire", 39, 1, false }, CasVides { "QuaranteLignesParLaTable", 40, 1, true }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Tri, UnTexteLongSeTrieSurSesCinquantePremiersCaracteres)
{
    QList<QStringList> lignes;
    const QString debut(50, QLatin1Char('x'));
    // Forty lines are just enough to go through the table. The two-digit padding makes text order
    // equal line order, from m00 to m39.
    for (int i = 0; i < 40; ++i) lignes.append({ QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i) });
    // The longer texts differ only at character 51, and b stands on an earlier line than a: a full
    // comparison would put a first. Both sort after the labels in m.
    lignes[10][0] = debut + QStringLiteral("b");
    lignes[20][0] = debut + QStringLiteral("a");
    prepare(lignes);
    grille.TriScroll(1);
    const QStringList lib = colonne(1);
    // Equal on their first 50 characters, the two keep the order of the index (their lines).
    EXPECT_EQ(lib.indexOf(debut + QStringLiteral("b")) + 1, lib.indexOf(debut + QStringLiteral("a")));
    EXPECT_EQ(lib.first(), QStringLiteral("m00"));
}

TEST_F(Tri, LaTableDeTriNeVaPasDansLaBaseDeLaSociete)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Vurezo.mdb"));
    dao::DBEngine().CreateDatabase(chemin).Close();
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    // 45 lines force the sort through a table while a company database is open; its name would
    // start with the grid's setting type, 01TEST, given in prepare.
    prepare(montants(45, 0));
    grille.TriScroll(2);
    EXPECT_EQ(colonne(2).first(), QStringLiteral("1"));
    for (int i = 0; i < core::base().DbDossier.tableDefs().Count(); ++i)
        EXPECT_FALSE(core::base().DbDossier.tableDefs()(i).Name().startsWith(QStringLiteral("01TEST")));
    // Closed before the temporary folder goes at the end of the scope, then the shared state is
    // reset so that no later test sees this database.
    core::base().DbDossier.Close();
    core::reinitialiseBase();
}

TEST_F(Tri, LeTexteDeStatutEtLePointeurReviennent)
{
    core::AfficheStatut(QStringLiteral("avant"));
    ecran.pointeurDeLEcran = 3;
    prepare(montants(5, 0));
    grille.TriScroll(2);
    // mid(1) drops the "avant" noted by the test's own call, leaving the sort's message and then
    // the restored text.
    EXPECT_EQ(statut.textes.mid(1), QStringList({ "Tri en cours ...", "avant" }));
    EXPECT_EQ(ecran.pointeurDeLEcran, 3);
}

TEST_F(Tri, UneGrilleDUneLigneOuSansDonneesNEstPasTriee)
{
    // With a single line the sort returns early, without even the AvertirTriScroll notice that
    // follows a real one.
    prepare({ { "a", "1" } });
    grille.TriScroll(2);
    EXPECT_TRUE(hote.appels().isEmpty());
}

TEST_F(Tri, UneGrilleRecordsetDemandeLeTriASonHote)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Recordset);
    grille.AddCol(nouvelleColonne(QStringLiteral("MT"), 60, types::Nombre, 10, QStringLiteral("Solde")));
    grille.FinParam();
    // More than one line is declared because a one-line grid is left unsorted and its host is not
    // called.
    grille.CurMaxLigne(3);
    grille.Donnee(1, 5); // data present
    grille.TriScroll(1, 1);
    EXPECT_EQ(hote.appels(), QStringList({ "TriScroll", "AvertirTriScroll" }));
    // The host gets the column's name, its field and the direction, order 1 arriving as
    // "decroissant"; the notice comes after the request.
    EXPECT_EQ(hote.journal()[0].arguments, QStringLiteral("MT,Solde,decroissant"));
}

TEST_F(Tri, UnClicSurLEnTeteTrieDepuisLaPremiereLigne)
{
    prepare(montants(10, 0));
    grille.Style(style::Memoire | style::TriParEntete);
    grille.GotFocus();
    grille.CurLig(5);
    const int x = grille.zoneTexte(2, 0).left() + 10;
    // Hovering over the header comes first: it puts the grid in Entete mode and shows the sort
    // pointer before the button goes down.
    grille.MouseMove(0, 0, x, 5);
    EXPECT_EQ(grille.CurMode(), mode::Entete);
    EXPECT_EQ(ecran.dernierPointeur, pointeurs::TriCroissant);
    grille.MouseDown(1, 0, x, 5);
    grille.MouseUp(1, 1, x, 5);
    EXPECT_EQ(grille.CurLig(), 1);
    // The amounts run from 1 to 10, so 10 in front means a descending sort; the release carried a
    // shift state of 1, whereas the hover without it showed the ascending pointer.
    EXPECT_EQ(colonne(2).first(), QStringLiteral("10"));
}

} // namespace
} // namespace grid
