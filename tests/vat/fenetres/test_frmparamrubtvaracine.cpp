// The roots window of a VAT rubric: its lines shown, saved whole under the rubric it was opened
// on, left unchanged by "&Quitter".

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "vat/fenetres/frmparamrubtvaracine.h"

namespace {

// Opens the window that edits the account roots of a VAT rubric, acts on it while it is shown, and
// compares the stored lines afterwards. Most tests first register a handler with quandAffichee and
// then call ouvre, which shows the window and waits for it to close; the handler must therefore
// click a button that closes it. Button 1 saves and button 0 quits. racines then reads a rubric's
// lines back from the database as joined texts, so that stored codes can be compared with the
// letters shown in the grid.
class FenetreRacinesTVA : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                               "('CA3', 'HB', 'Autres biens et services', True, 'V')"));
        // No column list, so the values must follow the table's order: rubric, root, rate type,
        // category, sign and cumulation mode.
        execute(QStringLiteral("INSERT INTO LigneRubriqueTVA VALUES ('HB', '44566', 1, '0', 1, False)"));
        execute(QStringLiteral("INSERT INTO LigneRubriqueTVA VALUES ('HB', '4456', 9, '9', -1, True)"));
        // A second rubric whose line must survive when HB is saved, and be replaced when the code
        // is typed over with HA.
        execute(QStringLiteral("INSERT INTO LigneRubriqueTVA VALUES ('HA', '44562', 9, '9', 1, False)"));
    }
    // One text per line with its five columns joined by '|', for example 44566|1|0|1|Faux;
    // booleans come out as the French words Vrai and Faux.
    QStringList racines(const QString& rubrique)
    {
        QStringList l;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Racine, TypeTaux, CategorieAV, Sens, ModeCumul FROM LigneRubriqueTVA WHERE CodeRubrique = '")
                + rubrique + u'\'',
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList c;
            for (int i = 0; i < 5; ++i) c << vb::CStr(rs(i).Value());
            l << c.join(u'|');
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }
    void ouvre(const QString& code, const QString& imprime = vat::ImprimeCA3)
    {
        auto& f = forms::Nouvelle<vat::frmParamRubTVARacine>();
        f.OuvreFicheRubTVA(nullptr, code, imprime);
        // The handler may already have closed the window during the opening call, and then there
        // is nothing left to wait for.
        if (f.Loaded()) core::AttendFermeture(f);
    }
};

TEST_F(FenetreRacinesTVA, LesRacinesSAffichentEtLaValidationLesRemplaceSousLeCodeOuvert)
{
    bool vue = false;
    // The handler is set before ouvre is called, since the window appears and is dealt with inside
    // that call.
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        vue = true;
        EXPECT_EQ(fenetre.Caption(), QStringLiteral("Paramétrage Rubriques TVA"));
        EXPECT_EQ(fenetre.saisie(0).Text(), QStringLiteral("HB"));
        EXPECT_TRUE(fenetre.saisie(0).Enabled());
        EXPECT_EQ(core::ModeFleches(0), -1);
        // Passes back the -1 that the call above answered, so that the check does not leave
        // another mode behind.
        core::ModeFleches(-1);
        EXPECT_EQ(fenetre.saisie(1).Text(), QStringLiteral("Autres biens et services"));
        const QList<vat::LigneRacine> lignes = fenetre.lignesGrille();
        ASSERT_EQ(lignes.size(), 2);
        // The grid shows letters for the stored codes: rate type 1 is N, category 0 is F, sign 1
        // is D and mode False is A.
        EXPECT_EQ(lignes.at(0), (vat::LigneRacine { QStringLiteral("44566"), QStringLiteral("N"), QStringLiteral("F"),
                                    QStringLiteral("D"), QStringLiteral("A") }));
        image(f, QStringLiteral("racines-rubrique-tva.png"));
        grid::Scroll& g = *fenetre.Grille();
        // The first root cleared (dropped), a third line added.
        g.DonneeL(1, QStringLiteral("RACINE"), QString());
        for (const auto& [id, v] : { std::pair { "RACINE", "4457" }, std::pair { "TYPETAUX", "R" }, std::pair { "CATEGAV", "I" },
                 std::pair { "SENS", "C" }, std::pair { "MODECUMUL", "S" } })
            g.DonneeL(3, QString::fromLatin1(id), QString::fromLatin1(v));
        pilote->clique(fenetre.Bouton(1));
    });
    ouvre(QStringLiteral("HB"));
    // Without this check, a window that never appeared would leave the handler's expectations
    // unrun and unnoticed.
    ASSERT_TRUE(vue);
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("frmParamRubTVARacine")));
    // 44566 is gone because its root was emptied, 4456 is kept as it was and 4457 is new.
    EXPECT_EQ(racines(QStringLiteral("HB")), (QStringList { QStringLiteral("4456|9|9|-1|Vrai"), QStringLiteral("4457|2|2|-1|Vrai") }));
    EXPECT_EQ(racines(QStringLiteral("HA")), QStringList { QStringLiteral("44562|9|9|1|Faux") });
}

// The lines are saved under the code the code field shows: typed over, another rubric's; emptied,
// nothing is saved and the window stays.
TEST_F(FenetreRacinesTVA, LesLignesSEnregistrentSousLeCodeAffiche)
{
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        vue = true;
        // With an empty code, saving must give one message and leave the window open, so that the
        // same window can be tried again below with another code.
        fenetre.saisie(0).Text(QString());
        pilote->clique(fenetre.Bouton(1));
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites().at(0).texte,
            QStringLiteral("Vous devez saisir le code de la rubrique."));
        EXPECT_TRUE(fenetre.Loaded());
        fenetre.saisie(0).Text(QStringLiteral("HA"));
        pilote->clique(fenetre.Bouton(1));
    });
    ouvre(QStringLiteral("HB"));
    ASSERT_TRUE(vue);
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("frmParamRubTVARacine")));
    // HA's former root 44562 is gone: saving replaces the lines of the code shown with those of
    // the grid, here the two loaded from HB. HB keeps its own.
    EXPECT_EQ(racines(QStringLiteral("HA")),
        (QStringList { QStringLiteral("44566|1|0|1|Faux"), QStringLiteral("4456|9|9|-1|Vrai") }));
    EXPECT_EQ(racines(QStringLiteral("HB")).size(), 2);
}

TEST_F(FenetreRacinesTVA, QuitterLaisseLesRacinesEtUneRubriqueSansLigneSOuvreVide)
{
    int vues = 0;
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        ++vues;
        // This change is made only in the grid; quitting must drop it, which the check on 44566
        // confirms.
        fenetre.Grille()->DonneeL(1, QStringLiteral("RACINE"), QStringLiteral("999"));
        pilote->clique(fenetre.Bouton(0));
    });
    ouvre(QStringLiteral("HB"));
    EXPECT_EQ(racines(QStringLiteral("HB")).size(), 2);
    EXPECT_TRUE(racines(QStringLiteral("HB")).at(0).startsWith(QStringLiteral("44566|")));

    // A new handler for the second opening. The final count of 2 shows that one handler ran per
    // opening, so the first did not run again.
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        ++vues;
        EXPECT_TRUE(fenetre.lignesGrille().isEmpty());
        EXPECT_TRUE(fenetre.saisie(1).Text().isEmpty());
        pilote->clique(fenetre.Bouton(1));
    });
    // GG has neither a header nor lines, so label and grid open empty, and saving them must store
    // nothing.
    ouvre(QStringLiteral("GG"));
    EXPECT_TRUE(racines(QStringLiteral("GG")).isEmpty());
    EXPECT_EQ(vues, 2);
}

} // namespace

namespace {

TEST_F(FenetreRacinesTVA, UneRacineInvalideEstRefuseeSousErreurSaisieEtQuitterPasseOutre)
{
    // Opened directly and not through ouvre, because ouvre would wait for the window to close
    // while this test drives it from outside.
    auto& f = forms::Nouvelle<vat::frmParamRubTVARacine>();
    f.OuvreFicheRubTVA(nullptr, QStringLiteral("HB"));
    ASSERT_TRUE(f.Loaded());
    pilote->focus(f.Saisie1);
    f.Grille()->Curcol(QStringLiteral("RACINE"));
    pilote->saisit(f.Saisie1, QStringLiteral("A1"));
    pilote->touche(forms::vbKeyDown);
    ASSERT_EQ(pilote->messages().boites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Erreur saisie"));
    EXPECT_EQ(f.Grille()->CurLig(), 1);
    EXPECT_EQ(f.Grille()->Curcol(), QStringLiteral("RACINE"));
    pilote->clique(f.Bouton(0));
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("frmParamRubTVARacine")));
    // Still the single box from before: quitting with the bad root in the cell neither checks it
    // again nor asks a question.
    EXPECT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(racines(QStringLiteral("HB")).size(), 2);
}

} // namespace

namespace {

TEST_F(FenetreRacinesTVA, LaRubriqueDeLAnnexeMontreEtGardeSesPropresRacines)
{
    execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                           "('CA3A', 'HB', 'Taxes assimilées', True, 'V')"));
    // The annex's lines are stored under the form code followed by the rubric code, CA3A + HB =
    // CA3AHB, which keeps them apart from the HB lines of the main return.
    execute(QStringLiteral("INSERT INTO LigneRubriqueTVA VALUES ('CA3AHB', '447', 9, '9', -1, False)"));
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        vue = true;
        EXPECT_EQ(fenetre.saisie(0).Text(), QStringLiteral("CA3AHB"));
        // Two headers share the code HB; the label must come from the one belonging to the annex.
        EXPECT_EQ(fenetre.saisie(1).Text(), QStringLiteral("Taxes assimilées"));
        ASSERT_EQ(fenetre.lignesGrille().size(), 1);
        EXPECT_EQ(fenetre.lignesGrille().at(0).racine, QStringLiteral("447"));
        fenetre.Grille()->DonneeL(1, QStringLiteral("RACINE"), QStringLiteral("4471"));
        pilote->clique(fenetre.Bouton(1));
    });
    ouvre(QStringLiteral("HB"), vat::ImprimeAnnexe);
    ASSERT_TRUE(vue);
    EXPECT_EQ(racines(QStringLiteral("CA3AHB")), QStringList { QStringLiteral("4471|9|9|-1|Faux") });
    EXPECT_EQ(racines(QStringLiteral("HB")).size(), 2) << "the return's HB is left alone";
}

} // namespace

namespace {

TEST_F(FenetreRacinesTVA, LaFenetreReprendSaPlaceEtGardeSesBoutonsDeLignesContreLeBordDroit)
{
    int vues = 0;
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        ++vues;
        // The panel test below only stands for these two buttons if they really sit inside the
        // panel.
        for (int bouton : { 11, 12 }) EXPECT_EQ(fenetre.Bouton(bouton).Container(), &fenetre.PanelBtImage) << bouton;
        fenetre.Move(1200, 900);
        fenetre.Width(fenetre.Width() + 1500);
        // Lets the resize be handled before the panel's position is read.
        forms::DoEvents();
        // The panel's right edge stays 150 units inside the window's, whatever the width; here the
        // window has just been widened by 1500.
        EXPECT_DOUBLE_EQ(fenetre.PanelBtImage.Left() + fenetre.PanelBtImage.Width(), fenetre.Width() - 150);
        pilote->clique(fenetre.Bouton(0));
    });
    ouvre(QStringLiteral("HB"));
    // The second opening creates a new window, so the position it shows can only come from what
    // the first one stored on closing.
    pilote->quandAffichee(QStringLiteral("frmParamRubTVARacine"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::frmParamRubTVARacine&>(f);
        ++vues;
        // Opened again where it was left, within the frame the window system adds (two pixels).
        EXPECT_NEAR(fenetre.Left(), 1200, 30);
        // The tolerance of 30 is two pixels at 15 units each.
        EXPECT_NEAR(fenetre.Top(), 900, 30);
        EXPECT_DOUBLE_EQ(fenetre.PanelBtImage.Left() + fenetre.PanelBtImage.Width(), fenetre.Width() - 150);
        pilote->clique(fenetre.Bouton(0));
    });
    ouvre(QStringLiteral("HB"));
    EXPECT_EQ(vues, 2);
    // Two openings and closings leave a single row for this window: its stored position is
    // updated, not added again.
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysPositFiches WHERE Fiche = 'frmParamRubTVARacine'"))), 1);
    EXPECT_EQ(racines(QStringLiteral("HB")).size(), 2);
}

} // namespace
