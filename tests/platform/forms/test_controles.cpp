// Controls: arrays loaded at run time, lists, scroll bars, check boxes, text boxes, timers,
// common controls and the common dialog.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>

#include "platform/forms/clavier.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/vb/erreur.h"
#include "tests/support/noms.h"

using namespace forms;

namespace {

// Checks the controls through what a program sees of them: their values, the events they raise and
// the error numbers they give. The handlers of frmControles write each event with its value to one
// journal, so a test can tell a change that raises an event from a silent one. The Controles
// fixture shows that window, and Pilote plays the user, both for clicks and keys and for the
// answers to dialogs and message boxes, which are queued before the call that needs them. Calls
// meant to fail go through numeroErreur. Options, containers, combos and reloading are tested on
// separate forms.
class frmControles : public Form
{
public:
    frmControles()
        : Form("frmControles")
    {
    }
    QStringList journal;
    // The order of the declarations gives the default TabIndex: Titre takes 0 and Texte(0) takes
    // 1, and a test below counts on it.
    Label Titre { this, "Titre" };
    ControlArray<TextBox> Texte { this, "Texte" };
    // An array left without any element in the design.
    ControlArray<TextBox> Vide { this, "Vide" };
    ListBox Liste { this, "Liste" };
    VScrollBar Barre { this, "Barre" };
    CheckBox Coche { this, "Coche" };
    TextBox Memo { this, "Memo" };
    Timer Minuterie { this, "Minuterie" };
    CommonDialog Dialogue { this, "Dialogue" };
    TreeView Arbre { this, "Arbre" };
    ImageList Images { this, "Images" };
    StatusBar Statut { this, "Statut" };
    TabStrip Onglets { this, "Onglets" };

protected:
    void Construit() override
    {
        Move(0, 0, 9000, 6000);
        Texte.cree(0).Move(100, 100, 1500, 300);
        // A mark on the design element: a test looks for it on an element loaded later, to see
        // that properties are copied from this one.
        Texte(0).Tag("modèle");
        // Attached to the array and not to element 0, so elements loaded afterwards report their
        // changes here too, with their own index.
        Texte.lie(
            &TextBox::Change, [this](int Index) { journal << QStringLiteral("Texte_Change %1").arg(Index); });
        Liste.Move(100, 500, 3000, 1500);
        // Reads the index inside the handler, so the journal also shows that ListIndex has changed
        // before Click is raised.
        Liste.Click = [this] { journal << QStringLiteral("Liste_Click %1").arg(Liste.ListIndex()); };
        Barre.Move(3200, 500, 255, 1500);
        Barre.Change = [this] { journal << QStringLiteral("Barre_Change %1").arg(Barre.Value()); };
        Coche.Move(100, 2100, 1500, 300);
        Coche.Click = [this] { journal << QStringLiteral("Coche_Click %1").arg(Coche.Value()); };
        Memo.MultiLine(true);
        Memo.Move(100, 2500, 3000, 900);
        // Kept off by default, so no "Tick" slips into the journal of the tests that compare it
        // whole.
        Minuterie.Enabled(false);
        Minuterie.Tick = [this] { journal << "Tick"; };
        Arbre.Move(3600, 500, 3000, 2000);
        Arbre.NodeClick = [this](Node n) { journal << "NodeClick " + n.Key(); };
        // Looks up the node under the pointer and not the selected one, because the selection has
        // not changed yet when the button goes down.
        Arbre.MouseDown = [this](int, int shift, double x, double y) {
            journal << QStringLiteral("MouseDown %1 %2").arg(shift).arg(Arbre.HitTest(x, y).Key());
        };
        Arbre.DblClick = [this] { journal << "DblClick " + Arbre.SelectedItem().Key(); };
        Onglets.Move(3600, 2600, 3000, 400);
        Onglets.Click = [this] { journal << QStringLiteral("Onglet %1").arg(Onglets.SelectedItem()); };
    }
};

class Controles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = &Instance<frmControles>();
        f->Show();
    }
    Pilote pilote;
    frmControles* f = nullptr;
};

// Returns the VB number of the error raised by the action, or 0 when nothing is thrown. Exceptions
// of other types pass through and fail the test.
int numeroErreur(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::Erreur& e) {
        return e.numero();
    }
    return 0;
}

TEST_F(Controles, UnElementChargeCopieLePremierEtResteCache)
{
    // Index 3 is loaded while 1 and 2 do not exist. Gaps are allowed: Count() is then 2, for
    // elements 0 and 3, while UBound() is 3.
    TextBox& t = Load(f->Texte, 3);
    EXPECT_EQ(t.Index(), 3);
    EXPECT_EQ(t.Tag(), "modèle");
    EXPECT_DOUBLE_EQ(t.Width(), f->Texte(0).Width());
    // The copy does not include visibility: a loaded element stays hidden until the program shows
    // it.
    EXPECT_FALSE(t.Visible());
    EXPECT_EQ(f->Texte.Count(), 2);
    EXPECT_EQ(f->Texte.UBound(), 3);
    t.Text("x");
    EXPECT_EQ(f->journal.last(), "Texte_Change 3")
        << "les éléments chargés reçoivent les gestionnaires du tableau";
    // The new element is placed right after element 0 in the form's list, not at its end.
    EXPECT_EQ(f->Controls().indexOf(&t), f->Controls().indexOf(&f->Texte(0)) + 1);
}

struct CasErreurTableau
{
    const char* quoi;
    // Receives the Texte array of the form, where only element 0 exists.
    std::function<void(ControlArray<TextBox>&)> action;
    int erreur;
};

void PrintTo(const CasErreurTableau& c, std::ostream* os)
{
    vztest::imprime(os, c.quoi);
}

class ErreursTableau : public Controles, public ::testing::WithParamInterface<CasErreurTableau>
{
};

TEST_P(ErreursTableau, LeveLErreurDeVb)
{
    EXPECT_EQ(numeroErreur([&] { GetParam().action(f->Texte); }), GetParam().erreur) << GetParam().quoi;
}

// Index 5 is missing (340), element 0 is already there (360) and belongs to the design (362), and
// 32768 is one past the largest 16-bit index. The last case reaches Vide through the parent form,
// because an array without an element has nothing to copy (343).
INSTANTIATE_TEST_SUITE_P(Cas, ErreursTableau,
    ::testing::Values(CasErreurTableau { "élément absent", [](auto& t) { t(5); }, 340 },
        CasErreurTableau { "décharger un absent", [](auto& t) { t.Unload(5); }, 340 },
        CasErreurTableau { "charger un existant", [](auto& t) { t.Load(0); }, 360 },
        CasErreurTableau { "décharger un élément du dessin", [](auto& t) { t.Unload(0); }, 362 },
        CasErreurTableau { "charger hors de la plage", [](auto& t) { t.Load(32768); }, 340 },
        CasErreurTableau { "charger dans un tableau sans élément",
            [](auto& t) { static_cast<frmControles&>(t.Parent()).Vide.Load(1); }, 343 }),
    vztest::NomLisible());

TEST(TableauRecharge, LesElementsChargesDisparaissentAuDechargementDeLaFenetre)
{
    Pilote pilote;
    // The test keeps its own form object, because the same object must be unloaded and then loaded
    // again.
    frmControles f;
    f.Show();
    Load(f.Texte, 2).Text("saisi");
    f.Texte(0).Text("dessin");
    ASSERT_TRUE(Unload(f));
    // Loading runs on the same object: element 0 must come back as designed, without the text
    // "dessin", and element 2 must be gone.
    Load(f);
    EXPECT_FALSE(f.Texte.existe(2));
    EXPECT_EQ(f.Texte.Count(), 1);
    EXPECT_EQ(f.Texte(0).Text(), "") << "le dessin revient au chargement suivant";
    // Would raise error 360 if the earlier element 2 were still registered.
    Load(f.Texte, 2);
    EXPECT_TRUE(f.Texte.existe(2));
}

TEST_F(Controles, DechargerUnElementLeRetire)
{
    Load(f->Texte, 1);
    Unload(f->Texte, 1);
    EXPECT_FALSE(f->Texte.existe(1));
    // One for each control of the form, with Texte(0) alone for its array and nothing for Vide:
    // the count is back to what it was before the Load.
    EXPECT_EQ(f->Controls().size(), 12);
}

TEST_F(Controles, ListeAvecDonneesEtClicAChaqueChangementDIndex)
{
    f->Liste.AddItem("B");
    // NewIndex() is the row where the last AddItem() landed, so it has to be read before another
    // row is added.
    f->Liste.ItemData(f->Liste.NewIndex(), 20);
    // Inserted at row 0, "A" pushes "B" down to row 1, and B's value 20 must move with it.
    f->Liste.AddItem("A", 0);
    f->Liste.ItemData(f->Liste.NewIndex(), 10);
    EXPECT_EQ(f->Liste.List(1), "B");
    EXPECT_EQ(f->Liste.ItemData(1), 20);
    EXPECT_EQ(f->Liste.ListIndex(), -1);
    EXPECT_TRUE(f->journal.isEmpty()) << "ajouter ne clique pas";
    // Setting the index from code raises Click just as the mouse does, unlike choosing a node in
    // the tree.
    f->Liste.ListIndex(1);
    EXPECT_EQ(f->journal, QStringList({ "Liste_Click 1" }));
    EXPECT_EQ(f->Liste.Text(), "B");
    pilote.cliqueEn(f->Liste, 10, 5);
    EXPECT_EQ(f->Liste.ListIndex(), 0);
    EXPECT_EQ(f->journal.last(), "Liste_Click 0");
    // Two rows give the valid indexes 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(numeroErreur([&] { f->Liste.ItemData(2); }), 381);
    f->Liste.RemoveItem(0);
    // Removing the chosen row leaves nothing selected; the choice does not pass to the next row.
    EXPECT_EQ(f->Liste.ListIndex(), -1);
    EXPECT_EQ(f->Liste.ListCount(), 1);
}

TEST_F(Controles, TopIndexFaitDefilerLaListe)
{
    // Sixty rows are far more than the list can show at once, so there is room to scroll row 20 to
    // the top.
    for (int i = 0; i < 60; ++i)
        f->Liste.AddItem(QStringLiteral("Ligne %1").arg(i));
    EXPECT_EQ(f->Liste.TopIndex(), 0);
    f->Liste.TopIndex(20);
    EXPECT_EQ(f->Liste.TopIndex(), 20);
    // The rows run from 0 to 59. The test asks only that 60 raises an error, not which one.
    EXPECT_NE(numeroErreur([&] { f->Liste.TopIndex(60); }), 0);
}

TEST_F(Controles, ListeTrieeEtSelectionMultiple)
{
    // Set before the rows are added. The order ignores case: by character code "alpha" would come
    // last, after "Charlie".
    f->Liste.Sorted(true);
    f->Liste.MultiSelect(2);
    for (const char* s : { "Charlie", "alpha", "Bravo" })
        f->Liste.AddItem(s);
    EXPECT_EQ(f->Liste.List(0), "alpha");
    EXPECT_EQ(f->Liste.List(2), "Charlie");
    f->Liste.Selected(0, true);
    f->Liste.Selected(2, true);
    EXPECT_EQ(f->Liste.SelCount(), 2);
    EXPECT_FALSE(f->Liste.Selected(1));
}

TEST_F(Controles, LesDonneesSuiventLeurLigne)
{
    f->Liste.Sorted(true);
    for (const auto& [texte, donnee] : { std::pair { "Charlie", 3 }, { "alpha", 1 }, { "Bravo", 2 } }) {
        f->Liste.AddItem(texte);
        // In a sorted list the row is not known in advance: "Charlie" lands at 0, "alpha" at 0
        // before it, then "Bravo" at 1 between them. NewIndex() follows these positions.
        f->Liste.ItemData(f->Liste.NewIndex(), donnee);
    }
    EXPECT_EQ(f->Liste.ItemData(0), 1);
    EXPECT_EQ(f->Liste.ItemData(1), 2);
    EXPECT_EQ(f->Liste.ItemData(2), 3);
    // Taking out row 0 moves the others up, and their values 2 and 3 have to move up with them.
    f->Liste.RemoveItem(0);
    EXPECT_EQ(f->Liste.List(0), "Bravo");
    EXPECT_EQ(f->Liste.ItemData(0), 2);
    EXPECT_EQ(f->Liste.ItemData(1), 3);
    f->Liste.Clear();
    EXPECT_EQ(f->Liste.ListCount(), 0);
    // Added after Clear(), the row reuses index 0 and must not inherit the value that row 0 held
    // before.
    f->Liste.AddItem("Delta");
    EXPECT_EQ(f->Liste.ItemData(0), 0) << "une ligne nouvelle part sans donnée";
}

TEST_F(Controles, LesTabulationsDeLaListeAlignentLesNoms)
{
    f->Liste.TabStops({ 63 });
    f->Liste.AddItem("\tW");
    // "MMM" must stay narrower than the tab stop; then both W start at the same place, whatever
    // precedes the tab.
    f->Liste.AddItem("MMM\tW");
    QListWidget* l = f->Liste.liste();
    DoEvents();
    // The picture is taken of the viewport because visualItemRect() gives its rectangles in
    // viewport coordinates.
    const QImage image = l->viewport()->grab().toImage();

    // The right end of the W after the tab: the same on both rows when the tab stop holds.
    auto finDuTexte = [&](int ligne) {
        const QRect bande = l->visualItemRect(l->item(ligne));
        int fin = -1;
        // Scans the whole row and keeps the rightmost dark pixel. A gray below 100 counts as text,
        // so the background and pale letter edges are ignored.
        for (int y = bande.top(); y <= bande.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) fin = std::max(fin, x);
        return fin;
    };
    EXPECT_EQ(finDuTexte(0), finDuTexte(1));
    // The W of the first row starts at 63 dialog units (a quarter of the average character each).
    const QRect bande = l->visualItemRect(l->item(0));
    // Starts beyond the right edge, so the first dark pixel found replaces it and the smallest x
    // wins.
    int debut = image.width();
    for (int y = bande.top(); y <= bande.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) debut = std::min(debut, x);
    // With an average character 8 pixels wide, this gives 2 + 63 * 8 / 4 = 128.
    const double attendu = 2 + 63 * QFontMetricsF(l->font()).averageCharWidth() / 4;
    // The margin of 3 pixels allows for rounding and for the blank space beside the drawn letter.
    EXPECT_NEAR(debut, attendu, 3);
}

TEST_F(Controles, LaBarreDeDefilementSeTaitQuandOnLeDemande)
{
    f->Barre.Max(1000);
    f->Barre.Value(10);
    // Changes the value without raising Change, so the journal keeps only the entry for 10.
    f->Barre.ValeurMuette(20);
    EXPECT_EQ(f->Barre.Value(), 20);
    EXPECT_EQ(f->journal, QStringList({ "Barre_Change 10" }));
    // A bound must fit in 16 bits, whose maximum is 32767. The refused call leaves Max at 1000,
    // which makes 1001 fail on the next line.
    EXPECT_EQ(numeroErreur([&] { f->Barre.Max(40000); }), 380);
    EXPECT_EQ(numeroErreur([&] { f->Barre.Value(1001); }), 380);
}

TEST_F(Controles, UneBarreAMinSuperieurAMaxVaDansLAutreSens)
{
    // Max 0 with Min 10 makes a reversed bar: the top stands for 10 and moving down lowers the
    // value.
    f->Barre.Max(0);
    f->Barre.Min(10);
    EXPECT_EQ(f->Barre.Min(), 10) << "Qt ne sait pas tenir Min au-dessus de Max";
    EXPECT_EQ(f->Barre.Max(), 0);
    f->Barre.ValeurMuette(10);
    auto* barre = static_cast<QScrollBar*>(f->Barre.widget());
    // Qt needs its minimum below its maximum, so the Qt value is not the VB value: here VB's 10
    // sits at Qt's minimum.
    EXPECT_EQ(barre->value(), barre->minimum()) << "Min se tient en haut";
    // The allowed range is still 0 to 10, whichever bound is the larger.
    EXPECT_EQ(numeroErreur([&] { f->Barre.Value(11); }), 380);
    pilote.focus(f->Barre);
    f->journal.clear();
    pilote.touche(vbKeyDown);
    EXPECT_EQ(f->Barre.Value(), 9) << "vers le bas, on va vers Max";
    EXPECT_EQ(f->journal, QStringList({ "Barre_Change 9" }));
    // The range becomes 0 to 20, which still holds 9, so the value does not move.
    f->Barre.Min(20);
    EXPECT_EQ(f->Barre.Value(), 9) << "la valeur reste quand elle tient dans la plage";
    // The range is now 15 to 20. The value 9 falls outside and goes to 15, the nearer bound,
    // without raising Change.
    f->Barre.Max(15);
    EXPECT_EQ(f->Barre.Value(), 15) << "sinon elle va à la borne la plus proche";
    EXPECT_EQ(f->journal, QStringList({ "Barre_Change 9" }));
}

TEST_F(Controles, CaseACocherATroisEtats)
{
    // Setting the value from code raises Click as well, which is why the journal starts with
    // "Coche_Click 2".
    f->Coche.Value(vbGrayed);
    EXPECT_EQ(f->Coche.Value(), vbGrayed);
    // From the grayed state a click leads to checked and the next one to unchecked.
    pilote.clique(f->Coche);
    EXPECT_EQ(f->Coche.Value(), vbChecked);
    pilote.clique(f->Coche);
    EXPECT_EQ(f->Coche.Value(), vbUnchecked);
    EXPECT_EQ(f->journal, QStringList({ "Coche_Click 2", "Coche_Click 1", "Coche_Click 0" }));
}

TEST_F(Controles, ZoneMultiligneEnCrLfEtSelection)
{
    // Line ends must come back as CR LF, although Qt's text widgets hold a single newline
    // character between lines.
    f->Memo.Text("un\r\ndeux");
    EXPECT_EQ(f->Memo.Text(), "un\r\ndeux");
    f->Texte(0).Text("abcdef");
    // Positions count from 0: starting at 2 with a length of 3 in "abcdef" selects "cde".
    f->Texte(0).SelStart(2);
    f->Texte(0).SelLength(3);
    EXPECT_EQ(f->Texte(0).SelText(), "cde");
    // Locked stops what the user types; the text must be the same after the pilot's attempt.
    f->Texte(0).Locked(true);
    pilote.saisit(f->Texte(0), "zz");
    EXPECT_EQ(f->Texte(0).Text(), "abcdef");
}

TEST_F(Controles, LaMinuterieBatQuandElleEstArmee)
{
    f->Minuterie.Interval(10);
    DoEvents();
    // An interval alone does not start the timer: the wait must run out without a "Tick".
    EXPECT_FALSE(pilote.attend([&] { return f->journal.contains("Tick"); }, 60));
    f->Minuterie.Enabled(true);
    // The limit is far longer than the interval, so a busy machine still has time to deliver the
    // first tick.
    EXPECT_TRUE(pilote.attend([&] { return f->journal.contains("Tick"); }, 1000));
}

TEST_F(Controles, ArbreParClesEtRelations)
{
    f->Arbre.Add("R", "Racine");
    f->Arbre.Add("R", tvwChild, "B", "Bêta");
    // tvwPrevious makes "A" a sibling of "B" placed just before it, so R's first child is "A"
    // though "B" was added first.
    f->Arbre.Add("B", tvwPrevious, "A", "Alpha");
    Node r = f->Arbre.node("R");
    EXPECT_EQ(r.Children(), 2);
    EXPECT_EQ(r.Child().Key(), "A");
    EXPECT_EQ(r.Child().Next().Text(), "Bêta");
    EXPECT_EQ(f->Arbre.node("B").Parent().Key(), "R");
    // The first Add succeeds and the second raises 35602 for the repeated key. "X" therefore stays
    // in the tree, which the last count relies on.
    EXPECT_EQ(numeroErreur([&] {
        f->Arbre.Add("X", "doublon");
        f->Arbre.Add("X", "doublon");
    }),
        35602);
    f->Arbre.SelectedItem(f->Arbre.node("A"));
    EXPECT_TRUE(f->journal.isEmpty()) << "choisir par le code ne clique pas";
    // Removing "R" takes its children "A" and "B" along; of the four nodes only "X" is left.
    f->Arbre.Remove("R");
    EXPECT_EQ(f->Arbre.Count(), 1);
}

// A click on a node tells, before the node is chosen, which keys were held and which node lies
// under the pointer; a double click comes after the node was chosen.
TEST_F(Controles, ArbreCliquesAvecTouchesEtImagesParCle)
{
    QPixmap rouge(16, 16);
    rouge.fill(Qt::red);
    f->Images.Add(rouge, "rouge");
    // The list is attached before a node names its picture by key.
    f->Arbre.setImageList(&f->Images);
    f->Arbre.Add("R", "Racine");
    f->Arbre.Add("R", tvwChild, "A", "Alpha").Image(QStringLiteral("rouge"));
    // "A" is hidden while its parent is closed, and the pilot has to click it.
    f->Arbre.node("R").Expanded(true);
    EXPECT_EQ(f->Arbre.node("A").ImageKey(), "rouge");
    EXPECT_TRUE(f->Arbre.node("R").ImageKey().isEmpty());
    pilote.cliqueNoeud(f->Arbre, "R", vbCtrlMask);
    pilote.cliqueNoeud(f->Arbre, "A", vbShiftMask);
    // 2 is the Ctrl mask and 1 the Shift mask. For each click, MouseDown comes before NodeClick.
    EXPECT_EQ(f->journal, (QStringList { "MouseDown 2 R", "NodeClick R", "MouseDown 1 A", "NodeClick A" }));
    f->journal.clear();
    pilote.doubleCliqueNoeud(f->Arbre, "R");
    // A double click also raises the events of a plain click, so the test looks for one entry and
    // does not compare the whole journal.
    EXPECT_TRUE(f->journal.contains("DblClick R")) << f->journal.join(u'|').toStdString();
    // A point far below the last row gives a Node for which existe() is false.
    EXPECT_FALSE(f->Arbre.HitTest(10, 30000).existe());
}

TEST_F(Controles, BarreDEtatEtOnglets)
{
    f->Statut.AddPanel("Prêt", "etat");
    f->Statut.AddPanel("", "heure");
    // The panel is found by its key, the second argument of AddPanel(), and not by its position.
    f->Statut.PanelText("heure", "12:00");
    EXPECT_EQ(f->Statut.texteVisible(), "Prêt|12:00");
    // Style 1 shows the single SimpleText in place of the panels.
    f->Statut.Style(1);
    f->Statut.SimpleText("Calcul en cours");
    EXPECT_EQ(f->Statut.texteVisible(), "Calcul en cours");
    // QRect::bottom() is the last row inside the rectangle: in an area 400 pixels high, a bar that
    // touches the bottom ends at 399.
    EXPECT_EQ(f->Statut.widget()->geometry().bottom(), f->zoneClient()->height() - 1);
    f->Onglets.AddTab("&Général");
    f->Onglets.AddTab("&Options");
    pilote.envoie("%o");
    // Tabs count from 1, so "&Options" is 2. The journal holds a single entry, so adding the tabs
    // raised no Click.
    EXPECT_EQ(f->Onglets.SelectedItem(), 2);
    EXPECT_EQ(f->journal, QStringList({ "Onglet 2" }));
}

TEST_F(Controles, DialogueAnnuleLeve32755AvecCancelError)
{
    f->Dialogue.CancelError = true;
    // The user's answer is queued before the dialog opens, since ShowOpen() needs it during the
    // call.
    pilote.dialogues().annule();
    EXPECT_EQ(numeroErreur([&] { f->Dialogue.ShowOpen(); }), cdlCancel);
    f->Dialogue.CancelError = false;
    pilote.dialogues().annule();
    f->Dialogue.FileName = "avant.txt";
    // With CancelError off, a cancelled dialog returns normally, and the unchanged FileName is the
    // sign that nothing was chosen.
    f->Dialogue.ShowOpen();
    EXPECT_EQ(f->Dialogue.FileName, "avant.txt");
}

TEST_F(Controles, CouleurEtPoliceRendentLeChoixEtAnnulerNeChangeRien)
{
    ReponseDialogue couleur;
    couleur.annule = false;
    couleur.couleur = 0x00FF00;
    pilote.dialogues().reponds(couleur);
    // The current colour is handed to the dialog as its starting point; the recorded request is
    // checked for it further down.
    f->Dialogue.Color = 0x123456;
    f->Dialogue.ShowColor();
    EXPECT_EQ(f->Dialogue.Color, 0x00FF00);
    ReponseDialogue police;
    police.annule = false;
    police.police = "Arial";
    police.taillePolice = 12;
    police.gras = true;
    pilote.dialogues().reponds(police);
    f->Dialogue.FontName = "Courier New";
    f->Dialogue.ShowFont();
    EXPECT_EQ(f->Dialogue.FontName, "Arial");
    EXPECT_DOUBLE_EQ(f->Dialogue.FontSize, 12);
    EXPECT_TRUE(f->Dialogue.FontBold);
    EXPECT_FALSE(f->Dialogue.FontItalic);
    pilote.dialogues().annule();
    f->Dialogue.ShowColor();
    EXPECT_EQ(f->Dialogue.Color, 0x00FF00);
    // Requests are recorded for cancelled dialogs too, hence three: colour, font and the second
    // colour.
    const auto& demandes = pilote.dialogues().demandes();
    ASSERT_EQ(demandes.size(), 3);
    EXPECT_EQ(demandes[0].type, DemandeDialogue::Type::Couleur);
    EXPECT_EQ(demandes[0].couleur, 0x123456) << "la boîte part de la couleur en cours";
    EXPECT_EQ(demandes[1].type, DemandeDialogue::Type::Police);
    EXPECT_EQ(demandes[1].police, "Courier New");
}

TEST_F(Controles, OuvrirUnFichierAbsentLeSignaleEtRedemande)
{
    QTemporaryDir dossier;
    const QString present = dossier.filePath("present.txt");
    // Opening for writing creates an empty file, which is enough for the existence check.
    QFile(present).open(QIODevice::WriteOnly);
    f->Dialogue.Flags = cdlOFNFileMustExist;
    // The answers follow the order of the questions: a missing file, OK to the warning, then a
    // file that exists. ShowOpen() asks again by itself until the choice is valid.
    pilote.dialogues().repondsFichier(dossier.filePath("absent.txt"));
    pilote.messages().reponds("OK");
    pilote.dialogues().repondsFichier(present);
    f->Dialogue.ShowOpen();
    EXPECT_EQ(f->Dialogue.FileName, present);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_TRUE(pilote.messages().boites().first().texte.contains("introuvable"));
}

TEST_F(Controles, EnregistrerSurUnFichierExistantDemandeConfirmation)
{
    QTemporaryDir dossier;
    const QString existant = dossier.filePath("export.ecx");
    QFile(existant).open(QIODevice::WriteOnly);
    f->Dialogue.Flags = cdlOFNOverwritePrompt;
    f->Dialogue.Filter = "Fichiers ECX|*.ecx|Tous|*.*";
    f->Dialogue.DefaultExt = "ecx";
    pilote.dialogues().repondsFichier(existant);
    // Refusing to overwrite brings the dialog back, so a second file name must be queued: two
    // requests in all, but a single message box.
    pilote.messages().reponds("Non");
    pilote.dialogues().repondsFichier(dossier.filePath("nouveau"));
    f->Dialogue.ShowSave();
    // "nouveau" was typed without an extension and DefaultExt completed it. That name is not on
    // disk, so no second confirmation is asked.
    EXPECT_EQ(f->Dialogue.FileName, dossier.filePath("nouveau.ecx"));
    EXPECT_EQ(f->Dialogue.FileTitle(), "nouveau.ecx");
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_TRUE(pilote.messages().boites().first().texte.contains("existe déjà"));
    EXPECT_EQ(pilote.dialogues().demandes().size(), 2);
    // The VB filter alternates label and pattern between bars; Qt wants each pattern in brackets
    // after its label and pairs separated by ";;".
    EXPECT_EQ(filtreQt(f->Dialogue.Filter), "Fichiers ECX (*.ecx);;Tous (*.*)");
}

TEST_F(Controles, TabIndexRenumeroteEtTabStopSaute)
{
    // Design order: Titre, Texte(0), Liste, Barre, Coche, Memo...
    EXPECT_EQ(f->Texte(0).TabIndex(), 1);
    // Moving Coche from 4 to 0 pushes those before it up by one: Titre becomes 1, Texte(0) 2,
    // Liste 3 and Barre 4.
    f->Coche.TabIndex(0);
    EXPECT_EQ(f->Coche.TabIndex(), 0);
    EXPECT_EQ(f->Texte(0).TabIndex(), 2);
    // Liste keeps its place in the order but Tab passes over it, so the next stop after Texte(0)
    // is Barre.
    f->Liste.TabStop(false);
    pilote.focus(f->Texte(0));
    pilote.envoie("{TAB}");
    EXPECT_EQ(Screen::ActiveControl(), &f->Barre);
}

TEST(Options, UneOptionChoisieEteintLesAutresDuMemeConteneur)
{
    Pilote pilote;
    class frmOptions : public Form
    {
    public:
        frmOptions()
            : Form("frmOptions")
        {
        }
        ControlArray<OptionButton> Choix { this, "Choix" };
        Frame Cadre { this, "Cadre" };
        OptionButton Seule { this, "Seule" };
        int clics = 0;

    protected:
        void Construit() override
        {
            for (int i = 0; i < 2; ++i) {
                Choix.cree(i).Move(100, 100 + i * 400, 1500, 300);
                Choix(i).Caption(QStringLiteral("Choix %1").arg(i));
            }
            Cadre.Move(2000, 100, 2000, 1200);
            // The container is set before Move(), so the coordinates that follow are relative to
            // the frame.
            Seule.Container(Cadre);
            Seule.Move(100, 300, 1500, 300);
            // Counts the clicks of the Choix array only; choosing Seule is not included.
            Choix.lie(&OptionButton::Click, [this](int) { ++clics; });
        }
    };
    auto& f = Nouvelle<frmOptions>();
    f.Show();
    // Chosen first, so that it would be switched off by the choices below if it shared their
    // group.
    f.Seule.Value(true);
    f.Choix(0).Value(true);
    pilote.clique(f.Choix(1));
    EXPECT_FALSE(f.Choix(0).Value());
    EXPECT_TRUE(f.Choix(1).Value());
    EXPECT_TRUE(f.Seule.Value()) << "une option dans un cadre forme son propre groupe";
    // One for the value set by code and one for the mouse click. Switching off Choix(0) as a
    // consequence does not count.
    EXPECT_EQ(f.clics, 2);
    f.Choix(1).Value(false);
    EXPECT_FALSE(f.Choix(1).Value()) << "le code peut éteindre toutes les options";
    // Positions are rounded to whole pixels of 15 twips: 100 / 15 is 6.67, rounded to 7 pixels,
    // which read back as 105.
    EXPECT_DOUBLE_EQ(f.Seule.Left(), 105) << "position dans le cadre, en twips";
}

TEST(Cadre, UnControleOublieLeCadreDechargeQuiLeContenait)
{
    Pilote pilote;
    class frmCadres : public Form
    {
    public:
        frmCadres()
            : Form("frmCadres")
        {
        }
        ControlArray<Frame> Cadres { this, "Cadres" };
        Label Texte { this, "Texte" };

    protected:
        void Construit() override { Cadres.cree(0).Move(100, 100, 2000, 1200); }
    };
    auto& f = Nouvelle<frmCadres>();
    f.Show();
    // Only an element loaded at run time can be unloaded, so the container is element 1 and not
    // the design's element 0.
    Frame& cadre = Load(f.Cadres, 1);
    f.Texte.Container(cadre);
    EXPECT_EQ(f.Texte.Container(), &cadre);
    Unload(f.Cadres, 1);
    // The label outlives its frame and must give null, not a pointer to the freed object. The
    // reference cadre may not be used from here on.
    EXPECT_EQ(f.Texte.Container(), nullptr) << "le cadre déchargé n'existe plus";
    // Unloading the window reads the container of each control: none may be the freed frame.
    Unload(f);
    EXPECT_EQ(f.Texte.Container(), nullptr);
}

TEST(Combo, ListeDeroulanteEtTexteLibre)
{
    Pilote pilote;
    class frmCombo : public Form
    {
    public:
        frmCombo()
            : Form("frmCombo")
        {
        }
        ComboBox Cbo { this, "Cbo" };
        ProgressBar Jauge { this, "Jauge" };
    };
    auto& f = Nouvelle<frmCombo>();
    f.Show();
    QStringList journal;
    f.Cbo.Click = [&] { journal << "Click"; };
    f.Cbo.Change = [&] { journal << "Change"; };
    // In style 2 the text can only be one of the rows.
    f.Cbo.Style(2);
    f.Cbo.AddItem("Euro");
    f.Cbo.AddItem("Franc");
    f.Cbo.ItemData(1, 6);
    // Matches the row "Franc" whatever the case, selects it and raises Click, not Change.
    f.Cbo.Text("franc");
    EXPECT_EQ(f.Cbo.ListIndex(), 1);
    EXPECT_EQ(f.Cbo.ItemData(f.Cbo.ListIndex()), 6);
    EXPECT_EQ(numeroErreur([&] { f.Cbo.Text("Dollar"); }), 383);
    // In style 0 free text is accepted: the "Dollar" refused with 383 just before now goes in and
    // raises Change.
    f.Cbo.Style(0);
    f.Cbo.Text("Dollar");
    // The refused text left no entry, and neither did filling the list.
    EXPECT_EQ(journal, QStringList({ "Click", "Change" }));
    f.Jauge.Max(200);
    f.Jauge.Value(50);
    // Max is 200, so 201 is the first value refused.
    EXPECT_EQ(numeroErreur([&] { f.Jauge.Value(201); }), 380);
}

TEST(Dossier, ParcourirRendLeDossierOuRien)
{
    Pilote pilote;
    // One answer is queued for two calls: the first uses it up, and the second, left without one,
    // returns an empty string.
    pilote.dialogues().repondsFichier("/tmp");
    EXPECT_EQ(ParcourirDossier("Choisir"), "/tmp");
    EXPECT_EQ(ParcourirDossier("Choisir"), "");
}

} // namespace
