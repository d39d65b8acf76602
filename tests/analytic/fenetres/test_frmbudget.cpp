// The budget sheet driven by its record class: a budget created and spread over its 24 months,
// the roots refused, the realised amounts read from the books (at once or on demand), the keys
// of the grid, and the code of a new budget released when the sheet is left.

#include "accounts/budgets.h"
#include "analytic/fenetres/frmbudget.h"
#include "analytic/fenetres/frmrepana.h"
#include "company/preferences.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;
using analytic::frmBudget;

namespace {

// Drives the budget sheet through its record class, as a user would, and checks the grid, the
// message boxes and the tables. A test queues steps with fiche; Affiche then runs them on the open
// sheet, and a last step clicks the quit button. Fields are checked when focus leaves them, so the
// typing helpers always move on to another field. Existing budgets and entries are written before
// the sheet opens, since it reads them at that moment. The record, the scripted screen and the
// pilot are shared by the helpers and the steps.
class FicheBudget : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // Preferences outlive a test, so they are reset here; otherwise the BUD101 value set by
        // one test would change how the next sheet opens.
        company::preferences().reinitialise();
        analytic::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
        // The fallback speaks to the record and not to the sheet, so it does not depend on a
        // window being found.
        ecranFiches->secours = [this] { budget.indexBouton(BoutonQuitte); };
    }
    void TearDown() override
    {
        // Errors are read first, while the pilot that collected them still exists.
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        // A sheet left open by a failed step is unloaded before the pilot goes, so the next test
        // starts without one.
        if (forms::Form* f = forms::InstanceParNom(QStringLiteral("frmBudget"))) forms::Unload(*f);
        pilote.reset();
        for (const char* f : { "frmBudget", "frmEditBudg", "FrmFicheAna", "FrmRepAna" })
            session::RetireOuvreur(QString::fromLatin1(f));
        SocieteComptes::TearDown();
    }
    // Runs `etapes` on the sheet, one at each pass of the record's wait, then leaves it.
    void fiche(const QString& code, int mode, std::initializer_list<std::function<void(frmBudget&)>> etapes)
    {
        // Init must succeed only when an existing budget is modified. In creation the code is
        // still empty, and its result is not held against the test.
        ASSERT_TRUE(budget.Init(code, mode) || mode != ModeModification);
        // Each step is copied into its closure because it runs later, inside Affiche, and not
        // during this loop.
        for (const auto& e : etapes)
            ecranFiches->etapes.push_back([this, e] {
                // Pending events are handled before the step, so that it sees a settled sheet, and
                // again after it, so that its effects are done before the record goes on waiting.
                forms::DoEvents();
                // The sheet is asked for again at each step, since the record may have closed or
                // replaced it in between.
                auto* f = dynamic_cast<frmBudget*>(budget.GetFeuille());
                ASSERT_NE(f, nullptr);
                e(*f);
                forms::DoEvents();
            });
        // The sheet may already be gone when a step has quitted it itself; then there is nothing
        // to click.
        ecranFiches->etapes.push_back([this] {
            if (auto* f = dynamic_cast<frmBudget*>(budget.GetFeuille())) pilote->clique(f->Bouton(frmBudget::BoutonQuitter));
        });
        // Comes last because the queued steps run from inside this call.
        budget.Affiche();
    }
    void tape(frmBudget& f, int champ, const QString& texte)
    {
        pilote->saisit(f.Saisie(champ), texte);
        // Tab leaves the field, which is what triggers its check and opens the fields that depend
        // on it.
        pilote->touche(forms::vbKeyTab);
    }
    void comptes(frmBudget& f, const QString& texte)
    {
        // Focus enters the field before the text is set and then moves to the forecast: setting
        // the text alone would not make the sheet check the roots.
        pilote->focus(f.comptes);
        f.comptes.Text(texte);
        pilote->focus(f.Saisie(frmBudget::ChampPrevision));
    }
    void ecriture(const char* compte, int annee, int mois, double montant, int sens)
    {
        // The date literal is month/day/year, so the month is passed before the year: 2007 and 10
        // give #10/15/2007#. FlReport is 0, which makes the row an ordinary entry and not an
        // opening balance.
        execute(QStringLiteral("INSERT INTO Ecritures (Journal, Compte, [Date], Montant, Sens, Signe, FlReport) "
                               "VALUES ('AC', '%1', #%2/15/%3#, %4, %5, 1, 0)")
                    .arg(QString::fromLatin1(compte))
                    .arg(mois)
                    .arg(annee)
                    .arg(montant)
                    .arg(sens));
    }
    // A budget B1 on roots 60 and 61, forecast 1200, 100 a month.
    void budgetExistant()
    {
        ClsBudget b;
        ASSERT_TRUE(b.Init(QStringLiteral("B1"), ModeCreationCode));
        b.setNom(QStringLiteral("Achats"));
        b.setComptes(QStringLiteral("60 61"));
        b.setPrevExer(1200);
        // Twelve months of 100 make the yearly 1200, so the monthly forecasts agree with the
        // total. The 110 is the 100 forecast plus the 10 percent.
        for (int i = 1; i <= MoisBudget; ++i) {
            b.setCodeLig(i, QStringLiteral("B1"));
            // Months count from 1: in these tests row 1 is October 2007 and row 24 is September
            // 2009.
            b.setMois(i, ClsBudget::DateMois(i));
            b.setPrevu(i, 100);
            b.setPourcPess(i, 10);
            b.setMtPess(i, 110);
        }
        ASSERT_NE(b.Maj(), MajNonEcrite) << b.Meserreur().toStdString();
    }
    double cellule(frmBudget& f, int ligne, const QString& colonne)
    {
        return core::ValNum(f.Grille()->DonneeL(ligne, colonne));
    }
    void image(forms::Form& f, const QString& nom)
    {
        // Pictures are taken only when VZ_IMAGES names a folder; a normal run writes no file.
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
    }

    // The steps reach the record through the fixture, so it lives here and not in each test.
    ClsBudget budget;
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FicheBudget, UnBudgetSeCreeEtSeRepartitSurVingtQuatreMois)
{
    fiche(QString(), ModeCreation,
        {
            [&](frmBudget& f) {
                EXPECT_EQ(f.Caption(), QStringLiteral("Budgétaire [Créer]"));
                EXPECT_FALSE(f.Saisie(frmBudget::ChampLibelle).Enabled()) << "nothing before a code";
                tape(f, frmBudget::ChampCode, QStringLiteral("FRAIS"));
                EXPECT_TRUE(f.Saisie(frmBudget::ChampLibelle).Enabled());
                tape(f, frmBudget::ChampLibelle, QStringLiteral("Frais généraux"));
                comptes(f, QStringLiteral("60\r\n61"));
                tape(f, frmBudget::ChampPrevision, QStringLiteral("1000"));
                // 1000 / 12 is rounded to 83.33 for each month, and the last one takes the
                // remainder of both years: 2000 - 23 x 83.33 = 83.41.
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("PREVU")), 83.33);
                EXPECT_DOUBLE_EQ(cellule(f, 24, QStringLiteral("PREVU")), 83.41);
                // A month's share of the year, 100 / 12 rounded to two decimals.
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("POURC")), 8.33);
                // The total covers both years, hence twice the 1000 typed.
                EXPECT_EQ(f.Total(0).Caption(), QStringLiteral("2 000,00"));
                image(f, QStringLiteral("budget-mois.png"));
                // The months of N carry 999.96: Valider asks, and Oui takes their sum.
                ecran->reponds(1);
                // The question comes up during this click, so its answer is queued before it.
                pilote->clique(f.Bouton(frmBudget::BoutonValider));
            },
            [&](frmBudget& f) {
                // After saving, the record offers an empty sheet still in creation, which this
                // second step sees.
                EXPECT_EQ(f.Caption(), QStringLiteral("Budgétaire [Créer]"));
                EXPECT_TRUE(f.Saisie(frmBudget::ChampCode).Text().isEmpty()) << "ready for the next budget";
            },
        });
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_TRUE(ecran->boites().first().texte.contains(QStringLiteral("La somme des prévisions mensuelles (999,96) est inférieure")))
        << ecran->boites().first().texte.toStdString();
    // The yearly forecast is saved as 999,96, the accepted sum of 12 x 83.33, and not as the 1000
    // typed. The line break between the roots, two characters, has become two spaces.
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Nom & '|' & Comptes & '|' & PrevExer FROM Budget")),
        QStringList { QStringLiteral("FRAIS|Frais généraux|60  61|999,96") });
    EXPECT_EQ(nombre(QStringLiteral("BudgLig WHERE Code = 'FRAIS'")), 24);
    // The 24 rows still total 2000: only the yearly figure was changed by the answer, not the
    // months.
    EXPECT_DOUBLE_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(Prevu) FROM BudgLig"))), 2000);
    EXPECT_DOUBLE_EQ(core::ValNum(valeur(QStringLiteral("SELECT Prevu FROM BudgLig WHERE Mois = #09/30/2009#"))), 83.41);
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmBudget")));
}

TEST_F(FicheBudget, LesRacinesRefuseesLeDisent)
{
    const struct
    {
        // The first case mixes roots 6 and 7, the second gives 601 although 6 already covers it,
        // and the third has a letter as its second character.
        const char* comptes;
        const char* message;
    } cas[] = {
        { "601 701", "!#Vous ne pouvez pas mélanger des comptes @ de racine 6 et 7 dans un même budget." },
        { "6 601", "!#La racine \"6\" inclut déjà l'élément \"601\"." },
        { "6A1", "!#Les 2 premiers caractères doivent être numériques." },
    };
    for (const auto& c : cas) {
        // Boxes from the previous case are dropped, so that exactly one is expected for each case.
        ecran->vide();
        fiche(QString(), ModeCreation,
            {
                [&](frmBudget& f) {
                    tape(f, frmBudget::ChampCode, QStringLiteral("B9"));
                    comptes(f, QString::fromUtf8(c.comptes));
                },
            });
        ASSERT_EQ(ecran->boites().size(), 1) << c.comptes;
        // The box shows the message without its leading !# and with each @ turned into a line
        // break, so the expected text is converted the same way.
        EXPECT_EQ(ecran->boites().first().texte, QString::fromUtf8(c.message).mid(2).replace(u'@', u'\n')) << c.comptes;
        EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Erreur saisie"));
    }
}

TEST_F(FicheBudget, LeRealiseSeLitDesEcrituresSansLesReports)
{
    budgetExistant();
    // Sens 1 adds to the realised amount of these accounts and -1 takes away: 150 - 20 = 130 for
    // October 2007.
    ecriture("601000", 2007, 10, 150, 1);
    ecriture("611000", 2007, 10, 20, -1);
    // Same account and same month, but FlReport is -1, the True of an Access field; counting it
    // would add 999 to the 130.
    execute(QStringLiteral("INSERT INTO Ecritures (Journal, Compte, [Date], Montant, Sens, Signe, FlReport) VALUES "
                           "('AN', '601000', #10/01/2007#, 999, 1, 1, -1)"));
    fiche(QStringLiteral("B1"), ModeModification,
        {
            [&](frmBudget& f) {
                EXPECT_EQ(f.Caption(), QStringLiteral("Budgétaire [Modifier]"));
                // The code of an existing budget cannot be changed, and the calculate button is
                // off because the realised amounts were read on opening.
                EXPECT_FALSE(f.Saisie(frmBudget::ChampCode).Enabled());
                EXPECT_FALSE(f.Bouton(frmBudget::BoutonCalculer).Enabled());
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("REALISE")), 130);
                // The gap is realised less forecast, 130 - 100 = 30, and the percentage compares
                // the two, 130 / 100.
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("ECART")), 30);
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("POURCMOIS")), 130);
                EXPECT_DOUBLE_EQ(cellule(f, 2, QStringLiteral("REALISE")), 0);
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("MTPESS")), 110);
            },
        });
}

TEST_F(FicheBudget, RealiseALaDemandeAvecBud101)
{
    budgetExistant();
    ecriture("601000", 2007, 11, 40, 1);
    // Set before the sheet opens: with N the realised amounts are not read on opening but wait for
    // the button.
    company::preferences().PutPref(QStringLiteral("BUD101"), QStringLiteral("N"));
    fiche(QStringLiteral("B1"), ModeModification,
        {
            [&](frmBudget& f) {
                EXPECT_TRUE(f.Bouton(frmBudget::BoutonCalculer).Enabled());
                // The November entry falls on row 2, which shows 0 until the click and 40 after
                // it.
                EXPECT_DOUBLE_EQ(cellule(f, 2, QStringLiteral("REALISE")), 0);
                pilote->clique(f.Bouton(frmBudget::BoutonCalculer));
                EXPECT_DOUBLE_EQ(cellule(f, 2, QStringLiteral("REALISE")), 40);
            },
        });
}

TEST_F(FicheBudget, ToucheDeLaGrilleEtDuCode)
{
    budgetExistant();
    fiche(QStringLiteral("B1"), ModeModification,
        {
            [&](frmBudget& f) {
                // Beeps are counted from here, so that those made while the sheet opened do not
                // matter.
                const int avant = ecran->bips();
                // The code field is disabled: F11 only beeps.
                pilote->touche(forms::vbKeyF11);
                EXPECT_EQ(ecran->bips(), avant + 1);
                // Focus goes into the grid's input field, so that the next keys reach the grid.
                pilote->focus(f.Saisie1);
                f.Grille()->CurLig();
                pilote->touche('L', forms::vbCtrlMask);
                EXPECT_EQ(ecran->bips(), avant + 2) << "Ctrl+L on line 1";
                pilote->touche(forms::vbKeyDelete, forms::vbCtrlMask);
                EXPECT_EQ(ecran->bips(), avant + 3);
                // Ctrl+Delete beeps and removes nothing: a budget keeps its 24 months.
                EXPECT_EQ(f.Grille()->CurMaxLigne(), 24);
            },
        });
}

TEST_F(FicheBudget, LeBoutonEuroMontreLesMontantsEnFrancsSansLesChanger)
{
    budgetExistant();
    fiche(QStringLiteral("B1"), ModeModification,
        {
            [&](frmBudget& f) {
                const double prevu = cellule(f, 1, QStringLiteral("PREVU"));
                // The state before conversion is kept and compared at the end, so the test does
                // not assume whether the grid accepts typing.
                const bool saisissable = f.Grille()->Saisie();
                EXPECT_EQ(f.Grille()->Cours(), 0);
                pilote->clique(f.Bouton(frmBudget::BoutonEuro));
                // A rate of 0 means no conversion; 6.55957 is the fixed number of francs to one
                // euro.
                EXPECT_DOUBLE_EQ(f.Grille()->Cours(), 6.55957);
                EXPECT_EQ(f.Bouton(frmBudget::BoutonEuro).ToolTipText(), QStringLiteral("Convertir en Euro"));
                EXPECT_FALSE(f.Grille()->Saisie()) << "converted amounts are not typed";
                EXPECT_DOUBLE_EQ(cellule(f, 1, QStringLiteral("PREVU")), prevu) << "only the display is converted";
                pilote->clique(f.Bouton(frmBudget::BoutonEuro));
                EXPECT_EQ(f.Grille()->Cours(), 0);
                EXPECT_EQ(f.Grille()->Saisie(), saisissable);
            },
        });
}

TEST_F(FicheBudget, QuitterApresUnNouveauCodeLeLibereAussitot)
{
    fiche(QString(), ModeCreation,
        {
            [&](frmBudget& f) {
                tape(f, frmBudget::ChampCode, QStringLiteral("NOUVEAU"));
                // A non-empty result means the reservation is refused to this other session,
                // because the sheet holds the code.
                EXPECT_FALSE(autre.ReserveTache(QStringLiteral("93=NOUVEAU"), QStringLiteral("93=NOUVEAU")).isEmpty())
                    << "held while the sheet creates it";
                // The step quits the sheet itself, so the release can be checked at once, before
                // Affiche returns.
                pilote->clique(f.Bouton(frmBudget::BoutonQuitter));
                EXPECT_TRUE(autre.ReserveTache(QStringLiteral("93=NOUVEAU"), QStringLiteral("93=NOUVEAU")).isEmpty())
                    << "free for another workstation";
            },
        });
    // The code was only reserved; quitting without validating writes no budget.
    EXPECT_EQ(nombre(QStringLiteral("Budget")), 0);
}

} // namespace
