// The EDIFACT export wizard driven as a user would: the kind's panel and caption, the file test
// leaving page 1, the buttons of the last page, the settings from Ste.ini, the summary, the run.

#include "core/etat.h"
#include "core/ini.h"
#include "exports/edifact.h"
#include "exports/fenetres/enregistrement.h"
#include "exports/fenetres/fab_frmedi.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/dialogs/fenetres/choix_periode.h"

#include <QFile>

namespace {

using exports::FabFrmEdi;

// Opens the wizard by its name over a small company and drives it from a callback that runs while
// the window shows. SetUp lays down two financial years, one balanced entry and its accounts,
// which the summary and the written file are later checked against. ouvre takes the kind, 0 for
// the entries and 1 for the balance, and each callback ends by closing the window with "Quitter"
// or "Terminer". What must outlast the window, the export file and the settings in Ste.ini, is
// checked after ouvre returns.
class AssistantEdifact : public SocieteFenetres
{
protected:
    // The base comes first, since the open company and the database used below are set up from
    // there.
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        // These two years are the default period, shown in the summary as "01/01/07 au 31/12/08".
        d.DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        // Without this the window could not be opened by its name in ouvre.
        exports::enregistreFenetres();
        // CPVille holds the postcode and the town together; the wizard shows them in two fields.
        execute(QStringLiteral("INSERT INTO DefSte (Nom, Adresse, Siret, CPVille) VALUES ('Société Test', '1 rue Haute', '123', '75001 PARIS')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VE', 'Ventes', 'V')"));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (1, 'VE', #01/03/2008#, 2)"));
        // The two lines balance, 120 with Sens 1 against 120 with Sens -1, and are the two records
        // counted at the end of the run.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                               "VALUES (1, 1, 'VE', '411000', #01/03/2008#, 120, 1, 'Facture')"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                               "VALUES (2, 1, 'VE', '706000', #01/03/2008#, 120, -1, 'Facture')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
    }
    // The path as the test opens it; the wizard's own field is given the donneesWin() form of the
    // same folder.
    QString fichier(const QString& nom) const { return donnees() + u'/' + nom; }
    void ouvre(int type, const std::function<void(FabFrmEdi&)>& action)
    {
        // Set before the window opens, or its showing would be missed. The callback holds action
        // by reference, so it must have run before ouvre returns; a form of another class makes
        // the cast throw.
        pilote->quandAffichee(QStringLiteral("Fab_FrmEdi"), [&](forms::Form& f) { action(dynamic_cast<FabFrmEdi&>(f)); });
        // A failure here leaves ouvre only, and the calling test goes on with its later checks.
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("Fab_FrmEdi"), { type }));
        forms::DoEvents();
    }
};

// Each pair's period-code box: the name of a period chosen in the pop-up, emptied by a date typed.
TEST_F(AssistantEdifact, LaPeriodeChoisieSAfficheEtUneDateTapeeLEfface)
{
    struct Paire
    {
        // The kind to open, then the numbers Saisie takes for the two dates and the period box of
        // that kind's panel.
        int type, du, au, code;
    };
    for (const Paire p : { Paire { 0, FabFrmEdi::ChampDu, FabFrmEdi::ChampAu, FabFrmEdi::ChampPeriode },
             Paire { 1, FabFrmEdi::ChampBalanceDu, FabFrmEdi::ChampBalanceAu,
                 FabFrmEdi::ChampBalancePeriode } }) {
        SCOPED_TRACE(p.type);
        ouvre(p.type, [&](FabFrmEdi& w) {
            EXPECT_EQ(w.Saisie(p.code).Text().trimmed(), QStringLiteral("Exercices N et N+1"));
            // If the pop-up's steps fail, the rest of this callback is given up.
            ASSERT_NO_FATAL_FAILURE(choisitMoisEnCours(w.Saisie(p.du)));
            EXPECT_EQ(w.Saisie(p.du).Text(), QStringLiteral("01/03/08"));
            EXPECT_EQ(w.Saisie(p.code).Text(), MoisEnCours);
            // Changing only the end date is enough: 01/03/08 to 15/03/08 is no longer the month
            // chosen, so its name must go.
            pilote->saisit(w.Saisie(p.au), QStringLiteral("15/03/08"));
            EXPECT_EQ(w.Saisie(p.code).Text(), QString());
            pilote->clique(w.Bouton(FabFrmEdi::BoutonQuitter));
        });
    }
}

TEST_F(AssistantEdifact, LaBalanceOuvreSonPanneauEtSonTitre)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("Fab_FrmEdi")));
    ouvre(1, [&](FabFrmEdi& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Export EDIFACT : Balance - 1/7"));
        EXPECT_TRUE(w.Criteres(1).Visible());
        EXPECT_FALSE(w.Criteres(0).Visible());
        // The fields of the other kind are disabled as well as hidden with their panel.
        EXPECT_FALSE(w.Saisie(FabFrmEdi::ChampDu).Enabled());
        EXPECT_FALSE(w.Coche(FabFrmEdi::CocheValidees).Enabled());
        EXPECT_TRUE(w.Saisie(FabFrmEdi::ChampComptes).Enabled());
        image(w, QStringLiteral("edifact-page1.png"));
        pilote->clique(w.Bouton(FabFrmEdi::BoutonQuitter));
    });
}

TEST_F(AssistantEdifact, SansFichierLaPremierePageResteEtLaDerniereNeTermineQue)
{
    ouvre(0, [&](FabFrmEdi& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Export EDIFACT : Ecritures - 1/7"));
        // The file field is still empty: one box, and the page does not change.
        pilote->clique(w.Bouton(FabFrmEdi::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 1);
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Vous n'avez pas renseigné le nom du fichier d'export."));
        w.Saisie(FabFrmEdi::ChampFichier).Text(donneesWin() + QStringLiteral("EDI.ECR"));
        // Six clicks lead from page 1 to page 7, and each page must show in its turn.
        for (int page = 2; page <= 7; ++page) {
            pilote->clique(w.Bouton(FabFrmEdi::BoutonSuivant));
            EXPECT_EQ(w.PageCourante(), page);
            EXPECT_TRUE(w.Page(page).Visible());
            image(w, QStringLiteral("edifact-page%1.png").arg(page));
        }
        EXPECT_EQ(w.Caption(), QStringLiteral("Export EDIFACT : Ecritures - 7/7"));
        EXPECT_FALSE(w.Bouton(FabFrmEdi::BoutonSuivant).Enabled());
        EXPECT_TRUE(w.Bouton(FabFrmEdi::BoutonTerminer).Enabled());
        EXPECT_EQ(w.TexteResume.List(0), QStringLiteral(" - Période du 01/01/07 au 31/12/08"));
        // Going back one page must undo the state of the last one: "Suivant" comes back and
        // "Terminer" is greyed.
        pilote->clique(w.Bouton(FabFrmEdi::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 6);
        EXPECT_TRUE(w.Bouton(FabFrmEdi::BoutonSuivant).Enabled());
        EXPECT_FALSE(w.Bouton(FabFrmEdi::BoutonTerminer).Enabled());
        pilote->clique(w.Bouton(FabFrmEdi::BoutonQuitter));
    });
    // Naming the file and walking through to the last page writes nothing.
    EXPECT_FALSE(QFile::exists(fichier(QStringLiteral("EDI.ECR"))));
    EXPECT_TRUE(core::LitIniAux(exports::SectionEdifact, QStringLiteral("DossierPays")).isEmpty()) << "Quitter keeps Ste.ini";
}

// A field that takes the focus brings its page to the front (the caption, the buttons and the
// page "&Précédent" starts from follow it), as tabbing past a page's last field does.
TEST_F(AssistantEdifact, LeChampQuiPrendLeFocusAmeneSaPage)
{
    ouvre(0, [&](FabFrmEdi& w) {
        // The handler is called directly, without moving the real focus, and jumps from page 1 to
        // page 4.
        w.SaisieIni(16).GotFocus(); // the sender's first field
        EXPECT_EQ(w.PageCourante(), 4);
        EXPECT_TRUE(w.Page(4).Visible());
        EXPECT_FALSE(w.Page(FabFrmEdi::PageFichier).Visible());
        EXPECT_EQ(w.Caption(), QStringLiteral("Export EDIFACT : Ecritures - 4/7"));
        EXPECT_TRUE(w.Bouton(FabFrmEdi::BoutonPrecedent).Enabled());
        pilote->clique(w.Bouton(FabFrmEdi::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 3);
        EXPECT_TRUE(w.Page(3).Visible());
        // Page 1 has nothing before it, so "Précédent" must be greyed when the focus brings it
        // back, just as at opening.
        w.Saisie(FabFrmEdi::ChampFichier).GotFocus();
        EXPECT_EQ(w.PageCourante(), FabFrmEdi::PageFichier);
        EXPECT_FALSE(w.Bouton(FabFrmEdi::BoutonPrecedent).Enabled());
        EXPECT_EQ(w.Caption(), QStringLiteral("Export EDIFACT : Ecritures - 1/7"));
        pilote->clique(w.Bouton(FabFrmEdi::BoutonQuitter));
    });
}

TEST_F(AssistantEdifact, UneSectionVideMontreLesContactsAEtLePaysFR)
{
    ouvre(1, [&](FabFrmEdi& w) {
        for (const char* cle : { "DossierContact", "EmetteurContact", "RecepteurContact" })
            EXPECT_EQ(w.ChampParametre(QString::fromLatin1(cle))->Text(), QStringLiteral("A")) << cle;
        EXPECT_EQ(w.ChampParametre(QStringLiteral("DossierPays"))->Text(), QStringLiteral("FR"));
        // The space of "75001 PARIS" stays with the postcode, so this field ends with a blank.
        EXPECT_EQ(w.ChampParametre(QStringLiteral("DossierCP"))->Text(), QStringLiteral("75001 "));
        EXPECT_EQ(w.ChampParametre(QStringLiteral("DossierVille"))->Text(), QStringLiteral("PARIS"));
        // "TOUT" stands for the whole chart of accounts, which the summary puts into words.
        w.Saisie(FabFrmEdi::ChampComptes).Text(QStringLiteral("TOUT"));
        w.Saisie(FabFrmEdi::ChampFichier).Text(donneesWin() + QStringLiteral("EDI.BAL"));
        for (int page = 2; page <= 7; ++page)
            pilote->clique(w.Bouton(FabFrmEdi::BoutonSuivant));
        EXPECT_EQ(w.TexteResume.List(0), QStringLiteral(" - Traitement sur tous les comptes"));
        pilote->clique(w.Bouton(FabFrmEdi::BoutonQuitter));
    });
}

TEST_F(AssistantEdifact, TerminerEcritLeFichierEtLesParametres)
{
    // Starts true, so that a callback that never ran fails the check below.
    bool ouverte = true;
    ouvre(0, [&](FabFrmEdi& w) {
        w.Saisie(FabFrmEdi::ChampFichier).Text(donneesWin() + QStringLiteral("EDI.ECR"));
        // The field is found by its key in Ste.ini, the same key read back after the run.
        w.ChampParametre(QStringLiteral("Emetteur"))->Text(QStringLiteral("CABINET"));
        for (int page = 2; page <= 7; ++page)
            pilote->clique(w.Bouton(FabFrmEdi::BoutonSuivant));
        pilote->clique(w.Bouton(FabFrmEdi::BoutonTerminer));
        ouverte = w.Loaded();
    });
    EXPECT_FALSE(ouverte);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    // One record for each line of Ecritures; the entry's header row in EcrEnt is not counted.
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral(" 2 enregistrements générés."));
    QFile f(fichier(QStringLiteral("EDI.ECR")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The sender typed in the wizard must reach the head of the file itself, not only the
    // settings.
    EXPECT_TRUE(b.startsWith("00010UNOC1CABINET")) << b.left(40).toStdString();
    EXPECT_EQ(core::LitIniAux(exports::SectionEdifact, QStringLiteral("Emetteur")), QStringLiteral("CABINET"));
    // Never typed in this test: the default shown in the field is saved with the rest.
    EXPECT_EQ(core::LitIniAux(exports::SectionEdifact, QStringLiteral("DossierPays")), QStringLiteral("FR"));
}

} // namespace
