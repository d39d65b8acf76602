// The carry-forward window: its months from the end of N, the 24-month limit, and "&Valider"
// through the checks to a company in its new year.

#include "closing/fenetres/enregistrement.h"
#include "closing/fenetres/frmclotexe.h"
#include "company/preferences.h"
#include "company/sauvegarde.h"
#include "platform/forms/execution.h"
#include "platform/vb/format.h"
#include "session/commandes.h"
#include "session/exercices.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

namespace {

class FenetreClotExe : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], NbreDec, Monnaie, RegulGestion) "
                               "VALUES ('Société 1', #1/1/2008#, #12/31/2008#, #1/1/2009#, #12/31/2009#, 2, 'E', #12/31/2008#)"));
        session::SynchroniseExercices();
        session::ChargeDatesDossier();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) VALUES ('OD', 'Opérations diverses', 'D', 'M', #2/28/2009#)"));
        for (const char* c : { "101000000", "512000000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Edit, Debit, Credit) VALUES (1, 'OD', #6/2/2008#, 2, 1, 700, 700)"));
        int numero = 0;
        for (const auto& [compte, montant] : { std::pair { "512000000", 700 }, { "101000000", -700 } }) {
            ++numero;
            execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) "
                                   "VALUES (%1, 1, '%1', #6/2/2008#, 'OD', '%2', %3, %4, 1)")
                        .arg(numero)
                        .arg(QString::fromLatin1(compte))
                        .arg(std::abs(montant))
                        .arg(montant < 0 ? -1 : 1));
        }
        company::preferences().reinitialise();
        company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("OD"));
        company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
        // A backup made after the result of 2008 was computed.
        vb::Horloge::fixe(vb::DateSerial(2009, 1, 15));
        company::EcritDateSauvegarde();
        closing::enregistreFenetres();
    }
};

TEST_F(FenetreClotExe, ShowsTheMonthsAndRefusesAYearBeyondTwentyFourMonths)
{
    pilote->quandAffichee(QStringLiteral("FrmClotExe"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotExe&>(f);
        EXPECT_EQ(w.Saisie(closing::FrmClotExe::ChampDebut).Text(), QStringLiteral("01/09"));
        EXPECT_EQ(w.Saisie(closing::FrmClotExe::ChampFin).Text(), QStringLiteral("12/09"));
        EXPECT_FALSE(w.Coche(closing::FrmClotExe::CocheSimulation).Visible());
        image(w, QStringLiteral("report-a-nouveau.png"));
        w.Saisie(closing::FrmClotExe::ChampFin).Text(QStringLiteral("01/11"));
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotExe")));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("La durée de votre nouvel exercice comptable\nne peut excéder 24 mois.\nVous devez saisir une date de fin "
                       "d'exercice\ncomprise entre le 01/09 et le 12/10."));
    EXPECT_EQ(vb::Format(valeur(QStringLiteral("SELECT DatDebN FROM DefSte")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2008"));
}

TEST_F(FenetreClotExe, ValiderCarriesTheYearForward)
{
    pilote->quandAffichee(QStringLiteral("FrmClotExe"), [&](forms::Form& f) {
        auto& w = dynamic_cast<closing::FrmClotExe&>(f);
        w.Saisie(closing::FrmClotExe::ChampReference).Text(QStringLiteral("RAN"));
        pilote->messages().reponds(QStringLiteral("Confirmer"));
        pilote->clique(w.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmClotExe")));
    forms::DoEvents();
    EXPECT_EQ(vb::Format(valeur(QStringLiteral("SELECT DatDebN FROM DefSte")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2009"));
    EXPECT_EQ(vb::Format(core::dossier().DateFinN, QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2009"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM HEcrEnt WHERE Piece = 1"))), 1);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE FlReport = 2 AND Reference = 'RAN'"))), 2);
}

} // namespace
