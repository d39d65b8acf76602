// The icon bar's layouts: the first start without any layout, the default layouts, the
// conversion of an older layout, the three edits and a layout of a later version.

#include "shell/barreicones.h"

#include "core/etat.h"
#include "tests/company/fixture.h"

#include <QFile>

namespace shell {
// A place prints as its tag, a separator as "|".
void PrintTo(const PlaceBarre& p, std::ostream* os)
{
    *os << (p.separateur ? "|" : p.tag.toStdString());
}
} // namespace shell

using namespace shell;

namespace {

// The order matters: an older layout names a button by its index in this list, so index 3 means
// "Saisie écritures".
const QStringList kTags { QStringLiteral("Choix dossier"), QStringLiteral("Plan comptable Général"),
    QStringLiteral("Plan comptable société"), QStringLiteral("Saisie écritures") };

// The tests share the one object that barreIcones() returns. SetUp points it at a program folder
// and a workstation of the test's own, and TearDown has to undo what it was given.
class BarreIconesTest : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        QDir(tmp.path()).mkpath(QStringLiteral("programme"));
        core::programme().RepProgramme = vztest::dossierWindows(tmp.path() + QStringLiteral("/programme")).chopped(1);
        // The number becomes part of the layout's file name: "01" gives MENUICO01.XML.
        core::programme().NumPoste = QStringLiteral("01");
        barreIcones().Reconstruit = [this] { ++reconstructions; };
    }
    void TearDown() override
    {
        // The callback captures this fixture; left in place, an edit in a later test would call
        // into a destroyed object.
        barreIcones().Reconstruit = nullptr;
        // An empty document puts the bar back to "not loaded", which the tests that look at it
        // before any load count on.
        barreIcones().document() = qorxml::Document();
        CompanyTest::TearDown();
    }
    BarreIcones& charge(bool creation = true)
    {
        barreIcones().ChargeBarreIcones(QStringLiteral("BoutonIco"), kTags, creation);
        return barreIcones();
    }
    // A bar not loaded and an empty bar both come out as an empty list here. Tests that must tell
    // them apart ask Places() itself.
    QList<PlaceBarre> places() { return barreIcones().Places().value_or(QList<PlaceBarre> {}); }
    static PlaceBarre b(const QString& tag) { return { false, tag }; }
    static PlaceBarre sep() { return { true, QString() }; }
    QString fichierPoste(const QString& poste = QStringLiteral("01")) const
    {
        return donnees() + QStringLiteral("/MENUICO") + poste + QStringLiteral(".XML");
    }
    int reconstructions = 0;
};

// With neither a workstation layout nor a default one, the user is told once and an empty layout
// is written at once, without waiting for an edit.
TEST_F(BarreIconesTest, SansAucuneDispositionUneBarreVideEstCreeePourLePoste)
{
    BarreIcones& barre = charge();
    EXPECT_EQ(barre.Cle(), QStringLiteral("MENUICO"));
    EXPECT_EQ(textesBoites(),
        QStringList { QStringLiteral("\nImpossible de trouver la barre d'icones par défaut.\nUne barre d'icones vide va être chargée.") });
    ASSERT_TRUE(QFile::exists(fichierPoste()));
    // Read back from the disk in a separate document, so that it is the file which is checked and
    // not the bar in memory.
    qorxml::Document d;
    d.Load(fichierPoste());
    EXPECT_EQ(d.Root().Name(), QStringLiteral("toolbar"));
    EXPECT_EQ(d.Root().GetAttribute(QStringLiteral("version")), QStringLiteral("5"));
    ASSERT_FALSE(d.Root().FirstChild(QStringLiteral("items")).IsNothing());
    EXPECT_EQ(d.Root().FirstChild(QStringLiteral("items")).ChildCount(), 0);
    ASSERT_TRUE(barre.Places().has_value());
    EXPECT_TRUE(barre.Places()->isEmpty());
    // The second start finds it and says nothing.
    ecran->vide();
    charge();
    EXPECT_TRUE(textesBoites().isEmpty());
}

// With creation refused, a missing layout leaves Places() without a value, shows no message and
// writes no file.
TEST_F(BarreIconesTest, SansCreationLaBarreResteTelleQuelle)
{
    EXPECT_FALSE(charge(false).Places().has_value());
    EXPECT_TRUE(textesBoites().isEmpty());
    EXPECT_FALSE(QFile::exists(fichierPoste()));
}

// The default layout lies in the program folder and is only a starting point: an edit goes to the
// workstation's own file, which is preferred from then on.
TEST_F(BarreIconesTest, DeuxPostesPartentDeLaDispositionParDefautEtGardentLaLeur)
{
    ecrit(tmp.path() + QStringLiteral("/programme/MENUICO.XML"),
        "<toolbar version=\"5\"><items><item type=\"bouton\" tag=\"Saisie écritures\"/><item type=\"SEPARATEUR\"/>"
        "<item type=\"bouton\" tag=\"Inconnu\"/><item type=\"bouton\" tag=\"Choix dossier\"/></items></toolbar>");
    EXPECT_EQ(places(), (QList<PlaceBarre> {}));
    charge();
    // "Inconnu" is not among the known tags, yet it keeps its place in the layout instead of being
    // dropped.
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[3]), sep(), b(QStringLiteral("Inconnu")), b(kTags[0]) }));
    EXPECT_TRUE(textesBoites().isEmpty());
    // Removes the separator, leaving three places out of four, and this first edit creates
    // MENUICO01.XML.
    barreIcones().SupprimeElementBarre(1);
    EXPECT_TRUE(QFile::exists(fichierPoste()));
    core::programme().NumPoste = QStringLiteral("02");
    charge();
    // Still four places, so the edit made by workstation 01 did not reach the default file.
    EXPECT_EQ(places().size(), 4) << "workstation 02 starts from the default";
    core::programme().NumPoste = QStringLiteral("01");
    charge();
    EXPECT_EQ(places().size(), 3);
}

// In the older form "-" is a separator and INDEXBOUTON an index into kTags. Only buttons of the
// control given to charge() are kept, whatever its case: "AUTRE" is skipped, so four entries give
// three places.
TEST_F(BarreIconesTest, UneAncienneDispositionEstConvertieEtReecriteALaPremiereModification)
{
    ecrit(fichierPoste(),
        "<BARRE><BOUTONS><BOUTON BOUTON=\"BOUTONICO\" INDEXBOUTON=\"3\"/><BOUTON BOUTON=\"-\" INDEXBOUTON=\"0\"/>"
        "<BOUTON BOUTON=\"AUTRE\" INDEXBOUTON=\"1\"/><BOUTON BOUTON=\"BOUTONICO\" INDEXBOUTON=\"1\"/></BOUTONS></BARRE>");
    charge();
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[3]), sep(), b(kTags[1]) }));
    EXPECT_TRUE(contenu(fichierPoste()).contains("BOUTONS")) << "the file waits for the first edit";
    // Moves the last place to the front. This edit saves the whole bar in the new form, with the
    // version and the control's name.
    barreIcones().DeplaceElementBarre(2, 0);
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[1]), b(kTags[3]), sep() }));
    const QByteArray ecrit = contenu(fichierPoste());
    EXPECT_FALSE(ecrit.contains("BOUTONS"));
    EXPECT_TRUE(ecrit.contains("ctlname=\"BOUTONICO\""));
    EXPECT_TRUE(ecrit.contains("version=\"5\""));
}

TEST_F(BarreIconesTest, PlacerDeplacerEtSupprimer)
{
    charge();
    BarreIcones& barre = barreIcones();
    barre.PlaceBoutonBarre(0, kTags[0], false);
    barre.PlaceBoutonBarre(1, kTags[1], false);
    barre.PlaceBoutonBarre(2, kTags[2], false);
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[0]), b(kTags[1]), b(kTags[2]) }));
    // One rebuild for each of the three edits.
    EXPECT_EQ(reconstructions, 3);
    // A button already on the bar moves instead of coming twice.
    barre.PlaceBoutonBarre(0, kTags[2], false);
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[2]), b(kTags[0]), b(kTags[1]) }));
    // Separators may repeat.
    barre.PlaceBoutonBarre(1, QString(), true);
    barre.PlaceBoutonBarre(9, QString(), true);
    // Position 9 is past the four places, so the second separator goes to the end.
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[2]), sep(), b(kTags[0]), b(kTags[1]), sep() }));
    // Dropped on the next element, an element keeps its place.
    barre.DeplaceElementBarre(2, 3);
    // The target is a gap counted before the element is taken out: moving 2 to 3 puts it just
    // before its own successor, which changes nothing.
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[2]), sep(), b(kTags[0]), b(kTags[1]), sep() }));
    // With five places, 5 is the gap after the last one. Once the element is removed, that gap
    // becomes position 4, the end of the bar.
    barre.DeplaceElementBarre(0, 5);
    EXPECT_EQ(places(), (QList<PlaceBarre> { sep(), b(kTags[0]), b(kTags[1]), sep(), b(kTags[2]) }));
    barre.SupprimeElementBarre(0);
    // Four places are left, so position 7 does not exist and the call changes nothing.
    barre.SupprimeElementBarre(7);
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[0]), b(kTags[1]), sep(), b(kTags[2]) }));
    // A button placed past the end of the bar goes last.
    barre.PlaceBoutonBarre(12, kTags[0], false);
    // The button was already at position 0, so it is taken out there and added at the end: the bar
    // still has four places.
    EXPECT_EQ(places(), (QList<PlaceBarre> { b(kTags[1]), sep(), b(kTags[2]), b(kTags[0]) }));
}

// Version 6 is above the 5 this program writes. The bar counts as loaded but holds no place, even
// though the item's tag is a known one.
TEST_F(BarreIconesTest, UneDispositionPlusRecenteNePlaceRien)
{
    ecrit(fichierPoste(), "<toolbar version=\"6\"><items><item type=\"bouton\" tag=\"Choix dossier\"/></items></toolbar>");
    ASSERT_TRUE(charge().Places().has_value());
    EXPECT_TRUE(barreIcones().Places()->isEmpty());
}

} // namespace
