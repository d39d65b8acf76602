// The monthly closing wizard and the intermediate closing, opened by name as the menu opens them and
// driven through the forms test driver: the month and the grid of journals, the run printed on a
// recording device, the archive page, two workstations.

#include "closing/archivage.h"
#include "closing/arrete.h"
#include "closing/fenetres/enregistrement.h"
#include "closing/fenetres/frmarrete.h"
#include "closing/fenetres/frmclotm.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/valeurs.h"
#include "platform/vb/format.h"
#include "core/fenetres/chainefenetre.h"
#include "installation/installation.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "closing/rapportcloture.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/editions.h"
#include "session/miseajour.h"
#include "company/sauvegarde.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/print/impression_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

namespace {

// SOC1 with fiscal years 2007 and 2008 (today 20/03/2008), journals AC, BQ and VT never closed,
// the edition models as the installation leaves them, the print engine on a recording device.
class FenetresCloture : public SocieteFenetres
{
protected:
    // The fiscal years are written twice, in the dossier in memory and in the DefSte row further
    // down. Keep the two alike: record objects read the dates from the table again, and different
    // values would change the months accepted in the middle of a test.
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        // The open period runs from the first day of N to the last day of N+1, here 01/01/2007 to
        // 31/12/2008.
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        d.NbDecimalesDossier = 2;
        core::programme().RepDonnees = donneesWin();
        for (const auto& [code, nom] : { std::pair { "AC", "Achats" }, { "BQ", "Banque" }, { "VT", "Ventes" } })
            execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', '%2', 'D')")
                        .arg(QString::fromLatin1(code), QString::fromLatin1(nom)));
        // The record the record objects read the fiscal years from again.
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], NbreDec, Monnaie) "
                               "VALUES ('Boulangerie Martin', #01/01/2007#, #12/31/2007#, #01/01/2008#, #12/31/2008#, 2, 'E')"));
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        // Opened once the edition models have been put in place, in the data folder and in the
        // company's. TearDown closes the recordsets and the database left open by it.
        session::OuvreParamEdition();
        // Reports sent to the printer are recorded by this factory, and a test can search their
        // texts in fabrique.journal.
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        closing::enregistreFenetres();
    }
    void TearDown() override
    {
        // Windows go first, while the database and the print engine they use still exist. Loaded()
        // is tested each time because unloading one window may already have unloaded another.
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        // The engine is shared and still points at the fabrique member, which disappears with the
        // fixture; a new state drops that pointer. The archiving engine is uninstalled for the
        // same reason, as tests install a local object.
        print::etatNeuf();
        closing::installeArchivageLegal(nullptr);
        for (const char* nom : { "frmClotM", "frmArrete" }) session::RetireOuvreur(QString::fromLatin1(nom));
        // The recordsets are closed before the database they belong to. The test on DbParam covers
        // a setup that stopped before opening it.
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteFenetres::TearDown();
    }
    // Writes a voucher header and returns its number, counted from 1 in each test. It is balanced
    // unless other amounts are given, and IdentDGI starts at 0, the value that a closing replaces
    // with a rank. The date literal puts the month first: day 10, month 1 gives #1/10/2008#, the
    // 10th of January.
    long piece(const QString& journal, int jour, int mois, int annee, double debit = 100, double credit = 100)
    {
        const long n = ++m_piece;
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Edit, Debit, Credit, IdentDGI) "
                               "VALUES (%1, '%2', #%3/%4/%5#, 1, 1, %6, %7, 0)")
                    .arg(n)
                    .arg(journal)
                    .arg(mois)
                    .arg(jour)
                    .arg(annee)
                    .arg(debit)
                    .arg(credit));
        return n;
    }
    // Pending events run before the lookup, so a window that closes itself on opening is already
    // gone. The pointer cast gives null for a missing window and for one of another type, and both
    // end in the exception.
    template <class T> T& ouvre(const QString& nom)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(nom));
        forms::DoEvents();
        auto* f = dynamic_cast<T*>(forms::Pilote::fenetre(nom));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    // The grid's lines: journal, last closed month, month to close.
    static QStringList grille(closing::frmClotM& f)
    {
        QStringList l;
        for (int n = 1; n <= f.grille().Maxligne(); ++n) {
            const vb::Variant code = f.grille().DonneeL(n, QStringLiteral("JOU"));
            // The grid can have more lines than journals, so the first line without a code ends
            // the list.
            if (core::EstVide(code) || vb::CStr(code).trimmed().isEmpty()) break;
            const auto mois = [&](const char* id) {
                const vb::Variant v = f.grille().DonneeL(n, QString::fromLatin1(id));
                // A month can be empty as a missing value or as an empty text. Both give an empty
                // part, so a journal that was never closed reads AC||03/08.
                return core::EstVide(v) || (v.isString() && vb::CStr(v).isEmpty()) ? QString() : vb::Format(v, QStringLiteral("mm/yy"));
            };
            l << vb::CStr(code) + u'|' + mois("DERNCLOT") + u'|' + mois("MOISCLOT");
        }
        return l;
    }
    // Title and text are joined by a bar, so that one comparison covers both and section() can
    // take the title alone.
    QStringList boites() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : pilote->messages().boites()) t << b.titre + u'|' + b.texte;
        return t;
    }
    // Returned as a Variant because the column is empty for a journal never closed, which tests
    // check with EstVide before any date conversion.
    vb::Variant dernMoisClot(const QString& code)
    {
        return valeur(QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = '") + code + u'\'');
    }
    // The month typed in the field, then left, as a user does.
    void mois(closing::frmClotM& f, const QString& texte)
    {
        pilote->saisit(f.Saisie(closing::frmClotM::ChampMois), texte);
        // Moving the focus is what leaves the field. The month is checked then, and the grid
        // loaded again or the former month put back, before the events below have finished.
        pilote->focus(f.lstParam);
        forms::DoEvents();
    }

    // January of the three journals closed from the wizard, its report on the printer: the
    // wizard goes on to the archive page.
    closing::frmClotM& janvierClos()
    {
        for (const char* j : { "AC", "BQ", "VT" }) piece(QString::fromLatin1(j), 10, 1, 2008);
        auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
        f.Saisie(closing::frmClotM::ChampSortie).Text(QStringLiteral("I"));
        mois(f, QStringLiteral("01/08"));
        // Answers the question asked before the run. The end message needs no queued answer, so a
        // successful closing leaves two boxes behind, which callers clear before counting their
        // own.
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(f.Bouton(closing::frmClotM::BoutonSuivant));
        forms::DoEvents();
        return f;
    }

    // A reference to the shared engine, put in a new state as the fixture is built, so that
    // nothing set by an earlier test remains.
    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
    long m_piece = 0;
};

TEST_F(FenetresCloture, LAssistantProposeLeMoisCourantEtSesJournaux)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmClotM")));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmArrete")));
    // BQ is closed up to March, so it is missing from the grid for March and for the earlier month
    // of January as well.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #03/31/2008# WHERE Code = 'BQ'"));
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Assistant de clôture mensuelle"));
    EXPECT_EQ(f.Saisie(closing::frmClotM::ChampMois).Text(), QStringLiteral("03/08"));
    EXPECT_EQ(grille(f), (QStringList { QStringLiteral("AC||03/08"), QStringLiteral("VT||03/08") }));
    EXPECT_FALSE(f.CocheSimulation(0).Visible());
    // The box is hidden but ticked, so its value still counts in the run although the user cannot
    // change it.
    EXPECT_EQ(f.CocheSimulation(0).Valeur(), 1) << "simulation vouchers are anomalies";
    EXPECT_TRUE(f.Bouton(closing::frmClotM::BoutonSuivant).Enabled());
    EXPECT_FALSE(f.Bouton(closing::frmClotM::BoutonTerminer).Enabled());
    EXPECT_EQ(f.lstParam.ListCount(), 1);

    // Another month loads the grid again; a month every journal closed says so and comes back.
    mois(f, QStringLiteral("01/08"));
    EXPECT_EQ(grille(f), (QStringList { QStringLiteral("AC||01/08"), QStringLiteral("VT||01/08") }));
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #03/31/2008#"));
    mois(f, QStringLiteral("02/08"));
    EXPECT_EQ(boites().value(0), QStringLiteral("Erreur de saisie|Aucun journal à clôturer pour le mois sélectionné n'a été trouvé."));
    // February was refused because all three journals are now closed up to March. The field goes
    // back to January, the last month accepted.
    EXPECT_EQ(f.Saisie(closing::frmClotM::ChampMois).Text(), QStringLiteral("01/08"));
}

// No parameter set chosen for the report: refused, and the focus goes to the list of sets.
TEST_F(FenetresCloture, UnParametrageRefuseDonneLeFocusALaListe)
{
    piece(QStringLiteral("AC"), 10, 1, 2008);
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    f.Saisie(closing::frmClotM::ChampSortie).Text(QStringLiteral("I"));
    mois(f, QStringLiteral("01/08"));
    // Clears the selection of the only parameter set.
    f.lstParam.ListIndex(-1);
    // mois() left the focus on the list itself. It is moved away here, so that finding it on the
    // list at the end proves that the refusal put it there.
    pilote->focus(f.Saisie(closing::frmClotM::ChampSortie));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonSuivant));
    forms::DoEvents();
    ASSERT_FALSE(boites().isEmpty());
    EXPECT_EQ(boites().last(),
        QStringLiteral("Validation|Veuillez sélectionner un paramètrage,\ndans la liste des paramètrages."));
    EXPECT_EQ(f.ActiveControl(), &f.lstParam);
}

TEST_F(FenetresCloture, UnMoisHorsDesExercicesEstRefuseEtLePrecedentRevient)
{
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    // Up to the current month, or the end of year N when it is later.
    mois(f, QStringLiteral("04/08"));
    EXPECT_EQ(boites(), QStringList { QStringLiteral("Erreur de saisie|Le mois de clôture doit être compris entre le 01/07 et le 03/08 .") });
    // March is the month proposed on opening, so it is the one that comes back after the refusal.
    EXPECT_EQ(f.Saisie(closing::frmClotM::ChampMois).Text(), QStringLiteral("03/08"));
}

TEST_F(FenetresCloture, JanvierSeClotPuisLArchivageProposeSesMois)
{
    const long a = piece(QStringLiteral("AC"), 10, 1, 2008);
    const long b = piece(QStringLiteral("BQ"), 12, 1, 2008);
    // VT has a voucher in February and none in January. Its January must close all the same, which
    // the loop over the three journals checks below.
    piece(QStringLiteral("VT"), 5, 2, 2008);
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    f.Saisie(closing::frmClotM::ChampSortie).Text(QStringLiteral("I"));
    mois(f, QStringLiteral("01/08"));
    image(f, QStringLiteral("clotm-page0.png"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonSuivant));
    forms::DoEvents();
    ASSERT_EQ(boites().size(), 2) << boites().join(u'\n').toStdString();
    EXPECT_TRUE(boites().at(0).startsWith(QStringLiteral("Clôture mensuelle|Avant de réaliser la clôture mensuelle")));
    EXPECT_EQ(boites().at(1),
        QStringLiteral("Assistant de clôture mensuelle|La clôture mensuelle est terminée.\nLes journaux sélectionnés ont été cloturés."));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT IdentDGI FROM EcrEnt WHERE Piece = %1").arg(a))), 1);
    // The rank goes on from one journal to the next: the AC voucher of 10 January gets 1 and the
    // BQ voucher of 12 January gets 2.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT IdentDGI FROM EcrEnt WHERE Piece = %1").arg(b))), 2);
    for (const char* j : { "AC", "BQ", "VT" })
        EXPECT_EQ(vb::CDate(dernMoisClot(QString::fromLatin1(j))), vb::DateSerial(2008, 1, 31)) << j;
    EXPECT_TRUE(f.ClotureEffectuee());

    // The archive page: the unit proposed by default (not Z:, the Linux root, where the data folder
    // lies), the oldest month proposed.
    ASSERT_EQ(f.PageCourante(), 1);
    EXPECT_TRUE(f.Page(1).Visible());
    EXPECT_FALSE(f.Page(0).Visible());
    EXPECT_EQ(f.Saisie(closing::frmClotM::ChampUnite).Text(), closing::UniteArchiveParDefaut());
    EXPECT_NE(f.Saisie(closing::frmClotM::ChampUnite).Text(), QStringLiteral("Z:"));
    EXPECT_TRUE(f.Saisie(closing::frmClotM::ChampPeriode).Text().endsWith(QStringLiteral("2007 (Mensuel)")));
    // The key is M, the year and the month, so January 2007, the first month of year N, gives
    // M200701.
    EXPECT_EQ(f.archivage().cle, QStringLiteral("M200701"));
    EXPECT_TRUE(f.Bouton(closing::frmClotM::BoutonTerminer).Enabled());
    image(f, QStringLiteral("clotm-page1.png"));

    // Back returns to page 0, the closed journals no longer listed; forward again needs a new run.
    const QRect zone(int(f.Page(1).Left()), int(f.Page(1).Top()), int(f.Page(1).Width()), int(f.Page(1).Height()));
    // The page area was measured just before this click, as the slide between pages moves them and
    // both must end up in that same place.
    pilote->clique(f.Bouton(closing::frmClotM::BoutonPrecedent));
    forms::DoEvents();
    EXPECT_EQ(f.PageCourante(), 0);
    // The month is still January, and all the journals are now closed for it, so none is left to
    // list.
    EXPECT_TRUE(grille(f).isEmpty());
    // The slide is over: page 0 fills the page area again, page 1 is hidden in its place.
    EXPECT_EQ(QRect(int(f.Page(0).Left()), int(f.Page(0).Top()), int(f.Page(0).Width()), int(f.Page(0).Height())), zone);
    EXPECT_TRUE(f.Page(0).Visible());
    EXPECT_FALSE(f.Page(1).Visible());
    EXPECT_EQ(QRect(int(f.Page(1).Left()), int(f.Page(1).Top()), int(f.Page(1).Width()), int(f.Page(1).Height())), zone);
}

TEST_F(FenetresCloture, TerminerSansMoteurDArchivageResteSurLaPageUn)
{
    auto& f = janvierClos();
    ASSERT_EQ(f.PageCourante(), 1) << boites().join(u'\n').toStdString();
    // Forgets the boxes of the closing, so that the whole list can be compared below.
    pilote->messages().vide();
    pilote->messages().reponds(QStringLiteral("Oui"));
    // F2 does here what a click on "Terminer" does in the next test.
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    // No engine is installed by the fixture. The launch is confirmed first, then the assistant
    // says that the option isn't available and stays open for another choice.
    EXPECT_EQ(boites(), (QStringList { QStringLiteral("Assistant de clôture mensuelle|Confirmez-vous le lancement de l'archivage des données?"),
                            QStringLiteral("Vurezo|Cette option n'est pas encore disponible.") }));
    EXPECT_EQ(f.PageCourante(), 1);
    EXPECT_TRUE(f.Loaded());
}

// The legal archiving engine as a test installs it: the wizard shows its progress on page 2.
class ArchivageVu : public closing::ArchivageLegal
{
public:
    // Run in the middle of the archive, when the progress page is on screen. A test uses it to
    // look at the window or to press a key at that moment.
    std::function<void()> pendant;
    QString cle;
    // Plays a short archive: it notes the key requested, reports two steps to the host and runs
    // the hook. It then takes one more step, whose answer says whether to go on. That answer is
    // kept for the test and also returned, so the assistant sees an interrupted archive as one
    // that wasn't made.
    bool CreeArchivePeriode(const closing::DemandeArchive& d, closing::HoteProgression& hote) override
    {
        cle = d.cle;
        hote.SetProgress(2, QStringLiteral("Copie des données"));
        hote.DoProgress(QStringLiteral("Archivage"), QStringLiteral("Compression"));
        if (pendant) pendant();
        // A last step: Escape or "Annuler" pressed meanwhile is asked about there.
        poursuivi = hote.DoProgress();
        // Called after an interruption too, so the progress display is ended either way.
        hote.FinProgress();
        return poursuivi;
    }
    bool poursuivi = true;
};

TEST_F(FenetresCloture, AvecLeMoteurDArchivageLeMoisChoisiSArchiveEtLAssistantSeFerme)
{
    ArchivageVu moteurArchive;
    closing::installeArchivageLegal(&moteurArchive);
    auto& f = janvierClos();
    ASSERT_EQ(f.PageCourante(), 1) << boites().join(u'\n').toStdString();
    // Set after January is closed and before "Terminer" is clicked. These checks have to run while
    // the archive is under way, because page 2 is gone by the time the click returns.
    moteurArchive.pendant = [&] {
        EXPECT_EQ(f.PageCourante(), 2);
        EXPECT_TRUE(f.Page(2).Visible());
        EXPECT_EQ(f.Titre(2).Caption(), QStringLiteral("Archivage"));
        EXPECT_EQ(f.TexteHaut(2).Caption(), QStringLiteral("Compression ..."));
        // During the archive the quit button becomes the cancel button. The next test checks that
        // its usual caption returns after an interruption.
        EXPECT_EQ(f.Bouton(closing::frmClotM::BoutonQuitter).Caption(), QStringLiteral("&Annuler;Ech"));
        EXPECT_FALSE(f.Bouton(closing::frmClotM::BoutonTerminer).Enabled());
        image(f, QStringLiteral("clotm-page2.png"));
    };
    pilote->messages().vide();
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonTerminer));
    forms::DoEvents();
    EXPECT_EQ(moteurArchive.cle, QStringLiteral("M200701")) << "the oldest month proposed";
    // Box 0 is the launch question and box 1 the success message. value() gives an empty text when
    // a box is missing, so the check fails without going past the end of the list.
    EXPECT_EQ(boites().value(1), QStringLiteral("Assistant de clôture mensuelle|L'archivage des données s'est terminé avec succès."));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmClotM")), nullptr);
}

// Escape while the archive is made asks first: "Interrompre" gives it up and the wizard goes back
// to page 1; "Annuler" then "Poursuivre" lets it end.
TEST_F(FenetresCloture, EchapPendantLArchivageDemandeLInterruption)
{
    ArchivageVu moteurArchive;
    closing::installeArchivageLegal(&moteurArchive);
    auto& f = janvierClos();
    ASSERT_EQ(f.PageCourante(), 1) << boites().join(u'\n').toStdString();

    // The key is only pressed here. The question comes at the engine's next DoProgress(), after
    // the hook has returned, which is why the window must still be loaded at this point.
    moteurArchive.pendant = [&] {
        pilote->touche(forms::vbKeyEscape);
        forms::DoEvents();
        EXPECT_TRUE(f.Loaded()) << "Escape does not close the wizard while it archives";
    };
    pilote->messages().vide();
    pilote->messages().reponds(QStringLiteral("Oui"));
    // Answers are used in the order of the questions: "Oui" starts the archive, then "Interrompre"
    // stops it.
    pilote->messages().reponds(QStringLiteral("Interrompre"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonTerminer));
    forms::DoEvents();
    EXPECT_EQ(boites(), (QStringList { QStringLiteral("Assistant de clôture mensuelle|Confirmez-vous le lancement de l'archivage des données?"),
                            QStringLiteral("Archivage|Confirmez-vous l'interruption ?") }));
    EXPECT_FALSE(moteurArchive.poursuivi);
    ASSERT_TRUE(f.Loaded());
    EXPECT_EQ(f.PageCourante(), 1);
    // The caption is back to quitting, so the window has left its archiving state and the archive
    // can be launched again, as done next.
    EXPECT_EQ(f.Bouton(closing::frmClotM::BoutonQuitter).Caption(), QStringLiteral("&Quitter;Ech"));

    // The second run uses the button where the first used Escape; both must lead to the same
    // question.
    moteurArchive.pendant = [&] {
        pilote->clique(f.Bouton(closing::frmClotM::BoutonQuitter));
        forms::DoEvents();
    };
    pilote->messages().vide();
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(QStringLiteral("Poursuivre"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonTerminer));
    forms::DoEvents();
    EXPECT_EQ(boites().value(1), QStringLiteral("Archivage|Confirmez-vous l'interruption ?"));
    EXPECT_TRUE(moteurArchive.poursuivi);
    EXPECT_EQ(boites().value(2), QStringLiteral("Assistant de clôture mensuelle|L'archivage des données s'est terminé avec succès."));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmClotM")), nullptr);
}

TEST_F(FenetresCloture, UnePieceDesequilibreeGardeSonJournalOuvertEtLAssistantSurLaPageZero)
{
    piece(QStringLiteral("AC"), 10, 1, 2008);
    // Debit 150 against credit 100: this voucher alone keeps VT from being closed.
    piece(QStringLiteral("VT"), 12, 1, 2008, 150, 100);
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    f.Saisie(closing::frmClotM::ChampSortie).Text(QStringLiteral("I"));
    mois(f, QStringLiteral("01/08"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonSuivant));
    forms::DoEvents();
    EXPECT_EQ(boites().size(), 1) << "the report is the only account: no end message";
    EXPECT_FALSE(f.ClotureEffectuee());
    EXPECT_EQ(f.PageCourante(), 0);
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("VT"))));
    // AC is closed in the same run. A journal with an anomaly holds back only itself, although the
    // run as a whole counts as not done.
    EXPECT_EQ(vb::CDate(dernMoisClot(QStringLiteral("AC"))), vb::DateSerial(2008, 1, 31));
    EXPECT_TRUE(fabrique.journal.textes().contains(QStringLiteral("VT")));

    // Corrected, the same wizard closes it: the run loads its grid again first.
    execute(QStringLiteral("UPDATE EcrEnt SET Credit = 150 WHERE Journal = 'VT'"));
    pilote->messages().vide();
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonSuivant));
    forms::DoEvents();
    EXPECT_EQ(vb::CDate(dernMoisClot(QStringLiteral("VT"))), vb::DateSerial(2008, 1, 31)) << boites().join(u'\n').toStdString();
    // The rank is 2 because the AC voucher took 1 in the first run, so numbering continues from
    // one run to the next.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT IdentDGI FROM EcrEnt WHERE Journal = 'VT'"))), 2);
}

// The report of a run with an anomaly, printed by the real devices to a PDF file: the refused
// journal and its unbalanced voucher with its amounts (with VZ_IMAGES, its first page as a picture).
TEST_F(FenetresCloture, LeRapportDUneAnomalieSImprimeEnPDF)
{
    piece(QStringLiteral("AC"), 10, 1, 2008);
    // The number is kept because the printed report has to name this voucher.
    const long bancale = piece(QStringLiteral("VT"), 12, 1, 2008, 150, 100);
    print::FabriquePeripheriquesQt fabriqueQt;
    print::ServicesImpressionFenetres services;
    // The real devices replace the recording ones for this job. Both objects are local, so the
    // engine is pointed back at the fixture's factory, and its services cleared, as soon as the
    // job has run.
    moteur.Fabrique = &fabriqueQt;
    moteur.Services = &services;
    // The job is started directly on the journals to close for January 2008, without the
    // assistant, and its result is read from bilan().
    closing::ImpressionCloture job(closing::ChargeJournauxACloturer(vb::Variant(QStringLiteral("01/08"))), true);
    job.fichierPDF = donnees() + QStringLiteral("/rapport.pdf");
    ASSERT_TRUE(job.Lance(1, QStringLiteral("P"))) << boites().join(u'\n').toStdString();
    moteur.Fabrique = &fabrique;
    moteur.Services = nullptr;
    EXPECT_EQ(job.bilan().refuses, QStringList { QStringLiteral("VT") });
    ASSERT_GT(QFileInfo(job.fichierPDF).size(), 1000);
    // The picture is an extra: it is made only when VZ_IMAGES is set and pdftoppm is installed,
    // and its outcome isn't checked.
    if (const QString images = qEnvironmentVariable("VZ_IMAGES");
        !images.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                QStringLiteral("-singlefile"), job.fichierPDF,
                                                QDir(images).filePath(QStringLiteral("clotm-rapport-anomalie")) });
        p.waitForFinished(30000);
    }
    // The refused journal and the size of the file are already checked here, so a machine without
    // pdftotext skips just the reading of the text.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    QProcess texte;
    texte.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), job.fichierPDF, QStringLiteral("-") });
    texte.waitForFinished(30000);
    // The layout option fills the text with runs of spaces. simplified() reduces each run to one
    // space before the searches.
    const QString contenu = QString::fromUtf8(texte.readAllStandardOutput()).simplified();
    EXPECT_TRUE(contenu.contains(QStringLiteral("VT"))) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains(QString::number(bancale))) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains(QStringLiteral("150,00"))) << contenu.toStdString();
}

TEST_F(FenetresCloture, UnMoisDeJournalHorsPeriodeEstRefuseDansLaGrille)
{
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    // The rule is called directly, for a journal never closed. January 2009 lies after year N, so
    // the text returned gives the allowed range, 01/07 to 12/07.
    EXPECT_EQ(closing::ControleMoisJournal(vb::Variant(vb::Null), QStringLiteral("01/09")),
        QStringLiteral("!#Vous devez saisir un mois appartenant à l'exercice N,@et postérieur au dernier mois clôturé du "
                       "journal.@La date de clôture doit être comprise entre @le 01/07 et le 12/07."));
    // A line whose month is emptied is left out of the closing.
    f.grille().DonneeL(1, QStringLiteral("MOISCLOT"), vb::Variant(QString()));
    f.grille().DonneeL(2, QStringLiteral("MOISCLOT"), vb::Variant(QString()));
    f.grille().DonneeL(3, QStringLiteral("MOISCLOT"), vb::Variant(QString()));
    // With the three months emptied no journal is left, so the confirmation fails with a single
    // message and doesn't ask to start.
    EXPECT_FALSE(f.ConfirmeCloture());
    EXPECT_EQ(boites(), QStringList { QStringLiteral("Validation|Aucun journal n'a été défini comme étant à clôturer.") });
}

TEST_F(FenetresCloture, QuitterDemandeConfirmation)
{
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonQuitter));
    forms::DoEvents();
    // "Non" must leave the window usable, as the same button is clicked again just below.
    EXPECT_TRUE(f.Loaded());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonQuitter));
    forms::DoEvents();
    EXPECT_EQ(boites().size(), 2);
    EXPECT_EQ(boites().at(0), QStringLiteral("Assistant de clôture mensuelle|Etes-vous sûr de vouloir quitter l'assistant de clôture mensuelle ?"));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmClotM")), nullptr);
}

TEST_F(FenetresCloture, LeRappelOuvreLAssistantSurSonMoisEtAttend)
{
    session::ClotureMensuelle cloture;
    cloture.mois = QStringLiteral("02/08");
    // Shows that the handler ran. Without it, a window that never appeared would skip the checks
    // inside the handler and the test could still pass.
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("frmClotM"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::frmClotM&>(f);
        vue = true;
        EXPECT_EQ(w.Saisie(closing::frmClotM::ChampMois).Text(), QStringLiteral("02/08"));
        EXPECT_EQ(grille(w).value(0), QStringLiteral("AC||02/08"));
        image(w, QStringLiteral("clotm-rappel.png"));
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(closing::frmClotM::BoutonQuitter));
    });
    // The opening is modal and returns once the window has closed, so the handler above has to
    // check the month and quit by itself.
    EXPECT_TRUE(core::ecran().OuvreFenetre(cloture, core::OuvertureModale));
    EXPECT_TRUE(vue);
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmClotM")), nullptr) << "closed when the reminder goes on";
}

// Two workstations: the monthly closing runs on one at a time.
class ClotureDeuxPostes : public FenetresCloture
{
protected:
    void SetUp() override
    {
        FenetresCloture::SetUp();
        // The second registry joins after the company is open and is reset before the company is
        // taken down.
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        autre.reinitialise();
        FenetresCloture::TearDown();
    }
    // The other workstation's view of the tasks. An empty text from ReserveTache means granted,
    // and any other text a refusal.
    company::RegistreTaches autre;
};

TEST_F(ClotureDeuxPostes, UnSecondPosteEstRefuseEtLAssistantSeFerme)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("80"), QStringLiteral("*")).isEmpty());
    // True is returned although the assistant closes itself at once, so the lookup after the
    // events is what shows the refusal.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmClotM")));
    forms::DoEvents();
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmClotM")), nullptr);
    ASSERT_EQ(boites().size(), 1);
    EXPECT_EQ(boites().at(0).section(u'|', 0, 0), QStringLiteral("Accès refusé"));
}

TEST_F(ClotureDeuxPostes, LAssistantTientLOptionJusquASaSortie)
{
    auto& f = ouvre<closing::frmClotM>(QStringLiteral("frmClotM"));
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("80"), QStringLiteral("*")).isEmpty());
    // The intermediate closing is refused meanwhile.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("136"), QStringLiteral("80")).isEmpty());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(closing::frmClotM::BoutonQuitter));
    forms::DoEvents();
    // The same request that was refused while the assistant was open now succeeds, so quitting has
    // given the option back.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("80"), QStringLiteral("*")).isEmpty());
}

// The intermediate closing.
class FenetreArrete : public FenetresCloture
{
protected:
    void SetUp() override
    {
        FenetresCloture::SetUp();
        // Sets the currency in memory only; the DefSte row still says E. The test that carries the
        // conversion through puts F in the table as well.
        core::dossier().MonnaieDossier = QStringLiteral("F");
    }
};

TEST_F(FenetreArrete, UneSocieteEnEuroEstDejaConvertie)
{
    // Puts back the euro that this fixture's SetUp has just replaced with francs.
    core::dossier().MonnaieDossier = QStringLiteral("E");
    auto& f = ouvre<closing::frmArrete>(QStringLiteral("frmArrete"));
    // The month proposed is today's, within the open fiscal years; the passage lies in year N.
    EXPECT_EQ(f.Saisie(closing::frmArrete::ChampMois).Text(), QStringLiteral("03/08"));
    f.Saisie(closing::frmArrete::ChampMois).Text(QStringLiteral("06/07"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Arrêté intermédiaire"));
    EXPECT_TRUE(f.Text1.Text().startsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(f.Text1.Text().contains(QStringLiteral("\r\ncompter du 1er janvier 2002.")));
    EXPECT_FALSE(f.Coche(1).Visible());
    image(f, QStringLiteral("arrete.png"));
    pilote->clique(f.Bouton(closing::frmArrete::BoutonValider));
    forms::DoEvents();
    // A single box: the refusal comes before any question about a backup, though none was written.
    EXPECT_EQ(boites(), QStringList { QStringLiteral("Arrêté intermédiaire|La société est déjà convertie en Euro.") });
}

// The main window's menus as the company's settings show them.
class MenusVus : public session::ServicesChargement
{
public:
    // Notes the setting of the intermediate closing's menu each time the menus are applied, so a
    // test can check both its value and how often it was sent.
    void AppliqueMenus(const session::MenusChargement& menus) override { appliques << menus.arreteEuro; }
    QList<bool> appliques;
};

// A balanced run converts the company: the menu no longer offers the intermediate closing.
TEST_F(FenetreArrete, UnArreteEquilibreConvertitLaSocieteEtRetireSonMenu)
{
    MenusVus menus;
    session::installeServicesChargement(&menus);
    execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'F'"));
    // With a backup date written, the run goes ahead without the question that stops the next
    // test.
    company::EcritDateSauvegarde();
    piece(QStringLiteral("AC"), 10, 1, 2007);
    auto& f = ouvre<closing::frmArrete>(QStringLiteral("frmArrete"));
    EXPECT_EQ(f.StdLabel1.Caption(),
        QStringLiteral("Cette option vous permet de procéder au passage à l'euro de votre comptabilité, par un arrêté."));
    f.Saisie(closing::frmArrete::ChampMois).Text(QStringLiteral("06/07"));
    f.Saisie(closing::frmArrete::ChampSortie).Text(QStringLiteral("I"));
    pilote->clique(f.Bouton(closing::frmArrete::BoutonValider));
    forms::DoEvents();
    // The services object is local, so it is uninstalled before the checks, and with them any
    // early end of the test.
    session::installeServicesChargement(nullptr);
    EXPECT_TRUE(boites().join(u'\n').contains(QStringLiteral("Arrêté intermédiaire réalisé.\n Votre société est désormais en Euro.")))
        << boites().join(u'\n').toStdString();
    EXPECT_EQ(core::dossier().MonnaieDossier, QStringLiteral("E"));
    // One element, false: the menus were applied once during the run, with the entry withdrawn.
    EXPECT_EQ(menus.appliques, QList<bool> { false });
}

TEST_F(FenetreArrete, SansSauvegardeDuJourRienNeSeFait)
{
    piece(QStringLiteral("AC"), 10, 1, 2007);
    auto& f = ouvre<closing::frmArrete>(QStringLiteral("frmArrete"));
    f.Saisie(closing::frmArrete::ChampMois).Text(QStringLiteral("06/07"));
    // No backup date was written, so the run asks first, and this answer gives it up.
    pilote->messages().reponds(QStringLiteral("Abandonner"));
    pilote->clique(f.Bouton(closing::frmArrete::BoutonValider));
    forms::DoEvents();
    ASSERT_EQ(boites().size(), 1);
    EXPECT_EQ(boites().at(0).section(u'|', 0, 0), QStringLiteral("Arrêté intermédiaire"));
    EXPECT_TRUE(boites().at(0).contains(QStringLiteral("La sauvegarde n'a pas été réalisée.")));
    // The journal's last closed month is still empty, so the run stopped before it closed
    // anything.
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("AC"))));
}

} // namespace
