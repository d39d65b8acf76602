// The copy window through the forms test driver: the company list without the open company, the
// kinds selected at opening, Enter switching a kind's mode, the select-all button, and its picture.

#include "tests/company/fenetres/fixture.h"

#include "company/copiedonnees.h"
#include "company/fenetres/frmcopydata.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

#include <QDir>

using namespace company;

namespace {

class CopieFenetre : public CompanyFenetresTest
{
protected:
    // Three companies with a marker each, of which ABC is made the open one by its code and its
    // folder. A database is needed for ABC alone, the only one the window works from here; SRC and
    // ZED just have to be listed.
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        for (const char* code : { "ABC", "SRC", "ZED" }) {
            QDir().mkpath(donnees() + u'/' + QString::fromLatin1(code));
            ecrit(donnees() + u'/' + QString::fromLatin1(code) + QStringLiteral("/Ste.Dat"), QByteArray(code) + " SARL\r\n");
        }
        core::dossier().CodeDossier = QStringLiteral("ABC");
        core::dossier().RepDossier = donneesWin() + QStringLiteral("ABC\\");
        const QString chemin = donnees() + QStringLiteral("/ABC/Vurezo.mdb");
        dao::DBEngine().CreateDatabase(chemin).Close();
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    }
    // The driver goes before the database closes, so no window is left that could still use it.
    void TearDown() override
    {
        pilote.reset();
        core::base().DbDossier.Close();
        CompanyFenetresTest::TearDown();
    }
    // Looks the window up at each call. Once it is closed the driver returns null, which the cast
    // keeps, so the same helper shows both that it is open and that it is gone.
    frmCopyData* fenetre() { return dynamic_cast<frmCopyData*>(pilote->fenetre(QStringLiteral("frmCopyData"))); }
};

TEST_F(CopieFenetre, LeModeDossierListeLesAutresSocietesEtBasculeLesModes)
{
    OuvreCopieDonnees(CopieDossier);
    frmCopyData* f = fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("Copie de données (dossier)"));
    ASSERT_EQ(f->LstSoc.ListCount(), 2) << "the open company is left out";
    EXPECT_TRUE(f->LstSoc.List(0).startsWith(QStringLiteral("SRC")));
    ASSERT_EQ(f->Tables.ListCount(), 10);
    for (int i = 0; i < f->Tables.ListCount(); ++i)
        EXPECT_TRUE(f->Tables.Selected(i)) << i;
    EXPECT_TRUE(f->Tables.List(1).endsWith(QStringLiteral("\tRemplacer")));
    // Enter on an item switches its mode.
    pilote->focus(f->Tables);
    // Item 1 starts in the mode "Remplacer"; one Enter turns it to "Ajouter", shown after the tab
    // in its text.
    f->Tables.ListIndex(1);
    pilote->touche(forms::vbKeyReturn);
    EXPECT_TRUE(f->Tables.List(1).endsWith(QStringLiteral("\tAjouter"))) << f->Tables.List(1).toStdString();
    // The select-all button deselects everything, then selects it again.
    pilote->clique(f->Bouton(2));
    for (int i = 0; i < f->Tables.ListCount(); ++i)
        EXPECT_FALSE(f->Tables.Selected(i)) << i;
    // Validating without a kind says so.
    pilote->messages().reponds(1);
    pilote->clique(f->Bouton(1));
    EXPECT_EQ(textesBoites(), QStringList { "Vous devez sélectionner au moins une table !" });
    // Entry "123" is reserved at opening and released at closing: one here, zero after Escape.
    EXPECT_EQ(nombre(QStringLiteral("123")), 1) << "the option is held while the window is open";
    pilote->touche(forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_EQ(fenetre(), nullptr);
    EXPECT_EQ(nombre(QStringLiteral("123")), 0);
}

TEST_F(CopieFenetre, LeModeStandardCacheLaListeDesSocietes)
{
    OuvreCopieDonnees(CopieStandard);
    frmCopyData* f = fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("Copie de données (standard)"));
    EXPECT_FALSE(f->LstSoc.Visible());
    // The standard copy offers five kinds where the company copy offers ten, and no source company
    // to choose.
    EXPECT_EQ(f->Tables.ListCount(), 5);
    if (const QByteArray dossier = qgetenv("VZ_IMAGES"); !dossier.isEmpty()) {
        // The standard window is unloaded first so that the company mode opens a fresh one. It is
        // looked up again for the picture, as f refers to the window just unloaded.
        forms::Unload(*f);
        OuvreCopieDonnees(CopieDossier);
        EXPECT_TRUE(pilote->capture(*fenetre(), QString::fromLocal8Bit(dossier) + QStringLiteral("/copie-des-donnees.png")));
    }
}

} // namespace
