// The result computation window from the menu: its fields from the preferences, "&Valider"
// through the checks to the voucher, and an answer "&Non" that writes nothing.

#include "closing/fenetres/enregistrement.h"
#include "closing/fenetres/frmclotbene.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "company/sauvegarde.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "session/exercices.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

namespace {

// Checks the result computation window against a small set of accounts for 2007. The fixture
// writes the company, its journal, its accounts, four entries, the closing preferences and a
// backup date. Each test registers a handler with quandAffichee before opening the window, because
// the handler does the typing and clicking once the window is shown. The outcome is then read from
// the tables and from the boxes recorded by the driver.
class FenetreClotBene : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], NbreDec, Monnaie) "
                               "VALUES ('Société 1', #1/1/2007#, #12/31/2007#, #1/1/2008#, #12/31/2008#, 2, 'E')"));
        // Loads the fiscal years from the DefSte row just inserted, so the row has to come first.
        // The date proposed by the window, 31/12/07, is the end of year N in that row.
        session::ChargeDatesDossier();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) VALUES ('OD', 'Opérations diverses', 'D', 'M', #12/31/2007#)"));
        for (const char* c : { "120000000", "129000000", "512000000", "601000000", "701000000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        int numero = 0;
        // A signed amount is split into an absolute Montant and a Sens: -600 is stored as 600 with
        // Sens -1. The four amounts add up to zero, and income of 1000 less expense of 600 leaves
        // the result of 400 that the first test expects.
        for (const auto& [compte, montant] : { std::pair { "601000000", 600 }, { "512000000", -600 }, { "701000000", -1000 }, { "512000000", 1000 } }) {
            ++numero;
            execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) "
                                   "VALUES (%1, 1, '%1', #5/2/2007#, 'OD', '%2', %3, %4, 1)")
                        .arg(numero)
                        .arg(QString::fromLatin1(compte))
                        .arg(std::abs(montant))
                        .arg(montant < 0 ? -1 : 1));
        }
        // The preferences object is shared, so it is reset before the three values of this fixture
        // are written.
        company::preferences().reinitialise();
        company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("OD"));
        company::PutPref(QStringLiteral("CLOTBBEN"), QStringLiteral("120000000"));
        company::PutPref(QStringLiteral("CLOTBPER"), QStringLiteral("129000000"));
        company::EcritDateSauvegarde();
        closing::enregistreFenetres();
    }
    // The argument starts with a table name and may go on with a WHERE clause, since it is simply
    // added after FROM.
    long nombre(const QString& sql) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql)); }
};

TEST_F(FenetreClotBene, ValiderBooksTheResultOfTheYear)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmClotBene")));
    pilote->quandAffichee(QStringLiteral("FrmClotBene"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotBene&>(f);
        EXPECT_EQ(w.Caption(), QStringLiteral("Calcul du résultat"));
        // The code comes from preference CLOTBJOU, and the label beside it from the matching row
        // of Journaux. The profit account works the same way with CLOTBBEN and PlanCP.
        EXPECT_EQ(w.Saisie(closing::FrmClotBene::ChampJournal).Text(), QStringLiteral("OD"));
        EXPECT_EQ(w.info(closing::FrmClotBene::ChampJournal).Caption(), QStringLiteral("Opérations diverses"));
        EXPECT_EQ(w.Saisie(closing::FrmClotBene::ChampDate).Text(), QStringLiteral("31/12/07"));
        EXPECT_EQ(w.Saisie(closing::FrmClotBene::ChampLibelle).Text(), QStringLiteral("Régularisation de gestion"));
        EXPECT_EQ(w.info(closing::FrmClotBene::ChampBenefice).Caption(), QStringLiteral("Compte 120000000"));
        w.Saisie(closing::FrmClotBene::ChampReference).Text(QStringLiteral("RES"));
        image(w, QStringLiteral("calcul-resultat.png"));
        // The answer has to be waiting before the click below, which runs the checks and the
        // booking.
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotBene")));
    forms::DoEvents();
    // The fixture inserts lines in Ecritures but no row in EcrEnt, so the one voucher counted here
    // was written by the computation.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Etat = 2 AND FlReport <> 0 AND IdentDGI = 1")), 1);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '120000000'"))), 400.0);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Calcul du bénéfice"));
}

TEST_F(FenetreClotBene, PreferencesOpensOnClotAndReadsTheJournalOnceClosed)
{
    QString groupe;
    // Both handlers are in place before anything opens, because the preferences window appears
    // inside the click on button 8 of the other window.
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& f) {
        groupe = dynamic_cast<company::FrmPreference&>(f).editeur().Section;
        // The preference changes while its window is open, so the new journal can reach the field
        // only if the window reads it again afterwards.
        company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("AN"));
        forms::Unload(f);
    });
    QString journal;
    pilote->quandAffichee(QStringLiteral("FrmClotBene"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotBene&>(f);
        pilote->clique(w.Bouton(8));
        // The click returns once the preferences window is unloaded, so the field is read after it
        // was refreshed. Button 0 then closes the window without computing anything.
        journal = w.Saisie(closing::FrmClotBene::ChampJournal).Text();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotBene")));
    forms::DoEvents();
    EXPECT_EQ(groupe, QStringLiteral("CLOT"));
    EXPECT_EQ(journal, QStringLiteral("AN"));
}

TEST_F(FenetreClotBene, NoToAnEarlierComputationWritesNothing)
{
    // A RegulGestion date equal to the end of year N makes the window ask about an earlier
    // computation.
    execute(QStringLiteral("UPDATE DefSte SET RegulGestion = #12/31/2007#"));
    pilote->quandAffichee(QStringLiteral("FrmClotBene"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotBene&>(f);
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotBene")));
    forms::DoEvents();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    // One box means that the run stopped at the question. The check is fatal because at(0) needs
    // an element.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Calcul du bénéfice"));
}

} // namespace
