// The carry-forward window: its months from the end of N, the 24-month limit, and "&Valider"
// through the checks to a company in its new year.

#include "closing/fenetres/enregistrement.h"
#include "closing/fenetres/frmclotexe.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "company/sauvegarde.h"
#include "platform/forms/execution.h"
#include "platform/vb/format.h"
#include "session/commandes.h"
#include "tests/closing/fenetres/societe_report.h"

namespace {

// Checks the carry-forward window on a company whose year N is 2008, from the months it proposes
// to the new year in the tables. The fixture adds a backup date to the base company and registers
// the windows. The handlers given to quandAffichee before the window opens do the typing and
// clicking, and the results are checked once it has closed.
class FenetreClotExe : public SocieteReport
{
protected:
    void SetUp() override
    {
        SocieteReport::SetUp();
        // A backup made after the result of 2008 was computed.
        company::EcritDateSauvegarde();
        // The window is opened by name, so it has to be registered before the first test step.
        closing::enregistreFenetres();
    }
};

TEST_F(FenetreClotExe, ShowsTheMonthsAndRefusesAYearBeyondTwentyFourMonths)
{
    pilote->quandAffichee(QStringLiteral("FrmClotExe"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotExe&>(f);
        // N ends in 12/2008, so the new year is proposed from 01/09 to 12/09.
        EXPECT_EQ(w.Saisie(closing::FrmClotExe::ChampDebut).Text(), QStringLiteral("01/09"));
        EXPECT_EQ(w.Saisie(closing::FrmClotExe::ChampFin).Text(), QStringLiteral("12/09"));
        EXPECT_FALSE(w.Coche(closing::FrmClotExe::CocheSimulation).Visible());
        image(w, QStringLiteral("report-a-nouveau.png"));
        // January 2009 to January 2011 is 25 months, one more than the limit of 24 that ends in
        // 12/10.
        w.Saisie(closing::FrmClotExe::ChampFin).Text(QStringLiteral("01/11"));
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
        // The refusal leaves the window open, so it is closed here with button 0. The single box
        // counted below shows that closing asks nothing.
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotExe")));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("La durée de votre nouvel exercice comptable\nne peut excéder 24 mois.\nVous devez saisir une date de fin "
                       "d'exercice\ncomprise entre le 01/09 et le 12/10."));
    // A refused year must leave the company where it was, still starting on 01/01/2008.
    EXPECT_EQ(vb::Format(valeur(QStringLiteral("SELECT DatDebN FROM DefSte")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2008"));
}

TEST_F(FenetreClotExe, ValiderCarriesTheYearForward)
{
    pilote->quandAffichee(QStringLiteral("FrmClotExe"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotExe&>(f);
        w.Saisie(closing::FrmClotExe::ChampReference).Text(QStringLiteral("RAN"));
        // Answers the backup confirmation raised by the checks. It is queued first, as the click
        // runs the closing through to the end.
        pilote->messages().reponds(QStringLiteral("Confirmer"));
        pilote->clique(w.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotExe")));
    forms::DoEvents();
    EXPECT_EQ(vb::Format(valeur(QStringLiteral("SELECT DatDebN FROM DefSte")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2009"));
    // The dossier in memory must follow the table, which now starts in 2009, or the session would
    // go on with the dates of the closed year.
    EXPECT_EQ(vb::Format(core::dossier().DateFinN, QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2009"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM HEcrEnt WHERE Piece = 1"))), 1);
    // Two carry-forward lines are expected, found by the reference typed in the window.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE FlReport = 2 AND Reference = 'RAN'"))), 2);
}

TEST_F(FenetreClotExe, PreferencesOpensOnClotAndReadsTheJournalOnceClosed)
{
    QString groupe;
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& f) {
        groupe = dynamic_cast<company::FrmPreference&>(f).editeur().Section;
        // Changed while the preferences window is open. The carry-forward window must show AN as
        // soon as the click on button 8 returns, without being opened again.
        company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("AN"));
        forms::Unload(f);
    });
    QString journal;
    pilote->quandAffichee(QStringLiteral("FrmClotExe"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotExe&>(f);
        pilote->clique(w.Bouton(8));
        journal = w.Saisie(closing::FrmClotExe::ChampJournal).Text();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotExe")));
    forms::DoEvents();
    EXPECT_EQ(groupe, QStringLiteral("CLOT"));
    EXPECT_EQ(journal, QStringLiteral("AN"));
}

} // namespace
