// The filter and sort window "Filtres et Tris..." driven as a user would: the proposed sort, a
// field chosen in the chooser, a value checked when it is left, "&Supprimer", and the window kept
// loaded between openings with its position.

#include "core/ini.h"
#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/frmlistechamps.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "tests/lists/base_listes.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace lists;

namespace {

class FenetreFiltre : public BaseListesTest
{
protected:
    void SetUp() override
    {
        BaseListesTest::SetUp();
        ecran.reset(); // the boxes are the windows' own, answered by the driver
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        pilote.reset();
        BaseListesTest::TearDown();
    }
    FrmFiltre& ouvre(bool classementInvisible = false)
    {
        FrmFiltre& f = forms::Nouvelle<FrmFiltre>();
        f.UneSeuleTableClass(true);
        f.ClassementInvisible(classementInvisible);
        f.TableEdition(QStringLiteral("PlanCp"));
        f.Show();
        return f;
    }
    // The chooser, when it opens, picks the line shown as `libelle`.
    void choisira(const QString& libelle)
    {
        pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this, libelle](forms::Form& choix) {
            auto& c = dynamic_cast<frmListeChamps&>(choix);
            for (int i = 0; i < c.lstChamps.ListCount(); ++i)
                if (c.lstChamps.List(i) == libelle) c.lstChamps.ListIndex(i);
            pilote->touche(forms::vbKeyReturn);
        });
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FenetreFiltre, LesLignesSaisiesDonnentLaConditionEtLOrdre)
{
    FrmFiltre& f = ouvre();
    EXPECT_TRUE(f.Caption().endsWith(QStringLiteral(" - Classements et Filtres ")));
    EXPECT_EQ(f.txtClass(0).Text(), QStringLiteral("N° de compte"));
    EXPECT_FALSE(f.IsDataInFiltre());
    EXPECT_FALSE(f.Bouton(2).Enabled());
    EXPECT_EQ(f.SqlOrder(), QStringLiteral("PlanCp.Compte"));

    choisira(QStringLiteral("PlanCp.Solde"));
    f.ChoisitChampLigne(0);
    EXPECT_EQ(f.Combo(0).Text(), QStringLiteral(">="));
    EXPECT_TRUE(f.Bouton(2).Enabled());
    pilote->saisit(f.txtFiltre(4), QStringLiteral("12.5"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.txtFiltre(4).Text(), QStringLiteral("12,5"));
    choisira(QStringLiteral("PlanCp.Creation"));
    f.ChoisitChampLigne(1);
    f.Combo(1).ListIndex(OperateursFiltre().indexOf(QStringLiteral("Entre")));
    pilote->saisit(f.txtFiltre(5), QStringLiteral("01/01/2008"));
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyTab);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Erreur saisie"));
    EXPECT_TRUE(pilote->messages().boites()[0].texte.startsWith(QStringLiteral("Erreur dans la formule 'ENTRE'")));
    EXPECT_EQ(f.txtFiltre(5).Text(), QString());
    pilote->saisit(f.txtFiltre(5), QStringLiteral("01/01/2008,30/06/2008"));
    pilote->clique(f.OptSens(1)); // first sort descending
    EXPECT_TRUE(f.IsDataInFiltre());
    EXPECT_EQ(f.SqlOrder(), QStringLiteral("PlanCp.Compte DESC"));
    EXPECT_EQ(f.sqlwhere(), QStringLiteral(" PlanCp.Solde >= 12.5 AND (PlanCp.Creation BETWEEN #01/01/2008# AND "
                                           "#06/30/2008#)"));
    if (const QByteArray dossier = qgetenv("VZ_PICTURES"); !dossier.isEmpty())
        pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("filtre.png")));

    // Escape validates: the window is hidden, still loaded, its lines kept.
    pilote->touche(forms::vbKeyEscape);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(f.IsDataInFiltre());

    f.Show();
    // Right moves the caret in a value, to the next field elsewhere.
    pilote->focus(f.txtFiltre(4));
    pilote->touche(forms::vbKeyRight);
    EXPECT_EQ(f.ActiveControl(), &f.txtFiltre(4));
    pilote->focus(f.txtFiltre(0));
    pilote->touche(forms::vbKeyRight);
    EXPECT_NE(f.ActiveControl(), &f.txtFiltre(0));
    pilote->focus(f.txtFiltre(0));
    pilote->touche(forms::vbKeyDelete);
    EXPECT_EQ(f.Combo(0).Text(), QString());
    EXPECT_EQ(f.txtFiltre(4).Text(), QString());
    pilote->clique(f.Bouton(2)); // "&Supprimer"
    EXPECT_EQ(f.txtFiltre(1).Text(), QString());
    EXPECT_EQ(f.txtClass(0).Text(), QStringLiteral("N° de compte"));
    EXPECT_FALSE(f.IsDataInFiltre());
    EXPECT_EQ(f.sqlwhere(), QString());
    EXPECT_FALSE(f.Bouton(2).Enabled());
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

TEST_F(FenetreFiltre, SansClassementSeulsLesFiltresEtLaPositionSeGarde)
{
    FrmFiltre& f = ouvre(true);
    EXPECT_TRUE(f.Caption().endsWith(QStringLiteral(" - Filtres")));
    EXPECT_FALSE(f.panClass.Visible());
    EXPECT_EQ(f.SqlOrder(), QString());
    // The frame the window system adds may move it by a few pixels.
    EXPECT_NEAR(f.Left(), 3800, 60);
    EXPECT_NEAR(f.Top(), 100, 60);
    f.Move(1500, 900);
    forms::Unload(f);
    EXPECT_EQ(core::LitIniAux(QStringLiteral("Filtre01"), QStringLiteral("Left")), QStringLiteral("1500"));
    FrmFiltre& g = ouvre(true);
    EXPECT_NEAR(g.Left(), 1500, 60);
    EXPECT_NEAR(g.Top(), 900, 60);
}

} // namespace
