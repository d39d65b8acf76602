// A newcomer's backup by a method of their own: the method created in its window, planned for
// Monday, then the company backed up with it and restored from it, on the real program installed
// and started as ./run does, keys only.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>

namespace parcours {

TEST_F(Parcours, UneMethodeCreeePuisPlanifieeSauvegardeEtRestaureLaSociete)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QStringList comptes = lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp"));
    const QStringList menuSauvegarde { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration") };

    // The method: a name, Enter to the folder, the folder, F2; Escape closes the window.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Méthode de sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("MethodeSauve"), QStringLiteral("Méthode de sauvegarde/restauration")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("Hebdo")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("C:\\SVG")));
    photographie(*poste, QStringLiteral("MethodeSauve"), QStringLiteral("methode-parcours"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(QStringLiteral("MethodeSauve"), QStringLiteral("Nom"), QString()));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("MethodeSauve"))) << poste->etat().toStdString();

    // Planned for Monday: the name typed in the first day, F2.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Planning") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmPlanning"), QStringLiteral("Planning")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Hebdo")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPlanning"))) << poste->etat().toStdString();
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Lundi, Mardi FROM SauveGarde")), QStringList { QStringLiteral("Hebdo\t") });

    // The backup with it: the second line of the list, F2.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{F2}")));
    const Boite faite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << faite.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_TRUE(QDir(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/SVG/SOC01")).exists());

    // The restore from it: the company back as it was.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("restaurer"))) << question.texte.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);
}

} // namespace parcours
