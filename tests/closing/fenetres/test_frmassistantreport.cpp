// The year-end closing assistant: its pages from the welcome to the new year, the checks page and
// its marks, the archive of year N, the 24-month limit of the new year, and a run that closes
// nothing (the currency question answered "Annuler") leaving the assistant on its last page.

#include "closing/fenetres/enregistrement.h"
#include "closing/fenetres/frmassistantreport.h"
#include "company/sauvegarde.h"
#include "company/taches.h"
#include "core/etat.h"
#include "platform/forms/execution.h"
#include "platform/vb/format.h"
#include "session/commandes.h"
#include "tests/closing/fenetres/societe_report.h"

namespace {

using closing::FrmAssistantReport;

// Drives the annual closing assistant through the forms test driver and checks its pages, its
// message boxes and what it leaves in the company's tables. A test writes a backup date if it
// needs one, opens the window by name and goes on by clicking its buttons. The answer to a box is
// queued before the click that raises it, because the box is dealt with inside that click. Year N
// runs over 2008, so a closing shows as a start date that moves to 2009. A derived fixture adds a
// second task registry that competes for the same option.
class AssistantClotureAnnuelle : public SocieteReport
{
protected:
    void SetUp() override
    {
        // No backup date is written here: a test that leaves out sauvegarde() runs as a company
        // that was never backed up, which is a case of its own.
        SocieteReport::SetUp();
        closing::enregistreFenetres();
    }
    // A backup made after the result of 2008 was computed.
    void sauvegarde() { company::EcritDateSauvegarde(); }
    // Opens the window by name, then finds it among the driver's windows. ASSERT_* needs a
    // function returning void, so a missing window is reported by throwing, and a window of
    // another type makes the reference cast throw std::bad_cast. Once the assistant has closed,
    // tests look it up by name again instead of using this reference.
    FrmAssistantReport& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistantReport")));
        forms::Form* f = forms::Pilote::fenetre(QStringLiteral("FrmAssistantReport"));
        if (!f) throw std::runtime_error("the assistant did not open");
        return dynamic_cast<FrmAssistantReport&>(*f);
    }
    // Clicks without checking that the page changed, because some tests expect a refusal. The
    // caller queues the answers first and compares PageCourante() afterwards.
    void suivant(FrmAssistantReport& w) { pilote->clique(w.Bouton(FrmAssistantReport::BoutonSuivant)); }
    // The test for an empty list comes first because last() must not be called on one; a run
    // without boxes gives an empty string, which fails a comparison cleanly.
    QString derniereBoite() const
    {
        return pilote->messages().boites().isEmpty() ? QString() : pilote->messages().boites().last().texte;
    }
    // Every box shown, for a failure's message.
    std::string toutesLesBoites() const
    {
        QStringList l;
        for (const auto& b : pilote->messages().boites()) l << b.titre + QStringLiteral(": ") + b.texte;
        return l.join(QStringLiteral("\n---\n")).toStdString();
    }
    // Reads the table and not the dossier in memory, so it tells whether the closing was really
    // written.
    QString dateDebutN() { return vb::Format(valeur(QStringLiteral("SELECT DatDebN FROM DefSte")), QStringLiteral("dd/mm/yyyy")); }
};

TEST_F(AssistantClotureAnnuelle, LeadsFromTheWelcomeThroughTheChecksToTheNewYear)
{
    // The name must be out of the list of windows without an opener, or opening by name would
    // prove nothing about the assistant.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmAssistantReport")));
    sauvegarde();
    FrmAssistantReport& w = ouvre();
    EXPECT_EQ(w.Caption(), QStringLiteral("Assistant de clôture annuelle"));
    EXPECT_EQ(w.PageCourante(), 0);
    EXPECT_FALSE(w.Bouton(FrmAssistantReport::BoutonPrecedent).Enabled());
    EXPECT_FALSE(w.Bouton(FrmAssistantReport::BoutonTerminer).Enabled());
    image(w, QStringLiteral("assistant-accueil.png"));

    suivant(w);
    // A fatal check: every later step acts on the page it expects, so going on from the wrong one
    // would only pile up misleading failures.
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageVerifications);
    for (int i = 0; i < 3; ++i) {
        // Colours are in VB order, blue-green-red: 0xC000 has a green part of 0xC0 and nothing
        // else, so the mark is green. A failed check shows 0xFF, pure red, and its detail button.
        EXPECT_EQ(w.lblCoche(i).ForeColor(), 0xC000) << i;
        EXPECT_FALSE(w.btDetail(i).Visible()) << i;
    }
    EXPECT_EQ(w.TexteBas(FrmAssistantReport::PageVerifications).Caption(),
        QStringLiteral("Tous les contrôles ont été été vérifiés, vous pouvez passer à l'étape suivante."));
    image(w, QStringLiteral("assistant-verifications.png"));

    // A recent backup: the assistant advises another one, "Continuer" goes on.
    pilote->messages().reponds(QStringLiteral("Continuer"));
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageEditions);
    EXPECT_TRUE(derniereBoite().startsWith(QStringLiteral("La dernière sauvegarde a été réalisée le 15/01/09 00:00"))) << derniereBoite().toStdString();
    image(w, QStringLiteral("assistant-editions.png"));

    // Every voucher printed: no question; year N is proposed for its archive.
    const qsizetype boites = pilote->messages().boites().size();
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageArchivage);
    // The count was taken just before the click, so an equal count means that this step raised no
    // box at all.
    EXPECT_EQ(pilote->messages().boites().size(), boites);
    EXPECT_EQ(w.Saisie(FrmAssistantReport::ChampPeriode).Text(), QStringLiteral("01-2008 à 12-2008 (Exercice)"));
    // The folder ends with the key of the archive session: E, then the year and month in which the
    // period ends, so 12-2008 gives E200812. The already-archived test inserts the same key.
    EXPECT_TRUE(w.LibCheminArchive.Caption().endsWith(QStringLiteral("\\ARCHIVES\\DOSS01\\E200812"))) << w.LibCheminArchive.Caption().toStdString();
    image(w, QStringLiteral("assistant-archivage.png"));

    // "Non" to the archive goes on without it.
    pilote->messages().reponds(QStringLiteral("Non"));
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageExercice);
    // The new year starts the month after N ends: 12/2008 gives 01/09, and twelve months are
    // proposed, up to 12/09.
    EXPECT_EQ(w.Saisie(FrmAssistantReport::ChampDebut).Text(), QStringLiteral("01/09"));
    EXPECT_EQ(w.Saisie(FrmAssistantReport::ChampFin).Text(), QStringLiteral("12/09"));
    EXPECT_EQ(w.Saisie(FrmAssistantReport::ChampJournal).Text(), QStringLiteral("OD"));
    EXPECT_EQ(w.info(FrmAssistantReport::ChampJournal).Caption(), QStringLiteral("Opérations diverses"));
    EXPECT_FALSE(w.Coche(0).Visible());
    // This reference is what finds the carry-forward lines in Ecritures at the end of the test.
    w.Saisie(FrmAssistantReport::ChampReference).Text(QStringLiteral("RAN"));
    image(w, QStringLiteral("assistant-exercice.png"));

    // Page 5 runs the checks at once: the backup is confirmed.
    pilote->messages().reponds(QStringLiteral("Confirmer"));
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageReport) << toutesLesBoites();
    EXPECT_TRUE(w.Bouton(FrmAssistantReport::BoutonTerminer).Enabled());
    EXPECT_FALSE(w.Bouton(FrmAssistantReport::BoutonSuivant).Enabled());
    // Reaching this page has run the checks but moved nothing: the year changes on the "Terminer"
    // click below.
    EXPECT_EQ(dateDebutN(), QStringLiteral("01/01/2008"));
    image(w, QStringLiteral("assistant-reports.png"));

    pilote->clique(w.Bouton(FrmAssistantReport::BoutonTerminer));
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageFin);
    EXPECT_TRUE(w.Bouton(FrmAssistantReport::BoutonQuitter).Enabled());
    EXPECT_FALSE(w.Bouton(FrmAssistantReport::BoutonPrecedent).Enabled());
    image(w, QStringLiteral("assistant-fin.png"));
    EXPECT_EQ(dateDebutN(), QStringLiteral("01/01/2009"));
    // The start was read from DefSte and the end comes from the dossier in memory; both must have
    // moved, or the open session would go on working in the old year.
    EXPECT_EQ(vb::Format(core::dossier().DateFinN, QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2009"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM HEcrEnt WHERE Piece = 1"))), 1);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE FlReport = 2 AND Reference = 'RAN'"))), 2);

    // On the last page "&Quitter" closes at once, without a question.
    const qsizetype avant = pilote->messages().boites().size();
    pilote->clique(w.Bouton(FrmAssistantReport::BoutonQuitter));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("FrmAssistantReport")), nullptr);
    EXPECT_EQ(pilote->messages().boites().size(), avant);
}

TEST_F(AssistantClotureAnnuelle, ACheckNotPassedShowsItsCrossAndItsDetail)
{
    // Never backed up.
    FrmAssistantReport& w = ouvre();
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageVerifications);
    // Index 2 is the backup check. The page is still reached with a failed check, and the failure
    // shows as a red mark and a detail button on that line alone.
    EXPECT_EQ(w.lblCoche(2).ForeColor(), 0xFF);
    EXPECT_TRUE(w.btDetail(2).Visible());
    EXPECT_FALSE(w.btDetail(0).Visible());
    EXPECT_EQ(w.TexteBas(FrmAssistantReport::PageVerifications).Caption(),
        QStringLiteral("Veuillez effectuer tous les contrôles et opérations ci-dessus, afin de pouvoir continuer..."));
    image(w, QStringLiteral("assistant-verifications-croix.png"));

    QString detail;
    // The handler is set before the click because the detail window is modal and the click does
    // not return until it closes. The handler copies the text out, then closes the window with its
    // button 0.
    pilote->pendantModal([&](forms::Form& m) {
        detail = forms::Pilote::controle<forms::TextBox>(m, QStringLiteral("txtMemo")).Text();
        pilote->clique(forms::Pilote::controle(m, QStringLiteral("Bouton"), 0));
    });
    pilote->clique(w.btDetail(2));
    EXPECT_EQ(detail, QStringLiteral("La société n'a jamais été sauvegardée !"));

    // "&Abandonner" to the backup question keeps the page.
    pilote->messages().reponds(QStringLiteral("Abandonner"));
    suivant(w);
    EXPECT_EQ(w.PageCourante(), FrmAssistantReport::PageVerifications);
    EXPECT_TRUE(derniereBoite().startsWith(QStringLiteral("Aucune sauvegarde n'a été réalisée !"))) << derniereBoite().toStdString();
}

TEST_F(AssistantClotureAnnuelle, AYearAlreadyArchivedGoesOnToTheNewYearPage)
{
    sauvegarde();
    // The archive tables have to exist before the row below can be inserted. That row marks
    // session E200812 as done, which leaves year 2008 with nothing to archive.
    closing::CreeTablesArchive();
    execute(QStringLiteral("INSERT INTO SysArchiveL (Dossier, Session, Type, Realise) VALUES ('DOSS01', 'E200812', 'E', True)"));
    FrmAssistantReport& w = ouvre();
    pilote->messages().reponds(QStringLiteral("Continuer"));
    suivant(w);
    // The first click only leaves the welcome page; this second one raises the backup advice and
    // uses up the queued "Continuer".
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageEditions);
    suivant(w);
    EXPECT_EQ(w.PageCourante(), FrmAssistantReport::PageExercice);
    EXPECT_EQ(derniereBoite(),
        QStringLiteral("Toutes les sessions d'archivage possibles ont été réalisées.\n\nVous pouvez consulter l'historique des "
                       "archivages par le menu \"Utilitaires/Archivage/Consultation des historiques\"."));
    // Back from the new year's page skips the empty archive page.
    pilote->clique(w.Bouton(FrmAssistantReport::BoutonPrecedent));
    EXPECT_EQ(w.PageCourante(), FrmAssistantReport::PageEditions);
}

TEST_F(AssistantClotureAnnuelle, ANewYearOfMoreThanTwentyFourMonthsIsRefused)
{
    sauvegarde();
    FrmAssistantReport& w = ouvre();
    pilote->messages().reponds(QStringLiteral("Continuer"));
    suivant(w);
    suivant(w);
    suivant(w);
    pilote->messages().reponds(QStringLiteral("Non"));
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageExercice);
    // From 01/09 to 01/11 is 2 x 12 + 1 = 25 months, one too many. The 12/10 typed later gives
    // exactly 24, the longest year accepted.
    w.Saisie(FrmAssistantReport::ChampFin).Text(QStringLiteral("01/11"));
    pilote->messages().reponds(1);
    suivant(w);
    // The refusal keeps the page, so the end month can be corrected and the same window tried
    // again.
    EXPECT_EQ(w.PageCourante(), FrmAssistantReport::PageExercice);
    EXPECT_EQ(derniereBoite(),
        QStringLiteral("La durée de votre nouvel exercice comptable\nne peut excéder 24 mois.\nVous devez saisir une date de fin "
                       "d'exercice\ncomprise entre le 01/09 et le 12/10."));
    // 24 months are accepted.
    w.Saisie(FrmAssistantReport::ChampFin).Text(QStringLiteral("12/10"));
    pilote->messages().reponds(QStringLiteral("Confirmer"));
    suivant(w);
    EXPECT_EQ(w.PageCourante(), FrmAssistantReport::PageReport) << toutesLesBoites();
}

TEST_F(AssistantClotureAnnuelle, AFrancCompanyIsAskedItsCurrencyAndAnnulerClosesNothing)
{
    execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'F'"));
    session::ChargeDatesDossier();
    // The currency is set in DefSte and in memory, so that the table and the open dossier agree on
    // a company in francs.
    core::dossier().MonnaieDossier = QStringLiteral("F");
    sauvegarde();
    FrmAssistantReport& w = ouvre();
    pilote->messages().reponds(QStringLiteral("Continuer"));
    suivant(w);
    suivant(w);
    suivant(w);
    pilote->messages().reponds(QStringLiteral("Non"));
    suivant(w);
    pilote->messages().reponds(QStringLiteral("Confirmer"));
    suivant(w);
    ASSERT_EQ(w.PageCourante(), FrmAssistantReport::PageReport) << toutesLesBoites();

    // Queued for the currency question that "Terminer" raises on a company in francs. Giving it up
    // must stop the run before anything is written.
    pilote->messages().reponds(QStringLiteral("Annuler"));
    pilote->clique(w.Bouton(FrmAssistantReport::BoutonTerminer));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Avertissement sur la conversion Euro"));
    // Nothing closed: the assistant stays on its last step, the company in its year.
    EXPECT_EQ(w.PageCourante(), FrmAssistantReport::PageReport);
    EXPECT_TRUE(w.Bouton(FrmAssistantReport::BoutonTerminer).Enabled());
    EXPECT_EQ(dateDebutN(), QStringLiteral("01/01/2008"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Monnaie FROM DefSte"))), QStringLiteral("F"));
}

// Two workstations: one year-end closing at a time.
class AssistantDeuxPostes : public AssistantClotureAnnuelle
{
protected:
    void SetUp() override
    {
        AssistantClotureAnnuelle::SetUp();
        // The second registry is started after the company is set up, and TearDown resets it
        // before the company is taken down.
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        autre.reinitialise();
        AssistantClotureAnnuelle::TearDown();
    }
    // Stands for the other workstation. ReserveTache returns an empty text when the option is
    // granted and a non-empty one when somebody else holds it.
    company::RegistreTaches autre;
};

TEST_F(AssistantDeuxPostes, TheAssistantDoesNotOpenWhileAnotherWorkstationClosesTheYear)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("82"), QStringLiteral("*")).isEmpty());
    // Opening by name still returns true here: the refusal comes from the assistant itself, so the
    // result alone doesn't prove that a window is open.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistantReport")));
    forms::DoEvents();
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("FrmAssistantReport")), nullptr);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Accès refusé"));
}

TEST_F(AssistantDeuxPostes, TheAssistantHoldsItsOptionUntilItCloses)
{
    FrmAssistantReport& w = ouvre();
    // A non-empty answer means that the open assistant holds the option. After "&Quitter" the same
    // call must succeed, or the option would stay locked.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("82"), QStringLiteral("*")).isEmpty());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(w.Bouton(FrmAssistantReport::BoutonQuitter));
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("FrmAssistantReport")), nullptr);
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("82"), QStringLiteral("*")).isEmpty());
}

} // namespace
