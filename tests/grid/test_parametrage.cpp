// Stored layouts: the standard row a new key gets, layouts applied at set-up and by identity,
// stored back when they change, the host's own arrangement brought back, and the rows of several
// workstations kept apart in table SysScroll.

#include "tests/grid/grille_test.h"

#include "grid/interne.h"

#include "core/ini.h"
#include "core/schema.h"
#include "dialogs/saisie.h"
#include "grid/complement.h"
#include "grid/listechamps.h"
#include "tests/support/noms.h"

namespace grid {
namespace {

// Each test gets its own temporary folder with a fresh database, opened through
// core::base().DbDossier. That handle is global state, so SetUp has to fill it before a grid is
// set up and TearDown has to clear it again. Tests prepare a grid, change it, then compare the
// rows of SysScroll (lignes) with the columns as the grid holds them (ordre).
class Parametrage : public GrilleTest
{
protected:
    void SetUp() override
    {
        GrilleTest::SetUp();
        dao::DBEngine().reinitialise();
        // The slash is added by hand because path() returns the folder without one, whereas
        // filePath() below inserts its own.
        core::programme().RepDonnees = dossier.path() + QLatin1Char('/');
        core::programme().FichierIni = dossier.filePath(QStringLiteral("VUREZO.ini"));
        chemin = dossier.filePath(QStringLiteral("Vurezo.mdb"));
        // CreateDatabase hands back an open database. It is closed at once and the file reopened
        // by path, and chemin is kept so that a test can open a second connection to the same
        // file.
        dao::DBEngine().CreateDatabase(chemin).Close();
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    }
    void TearDown() override
    {
        // The connection is closed while the folder still exists: dossier is a member, so its
        // files are removed when the fixture is destroyed, after TearDown.
        core::base().DbDossier.Close();
        core::reinitialiseBase();
        GrilleTest::TearDown();
    }

    // A memory grid of A, B, C under the key, set up (the stored layouts apply then).
    void prepare(Scroll& g, EcranMemoire& e, HoteScript& h, const QString& cle, bool gere = false)
    {
        // The screen, the host, the style and the key are all given before the columns, and
        // FinParam comes last because it looks up the rows of the key and rearranges the columns
        // known by then.
        g.ecran(&e);
        g.Form(&h);
        h.grille(&g);
        g.Style(style::Memoire);
        g.TypeParametrage(cle);
        // With gere the columns are named in one string of identifier@width entries and the host
        // describes them. Otherwise they are added one by one, ready made. Both ways start from A,
        // B, C at 60.
        if (gere) {
            g.ListeColOrigine(QStringLiteral("A@60//B@60//C@60//"));
        } else {
            g.AddCol(nouvelleColonne(QStringLiteral("A")));
            g.AddCol(nouvelleColonne(QStringLiteral("B")));
            g.AddCol(nouvelleColonne(QStringLiteral("C"), 60, types::Nombre));
        }
        g.FinParam(gere);
    }
    void prepare(const QString& cle = QStringLiteral("01TEST")) { prepare(grille, ecran, hote, cle); }

    // One row of SysScroll copied into plain values, so that it can still be compared after the
    // recordset is closed or the table has changed.
    struct Ligne
    {
        QString cle, nom;
        long id = 0;
        bool defaut = false, modifiable = false;
        QString champs, complement, environnement;
    };
    // Returns the rows in order of ID, so index 0 is the oldest row and a row added later by
    // ajoute follows it. An empty key returns the rows of every key.
    QList<Ligne> lignes(const QString& cle = QString())
    {
        QList<Ligne> r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM SysScroll ORDER BY ID"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // This is aggregate initialisation: the values must follow the order in which Ligne
            // declares its members, or a name would land in the key without a compile error.
            Ligne l { vb::CStr(rs(QStringLiteral("TypeVue")).Value()), vb::CStr(rs(QStringLiteral("Nom")).Value()),
                vb::CLng(rs(QStringLiteral("ID")).Value()), vb::CBool(rs(QStringLiteral("Défaut")).Value()),
                vb::CBool(rs(QStringLiteral("Modifiable")).Value()), vb::CStr(rs(QStringLiteral("ChampsScroll")).Value()),
                vb::CStr(rs(QStringLiteral("ChampsCompl")).Value()), vb::CStr(rs(QStringLiteral("Environnement")).Value()) };
            if (cle.isEmpty() || l.cle == cle) r.append(l);
        }
        rs.Close();
        return r;
    }
    // Adds a layout row as another workstation or an earlier run left it; its ID.
    long ajoute(const QString& cle, const QString& nom, const QString& champs, const QString& complement = QStringLiteral(" "),
        const QString& environnement = QString(), bool defaut = false)
    {
        // Tests also call ajoute after a grid has created the table and its standard row, so this
        // call has to leave an existing table and its rows as they are.
        core::schema::CreeSysScroll();
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SysScroll"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("TypeVue")) = cle;
        rs(QStringLiteral("Nom")) = nom;
        rs(QStringLiteral("Défaut")) = defaut;
        rs(QStringLiteral("Modifiable")) = true;
        rs(QStringLiteral("ChampsScroll")) = champs;
        rs(QStringLiteral("ChampsCompl")) = complement;
        rs(QStringLiteral("Environnement")) = environnement;
        // The ID is read between AddNew and Update. The counter is already assigned to the new
        // record there, while after Update the recordset no longer stands on that record.
        const long id = vb::CLng(rs(QStringLiteral("ID")).Value());
        rs.Update();
        rs.Close();
        return id;
    }
    // Each column: where it stands (G grid, C complement, K kept, - nowhere) and its width.
    QStringList ordre(const Scroll& g) const
    {
        QStringList r;
        for (int i = 1; i <= g.NbCol(); ++i) {
            const auto c = g.colonne(i);
            QString ou;
            if (c->Localisation & localisation::Grille) ou += QLatin1Char('G');
            if (c->Localisation & localisation::Complement) ou += QLatin1Char('C');
            if (c->Localisation & localisation::ListeGrille) ou += QLatin1Char('K');
            if (ou.isEmpty()) ou = QStringLiteral("-");
            r.append(c->Identifiant + QLatin1Char(':') + ou + QLatin1Char('@') + QString::number(c->Largeur));
        }
        return r;
    }

    QTemporaryDir dossier;
    QString chemin;
};

// No row exists for the key, so FinParam writes one from the host's columns: unnamed, default and
// not modifiable. The grid then takes that row's ID.
TEST_F(Parametrage, UneCleNouvelleCreeLaLigneStandardEtGardeLaGrilleDeLHote)
{
    prepare();
    const auto l = lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].cle, QStringLiteral("01TEST"));
    EXPECT_EQ(l[0].nom, QString());
    EXPECT_TRUE(l[0].defaut);
    EXPECT_FALSE(l[0].modifiable);
    // Each entry is an identifier, @ and a width, closed by "//", the last one included. An empty
    // complement is stored as a single blank, not as an empty string.
    EXPECT_EQ(l[0].champs, QStringLiteral("A@60//B@60//C@60//"));
    EXPECT_EQ(l[0].complement, QStringLiteral(" "));
    // The first four numbers are the screen's hauteurF, largeurF, hauteurP and largeurP, in that
    // order. Tests below rely on this order when they write the string by hand.
    EXPECT_EQ(l[0].environnement, QStringLiteral("4500//6000//200//400//384//0"));
    EXPECT_EQ(grille.IdParametrage(), l[0].id);
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@60", "B:G@60", "C:G@60" }));
    // The host hears ParamCharge even though the row was only just created from its own columns.
    EXPECT_EQ(hote.appels(), QStringList({ "ParamCharge" }));
}

TEST_F(Parametrage, UnParametrageStockeEstReappliqueALaMiseEnPlaceSuivante)
{
    {
        EcranMemoire e;
        HoteScript h;
        // The grid is declared last, so it is destroyed first, while the screen and host it still
        // uses to store its arrangement are alive. Declaring it before them would leave it
        // pointing at dead objects.
        Scroll g;
        prepare(g, e, h, QStringLiteral("01TEST"));
        g.colonne(2)->Largeur = 90;
        // Moving C to the complement takes it out of ChampsScroll. ActualiseZoneComplement is
        // called after the move so that the list of complement fields is up to date when the grid
        // stores it.
        g.colonne(3)->Localisation = localisation::Complement;
        g.ActualiseZoneComplement();
        e.largeurF = 7000;
        // Released here: the grid stores its arrangement without a question.
    }
    const auto l = lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].champs, QStringLiteral("A@60//B@90//"));
    // Complement entries carry no width. That is why C comes back below at 60, the width the host
    // gives it, while B comes back at the stored 90.
    EXPECT_EQ(l[0].complement, QStringLiteral("C//"));
    EXPECT_EQ(l[0].environnement, QStringLiteral("4500//7000//200//400//384//0"));
    prepare();
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@60", "B:G@90", "C:C@60" }));
    EXPECT_EQ(grille.ChampsComplCourant(), QStringLiteral("C//"));
    EXPECT_EQ(ecran.largeurF, 7000);
    EXPECT_TRUE(ecran.boutonComplement);
}

// Thirty columns of long identifiers: more than a text field of 255 characters holds.
TEST_F(Parametrage, UnLongParametrageSeStockeEntier)
{
    {
        EcranMemoire e;
        HoteScript h;
        Scroll g;
        g.ecran(&e);
        g.Form(&h);
        g.Style(style::Memoire);
        g.TypeParametrage(QStringLiteral("01LONG"));
        // Each entry, such as "COLONNE_01@12//", takes 15 characters, so the thirty make 450, well
        // over 255.
        for (int i = 1; i <= 30; ++i) g.AddCol(nouvelleColonne(QStringLiteral("COLONNE_%1").arg(i, 2, 10, QLatin1Char('0')), 12));
        g.FinParam();
        // This change does two jobs: it makes the layout differ from the stored row so that
        // releasing the grid writes it, and it puts the difference at the very end, where a cut
        // string would lose it.
        g.colonne(30)->Largeur = 13;
    }
    const auto l = lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_GT(l[0].champs.size(), 255);
    EXPECT_TRUE(l[0].champs.endsWith(QStringLiteral("COLONNE_30@13//")));
    EXPECT_TRUE(script->boites().isEmpty());
}

TEST_F(Parametrage, ChaquePosteGardeSesParametragesSousSaCle)
{
    // The other key's row is marked default and has the lower ID. The grid must still pass it
    // over, since its key differs, and create a standard row of its own.
    const long autre = ajoute(QStringLiteral("02TEST"), QString(), QStringLiteral("C@30//"), QStringLiteral(" "), {}, true);
    prepare(QStringLiteral("01TEST"));
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@60", "B:G@60", "C:G@60" }));
    EXPECT_NE(grille.IdParametrage(), autre);
    EXPECT_EQ(lignes(QStringLiteral("02TEST")).size(), 1);
    EXPECT_EQ(lignes(QStringLiteral("01TEST")).size(), 1);
}

TEST_F(Parametrage, LaCleGardeSesDixPremiersCaracteres)
{
    // The key has twelve characters and "07" is dropped. Two keys that differ only after the tenth
    // character therefore share the same rows.
    grille.TypeParametrage(QStringLiteral("PARAIMPORT07"));
    EXPECT_EQ(grille.TypeParametrage(), QStringLiteral("PARAIMPORT"));
}

TEST_F(Parametrage, LeParametrageParDefautEstAppliqueEtLesColonnesSuivantesGardentLeurPlace)
{
    // This row is older but not the default. The one named "Vue" is chosen because its default
    // flag is set, not because of its ID or its name.
    ajoute(QStringLiteral("01TEST"), QString(), QStringLiteral("A@60//B@60//C@60//"));
    const long vue = ajoute(QStringLiteral("01TEST"), QStringLiteral("Vue"), QStringLiteral("A@50//X@60//B@70//"),
        QStringLiteral(" "), {}, true);
    prepare();
    EXPECT_EQ(grille.IdParametrage(), vue);
    // A first, X unknown leaves the second place empty, B third; C is no longer shown.
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@50", "C:-@60", "B:G@70" }));
}

TEST_F(Parametrage, UneListeDUnBlancNeMontreAucuneColonneMaisGardeLesColonnesRetenues)
{
    // The single blank is a real, empty list: it hides A, B and C. It is not taken as a missing
    // layout that would leave the host's columns shown.
    const long vue = ajoute(QStringLiteral("01TEST"), QString(), QStringLiteral(" "), QStringLiteral(" "), {}, true);
    grille.AddCol(nouvelleColonne(QStringLiteral("K")));
    // The kept bit replaces the placement K had. K therefore comes out as "K" without "G": it is
    // not shown, but the empty list does not strip its mark as it strips the others'.
    grille.colonne(1)->Localisation = localisation::ListeGrille;
    prepare();
    EXPECT_EQ(grille.IdParametrage(), vue);
    EXPECT_EQ(ordre(grille), QStringList({ "K:K@60", "A:-@60", "B:-@60", "C:-@60" }));
}

TEST_F(Parametrage, UnEnvironnementDeCinqNombresLaisseLeHautDeLImage)
{
    // A value is set before set-up so that the test can tell "left alone" from "set to 0" when the
    // sixth number is missing.
    ecran.hautP = 12;
    ajoute(QStringLiteral("01TEST"), QString(), QStringLiteral("A@60//"), QStringLiteral(" "),
        QStringLiteral("6000//9000//300//500//555"), true);
    prepare();
    EXPECT_EQ(ecran.hauteurF, 6000);
    EXPECT_EQ(ecran.largeurF, 9000);
    EXPECT_EQ(ecran.hauteurP, 300);
    EXPECT_EQ(ecran.largeurP, 500);
    EXPECT_EQ(ecran.hautP, 12);
}

TEST_F(Parametrage, UneTailleQuUnEntierDeSeizeBitsNePeutTenirNEstPasAppliquee)
{
    // 40000 is above 32767, the largest signed 16-bit value. The width stays at the screen's own
    // 6000, which is not the 6000 at the head of the string: that one is the height. The row's
    // columns are applied all the same, so B comes first.
    ajoute(QStringLiteral("01TEST"), QString(), QStringLiteral("B@60//"), QStringLiteral(" "),
        QStringLiteral("6000//40000//300//500//555//0"), true);
    prepare();
    EXPECT_EQ(ecran.largeurF, 6000);
    EXPECT_EQ(ordre(grille), QStringList({ "B:G@60", "A:-@60", "C:-@60" }));
}

// A stored window wider than the screen.
struct CasResolution
{
    const char* nom;
    // An empty string leaves the setting unwritten, so the case runs as if the ini file said
    // nothing.
    const char* ini; // "ProblemeResolution" of section "Scroll"
    int principal;
    const char* reponse; // "" for no question expected
    int largeurAttendue;
    // How many times the screen must have been centred once set-up is over.
    int centrages;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasResolution. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasResolution& c, std::ostream* os)
{
    *os << c.nom;
}

// Parametrage already derives from the test base class, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second test base.
class Resolution : public Parametrage, public ::testing::WithParamInterface<CasResolution>
{
};

TEST_P(Resolution, UneFenetrePlusLargeQueLEcran)
{
    const auto& c = GetParam();
    // The setting and the answer are both in place before prepare, because the question, if there
    // is one, is put while the grid is being set up.
    if (*c.ini) core::EcritIni(QStringLiteral("Scroll"), QStringLiteral("ProblemeResolution"), QString::fromUtf8(c.ini));
    if (*c.reponse) script->reponds(QString::fromUtf8(c.reponse));
    // 20000 still fits in 16 bits, so the limit tested above plays no part: what counts here is
    // that the stored window is wider than the screen.
    ajoute(QStringLiteral("01TEST"), QString(), QStringLiteral("B@60//"), QStringLiteral(" "),
        QStringLiteral("6000//20000//300//500//555//0"), true);
    grille.ProblemeResolution(-1);
    grille.ScrollPrincipal(c.principal);
    prepare();
    EXPECT_EQ(script->boites().size(), *c.reponse ? 1 : 0);
    if (*c.reponse) {
        EXPECT_EQ(script->boites()[0].titre, QStringLiteral("Attention"));
    }
    EXPECT_EQ(ecran.largeurF, c.largeurAttendue);
    EXPECT_EQ(ecran.centrages, c.centrages);
    // Size and columns go together. At 6000 the row was set aside and the host's A stays first; at
    // 20000 the row was applied and its B comes first.
    EXPECT_EQ(ordre(grille).first(), c.largeurAttendue == 6000 ? QStringLiteral("A:G@60") : QStringLiteral("B:G@60"));
}

// "Oui" keeps the host's arrangement and centres the window, "Non" applies the row. A lowercase
// "n" in the ini file acts as "Non" with no question. A secondary grid acts as "Oui" with no
// question, but does not centre: 0 instead of 1.
INSTANTIATE_TEST_SUITE_P(Parametrage, Resolution,
    ::testing::Values(CasResolution { "OuiGardeLaTailleEtLesColonnesDeLHote", "", -1, "Oui", 6000, 1 },
        CasResolution { "NonAppliqueLeParametrage", "", -1, "Non", 20000, 0 },
        CasResolution { "UnNMinusculeNeDemandeRien", "n", -1, "", 20000, 0 },
        CasResolution { "UneGrilleSecondaireRepondOuiSansDemander", "", 0, "", 6000, 0 }),
    vztest::NomLisible());

TEST_F(Parametrage, StockerSansChangementNeDemandeEtNEcritRien)
{
    prepare();
    const auto avant = lignes();
    // The argument asks for a confirmation, yet no answer is prepared: with nothing changed since
    // set-up, the call ends before the question.
    grille.StockerParametrage(true);
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_EQ(lignes()[0].environnement, avant[0].environnement);
}

TEST_F(Parametrage, StockerDemandeQuandOnLeVeutEtNonNEcritRien)
{
    prepare();
    grille.colonne(1)->Largeur = 80;
    script->reponds(QStringLiteral("Non"));
    grille.StockerParametrage(true);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites()[0].titre, QStringLiteral("Paramétrage"));
    EXPECT_EQ(lignes()[0].champs, QStringLiteral("A@60//B@60//C@60//"));
    // "Non" left the width of 80 in the grid, so the same difference is found again and the
    // question is put a second time. The row is written after "Oui".
    script->reponds(QStringLiteral("Oui"));
    grille.StockerParametrage(true);
    EXPECT_EQ(lignes()[0].champs, QStringLiteral("A@80//B@60//C@60//"));
}

TEST_F(Parametrage, UneFenetreAgrandieNeStockeRien)
{
    prepare();
    grille.colonne(1)->Largeur = 80;
    // Being enlarged blocks the whole storing, column widths included, not just the window's size.
    ecran.agrandie = true;
    grille.StockerParametrage();
    EXPECT_EQ(lignes()[0].champs, QStringLiteral("A@60//B@60//C@60//"));
}

TEST_F(Parametrage, UnParametrageSuppriméParAilleursNEstNiStockeNiApplique)
{
    prepare();
    // The row goes away behind the grid's back, as if another workstation had deleted it. Storing
    // must then neither fail nor create the row again.
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysScroll"));
    grille.colonne(1)->Largeur = 80;
    grille.StockerParametrage();
    EXPECT_TRUE(lignes().isEmpty());
    // No row has this ID, so the grid stays as it is, with the unsaved width of 80 on A.
    grille.ChangeParametrage(999);
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@80", "B:G@60", "C:G@60" }));
}

TEST_F(Parametrage, ChangeParametrageAppliqueUneLignePuisCtrlAltORameneLArrangementDeLHote)
{
    prepare();
    const long standard = grille.IdParametrage();
    const long vue = ajoute(QStringLiteral("01TEST"), QStringLiteral("Étroite"), QStringLiteral("C@40//A@30//"));
    grille.ChangeParametrage(vue);
    EXPECT_EQ(grille.IdParametrage(), vue);
    // The row does not name B, so B goes behind the listed columns, hidden, and keeps its width of
    // 60.
    EXPECT_EQ(ordre(grille), QStringList({ "C:G@40", "A:G@30", "B:-@60" }));
    grille.RestitutionEnvironnementOrigine();
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@60", "B:G@60", "C:G@60" }));
    // The layout in use stays the same: the host's arrangement is what its next storing writes.
    EXPECT_EQ(grille.IdParametrage(), vue);
    // The grid still holds the ID of vue, so the host's arrangement overwrites that row, the
    // second by ID. The standard row is not the one written.
    grille.StockerParametrage();
    const auto l = lignes();
    EXPECT_EQ(l[0].id, standard);
    EXPECT_EQ(l[1].champs, QStringLiteral("A@60//B@60//C@60//"));
}

TEST_F(Parametrage, AvecParametrageGereLHoteDecritLesColonnesStockees)
{
    // The host describes each column with a width of 10, which occurs neither in the list of
    // origin nor in the stored entries for A and B. The 80 and 20 expected below can therefore
    // come from the row alone.
    auto decrit = [](int numero, int largeur) {
        return [numero, largeur](Colonne& c) {
            c.Numero = numero;
            c.Largeur = largeur;
            c.TitreLong = QStringLiteral("T");
        };
    };
    hote.descriptions[QStringLiteral("A")] = decrit(1, 10);
    hote.descriptions[QStringLiteral("B")] = decrit(2, 10);
    hote.descriptions[QStringLiteral("C")] = decrit(3, 10);
    ajoute(QStringLiteral("01GERE"), QString(), QStringLiteral("B@80//Z@10//A@20//"), QStringLiteral(" "), {}, true);
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    grille.TypeParametrage(QStringLiteral("01GERE"));
    // C is in this list but not in the stored row, and it is absent from the result altogether.
    // With columns added by the host it would have stayed, hidden, as in the tests above.
    grille.ListeColOrigine(QStringLiteral("A@60//B@60//C@60//"));
    grille.FinParam(true);
    // Z is no longer described: skipped; the others take the stored widths.
    EXPECT_EQ(ordre(grille), QStringList({ "B:G@80", "A:G@20" }));
    // The stored order puts B before A, the reverse of the numbers the host gave. Data addressed
    // by identifier must still reach its column.
    grille.DonneeL(1, QStringLiteral("A"), QStringLiteral("a"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("A"))), QStringLiteral("a"));
}

TEST_F(Parametrage, SansSocieteOuvertePasDeParametrage)
{
    core::base().DbDossier.Close();
    // Closing is not enough to stand for "no company open": the handle itself is replaced by an
    // empty one. An ID of 0 then means that no layout is in use.
    core::base().DbDossier = dao::Database();
    prepare();
    EXPECT_EQ(grille.IdParametrage(), 0);
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@60", "B:G@60", "C:G@60" }));
}

// Two workstations store layouts of one key at once, each through its own connection: each row
// keeps what its workstation wrote.
TEST_F(Parametrage, DeuxPostesStockantLaMemeCleNePerdentRien)
{
    prepare(QStringLiteral("PARAIMPORT"));
    const long sienne = ajoute(QStringLiteral("PARAIMPORT"), QStringLiteral("Poste 2"), QStringLiteral("B@60//"));
    // Both grids work through the global DbDossier, so the test swaps that handle before each
    // action to play the workstation concerned. This copy keeps the first connection for the way
    // back.
    dao::Database posteA = core::base().DbDossier;
    dao::Database posteB = dao::DBEngine().OpenDatabase(chemin);
    EcranMemoire e2;
    HoteScript h2;
    Scroll g2;
    core::base().DbDossier = posteB;
    prepare(g2, e2, h2, QStringLiteral("PARAIMPORT"));
    g2.ChangeParametrage(sienne);
    // Column 1 of this grid is B, because its row "B@60//" puts B first. In the other grid B is
    // column 2. Both workstations thus change the same column, each in its own row.
    g2.colonne(1)->Largeur = 99;
    core::base().DbDossier = posteA;
    grille.colonne(2)->Largeur = 77;
    grille.StockerParametrage();
    core::base().DbDossier = posteB;
    g2.StockerParametrage();
    // The first connection is put back before the second is closed, so the global handle is never
    // left on a closed database. lignes, the release of g2 and TearDown then work on an open one.
    core::base().DbDossier = posteA;
    posteB.Close();
    const auto l = lignes(QStringLiteral("PARAIMPORT"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].champs, QStringLiteral("A@60//B@77//C@60//"));
    EXPECT_EQ(l[1].champs, QStringLiteral("B@99//"));
    EXPECT_EQ(l[1].nom, QStringLiteral("Poste 2"));
}


// ---------------------------------------------------------------- the header popup

class Popup : public Parametrage
{
protected:
    // A grid of A and B shown (116 pixels each: 150 of the 384 usable pixels stay free) and C, D
    // (100 pixels) known but placed nowhere; the popup allowed, the complement too.
    void preparePopup(long style = style::PopupColonnes | style::Complement)
    {
        grille.ecran(&ecran);
        grille.Form(&hote);
        grille.Style(style::Memoire | style);
        grille.TypeParametrage(QStringLiteral("01POP"));
        grille.AddCol(nouvelleColonne(QStringLiteral("A"), 116));
        grille.AddCol(nouvelleColonne(QStringLiteral("B"), 116));
        // Their placement is cleared before AddCol, so the standard row written by FinParam lists
        // A and B alone. The long titles are what the field list offers to the user.
        for (const char* id : { "C", "D" }) {
            auto c = nouvelleColonne(QString::fromLatin1(id), 100);
            c->Localisation = localisation::Nulle;
            c->TitreLong = QStringLiteral("Titre ") + QString::fromLatin1(id);
            grille.AddCol(c);
        }
        grille.FinParam();
        grille.GotFocus();
    }
    // A click of the right button on the header, over a column (0: outside every column).
    void clicDroit(int colonne, const QString& choix = QString())
    {
        // The choice is queued before the click because the menu opens and takes its answer inside
        // MouseDown.
        if (!choix.isEmpty()) ecran.choixMenus.append(choix);
        const QRect r = colonne ? grille.zoneTexte(colonne, 0) : QRect(390, 0, 5, 10);
        grille.MouseDown(2, 0, r.center().x(), 2);
    }
    // The field list answers these lines, validated.
    void choisit(const QList<int>& lignes)
    {
        // The handler runs when the grid opens the window, so choisit must be called before the
        // click. It keeps the titles offered, then fills in what a user would have chosen. The
        // numbers are positions in that list, counted from 0.
        script->quandOuverture(QStringLiteral("FrmListeChampsScroll"), [this, lignes](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& liste = dynamic_cast<ListeChamps&>(l);
            titresProposes = liste.titres;
            liste.valide = true;
            liste.selection = lignes;
            return true;
        });
    }
    // The input window answers a name and the box.
    void nomme(const QString& nom, bool defaut)
    {
        script->quandOuverture(QStringLiteral("frmInput"), [this, nom, defaut](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& d = dynamic_cast<dialogs::DemandeSaisie&>(l);
            // The name and caption proposed by the grid are saved first, because the next lines
            // overwrite the text with the answer.
            propose = d.texte;
            legende = d.legende;
            d.texte = nom;
            d.caseCochee = defaut;
            d.valide = true;
            return true;
        });
    }
    QStringList titresProposes;
    QString propose, legende;
};

TEST_F(Popup, LesCommandesSuiventLesColonnesEtLesParametrages)
{
    preparePopup();
    clicDroit(1);
    EXPECT_EQ(ecran.elementsVisibles(), QStringList({ "SPM_AJOUTCOL", "SPM_DEPLCOL", "SPM_SUPPRCOL", "-", "SPM_AJOUTCOMPL",
                                            "-", "VUE1", "-", "SPM_VUE_ENREG", "SPM_VUE_ENREGSOUS" }));
    // Index 6 is VUE1, the seventh command listed above. The row has no name, so the menu shows
    // "Standard" in its place, and donnee carries the row's ID.
    const auto& vue = ecran.menus.last()[6];
    EXPECT_EQ(vue.legende, QStringLiteral("&1 - Standard"));
    EXPECT_TRUE(vue.coche);
    EXPECT_EQ(vue.donnee, grille.IdParametrage());
}

TEST_F(Popup, UneSeuleColonneMontreeNeSeDeplaceNiNeSeSupprime)
{
    preparePopup();
    // With B hidden, A is the last column shown: it can neither move nor go away. Adding is still
    // offered, since hidden columns remain.
    grille.colonne(2)->Localisation = localisation::Nulle;
    grille.InitFnctTaille();
    clicDroit(1);
    EXPECT_FALSE(ecran.elementsVisibles().contains(QStringLiteral("SPM_DEPLCOL")));
    EXPECT_FALSE(ecran.elementsVisibles().contains(QStringLiteral("SPM_SUPPRCOL")));
    EXPECT_TRUE(ecran.elementsVisibles().contains(QStringLiteral("SPM_AJOUTCOL")));
}

TEST_F(Popup, UneColonneRetenueNeSeSupprimePas)
{
    preparePopup();
    // A is both shown and kept. The second click, on the ordinary column B, shows that the command
    // is withheld for that column and not for the whole grid.
    grille.colonne(1)->Localisation = localisation::Grille | localisation::ListeGrille;
    clicDroit(1);
    EXPECT_FALSE(ecran.elementsVisibles().contains(QStringLiteral("SPM_SUPPRCOL")));
    clicDroit(2);
    EXPECT_TRUE(ecran.elementsVisibles().contains(QStringLiteral("SPM_SUPPRCOL")));
}

TEST_F(Popup, SansLeDroitDePersonnaliserSeulLeDeplacementEstOffert)
{
    core::dossier().PersonnalisationRefusee = 1;
    preparePopup();
    clicDroit(1);
    // The separators vanish along with the commands around them, so no stray line is left in the
    // menu.
    EXPECT_EQ(ecran.elementsVisibles(), QStringList({ "SPM_DEPLCOL" }));
}

TEST_F(Popup, SansCommandeVisibleAucunMenuNeSOuvre)
{
    core::dossier().PersonnalisationRefusee = 1;
    // Moving was the one command left in the previous test. Fixed columns take that away too, and
    // an empty menu must not be opened.
    preparePopup(style::PopupColonnes | style::ColonnesFixes);
    clicDroit(1);
    EXPECT_TRUE(ecran.menus.isEmpty());
}

TEST_F(Popup, UneLigneQuiRefuseDEtreQuitteeNOuvreRien)
{
    preparePopup(style::PopupColonnes | style::CelluleLostFocus | style::CelluleGotFocus);
    // The host answers 0 when the grid asks to leave the current cell. The click stops there,
    // before the menu is built.
    hote.reponsesCellule.enqueue(0);
    clicDroit(1);
    EXPECT_TRUE(ecran.menus.isEmpty());
}

TEST_F(Popup, DouzeParametragesEnListentNeuf)
{
    preparePopup();
    // Eleven rows plus the standard one make twelve. The numbers are padded to two digits so that
    // sorting by name as text gives the same order as sorting by number.
    for (int i = 1; i <= 11; ++i) ajoute(QStringLiteral("01POP"), QStringLiteral("Vue %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("A@50//"));
    clicDroit(1);
    QStringList vues;
    for (const auto& e : ecran.menus.last())
        if (e.cle.startsWith(QStringLiteral("VUE"))) vues.append(e.legende);
    ASSERT_EQ(vues.size(), 9);
    EXPECT_EQ(vues.first(), QStringLiteral("&1 - Standard"));
    EXPECT_TRUE(ecran.elementsVisibles().contains(QStringLiteral("SPM_VUE_SUPPR")));
}

TEST_F(Popup, AjouterDeuxColonnesRetrecitLaSecondePourLaPlaceLibre)
{
    preparePopup();
    // C takes its full 100 out of the 150 free pixels. What is left cannot hold the 100 of D, so D
    // is cut down to 19 while A and B keep their 116.
    choisit({ 0, 1 });
    clicDroit(1, QStringLiteral("SPM_AJOUTCOL"));
    EXPECT_EQ(titresProposes, QStringList({ "Titre C", "Titre D" }));
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@116", "B:G@116", "C:G@100", "D:G@19" }));
}

// When a column cannot be made room for, every column gets back its width and its placement,
// the columns added before it included.
TEST_F(Popup, UnAjoutImpossibleRemetChaqueColonneCommeAvant)
{
    preparePopup();
    // Fixed widths rule out any shrinking. C fits in the 150 free pixels, but D at 200 cannot, so
    // the failure comes at the second column, when C has already been placed and has to be taken
    // out again.
    for (int i = 1; i <= 4; ++i) grille.colonne(i)->Style |= stylecol::LargeurFixe;
    grille.colonne(4)->Largeur = 200;
    choisit({ 0, 1 });
    clicDroit(1, QStringLiteral("SPM_AJOUTCOL"));
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@116", "B:G@116", "C:-@100", "D:-@200" }));
}

TEST_F(Popup, UneListeQuitteeNAjouteRien)
{
    preparePopup();
    // The window opens and closes without valide being set, which is how leaving it without
    // confirming looks to the grid.
    script->quandOuverture(QStringLiteral("FrmListeChampsScroll"), [](core::LogiqueFenetre&, core::ModeOuverture) { return true; });
    clicDroit(1, QStringLiteral("SPM_AJOUTCOL"));
    EXPECT_EQ(ordre(grille), QStringList({ "A:G@116", "B:G@116", "C:-@100", "D:-@100" }));
}

TEST_F(Popup, SupprimerLaColonneLaRetireDeLaGrille)
{
    preparePopup();
    clicDroit(1, QStringLiteral("SPM_SUPPRCOL"));
    // Removing clears the placement and nothing else: A keeps its rank and its width of 116, ready
    // to be added again, and the current column passes to B.
    EXPECT_EQ(ordre(grille).first(), QStringLiteral("A:-@116"));
    EXPECT_EQ(grille.Curcol(), QStringLiteral("B"));
    EXPECT_FALSE(ecran.champParque());
}

TEST_F(Popup, UnClicHorsDesColonnesNeDeplaceNiNeSupprimeRien)
{
    preparePopup();
    // The command is answered even though the click hit no column, so the grid itself has to
    // ignore it. The menu did open once.
    clicDroit(0, QStringLiteral("SPM_SUPPRCOL"));
    EXPECT_EQ(ordre(grille).first(), QStringLiteral("A:G@116"));
    ASSERT_EQ(ecran.menus.size(), 1);
}

TEST_F(Popup, AjouterDansLeComplementMetAJourLaListeEtLeBouton)
{
    preparePopup();
    // C answers to index 2 here, not to 0 as it does when columns are added to the grid, so the
    // two lists do not hold the same columns.
    choisit({ 2 });
    clicDroit(1, QStringLiteral("SPM_AJOUTCOMPL"));
    EXPECT_EQ(grille.ChampsComplCourant(), QStringLiteral("C//"));
    EXPECT_TRUE(ecran.boutonComplement);
    EXPECT_TRUE(grille.ComplementAutorise());
    clicDroit(1);
    // One column in the complement: further fields are added from the complement itself.
    EXPECT_FALSE(ecran.elementsVisibles().contains(QStringLiteral("SPM_AJOUTCOMPL")));
}

TEST_F(Popup, EnregistrerSousCreeUnParametragePuisLeChoixDUnAutreLApplique)
{
    preparePopup();
    const long standard = grille.IdParametrage();
    grille.colonne(1)->Largeur = 80;
    // The blanks around the name are trimmed before it is stored. The ticked box makes the new row
    // the default and takes that flag away from the standard row, so the key keeps a single
    // default.
    nomme(QStringLiteral("  Saisie rapide  "), true);
    clicDroit(1, QStringLiteral("SPM_VUE_ENREGSOUS"));
    EXPECT_EQ(legende, QStringLiteral("Enregistrer sous..."));
    auto l = lignes();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].nom, QStringLiteral("Saisie rapide"));
    EXPECT_TRUE(l[1].modifiable);
    EXPECT_TRUE(l[1].defaut);
    EXPECT_FALSE(l[0].defaut);
    EXPECT_EQ(l[1].champs, QStringLiteral("A@80//B@116//"));
    EXPECT_EQ(grille.IdParametrage(), l[1].id);
    // The default comes first; choosing the standard applies it without storing the one left.
    grille.colonne(1)->Largeur = 90;
    // The new default is now VUE1, which makes the standard row VUE2. The 90 is dropped: A returns
    // to the standard's 116 and the row left behind still holds 80.
    clicDroit(1, QStringLiteral("VUE2"));
    EXPECT_EQ(grille.IdParametrage(), standard);
    EXPECT_EQ(ordre(grille).first(), QStringLiteral("A:G@116"));
    EXPECT_EQ(lignes()[1].champs, QStringLiteral("A@80//B@116//"));
}

TEST_F(Popup, EnregistrerRenommeLeParametrageEnCours)
{
    preparePopup();
    grille.colonne(2)->Largeur = 70;
    // Saving renames the current row in place, so there is still one row afterwards, and it also
    // receives the present widths, here B at 70.
    nomme(QStringLiteral("Large"), true);
    clicDroit(1, QStringLiteral("SPM_VUE_ENREG"));
    EXPECT_EQ(propose, QStringLiteral("Standard"));
    EXPECT_EQ(legende, QStringLiteral("Enregistrer..."));
    const auto l = lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].nom, QStringLiteral("Large"));
    EXPECT_EQ(l[0].champs, QStringLiteral("A@116//B@70//"));
}

TEST_F(Popup, SupprimerLeParametrageParDefautDonneLeDefautAuPremierParNom)
{
    preparePopup();
    ajoute(QStringLiteral("01POP"), QStringLiteral("Zeta"), QStringLiteral("B@40//"));
    const long alpha = ajoute(QStringLiteral("01POP"), QStringLiteral("Alpha"), QStringLiteral("B@50//A@30//"));
    // Removing the unnamed standard leaves Zeta as the lowest ID, which is why lignes()[0] is Zeta
    // just below. The grid is then moved to Zeta, as the row it was using no longer exists.
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysScroll WHERE Nom = ''"));
    const long zeta = lignes()[0].id;
    grille.ChangeParametrage(zeta);
    core::base().DbDossier.Execute(QStringLiteral("UPDATE SysScroll SET [Défaut] = True WHERE Nom = 'Zeta'"));
    // Deleting the row in use leaves the key without a default. Alpha takes the flag and is
    // applied at once, so B comes first at 50 and A follows at 30.
    clicDroit(1, QStringLiteral("SPM_VUE_SUPPR"));
    const auto l = lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].nom, QStringLiteral("Alpha"));
    EXPECT_TRUE(l[0].defaut);
    EXPECT_EQ(grille.IdParametrage(), alpha);
    EXPECT_EQ(ordre(grille), QStringList({ "B:G@50", "A:G@30", "C:-@100", "D:-@100" }));
}


// ---------------------------------------------------------------- the complement

// The width of a zone by the column's input type and complement width.
struct CasZone
{
    const char* nom;
    int type;
    int largeurDansCompl;
    const char* param;
    int largeur; // 0: measured on the sample
    const char* echantillon;
};
void PrintTo(const CasZone& c, std::ostream* os)
{
    *os << c.nom;
}
// This fixture derives straight from TestWithParam: the complement is filled by hand, so neither a
// grid nor a database is needed.
class ZoneDuComplement : public ::testing::TestWithParam<CasZone>
{
};

TEST_P(ZoneDuComplement, LargeurSelonLeType)
{
    const auto& p = GetParam();
    auto c = nouvelleColonne(QStringLiteral("Z"), 60, p.type);
    c->LargeurDansCompl = p.largeurDansCompl;
    c->Param = QString::fromLatin1(p.param);
    c->Localisation = localisation::Complement;
    Complement complement;
    // The column has to be given twice, as an object in colonnes and by identifier in champsCompl,
    // since construit builds its zones from the two together.
    complement.colonnes = { c };
    complement.champsCompl = QStringLiteral("Z//");
    ASSERT_TRUE(complement.construit());
    EXPECT_EQ(complement.zones[0].largeur, p.largeur);
    EXPECT_EQ(complement.zones[0].echantillon, QString::fromLatin1(p.echantillon));
}

// With a width of 60, a date gains 8 (68), a choice gains 14 (74), and so does a text whose Param
// contains "Rch". With a width of 0, dates and numbers leave 0 and a sample text to be measured,
// while a choice takes a fixed 19.
INSTANTIATE_TEST_SUITE_P(Complement, ZoneDuComplement,
    ::testing::Values(CasZone { "DateDonneeGagneHuit", types::Date, 60, "", 68, "" },
        CasZone { "ChoixGagneQuatorze", types::Choix, 60, "", 74, "" },
        CasZone { "TexteAvecRechercheGagneQuatorze", types::Texte, 60, "A9 Rch", 74, "" },
        CasZone { "TexteSansRecherche", types::Texte, 60, "", 60, "" },
        CasZone { "DateMesureeSurSonEchantillon", types::Date, 0, "", 0, "99/99/99999   " },
        CasZone { "NombreMesureSurSonEchantillon", types::Nombre, 0, "", 0, "999999.99" },
        CasZone { "ChoixDeDixNeufPixels", types::Choix, 0, "", 19, "" }),
    vztest::NomLisible());

class ComplementGrille : public Popup
{
protected:
    // C and D live in the complement; the host validates what the test gives.
    void prepareComplement(long style = style::PopupColonnes | style::Complement)
    {
        preparePopup(style);
        grille.colonne(3)->Localisation = localisation::Complement;
        grille.colonne(4)->Localisation = localisation::Complement;
        // The placements were changed directly on the columns, so the list of complement fields is
        // refreshed before the window is opened. D is given no value, which is why its zone comes
        // up empty in the tests.
        grille.ActualiseZoneComplement();
        grille.DonneeL(1, QStringLiteral("A"), QStringLiteral("a1"));
        grille.DonneeL(1, QStringLiteral("C"), QStringLiteral("c1"));
    }
    void repond(std::function<void(Complement&)> action)
    {
        script->quandOuverture(QStringLiteral("FrmScrollParam"), [this, action](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& c = dynamic_cast<Complement&>(l);
            // ComplementActif is read while the window is open, as it is false again once
            // ActiveComplement returns.
            actifPendant = grille.ComplementActif();
            zones.clear();
            for (const auto& z : c.zones) zones.append(z.identifiant + QLatin1Char('=') + texteDe(z.valeur));
            // The test's action runs last, so zones holds the values as the grid handed them over,
            // before the test changes them.
            action(c);
            return true;
        });
    }
    bool actifPendant = false;
    QStringList zones;
};

TEST_F(ComplementGrille, LesValeursValideesReviennentALaLigne)
{
    prepareComplement();
    repond([](Complement& c) {
        // The grid takes donnees back into the line when modifie is set. The next test leaves it
        // false and the line keeps "c1".
        c.modifie = true;
        c.donnees = { { QStringLiteral("C"), vb::Variant(QStringLiteral("c1 modifié")) }, { QStringLiteral("D"), vb::Variant(QStringLiteral("d1")) } };
    });
    grille.ActiveComplement();
    EXPECT_TRUE(actifPendant);
    EXPECT_FALSE(grille.ComplementActif());
    EXPECT_EQ(zones, QStringList({ "C=c1", "D=" }));
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("C"))), QStringLiteral("c1 modifié"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("D"))), QStringLiteral("d1"));
}

TEST_F(ComplementGrille, QuitterNeToucheARien)
{
    prepareComplement();
    repond([](Complement& c) { c.modifie = false; });
    grille.ActiveComplement();
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("C"))), QStringLiteral("c1"));
}

TEST_F(ComplementGrille, SansChampAucuneFenetre)
{
    // preparePopup leaves C and D placed nowhere, so the complement has no field. A message box
    // replaces the window.
    preparePopup();
    grille.ActiveComplement();
    EXPECT_TRUE(script->fenetresDemandees().isEmpty());
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(script->boites()[0].titre, QStringLiteral("Complément"));
}

TEST_F(ComplementGrille, UnChampRetireDuComplementSortDeLaListeStockee)
{
    prepareComplement();
    repond([](Complement& c) {
        EXPECT_TRUE(c.retraitPossible());
        // Field 0 is C, the first of "C//D//". After the removal construit must run again, so that
        // the zones match the shorter list.
        EXPECT_TRUE(c.change(true, { 0 }));
        EXPECT_TRUE(c.construit());
    });
    grille.ActiveComplement();
    EXPECT_EQ(grille.ChampsComplCourant(), QStringLiteral("D//"));
    grille.StockerParametrage();
    EXPECT_EQ(lignes()[0].complement, QStringLiteral("D//"));
}

TEST_F(ComplementGrille, AllerAUnChampDuComplementLOuvre)
{
    prepareComplement();
    // C is made enterable, yet the window must start on D, the field asked for. Setting the
    // current column to one held in the complement is what opens the window.
    grille.colonne(3)->Style = stylecol::Saisissable;
    QString demande;
    repond([&demande](Complement& c) { demande = c.zones[c.premiereZone].identifiant; });
    grille.Curcol(QStringLiteral("D"));
    EXPECT_EQ(demande, QStringLiteral("D"));
}

TEST_F(ComplementGrille, SansLeDroitDePersonnaliserPasDeBoutonsDAjout)
{
    core::dossier().PersonnalisationRefusee = 1;
    prepareComplement();
    // It starts as true so that the test fails if the window never opens and the handler is never
    // run.
    bool visibles = true;
    repond([&visibles](Complement& c) { visibles = c.boutonsVisibles(); });
    grille.ActiveComplement();
    EXPECT_FALSE(visibles);
}


// While the complement is shown, its fields of the current line are read and written in its zones.
TEST_F(ComplementGrille, PendantLeComplementSesChampsSontCeuxDesZones)
{
    prepareComplement();
    QString lu;
    QStringList ecrits;
    repond([&](Complement& c) {
        // These two functions stand for the window's input zones. While they are in place, reading
        // C gives "zone C" and not the "c1" held in the line.
        c.lisZone = [](const QString& id) { return vb::Variant(QStringLiteral("zone ") + id); };
        c.ecritZone = [&ecrits](const QString& id, const vb::Variant& v) {
            ecrits.append(id + QLatin1Char('=') + texteDe(v));
            return true;
        };
        lu = texteDe(grille.Donnee(QStringLiteral("C")));
        grille.Donnee(QStringLiteral("D"), QStringLiteral("d2"));
        grille.Donnee(QStringLiteral("A"), QStringLiteral("a2"));
    });
    grille.ActiveComplement();
    EXPECT_EQ(lu, QStringLiteral("zone C"));
    EXPECT_EQ(ecrits, QStringList({ "D=d2" }));
    // D was written to its zone alone, and the window closed without modifie, so nothing came back
    // to the line. A is not a complement field, so its new value went straight into the line.
    EXPECT_EQ(texteDe(grille.DonneeL(1, QStringLiteral("D"))), QString());
    EXPECT_EQ(texteDe(grille.DonneeL(1, QStringLiteral("A"))), QStringLiteral("a2"));
}

} // namespace
} // namespace grid
