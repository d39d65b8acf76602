// The record classes' common interface, driven through ClsBudget: the load modes, the months of
// the fiscal years, the checks and the write, the navigation, the code's reservation between
// workstations, the objects sharing their tables, the sheet's loop and the list's call-back
// with the budgets' own deletion.

#include "accounts/budgets.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/noms.h"
#include "platform/jetsql/quote.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// The rows are written and read back by plain SQL, not through ClsBudget, so a load or a deletion
// is judged against data the class did not produce or report itself.
class Budgets : public SocieteComptes
{
protected:
    // Stores one header, with a yearly forecast of 1200, and lines for the first three months
    // only. Month 4 onwards has no row, which the load test relies on. Month i is given 100 × i as
    // forecast and 90 × i as the amount after its 10 %: month 2 holds 200 and 180.
    void budget(const QString& code, const QString& nom, const QString& poste = QString())
    {
        execute(QStringLiteral("INSERT INTO Budget (Code, Nom, PosteAna, PrevExer) VALUES ('%1', '%2', '%3', 1200)")
                    .arg(code, nom, poste));
        // The month's date comes from DateMois, the function ClsBudget itself offers, so the rows
        // follow the fiscal year of the test company and would move with it. The two-argument
        // arg() fills %1 and %2 together, and the next two fill %3 and %4 in turn.
        for (int i = 1; i <= 3; ++i)
            execute(QStringLiteral("INSERT INTO BudgLig (Code, Mois, Prevu, PourcPess, MtPess) VALUES ('%1', %2, %3, 10, %4)")
                        .arg(code, jetsql::sqlDate(vb::DateVB(vb::CDbl(ClsBudget::DateMois(i)))))
                        .arg(100 * i)
                        .arg(90 * i));
    }
    void dixBudgets()
    {
        // Numbers are padded to two digits, 1 giving B01 and 10 giving B10, so that the text order
        // of the codes is also their numeric order. Unpadded, B10 would sort before B2 and the
        // expected lists would no longer read in sequence.
        for (int i = 1; i <= 10; ++i)
            budget(QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Budget %1").arg(i));
    }
    QStringList codes() { return textes(QStringLiteral("SELECT Code FROM Budget ORDER BY Code")); }
    // DISTINCT brings the three monthly rows of a budget down to one code, which makes the result
    // directly comparable with codes(). A line left behind by a deletion, or taken from a budget
    // that stays, shows up as a difference.
    QStringList codesLignes() { return textes(QStringLiteral("SELECT DISTINCT Code FROM BudgLig ORDER BY Code")); }
    long journal(const QString& action)
    {
        // nombre is given what follows FROM, here the table with its condition. Counting by action
        // keeps writes and deletions apart in the same journal table.
        return nombre(QStringLiteral("HUtil WHERE Option = 'Budgétaire' AND action = ") + jetsql::sqlTexte(action));
    }
};

// ------------------------------------------------------------------ months

struct CasMois
{
    // Rank of the month counted from 1 at the start of the first fiscal year. It runs on into the
    // second year, so 13 is that year's first month.
    int mois;
    int annee, numero, jour;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CasMois. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasMois& c, std::ostream* os)
{
    *os << "Mois" << c.mois;
}

// Budgets is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class MoisDuBudget : public Budgets, public ::testing::WithParamInterface<CasMois>
{
};

TEST_P(MoisDuBudget, FinitLeDernierJourDuMoisDepuisLeDebutDeLExerciceN)
{
    const CasMois& c = GetParam();
    // Both sides are reduced to their date serial, so the comparison is between plain numbers.
    EXPECT_EQ(vb::CDbl(ClsBudget::DateMois(c.mois)), vb::DateSerial(c.annee, c.numero, c.jour).serie);
}

// With a year opening on 1 October 2007, month 5 is February 2008, a leap year, hence the 29th.
// Month 13 falls back on October, one year later, and month 24 closes the second year on 30
// September 2009.
INSTANTIATE_TEST_SUITE_P(Exercice01Octobre2007, MoisDuBudget,
    ::testing::Values(CasMois { 1, 2007, 10, 31 }, CasMois { 3, 2007, 12, 31 }, CasMois { 5, 2008, 2, 29 },
        CasMois { 13, 2008, 10, 31 }, CasMois { 24, 2009, 9, 30 }),
    vztest::NomLisible());

// ------------------------------------------------------------------ load modes

TEST_F(Budgets, LesModesDInitChargentOuPreparentLeBudget)
{
    // One stored budget serves all the modes below, and the same object is initialised again each
    // time, so each Init must also replace what the previous one left in it.
    budget(QStringLiteral("B01"), QStringLiteral("Frais généraux"), QStringLiteral("P1"));
    ClsBudget b;
    EXPECT_TRUE(b.Init()) << "a blank code without mode is a creation";
    EXPECT_EQ(b.mode(), ModeCreation);
    EXPECT_FALSE(b.Init(QStringLiteral("B99"))) << "a missing code without mode is mode 0";
    EXPECT_TRUE(b.Init(QStringLiteral("B99"), ModeCreationCode));
    EXPECT_EQ(b.vCode(), QStringLiteral("B99"));
    EXPECT_TRUE(b.vNom().isEmpty());
    // B99 was only prepared above and not written, so B01 is still the one stored code and the
    // next free one is B02.
    EXPECT_TRUE(b.Init(QString(), ModeCreationCode));
    EXPECT_EQ(b.vCode(), QStringLiteral("B02")) << "a blank code in mode 3 takes the next free code";

    ASSERT_TRUE(b.Init(QStringLiteral("B01")));
    EXPECT_EQ(b.vNom(), QStringLiteral("Frais généraux"));
    EXPECT_EQ(b.vPosteAna(), QStringLiteral("P1"));
    EXPECT_EQ(b.vPrevExer(), 1200);
    // The values are those of the fixture: 100 × 3 for the forecast of month 3, and below, 90 × 2
    // for the reduced amount of month 2.
    EXPECT_EQ(b.vPrevu(3), 300);
    EXPECT_EQ(b.vMtPess(2), 180);
    EXPECT_EQ(b.vCodeLig(1), QStringLiteral("B01"));
    EXPECT_TRUE(b.vCodeLig(4).isEmpty()) << "a month without a row is blank";

    // A copy brings the fields over but leaves the code blank. Since Maj refuses a budget without
    // a code, the copy cannot be written until it has been given one.
    ASSERT_TRUE(b.Init(QStringLiteral("B01"), ModeCopie));
    EXPECT_TRUE(b.vCode().isEmpty());
    EXPECT_EQ(b.vNom(), QStringLiteral("Frais généraux"));
    EXPECT_EQ(b.dernierCode(), QStringLiteral("B01")) << "the navigation starts from the copied code";
}

TEST_F(Budgets, LitEtExisteCoupentLesMessages)
{
    ClsBudget b;
    // No budget is stored in this test, so B07 is missing for both calls. Lit returns true all the
    // same, and Existe is the one that tells whether the code is there.
    EXPECT_TRUE(b.Lit(QStringLiteral("B07")));
    EXPECT_FALSE(b.messages());
    // Lit has just turned the messages off. They are turned on again here, otherwise the last
    // check would pass even if Existe left the setting alone.
    b.SetMessage(true);
    EXPECT_FALSE(b.Existe(QStringLiteral("B07")));
    EXPECT_FALSE(b.messages());
}

TEST_F(Budgets, UnBudgetEcritAvecSesMoisSeRelitALIdentique)
{
    ClsBudget b;
    ASSERT_TRUE(b.Init(QStringLiteral("B05"), ModeCreationCode));
    b.setNom(QStringLiteral("Publicité"));
    b.setComptes(QStringLiteral("623 6231"));
    b.setPrevExer(2400);
    // The lines are numbered from 1 and the caller fills in their key as well as their amounts:
    // each needs the budget's code and the month's date before the write.
    for (int i = 1; i <= MoisBudget; ++i) {
        b.setCodeLig(i, QStringLiteral("B05"));
        b.setMois(i, ClsBudget::DateMois(i));
        b.setPrevu(i, 100);
        b.setPourcPess(i, 5);
        b.setMtPess(i, 95);
    }
    ASSERT_NE(b.Maj(), MajNonEcrite) << b.Meserreur().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("BudgLig WHERE Code = 'B05'")), MoisBudget);

    ClsBudget relu;
    ASSERT_TRUE(relu.Init(QStringLiteral("B05")));
    EXPECT_EQ(relu.vComptes(), QStringLiteral("623 6231"));
    EXPECT_EQ(relu.vPrevu(24), 100);
    EXPECT_EQ(vb::CDbl(relu.vMois(24)), vb::DateSerial(2009, 9, 30).serie);
    // A second object changes the last month only. The row count must stay at MoisBudget
    // afterwards, which shows that the line was found by its code and date and updated in place.
    relu.setPrevu(24, 150);
    ASSERT_NE(relu.Maj(), MajNonEcrite);
    EXPECT_EQ(nombre(QStringLiteral("BudgLig WHERE Code = 'B05'")), MoisBudget) << "a month is rewritten, not added";
    // A Jet date literal between # signs is read month first, so this is 30 September 2009, the
    // date of month 24.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Prevu FROM BudgLig WHERE Code = 'B05' AND Mois = #09/30/2009#"))), 150);
    // The journal receives one entry for each Maj, whatever the number of monthly lines written:
    // two writes, two entries.
    EXPECT_EQ(journal(QStringLiteral("Mise à jour de budget")), 2);
}

TEST_F(Budgets, UnBudgetSansCodeNiNomEstRefuse)
{
    ClsBudget b;
    // Init without arguments leaves both the code and the name blank, so the refusal has to list
    // the two of them in a single message.
    ASSERT_TRUE(b.Init());
    EXPECT_EQ(b.Maj(), MajNonEcrite);
    // The size is asserted, not merely expected, because the next line indexes the first box and
    // would read out of bounds on an empty list.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
    EXPECT_EQ(b.Meserreur(), QStringLiteral("Veuillez renseigner @le code ,@la désignation."));
    EXPECT_EQ(nombre(QStringLiteral("Budget")), 0);
}

TEST_F(Budgets, UneCreationSurUnCodeExistantDemandeAvantDeRemplacer)
{
    budget(QStringLiteral("B01"), QStringLiteral("Ancien"));
    ClsBudget b;
    // Preparing a creation on a code already stored succeeds; the conflict is raised when Maj is
    // called.
    ASSERT_TRUE(b.Init(QStringLiteral("B01"), ModeCreationCode));
    b.setNom(QStringLiteral("Nouveau"));
    // The answer is queued before the call, because the question is asked and answered inside Maj.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_EQ(b.Maj(), MajNonEcrite);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM Budget WHERE Code = 'B01'"))), QStringLiteral("Ancien"));
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_TRUE(ecran->boites().constLast().texte.contains(QStringLiteral("Le code B01 existe déjà.")));
    // The same object is written again without setting its name a second time: a refused write
    // leaves the values entered in place.
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_NE(b.Maj(), MajNonEcrite);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM Budget WHERE Code = 'B01'"))), QStringLiteral("Nouveau"));
}

// The objects of a class share its tables: each one seeks its own row before it writes, so
// another object moving the cursor in between changes nothing.
TEST_F(Budgets, DeuxObjetsQuiPartagentLesTablesEcriventChacunLeurBudget)
{
    budget(QStringLiteral("B01"), QStringLiteral("Un"));
    budget(QStringLiteral("B02"), QStringLiteral("Deux"));
    ClsBudget a;
    ClsBudget b;
    ASSERT_TRUE(a.Init(QStringLiteral("B01")));
    // Loading b second leaves the shared tables on B02 when a is about to write, which is the
    // situation a.Maj() has to cope with.
    ASSERT_TRUE(b.Init(QStringLiteral("B02")));
    a.setNom(QStringLiteral("Un modifié"));
    a.setPrevu(1, 777);
    ASSERT_NE(a.Maj(), MajNonEcrite);
    EXPECT_EQ(textes(QStringLiteral("SELECT Nom FROM Budget ORDER BY Code")), QStringList({ "Un modifié", "Deux" }));
    // Month 1 of B02 must still hold the 100 of the fixture. The 777 typed in a belongs to the
    // line of the same date under B01.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Prevu FROM BudgLig WHERE Code = 'B02' AND Mois = #10/31/2007#"))), 100);
    b.Positionne(QStringLiteral("B01"));
    b.SUIVANT();
    EXPECT_EQ(b.vCode(), QStringLiteral("B02"))
        << "the next budget after the last one stays the last one, wherever the cursor was";
    a.Positionne(QStringLiteral("B02"));
    b.Precedent();
    EXPECT_EQ(b.vCode(), QStringLiteral("B01"));
    // b now stands on B01, which has no budget before it, so Precedent leaves it there.
    a.Positionne(QStringLiteral("B02"));
    b.Precedent();
    EXPECT_EQ(b.vCode(), QStringLiteral("B01")) << "the first budget keeps its place";
}

// ------------------------------------------------------------------ reservations

TEST_F(Budgets, UnCodeReserveAilleursRemetLeChampEtGardeLeCode)
{
    FicheScript fiche;
    ouvreComme(QStringLiteral("frmBudget"), fiche);
    // The key is "93=" followed by the budget's code, and ReserveTache returns an empty text when
    // the reservation is granted. The other workstation must hold B05 before b asks for it.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("93=B05"), QStringLiteral("93=B05")).isEmpty());
    ClsBudget b;
    ASSERT_TRUE(b.Init());
    b.setCode(QStringLiteral("B04"));
    EXPECT_EQ(b.codeReserve(), QStringLiteral("B04"));
    // The step runs later, inside Affiche, as if the user were typing in the open sheet. It works
    // on b by reference and ends with the button that closes the sheet.
    ecranFiches->etapes.push_back([&] {
        b.setCode(QStringLiteral("B05"));
        b.indexBouton(BoutonQuitte);
    });
    b.Affiche();
    // The refused B05 leaves no trace in the object: code and reservation are both still B04, and
    // the sheet's field was put back once.
    EXPECT_EQ(b.vCode(), QStringLiteral("B04"));
    EXPECT_EQ(b.codeReserve(), QStringLiteral("B04"));
    EXPECT_EQ(fiche.restaurations, 1);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Budget déjà réservé"));
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(
        QStringLiteral("Le budget B05 est en instance de création\n sur le poste indiqué ci-dessus.")))
        << ecran->boites()[0].texte.toStdString();
    b.setCode(QString());
    EXPECT_TRUE(b.codeReserve().isEmpty());
    // Being granted B04 on the other workstation is the proof that the release reached the shared
    // reservations and not just b's own copy of the code.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("93=B04"), QStringLiteral("93=B04")).isEmpty())
        << "a blank code releases the reservation";
}

// ------------------------------------------------------------------ the sheet

TEST_F(Budgets, UneCreationValideeRouvreLaFicheSurUnBudgetVierge)
{
    FicheScript fiche;
    fiche.codeDeHote = [] { return QString(); };
    ouvreComme(QStringLiteral("frmBudget"), fiche);
    ClsBudget b;
    ASSERT_TRUE(b.Init());
    ecranFiches->etapes.push_back([&] {
        b.setCode(QStringLiteral("B01"));
        b.setNom(QStringLiteral("Premier"));
        // The sheet is validated only once the write has succeeded, as validation is what makes
        // Affiche go on to the next blank budget.
        if (b.Maj() != MajNonEcrite) b.indexBouton(BoutonValide);
    });
    // This second step runs in the sheet reopened after the validation. It has to quit, since
    // another validation would open a further sheet.
    ecranFiches->etapes.push_back([&] {
        EXPECT_TRUE(b.vCode().isEmpty()) << "a fresh blank budget";
        b.indexBouton(BoutonQuitte);
    });
    b.Affiche();
    // Two openings in creation mode for one call of Affiche, with a single unload at the end: the
    // sheet is reused between the two budgets.
    EXPECT_EQ(fiche.modes, QList<int>({ ModeCreation, ModeCreation }));
    EXPECT_EQ(fiche.dechargements, 1);
    EXPECT_EQ(b.GetFeuille(), nullptr);
    EXPECT_EQ(codes(), QStringList({ "B01" }));
}

TEST_F(Budgets, UneFicheNonConstruiteDitQuElleNEstPasDisponible)
{
    // No sheet is registered with ouvreComme here, so Affiche finds none under its name, says so
    // in one box and returns without leaving a current sheet.
    ClsBudget b;
    ASSERT_TRUE(b.Init());
    b.Affiche();
    EXPECT_EQ(b.GetFeuille(), nullptr);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("pas encore disponible")));
}

// ------------------------------------------------------------------ the list

TEST_F(Budgets, ModifierSurLeBudgetAfficheLeRameneSansNouvelleReservation)
{
    budget(QStringLiteral("B01"), QStringLiteral("Un"));
    budget(QStringLiteral("B02"), QStringLiteral("Deux"));
    FicheScript fiche;
    ClsBudget b;
    // The lambda reads b when it is called, so the script follows the code as the list moves from
    // B01 to B02.
    fiche.codeDeHote = [&] { return b.vCode(); };
    ouvreComme(QStringLiteral("frmBudget"), fiche);
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    // The actions handed to FromQorListe are numbers: in these tests 2 creates, 3 modifies and 4
    // deletes.
    int action = 3;
    ecranFiches->etapes.push_back([&] {
        EXPECT_EQ(b.codeReserve(), QStringLiteral("B01"));
        // The list follows its current row: the sheet follows it, reserving each row in turn.
        l->MoveNext();
        int suivante = lists::ActionLigneChangee;
        b.FromQorListe(*l, QStringLiteral("LBUDGET"), suivante);
        EXPECT_EQ(b.vCode(), QStringLiteral("B02"));
        EXPECT_EQ(b.codeReserve(), QStringLiteral("B02"));
        // The other workstation obtains B01, so following the row to B02 released the previous
        // reservation as well as taking the new one.
        EXPECT_TRUE(autre.ReserveTache(QStringLiteral("93=B01"), QStringLiteral("93=B01")).isEmpty());
        // B01 is given back at once, so the check leaves no reservation behind on the other
        // workstation.
        autre.EnleveTache(QStringLiteral("93=B01"));
        // "Modifier" on the budget shown: loaded again and brought forward, inside the same wait.
        fiche.active = false;
        int modifier = 3;
        b.FromQorListe(*l, QStringLiteral("LBUDGET"), modifier);
    });
    ecranFiches->etapes.push_back([&] { b.indexBouton(BoutonQuitte); });
    ecranFiches->etapes.push_back([&] { b.indexBouton(BoutonQuitte); });
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), action);
    EXPECT_EQ(fiche.activations, 1);
    // Closing the sheet does not release the row last shown: B02 is still held here, until the row
    // change sent below.
    EXPECT_EQ(b.codeReserve(), QStringLiteral("B02"));
    EXPECT_TRUE(ecran->inattendues() == 0);
    // With no sheet open, a row change forgets the reservation without a word.
    int ligne = lists::ActionLigneChangee;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), ligne);
    EXPECT_TRUE(b.codeReserve().isEmpty());
}

TEST_F(Budgets, UneCreationValideeDepuisLaListeYApparaitEtLaFicheResteVierge)
{
    FicheScript fiche;
    ClsBudget b;
    fiche.codeDeHote = [&] { return b.vCode(); };
    ouvreComme(QStringLiteral("frmBudget"), fiche);
    // The list is built on an empty table, so the row it shows later can only come from the
    // creation made in the sheet.
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    ecranFiches->etapes.push_back([&] {
        b.setCode(QStringLiteral("B01"));
        b.setNom(QStringLiteral("Premier"));
        if (b.Maj() != MajNonEcrite) b.indexBouton(BoutonValide);
    });
    ecranFiches->etapes.push_back([&] {
        // The list shows the new budget as soon as it is written, as its current row...
        EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("B01"));
        // ...and its background reading finds nothing more to read: the sheet stays on the
        // blank budget that follows the creation.
        for (int i = 0; i < 20; ++i)
            l->Tick();
        EXPECT_TRUE(b.vCode().isEmpty());
        EXPECT_EQ(b.mode(), ModeCreation);
        // The budget written is no longer held.
        EXPECT_TRUE(autre.ReserveTache(QStringLiteral("93=B01"), QStringLiteral("93=B01")).isEmpty());
        // Without this release the "Modifier" at the end of the test would find B01 held by the
        // other workstation.
        autre.EnleveTache(QStringLiteral("93=B01"));
        b.indexBouton(BoutonQuitte);
    });
    int creer = 2;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), creer);
    EXPECT_EQ(fiche.modes, QList<int>({ ModeCreation, ModeCreation }));
    // "Modifier" then opens the budget written.
    ecranFiches->etapes.push_back([&] {
        EXPECT_EQ(b.vCode(), QStringLiteral("B01"));
        b.indexBouton(BoutonQuitte);
    });
    int modifier = 3;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), modifier);
    // The mode list accumulates over both calls: the two openings of the creation, then a single
    // one in modification.
    EXPECT_EQ(fiche.modes, QList<int>({ ModeCreation, ModeCreation, ModeModification }));
    EXPECT_TRUE(ecran->inattendues() == 0);
}

TEST_F(Budgets, UnAutreCodeDeListeEstIgnore)
{
    budget(QStringLiteral("B01"), QStringLiteral("Un"));
    ClsBudget b;
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    // All the actions are sent under another list's code with a budget stored, so a deletion or a
    // sheet wrongly started would show as a box or a missing B01.
    for (int action : { 2, 3, 4, 5 }) {
        int a = action;
        b.FromQorListe(*l, QStringLiteral("LPIECES"), a);
    }
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_EQ(codes(), QStringList({ "B01" }));
}

TEST_F(Budgets, SupprimerTroisBudgetsMarquesSurDixSupprimeExactementCeuxLa)
{
    dixBudgets();
    ClsBudget b;
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    marque(*l, { "B03", "B05", "B09" });
    // The list stands on an unmarked row: the deletion must go to the marked ones.
    l->MoveFirst();
    l->Positionne(0, 0);
    // This is a precondition of the test: B01 is current and unmarked, so its survival below shows
    // that marks take precedence over the current row.
    ASSERT_EQ(vb::CStr(l->GetID()), QStringLiteral("B01"));
    ecran->reponds(QStringLiteral("Oui"));
    int action = 4;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), action);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Confirmez-vous la suppression\ndes 3 budgets selectionnés ?"));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Suppression"));
    EXPECT_EQ(codes(), QStringList({ "B01", "B02", "B04", "B06", "B07", "B08", "B10" }));
    EXPECT_EQ(codesLignes(), codes()) << "their monthly lines went with them, and only theirs";
    // The journal gets one entry for the whole operation, not one for each of the three budgets.
    EXPECT_EQ(journal(QStringLiteral("Suppression de budget")), 1);
}

TEST_F(Budgets, SansMarqueLeBudgetCourantEstSupprime)
{
    dixBudgets();
    ClsBudget b;
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    l->Positionne(3, 2);
    // The code is read from the list rather than assumed, so the test holds whichever row that
    // position designates.
    const QString courant = vb::CStr(l->GetID());
    ecran->reponds(QStringLiteral("Oui"));
    int action = 4;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), action);
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral("du budget selectionné ?")));
    EXPECT_EQ(codes().size(), 9);
    EXPECT_FALSE(codes().contains(courant));
}

TEST_F(Budgets, TousLesBudgetsMarquesDemandentTousEtNonNeSupprimeRien)
{
    for (int i = 1; i <= 4; ++i)
        budget(QStringLiteral("B%1").arg(i), QStringLiteral("Budget %1").arg(i));
    ClsBudget b;
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    // Marking all four rows changes the wording from a count to "tous les budgets". The refusal
    // must then leave the four rows and add nothing to the journal.
    marque(*l, { "B1", "B2", "B3", "B4" });
    ecran->reponds(QStringLiteral("Non"));
    int action = 4;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), action);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Confirmez-vous la suppression\nde tous les budgets ?"));
    EXPECT_EQ(codes().size(), 4);
    EXPECT_EQ(journal(QStringLiteral("Suppression de budget")), 0);
}

TEST_F(Budgets, UnBudgetTenuAilleursArreteLaSuppression)
{
    dixBudgets();
    // Deletion respects the same "93=" key as the entry of a code, so a budget being created
    // elsewhere cannot be deleted from here.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("93=B05"), QStringLiteral("93=B05")).isEmpty());
    ClsBudget b;
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    marque(*l, { "B03", "B05", "B09" });
    ecran->reponds(QStringLiteral("Oui"));
    int action = 4;
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), action);
    // The first box is the confirmation and the second the refusal met at B05. B03 was already
    // deleted by then and B09 is not reached.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites()[1].titre, QStringLiteral("Accès refusé"));
    EXPECT_EQ(codes(), QStringList({ "B01", "B02", "B04", "B05", "B06", "B07", "B08", "B09", "B10" }))
        << "the budgets before the refusal stay deleted, the loop stops";
}

TEST_F(Budgets, UneListeVideLeDit)
{
    ClsBudget b;
    auto l = liste(QStringLiteral("LBUDGET"), QStringLiteral("Budget"), &b);
    int action = 4;
    // No answer is queued: the empty list is detected before any confirmation, and its message is
    // the only box.
    b.FromQorListe(*l, QStringLiteral("LBUDGET"), action);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Suppression impossible : la liste est vide..."));
}

} // namespace
