// The budget editions' criteria window: the months per line following the dates, the realised
// boxes checked at Valider, and the forecasts and the comparison printed from the models the
// program installs, through a recording device.

#include "analytic/fenetres/frmeditbudg.h"
#include "analytic/fenetres/frmrepana.h"
#include "company/poste.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "print/etat.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/print/impression_support.h"
#include "tests/statements/modeles_installes.h"

#include <gtest/gtest.h>

using analytic::frmEditBudg;

namespace {

// Fixture for the budget window. SetUp creates two budgets over 2007 and 2008 with one realised
// entry each, ouvre sets the first quarter of 2007, and imprime runs the edition on a recording
// device and returns the texts drawn. The expected amounts are multiples of the monthly 100 given
// to each budget.
class FenetreEditionBudget : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        // The financial years are set by hand in the open company: 2007 is the current one and
        // 2008 the next. Together they span the 24 months that budget() fills.
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = d.DateDebutExercices = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.NbDecimalesDossier = 2;
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        // An expense budget over its realised pessimistic total, a revenue budget under it.
        budget(QStringLiteral("ACHATS"), QStringLiteral("Achats de farine"), QStringLiteral("60"), 100);
        budget(QStringLiteral("VENTES"), QStringLiteral("Ventes de pain"), QStringLiteral("70"), 100);
        ecriture("601000", 1, 400, 1);
        ecriture("706000", 2, 250, -1);
        // The models are installed with the fixture's recording factory, which is a member so that
        // it outlives them; TearDown releases the models before it is destroyed.
        modeles_installes::installe(donnees(), print::etatNeuf(), fabrique);
        analytic::enregistreFenetres();
    }
    void TearDown() override
    {
        // The window goes first, while the models and the database it may use are still there.
        if (forms::Form* f = pilote->fenetre(QStringLiteral("frmEditBudg"))) forms::Unload(*f);
        for (const char* f : { "frmBudget", "frmEditBudg", "FrmFicheAna", "FrmRepAna" })
            session::RetireOuvreur(QString::fromLatin1(f));
        modeles_installes::libere();
        SocieteFenetres::TearDown();
    }
    // Creates a budget of `prevu` per month with its yearly forecast, 12 x 100 = 1200, then 24
    // monthly lines from January 2007 to December 2008.
    void budget(const QString& code, const QString& nom, const QString& comptes, double prevu)
    {
        execute(QStringLiteral("INSERT INTO Budget (Code, Nom, Comptes, PrevExer) VALUES ('%1', '%2', '%3', %4)")
                    .arg(code, nom, comptes)
                    .arg(prevu * 12));
        // The pessimistic amount lies on the bad side: 10 % more for an expense (accounts starting
        // with 6), 10 % less for a revenue. For 100 a month that gives 110 and 90, so 330 and 270
        // over a quarter.
        const double pess = comptes.startsWith(u'6') ? prevu * 1.1 : prevu * 0.9;
        // Each line is dated on the last day of its month, found as day 0 of the following one.
        // For i = 14 the month is 13 % 12 + 1 = 2, the year 2007 + 13 / 12 = 2008, and
        // DateSerial(2007, 15, 0) gives the 29th.
        for (int i = 1; i <= 24; ++i)
            execute(QStringLiteral("INSERT INTO BudgLig (Code, Mois, Prevu, PourcPess, MtPess) VALUES ('%1', #%2/%3/%4#, %5, 10, %6)")
                        .arg(code)
                        .arg((i - 1) % 12 + 1)
                        .arg(vb::Day(vb::Variant(vb::DateSerial(2007, i + 1, 0))))
                        .arg(2007 + (i - 1) / 12)
                        .arg(prevu)
                        .arg(pess));
    }
    // Writes a realised entry on the 15th of a month of 2007. `sens` is 1 for a debit and -1 for a
    // credit, so the sale of 250 is passed with -1.
    void ecriture(const char* compte, int mois, double montant, int sens)
    {
        execute(QStringLiteral("INSERT INTO Ecritures (Journal, Compte, [Date], Montant, Sens, Signe, FlReport) "
                               "VALUES ('AC', '%1', #%2/15/2007#, %3, %4, 1, 0)")
                    .arg(QString::fromLatin1(compte))
                    .arg(mois)
                    .arg(montant)
                    .arg(sens));
    }
    frmEditBudg& ouvre(int type)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEditBudg"), { type }));
        forms::DoEvents();
        auto* f = dynamic_cast<frmEditBudg*>(pilote->fenetre(QStringLiteral("frmEditBudg")));
        if (!f) throw std::runtime_error("window not open");
        f->Saisie(frmEditBudg::ChampDu).Text(QStringLiteral("01/01/07"));
        f->Saisie(frmEditBudg::ChampAu).Text(QStringLiteral("31/03/07"));
        // A value already in the field is kept by CalculeMoisParLigne, so it is emptied first to
        // have it computed again from the new dates: January to March gives 3.
        f->Saisie(frmEditBudg::ChampMoisParLigne).Text(QString());
        f->CalculeMoisParLigne();
        return *f;
    }
    // The edition run on the recording device; the texts drawn.
    QStringList imprime(frmEditBudg& f)
    {
        // A fresh print state receives a recorder of its own, so the texts returned belong to this
        // run alone.
        print::Etat& moteur = print::etatNeuf();
        print::test::FabriqueEnregistreuse enregistreur;
        moteur.Fabrique = &enregistreur;
        f.FichierPDF = donnees() + QStringLiteral("/budget.pdf");
        int code = statements::CodeLanceEdition;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
        // The result is not checked here, because one test expects a run that prints nothing.
        f.FROMQORIMPR(code, args);
        const QStringList t = enregistreur.journal.textes();
        // The recorder is local and dies on return. The texts have been copied, and a new state is
        // asked for so that the next user does not start from the one pointing at it.
        print::etatNeuf();
        return t;
    }
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(FenetreEditionBudget, LesMoisParLigneSuiventLesDates)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmEditBudg")));
    auto& f = ouvre(1);
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des Comparatifs Budgétaires"));
    EXPECT_EQ(f.CodeEdition(), QStringLiteral("BUDGCOMP"));
    EXPECT_EQ(f.Saisie(frmEditBudg::ChampMoisParLigne).Text(), QStringLiteral("3"));
    // January to July is seven months, and the 7 appears as the upper bound in the field's format.
    // The 3 already present fits, so it is left alone.
    f.Saisie(frmEditBudg::ChampAu).Text(QStringLiteral("31/07/07"));
    f.CalculeMoisParLigne();
    EXPECT_EQ(f.Saisie(frmEditBudg::ChampMoisParLigne).Format(), QStringLiteral("2;B;G;>1;<7"));
    EXPECT_EQ(f.Saisie(frmEditBudg::ChampMoisParLigne).Text(), QStringLiteral("3")) << "a value typed stays";
    // The posts follow the type "A" and come back with it.
    f.Saisie(frmEditBudg::ChampType).Text(QStringLiteral("A"));
    EXPECT_TRUE(f.Saisie(frmEditBudg::ChampPostes).Enabled());
    f.Saisie(frmEditBudg::ChampPostes).Text(QStringLiteral("P1"));
    // Leaving type "A" disables and empties the posts, but the window remembers them: "P1" comes
    // back when the type returns to "A".
    f.Saisie(frmEditBudg::ChampType).Text(QStringLiteral("T"));
    EXPECT_FALSE(f.Saisie(frmEditBudg::ChampPostes).Enabled());
    EXPECT_TRUE(f.Saisie(frmEditBudg::ChampPostes).Text().isEmpty());
    f.Saisie(frmEditBudg::ChampType).Text(QStringLiteral("A"));
    EXPECT_EQ(f.Saisie(frmEditBudg::ChampPostes).Text(), QStringLiteral("P1"));
}

TEST_F(FenetreEditionBudget, LeComparatifImprimeLesBudgetsNonRespectes)
{
    auto& f = ouvre(1);
    // Box 0 alone stays ticked, which selects the budgets that were not respected. Both are: 400
    // spent is above the pessimistic 330, and 250 earned is below 270.
    f.CocheR(1).Valeur(0);
    f.CocheR(2).Valeur(0);
    const QStringList t = imprime(f);
    const std::string tout = t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Budgétaire comparatifs"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("ACHATS"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("VENTES"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("01/01/2007 - 31/03/2007"))) << tout;
    // ACHATS: forecast 300, realised 400, pessimistic 330; VENTES: realised 250 below 270.
    EXPECT_TRUE(t.contains(QStringLiteral("400,00"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("250,00"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("330,00"))) << tout;
    EXPECT_FALSE(core::TableExiste(analytic::EditionBudget::NomTable())) << "dropped at the job's end";
}

TEST_F(FenetreEditionBudget, DeuxCasesSansLaTroisiemeNImprimentRien)
{
    auto& f = ouvre(1);
    // Only box 1 is cleared. With the other two the selection finds no row, so nothing is drawn
    // and the user is told that no data matches.
    f.CocheR(1).Valeur(0);
    const QStringList t = imprime(f);
    EXPECT_FALSE(t.contains(QStringLiteral("ACHATS"))) << t.join(u'|').toStdString();
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée.") });
}

TEST_F(FenetreEditionBudget, SansCaseCocheeLaValidationEstRefusee)
{
    auto& f = ouvre(1);
    for (int i = 0; i < 3; ++i)
        f.CocheR(i).Valeur(0);
    // The button's handler is called directly; with the three boxes cleared it stops at the
    // message that asks for a type of budget.
    f.Bouton_Click(statements::FenetreCriteresEdition::BoutonValider);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Veuillez sélectionner un type de budget.") });
}

TEST_F(FenetreEditionBudget, LesPrevisionsParPeriodes)
{
    auto& f = ouvre(0);
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des Prévisions Budgétaires"));
    EXPECT_FALSE(f.CocheR(0).Visible());
    f.Saisie(frmEditBudg::ChampAu).Text(QStringLiteral("31/12/07"));
    // Twelve months at six per line make two periods. The value is typed after the end date and
    // replaces the 3 computed by ouvre.
    f.Saisie(frmEditBudg::ChampMoisParLigne).Text(QStringLiteral("6"));
    const QStringList t = imprime(f);
    const std::string tout = t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Budgétaire prévisions"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("01/01/2007 - 30/06/2007"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("01/07/2007 - 31/12/2007"))) << tout;
    // Each period holds 6 x 100 = 600 and the whole year 1 200. The realised entries play no part
    // in the forecasts.
    EXPECT_TRUE(t.contains(QStringLiteral("600,00"))) << tout;
    EXPECT_TRUE(t.contains(QStringLiteral("1 200,00"))) << tout;
}

} // namespace
