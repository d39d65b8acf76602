// The list window's logic: opening on a list code, the owner protocol, the page and the moves,
// conditions and filters, marks, deletions (here and from another workstation), totals, the
// search box and the keys.

#include "core/modbase.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lists/liste.h"
#include "lists/requete.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// An owner that records each call-back, reads the key of the chosen row, and can keep the list
// open or unload it inside the call-back.
class ProprietaireScript : public ProprietaireListe
{
public:
    // The order inside matters: the call is recorded and the key read while the list still exists,
    // and the unload comes last, because liste may be destroyed once detruit has run.
    void FromQorListe(Liste& liste, const QString& type, int& action) override
    {
        actions << action;
        types << type;
        // Only action 0 reads the key, so choisi keeps the row of the last validation whatever
        // other calls follow.
        if (action == 0) choisi = vb::CStr(liste.GetID());
        // NoUnload is how an owner keeps the list open from inside the call-back; action is left
        // as it came.
        if (garde) liste.NoUnload = true;
        if (action == decharge && detruit) detruit();
    }
    QList<int> actions;
    QStringList types;
    QString choisi;
    bool garde = false;
    // The start value matches none of the actions these tests send (-1 for a row change, 0 and up
    // for buttons), so nothing is unloaded until a test sets it.
    int decharge = -100;
    std::function<void()> detruit;
};

// Entries are separated by semicolons and an empty entry is a separator. A button gives its
// action, caption, key name, key code and picture, then a -1 if it modifies data. An entry whose
// third field is just 1 or 0 is a check box with its starting state.
const QString kBoutonsGestion
    = QStringLiteral("1,&Fermer,Ech,27,2;;2,&Créer,Ins,45,13;3,&Modifier,Ent,13,14;4,&Supprim.,Sup,46,15,-1;"
                     "5,C&opier,F5,116,16;;6,&Imprimer,F3,114,3"
                     ";;11,Ca&pitaux,1;12,Immobi&l.,0");
// The choice list has the two buttons that close it: Escape sends 1 and Enter sends 0, the
// validation.
const QString kBoutonsChoix = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");

// Opens lists on the accounts table supplied by the base fixture. The tests count on five rows in
// account order: 401000, 411000, 411DUP, 512000, 607000.
class ListeTest : public BaseListesTest
{
protected:
    // Builds and loads a list on the code LPC. Init must come before Charge, which opens the rows.
    // The caller owns the list, and destroying it is how a test closes it.
    std::unique_ptr<Liste> ouvre(const QString& boutons = kBoutonsChoix, bool multi = true)
    {
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.SqlDefaut = QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte");
        i.Boutons = boutons;
        // The list is given the address of a fixture member, which outlives any list held as a
        // local of a test body.
        i.Feuille = &proprietaire;
        i.MultiSelect = multi;
        i.Titre = QStringLiteral("Plan comptable");
        i.NomParent = QStringLiteral("frmSaisie");
        l->Init(i);
        // EXPECT rather than ASSERT, since the ASSERT macros cannot be used in a function that
        // returns a value; a failed load is reported and the list is still returned.
        EXPECT_TRUE(l->Charge());
        return l;
    }
    // Gives the first column of the displayed page, not of the whole result: with a page size of 2
    // it returns two accounts. The query must therefore put the account first.
    QStringList comptes(Liste& l)
    {
        QStringList c;
        for (const LignePage& p : l.Page())
            c << vb::CStr(p.valeurs.at(0));
        return c;
    }
    // One owner serves every list a test opens and its records pile up, so tests that compare the
    // exact sequence of actions clear it first.
    ProprietaireScript proprietaire;
};

TEST(BoutonsListe, LesEntreesDonnentBoutonsCasesEtEspaces)
{
    // The eleven entries are eight buttons or check boxes and three separators. Separators take an
    // index too, so action 2 is at b[2] only because the separator at b[1] follows action 1.
    const QList<BoutonListe> b = DecoupeBoutons(kBoutonsGestion);
    ASSERT_EQ(b.size(), 11);
    EXPECT_EQ(b[0].legende, QStringLiteral("&Fermer"));
    EXPECT_EQ(b[0].codeTouche, 27);
    EXPECT_EQ(b[0].image, QStringLiteral("2"));
    EXPECT_TRUE(b[1].separateur);
    // b[4] is action 4, the entry ending in -1; b[3] has the same layout without that last field
    // and stays unmarked.
    EXPECT_TRUE(b[4].modifie);
    EXPECT_FALSE(b[3].modifie);
    EXPECT_TRUE(b[9].coche);
    EXPECT_TRUE(b[9].cochee);
    EXPECT_FALSE(b[10].cochee);
    // The picture field is kept as text, so a value that is not a plain number passes through
    // whole. Index 2 is the second button, after the separator.
    EXPECT_EQ(DecoupeBoutons(QStringLiteral("0,&Fermer,Ech,27,2;;1,&Manuel,Ent,13,0:LETT_MAJ"))[2].image,
        QStringLiteral("0:LETT_MAJ"));
}

TEST_F(ListeTest, SansVueLaListeSOuvreSurUneVueStandard)
{
    auto l = ouvre();
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable"));
    // Read after the opening, which has left one unnamed view for the list code although the test
    // created none.
    const QList<Vue> vues = VuesDuType(db(), QStringLiteral("LPC"));
    ASSERT_EQ(vues.size(), 1);
    EXPECT_TRUE(vues[0].nom.isEmpty());
    EXPECT_EQ(comptes(*l), QStringList({ "401000", "411000", "411DUP", "512000", "607000" }));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("401000"));
    ASSERT_EQ(l->colonnes().size(), 3);
    // The title is the field's own caption, not its name. A field without one, such as Solde,
    // shows its name.
    EXPECT_EQ(l->colonnes()[0].titre, QStringLiteral("N° de compte"));
    EXPECT_EQ(l->colonnes()[2].titre, QStringLiteral("Solde"));
    // The defaults filled in stay in memory: the shared view is not written for them.
    EXPECT_TRUE(vues[0].largeurs.isEmpty());
}

TEST_F(ListeTest, ValiderEnvoieZeroEtFermeSaufSiLeProprietaireGardeLaListe)
{
    auto l = ouvre();
    // Moves are relative to the current row: two down from 401000 is 411DUP.
    l->Positionne(2);
    // ToucheBas only tells which button the key stands for; nothing reaches the owner until
    // CliqueBouton is called with that number.
    ResultatTouche r = l->ToucheBas(13, 0);
    EXPECT_EQ(r.bouton, 0);
    EXPECT_TRUE(l->CliqueBouton(r.bouton));
    EXPECT_EQ(proprietaire.choisi, QStringLiteral("411DUP"));
    EXPECT_EQ(proprietaire.types.constLast(), QStringLiteral("LPC"));
    proprietaire.garde = true;
    // The same click that closed the list now answers false, because the owner set NoUnload during
    // the call.
    EXPECT_FALSE(l->CliqueBouton(0));
    proprietaire.garde = false;
    r = l->ToucheBas(27, 0);
    EXPECT_EQ(r.bouton, 1);
    // The refusal holds for one call only: once the owner stops asking, the next click lets the
    // list close again.
    EXPECT_TRUE(l->CliqueBouton(1));
    EXPECT_EQ(proprietaire.actions.constLast(), 1);
    // A hidden button sends nothing.
    const int n = proprietaire.actions.size();
    EXPECT_FALSE(l->CliqueBouton(0, false));
    EXPECT_EQ(proprietaire.actions.size(), n);
}

TEST_F(ListeTest, LesBoutonsDeGestionLaissentLaListeOuverte)
{
    auto l = ouvre(kBoutonsGestion);
    // False means the list stays open, here without any request from the owner, unlike the buttons
    // of the choice list.
    EXPECT_FALSE(l->CliqueBouton(2));
    EXPECT_FALSE(l->CliqueBouton(4));
    EXPECT_TRUE(l->FlagModif);
    // The close box sends the Escape button's action; the owner may refuse.
    proprietaire.garde = true;
    // With an owner that keeps the list, this call answers true, the reverse of CliqueBouton,
    // which answers false in that case.
    EXPECT_TRUE(l->DemandeFermeture());
    EXPECT_EQ(proprietaire.actions.constLast(), 1);
    // Enter without an Enter button presses nothing; Insert presses "&Créer".
    EXPECT_EQ(l->ToucheBas(45, 0).bouton, 2);
    // A click on a check box toggles it and sends its number as the action. Box 12 starts at 0 and
    // becomes checked, while box 11 keeps the 1 it started with.
    l->CliqueCoche(12);
    EXPECT_TRUE(l->Coche(12));
    EXPECT_TRUE(l->Coche(11));
    EXPECT_EQ(proprietaire.actions.constLast(), 12);
}

// After the call-back the list must not read or write its own members, since the object may be
// gone. It answers false so that its caller does not try to close it a second time.
TEST_F(ListeTest, UnProprietaireQuiDechargeLaListePendantLAppelNeLaPlusTouche)
{
    auto l = ouvre();
    proprietaire.decharge = 0;
    proprietaire.detruit = [&] { l.reset(); };
    // The raw pointer is taken beforehand because the call-back empties l while the method is
    // still running on the object.
    Liste* brut = l.get();
    EXPECT_FALSE(brut->CliqueBouton(0));
    EXPECT_EQ(l, nullptr);
}

TEST_F(ListeTest, LeChangementDeLigneEstNotifie)
{
    auto l = ouvre();
    // Drops whatever the opening sent, so that the comparisons below cover the moves alone.
    proprietaire.actions.clear();
    l->Positionne(1);
    // A move of zero rows stays on the same row and sends nothing, which is why a single -1 is
    // expected after two calls.
    l->Positionne(0);
    EXPECT_EQ(proprietaire.actions, QList<int>({ -1 }));
    l->Positionne(-1);
    EXPECT_EQ(proprietaire.actions, QList<int>({ -1, -1 }));
}

TEST_F(ListeTest, LaPageDefileEtSeCentre)
{
    auto l = ouvre();
    // With two rows to a page, five accounts are enough to force scrolling.
    l->setTaillePage(2);
    l->ToucheBas(40, 0);
    EXPECT_EQ(l->ligneCourante(), 1);
    // The current row is already the last of the page, so the page slides by one: the index stays
    // at 1 while the account becomes 411DUP.
    l->ToucheBas(40, 0);
    EXPECT_EQ(l->ligneCourante(), 1);
    EXPECT_EQ(comptes(*l), QStringList({ "411000", "411DUP" }));
    // Key 35 is End and 36 is Home; End fills the page back from the last row, giving two rows
    // instead of one row and a blank.
    l->ToucheBas(35, 0);
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("607000"));
    EXPECT_EQ(comptes(*l), QStringList({ "512000", "607000" }));
    // Past the last row the move is refused and says so, while MoveNext gives Null and sets the
    // end flag. Home then works normally from that state.
    EXPECT_FALSE(l->Positionne(1));
    EXPECT_TRUE(l->MoveNext().isNull());
    EXPECT_TRUE(l->EOF_());
    l->ToucheBas(36, 0);
    EXPECT_EQ(comptes(*l), QStringList({ "401000", "411000" }));
}

TEST_F(ListeTest, LaConditionDuProprietaireEtLeFiltreSAjoutent)
{
    auto l = ouvre();
    l->AddWherePrincipal(QStringLiteral("PlanCp.Classe = 4"));
    // The principal condition is only stored by the line above; this AddWhere, even empty, is what
    // reads the rows again.
    l->AddWhere(QString());
    EXPECT_EQ(comptes(*l), QStringList({ "401000", "411000", "411DUP" }));
    QString from = QStringLiteral("PlanCp");
    // "Comme" with a plain text matches the beginning of the field: 41 keeps 411000 and 411DUP and
    // drops 401000, which the owner's condition alone had let through.
    const ResultatFiltre f
        = ConstruitSql(db(), { { "PlanCp.Compte", "Comme", "41" } }, from, QStringLiteral("PlanCp"));
    l->setFiltreListe(f.where);
    EXPECT_EQ(comptes(*l), QStringList({ "411000", "411DUP" }));
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable [Filtre en cours...]"));
    // GetRequete gives the query without the owner's condition or the filter; GetRequeteRcs is the
    // one that shows what they add.
    EXPECT_EQ(l->GetRequete(),
        QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte"));
    l->setFiltreListe(QString());
    // Removing the filter leaves the owner's condition in force, hence the 3 accounts of class 4
    // and not all 5.
    EXPECT_EQ(l->NbrTotal(), 3);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable"));
}

TEST_F(ListeTest, LeFiltreDuDialogueJointSaTableEtSeRetire)
{
    auto l = ouvre();
    proprietaire.actions.clear();
    // The filter names a table absent from the list's query, so the join has to be added for it.
    // Only 411DUP has a third party whose town begins with Par.
    l->TraiteFiltre({ { "PlanTiers.Ville", "Comme", "Par" } });
    EXPECT_EQ(l->NbrTotal(), 1);
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411DUP"));
    EXPECT_TRUE(l->GetRequeteRcs().contains(QStringLiteral("LEFT JOIN [PlanTiers]")));
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable [Filtre en cours...]"));
    // The current row goes from 401000 to 411DUP, and the owner is told once for the whole change
    // of filter.
    EXPECT_EQ(proprietaire.actions, QList<int>({ -1 }));
    // A filter the engine refuses says so and the previous one stays.
    l->TraiteFiltre({ { "PlanCp.Classe", "=", "[Inconnu]" } });
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Erreur dans la composition du filtre."));
    EXPECT_EQ(l->NbrTotal(), 1);
    // An empty set of lines removes the filter along with the join it had brought in, so the query
    // does not grow from one filter to the next.
    l->TraiteFiltre({});
    EXPECT_EQ(l->NbrTotal(), 5);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable"));
    EXPECT_FALSE(l->GetRequeteRcs().contains(QStringLiteral("JOIN")));
}

// The owner's permanent condition replaces its own previous conditions and reads nothing by
// itself; the next AddWhere adds to it.
TEST_F(ListeTest, LaConditionPrincipaleRemplaceEtAttendLAddWhere)
{
    auto l = ouvre();
    l->AddWhere(QStringLiteral("PlanCp.Solde > 10"));
    EXPECT_EQ(comptes(*l), QStringList({ "411000", "411DUP" }));
    l->AddWherePrincipal(QStringLiteral("PlanCp.Classe = 4"));
    EXPECT_EQ(comptes(*l), QStringList({ "411000", "411DUP" })) << "nothing read yet";
    l->AddWhere(QString());
    EXPECT_EQ(comptes(*l), QStringList({ "401000", "411000", "411DUP" })) << "the previous condition went";
    // This condition adds to the principal one: of the three accounts of class 4, only 411000 has
    // a balance above 50.
    l->AddWhere(QStringLiteral("PlanCp.Solde > 50"));
    EXPECT_EQ(comptes(*l), QStringList({ "411000" }));
}

// A key of two fields gives the two values of the row.
TEST_F(ListeTest, UneCleDeDeuxChampsDonneSesDeuxValeurs)
{
    auto l = std::make_unique<Liste>();
    InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    i.SqlDefaut = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Classe FROM PlanCp ORDER BY PlanCp.Compte");
    // The key fields are named without their table, and GetIDValeurs returns their values in this
    // same order.
    i.ChampsID = QStringList { QStringLiteral("Compte"), QStringLiteral("Classe") };
    l->Init(i);
    ASSERT_TRUE(l->Charge());
    const QList<vb::Variant> id = l->GetIDValeurs();
    ASSERT_EQ(id.size(), 2);
    EXPECT_EQ(vb::CStr(id.at(0)), QStringLiteral("401000"));
    EXPECT_EQ(vb::CLng(id.at(1)), 4);
    // A second argument of 1 counts from the last row instead of the current one. One beyond the
    // last stops at the last, 607000.
    l->Positionne(1, 1);
    EXPECT_EQ(vb::CStr(l->GetIDValeurs().at(0)), QStringLiteral("607000"));
}

// The value a filter line asks of the chosen row, by its field: a field the list shows; the field
// that a relation pairs with it (a third party's account, chosen in the accounts' list); a field
// of the list's table it does not show, read at the row's key; nothing for any other field.
TEST_F(ListeTest, LaValeurChoisieSuitLeChampPuisLesRelationsPuisLaTable)
{
    auto l = ouvre();
    // The search puts the list on the row that the whole table of cases below is read from.
    ASSERT_TRUE(l->ChercherPremier(QStringLiteral("Compte"), vb::Variant(QStringLiteral("411DUP"))));
    const struct
    {
        const char* reference;
        bool trouvee;
        const char* valeur;
    } cas[] = {
        { "PlanCp.Intitule", true, "Dupont" },
        { "PlanTiers.Compte", true, "411DUP" },
        { "planTIERS.compte", true, "411DUP" },
        { "PlanCp.Classe", true, "4" },
        { "PlanTiers.Ville", false, "" },
        { "Compte", false, "" },
    };
    for (const auto& c : cas) {
        // The starting value shows that a field that is not found leaves the caller's variable
        // untouched instead of emptying it.
        vb::Variant v(QStringLiteral("avant"));
        EXPECT_EQ(l->ValeurChoisie(QString::fromUtf8(c.reference), v), c.trouvee) << c.reference;
        EXPECT_EQ(vb::CStr(v), c.trouvee ? QString::fromUtf8(c.valeur) : QStringLiteral("avant"))
            << c.reference;
    }
}

TEST_F(ListeTest, LesConditionsGardentGroupByEtTri)
{
    auto l = ouvre();
    l->AddWherePrincipal(QStringLiteral("Classe > 4"));
    // The added condition must land before GROUP BY, and both parts are put in parentheses so that
    // an OR in either one could not change the meaning of the other.
    EXPECT_EQ(l->RequeteComplete(
                  QStringLiteral("SELECT Classe, Count(*) AS N FROM PlanCp WHERE Solde <> 0 GROUP BY Classe "
                                 "HAVING Count(*) > 0 ORDER BY Classe")),
        QStringLiteral("SELECT Classe, Count(*) AS N FROM PlanCp WHERE (Solde <> 0) AND (Classe > 4) GROUP "
                       "BY Classe HAVING "
                       "Count(*) > 0 ORDER BY Classe"));
    // The AND inside the quotes is data: the existing condition is taken whole and not cut there.
    EXPECT_EQ(l->RequeteComplete(QStringLiteral("SELECT A FROM T WHERE B = 'x AND y'")),
        QStringLiteral("SELECT A FROM T WHERE (B = 'x AND y') AND (Classe > 4)"));
}

TEST_F(ListeTest, UneRequeteRefuseeLaisseLesLignesPrecedentes)
{
    auto l = ouvre();
    // The unclosed parenthesis makes the engine refuse the query. SetSql reports it and answers
    // false, and the five rows already shown remain usable.
    EXPECT_FALSE(l->SetSql(QStringLiteral("SELECT Compte FROM PlanCp WHERE (")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites()[0].texte.startsWith(
        QStringLiteral("Erreur dans la formulation de la requête :\n\nRéférence ")));
    EXPECT_EQ(comptes(*l).size(), 5);
}

// The status line as the list shows it, every text kept.
class StatutNote : public core::PanneauStatut
{
public:
    // Returns the last text shown, which is what lets the list put back the text it found.
    QString texte() const override { return textes.isEmpty() ? QString() : textes.last(); }
    void montre(const QString& t) override { textes << t; }
    QStringList textes;
};

TEST_F(ListeTest, LaRequeteQuiSOuvreSeDitDansLaLigneDEtat)
{
    auto l = ouvre();
    StatutNote statut;
    // Stands for the text already on the line before the query, which must come back afterwards.
    statut.textes << QStringLiteral("Prêt");
    core::installePanneauStatut(&statut);
    EXPECT_TRUE(l->SetSql(QStringLiteral("SELECT PlanCp.Compte FROM PlanCp ORDER BY PlanCp.Compte")));
    EXPECT_EQ(statut.textes, QStringList({ "Prêt", "Exécution de requête", "Prêt" }));
    // A refused query must restore the line as well, otherwise the running message would stay on
    // screen after the error box.
    EXPECT_FALSE(l->SetSql(QStringLiteral("SELECT Compte FROM PlanCp WHERE (")));
    // The panel is a local object, so it is uninstalled before the test ends; the status module
    // would otherwise keep a pointer to a destroyed object.
    core::installePanneauStatut(nullptr);
    EXPECT_EQ(statut.texte(), QStringLiteral("Prêt"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Exécution de requête"));
}

TEST_F(ListeTest, LesMarquesSeParcourentEtSeDefont)
{
    auto l = ouvre();
    l->Positionne(1);
    l->Selectionne();
    // Selectionne toggles the mark of the current row without moving, so two calls cancel out and
    // the counter text is empty again.
    l->Selectionne();
    EXPECT_EQ(l->NbrSelect(), 0);
    EXPECT_EQ(l->TexteMarques(), QString());
    l->Selectionne();
    l->Positionne(2);
    l->Selectionne();
    EXPECT_EQ(l->NbrSelect(), 2);
    // Once rows are marked, MoveFirst and MoveNext walk the marked ones only: 411DUP, between the
    // two, is skipped.
    EXPECT_EQ(vb::CStr(l->MoveFirst()), QStringLiteral("411000"));
    EXPECT_EQ(vb::CStr(l->MoveNext()), QStringLiteral("512000"));
    EXPECT_TRUE(l->MoveNext().isNull());
    EXPECT_TRUE(l->EOF_());
    // The result is not the number of marks removed: two were set and it answers 1.
    EXPECT_EQ(l->DeselectionGlobale(), 1);
    EXPECT_EQ(l->NbrSelect(), 0);
}

TEST_F(ListeTest, ShiftFlecheMarqueLesLignesParcourues)
{
    auto l = ouvre();
    // Shift+Down marks the row being left and the row reached: three presses from 401000 mark four
    // rows. Going back up unmarks one, leaving three.
    for (int i = 0; i < 3; ++i)
        l->ToucheBas(40, 1);
    EXPECT_EQ(l->NbrSelect(), 4);
    l->ToucheBas(38, 1);
    EXPECT_EQ(l->NbrSelect(), 3);
}

TEST_F(ListeTest, EnModeInverseLeCompteurAttendLaFinDeLecture)
{
    auto l = std::make_unique<Liste>();
    InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    i.SqlDefaut = QStringLiteral("SELECT Compte FROM PlanCp ORDER BY Compte");
    i.MultiSelect = true;
    // Every row counts as selected at the start, and a mark then takes its row out of the
    // selection.
    i.ToutSelectionner = true;
    l->Init(i);
    ASSERT_TRUE(l->Charge());
    // The number selected is the total less the marks, and the total is unknown until all rows are
    // read, hence the question marks.
    EXPECT_EQ(l->TexteMarques(), QStringLiteral("???"));
    l->Selectionne();
    // Five rows less the one just taken out. From here the text shows the figure, and MoveFirst
    // starts at 411000 because 401000 is excluded.
    EXPECT_EQ(l->NbrSelect(), 4);
    EXPECT_EQ(l->TexteMarques(), QStringLiteral("4"));
    EXPECT_EQ(vb::CStr(l->MoveFirst()), QStringLiteral("411000"));
}

TEST_F(ListeTest, SupprimerLaDerniereLigneLaisseSurLaNouvelleDerniere)
{
    auto l = ouvre();
    l->Positionne(0, 1);
    // Zero is the success result. No row follows the deleted one, so the list falls back on the
    // row before it.
    EXPECT_EQ(l->Delete(), 0);
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("512000"));
    l->Positionne(0, 0);
    l->Selectionne();
    l->Positionne(1);
    l->Selectionne();
    EXPECT_EQ(l->DeleteSelect(), 0);
    // Counted in the table itself: five accounts, less one deleted alone, less the two marked.
    EXPECT_EQ(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM PlanCp"))), 2);
    // With no marks left the call still answers 0.
    EXPECT_EQ(l->DeleteSelect(), 0);
}

TEST_F(ListeTest, UnAutrePosteQuiSupprimeLaLigneCouranteLaisseUneLigneValide)
{
    auto l = ouvre();
    l->Positionne(2);
    // Ticks stand in for the window's timer and carry on the reading in the background. The limit
    // of 20 makes a reading that never ends fail the test instead of hanging it.
    for (int i = 0; i < 20 && !l->lectureTerminee(); ++i)
        l->Tick();
    // A separate workspace opens the same file a second time, which plays the part of another
    // workstation.
    dao::Database autre = dao::DBEngine().CreateWorkspace(QStringLiteral("Poste2")).OpenDatabase(chemin());
    autre.Execute(QStringLiteral("DELETE FROM PlanCp WHERE Compte = '411DUP'"), dao::dbFailOnError);
    // The change is noticed and the rows are read again. The current row is gone, so the list
    // settles on the one that followed it, 512000.
    EXPECT_TRUE(l->TestRecordCount());
    EXPECT_TRUE(l->EnregValide());
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("512000"));
    EXPECT_EQ(comptes(*l).size(), 4);
    // With marks the list only offers the refresh.
    l->Selectionne();
    autre.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Intitule) VALUES ('700000', 'Ventes')"),
        dao::dbFailOnError);
    for (int i = 0; i < 20 && !l->refreshVisible(); ++i)
        l->Tick();
    EXPECT_TRUE(l->refreshVisible());
    // The new account is in the table but not on the page: reading again is left to the user.
    EXPECT_EQ(comptes(*l).size(), 4);
    autre.Close();
}

// A row the list's owner writes and then shows by reading the list again (a sheet's creation) is
// no change made elsewhere: the watch neither reads again nor offers the refresh.
TEST_F(ListeTest, UneLigneQueLeProprietaireEcritEtRelitNEstPasUnChangementAilleurs)
{
    auto l = ouvre();
    // The reading must be complete first, so that the list knows its own row count before the
    // insertion.
    for (int i = 0; i < 20 && !l->lectureTerminee(); ++i)
        l->Tick();
    const qsizetype avant = comptes(*l).size();
    core::base().DbDossier.Execute(
        QStringLiteral("INSERT INTO PlanCp (Compte, Intitule) VALUES ('700000', 'Ventes')"), dao::dbFailOnError);
    l->RegenereRcs();
    for (int i = 0; i < 20 && !l->lectureTerminee(); ++i)
        l->Tick();
    EXPECT_EQ(comptes(*l).size(), avant + 1);
    EXPECT_FALSE(l->TestRecordCount());
    EXPECT_FALSE(l->refreshVisible());
}

// What the opening reads once and keeps (field captions, the list code's views) follows what
// another workstation, or this one, writes: the next opening shows it.
TEST_F(ListeTest, LOuvertureSuivanteVoitLesLibellesEtLesVuesChangesAilleurs)
{
    // Each call opens a new list and destroys it on return, so what is compared is what a fresh
    // opening finds.
    const auto titre = [&] {
        auto l = ouvre();
        return l->colonnes().value(0).titre;
    };
    EXPECT_EQ(titre(), QStringLiteral("N° de compte"));
    dao::Database autre = dao::DBEngine().CreateWorkspace(QStringLiteral("Poste2")).OpenDatabase(chemin());
    autre.tableDefs()(QStringLiteral("PlanCp"))
        .fields()(QStringLiteral("Compte"))
        .properties()(QStringLiteral("NomClair"))
        .setValue(QStringLiteral("Numéro"));
    EXPECT_EQ(titre(), QStringLiteral("Numéro"));
    // Titles are stored in one text, each ended by a tab. A title held by the view takes
    // precedence over the field's caption, and the row updated here exists because the first
    // opening created it.
    autre.Execute(QStringLiteral("UPDATE SysVues SET Titres = 'Cpte' & Chr(9) WHERE TypeVue = 'LPC'"),
        dao::dbFailOnError);
    EXPECT_EQ(titre(), QStringLiteral("Cpte"));
    autre.Close();
    db().Execute(QStringLiteral("UPDATE SysVues SET Titres = 'Ici' & Chr(9) WHERE TypeVue = 'LPC'"),
        dao::dbFailOnError);
    EXPECT_EQ(titre(), QStringLiteral("Ici"));
}

// The columns an opening builds from the design (fields, formats) are kept only while the file
// stands as it was: a format or a field another workstation adds shows at the next opening.
TEST_F(ListeTest, LOuvertureSuivanteVoitLesFormatsEtLesChampsAjoutesAilleurs)
{
    // Writes each column as name=format, so an empty format shows as a bare equals sign.
    const auto colonnes = [&] {
        auto l = ouvre();
        QStringList c;
        for (const ColonneListe& k : l->colonnes())
            c << k.nom + u'=' + k.format;
        return c.join(u' ');
    };
    EXPECT_EQ(colonnes(), QStringLiteral("Compte= Intitule= Solde=#,0.00"));
    // With every field selected, the columns depend on the table's design, which is what the
    // changes below act on.
    db().Execute(QStringLiteral(
                     "UPDATE SysVues SET Sql = 'SELECT * FROM PlanCp ORDER BY Compte' WHERE TypeVue = 'LPC'"),
        dao::dbFailOnError);
    EXPECT_EQ(colonnes(), QStringLiteral("Compte= Intitule= Classe= Solde=#,0.00 Creation=dd/mm/yy"));
    // Same expectation with nothing changed in between: an opening that reuses the kept columns
    // must give the same result as the one that built them.
    EXPECT_EQ(colonnes(), QStringLiteral("Compte= Intitule= Classe= Solde=#,0.00 Creation=dd/mm/yy"));
    dao::Database autre = dao::DBEngine().CreateWorkspace(QStringLiteral("Poste2")).OpenDatabase(chemin());
    dao::TableDef plan = autre.tableDefs()(QStringLiteral("PlanCp"));
    // The format is a property of the field, so no row of any table changes here; watching the
    // data alone would miss it.
    core::EcritProprieteChamp(plan.fields()(QStringLiteral("Solde")), QStringLiteral("QORFormat"),
        dao::dbText, QStringLiteral("0.0"));
    EXPECT_EQ(colonnes(), QStringLiteral("Compte= Intitule= Classe= Solde=0.0 Creation=dd/mm/yy"));
    plan.fields().Append(plan.CreateField(QStringLiteral("Note"), dao::dbText, 20));
    autre.Close();
    EXPECT_EQ(colonnes(), QStringLiteral("Compte= Intitule= Classe= Solde=0.0 Creation=dd/mm/yy Note="));
}

TEST_F(ListeTest, LesTotauxSommentLesColonnesTotalisables)
{
    auto l = ouvre();
    // Without a column marked to total, the switch refuses and answers false, so totals stay off.
    EXPECT_FALSE(l->BasculeTotaux());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Aucune colonne n'est marquée à totaliser."));
    l->setTotalisable(2, true);
    EXPECT_TRUE(l->BasculeTotaux());
    EXPECT_DOUBLE_EQ(l->colonnes()[2].total, 117);
    l->AddWhere(QStringLiteral("PlanCp.Classe = 4"));
    // A new condition computes the totals again: the two accounts outside class 4 accounted for 4
    // of the 117.
    EXPECT_DOUBLE_EQ(l->colonnes()[2].total, 113);
}

TEST_F(ListeTest, LaRechercheTrouveLeDebutPuisLeSuivant)
{
    auto l = ouvre();
    l->setColonneRecherche(1);
    EXPECT_EQ(l->titreRecherche(), QStringLiteral(" Intitulé"));
    EXPECT_TRUE(l->ChercheValeur(QStringLiteral("Ba"), false));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("512000"));
    // A leading star lifts the tie to the beginning of the field, so Dupont is found. It lies
    // above the current row, 512000: with false, the search does not merely go on downwards.
    EXPECT_TRUE(l->ChercheValeur(QStringLiteral("*ont"), false));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411DUP"));
    EXPECT_FALSE(l->ChercheValeur(QStringLiteral("XYZ"), false));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("\"XYZ\" non trouvé."));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Recherche"));
    // A failed search leaves the current row where it was.
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411DUP"));
    // Wildcards and quotes typed are searched as themselves.
    EXPECT_FALSE(l->ChercheValeur(QStringLiteral("D\"[*"), false));
    EXPECT_EQ(ecran->boites().size(), 2);
    l->setColonneRecherche(0);
    EXPECT_TRUE(l->ChercheValeur(QStringLiteral("4"), false));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("401000"));
    // An empty text with true repeats the last search from the current row: the next account
    // beginning with 4 after 401000 is 411000.
    EXPECT_TRUE(l->ChercheValeur(QString(), true));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411000"));
}

TEST_F(ListeTest, LaRegleDeCouleurColoreLesLignesQuiLaVerifient)
{
    Vue v;
    v.typeVue = QStringLiteral("LPC");
    v.table = QStringLiteral("PlanCp");
    v.sql = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte");
    v.defaut = true;
    // "Entre" takes two bounds and "Dans" a list, both separated by commas. The third rule has no
    // comma: it matches no row and does not stop the others from applying.
    v.couleurs = { { "PlanCp.Solde", "Entre", "10,200", 255 }, { "Compte", "Dans", "607000,401000", 65280 },
        { "PlanCp.Solde", "Entre", "pas de virgule", 1 } };
    CreeTablesVues(db());
    EnregistreVue(db(), v);
    auto l = ouvre();
    QList<long> couleurs;
    for (const LignePage& p : l->Page())
        couleurs << p.couleur;
    // -1 means that no rule matched: only 512000 has neither a balance from 10 to 200 nor an
    // account in the list.
    EXPECT_EQ(couleurs, QList<long>({ 65280, 255, 255, -1, 65280 }));
}

TEST_F(ListeTest, CommeSurUneDatePrendLeMotifEnDateOuEnTexte)
{
    // Rows by account: 401000 15/01/2008, 411000 15/02/2008, 411DUP 01/03/2008, 512000 and
    // 607000 31/12/2008.
    const struct
    {
        const char* motif;
        QList<long> couleurs;
    } cas[] = {
        { "*/12/2008", { -1, -1, -1, 255, 255 } },
        { "15/0?/2008", { 255, 255, -1, -1, -1 } },
        { "31/12/08", { -1, -1, -1, 255, 255 } }, // a date: the 31st of December 2008
        { "*2007", { -1, -1, -1, -1, -1 } },
    };
    CreeTablesVues(db());
    for (const auto& c : cas) {
        // Each case saves its own default view, so the previous one is removed first; otherwise
        // two defaults would compete for the same list code.
        execute(QStringLiteral("DELETE FROM SysVues"));
        Vue v;
        v.typeVue = QStringLiteral("LPC");
        v.table = QStringLiteral("PlanCp");
        v.sql = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Creation FROM PlanCp ORDER BY PlanCp.Compte");
        v.defaut = true;
        v.couleurs = { { "PlanCp.Creation", "Comme", QString::fromUtf8(c.motif), 255 } };
        EnregistreVue(db(), v);
        auto l = ouvre();
        QList<long> couleurs;
        for (const LignePage& p : l->Page())
            couleurs << p.couleur;
        EXPECT_EQ(couleurs, c.couleurs) << c.motif;
    }
}

TEST_F(ListeTest, UneColonneEnTexteRicheSeCompareSurSonTexte)
{
    execute(
        QStringLiteral("UPDATE PlanCp SET Intitule = '{\\rtf1\\ansi Gras\\par}' WHERE Compte = '411DUP'"));
    Vue v;
    v.typeVue = QStringLiteral("LPC");
    v.table = QStringLiteral("PlanCp");
    v.sql = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule FROM PlanCp ORDER BY PlanCp.Compte");
    // Formats go by column position: the first column has none and the second is declared as rich
    // text.
    v.formats = QStringList { QString(), QStringLiteral("{RTF}") };
    v.defaut = true;
    // The stored value begins with a brace, so "= Gras" can match only once the markup has been
    // removed, the closing paragraph mark included.
    v.couleurs = { { "PlanCp.Intitule", "=", "Gras", 255 }, { "PlanCp.Intitule", "Comme", "g*", 65280 } };
    CreeTablesVues(db());
    EnregistreVue(db(), v);
    auto l = ouvre();
    const QList<LignePage> page = l->Page();
    ASSERT_EQ(page.size(), 5);
    // The page still carries the raw markup; only the comparison works on the plain text.
    EXPECT_TRUE(vb::CStr(page.at(2).valeurs.at(1)).startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(page.at(2).couleur, 255);
    for (int i : { 0, 1, 3, 4 })
        EXPECT_EQ(page.at(i).couleur, -1) << i;
}

} // namespace
