// A newcomer's backup by a method of their own: the method created in its window, planned for
// Monday, then the company backed up with it and restored from it, plainly then in the secured
// mode; then the company backed up onto the floppies of unit A as a set of volumes and restored
// from the set. The real program installed and started as ./run does, keys only; the person's
// hands swap the floppies when asked.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    // The restore again in the secured mode: Tab to "Défaut", Tab to "Mode sécurisé", Space, F2.
    // A safety backup of the company comes first, into the data folder.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{TAB}{TAB} {F2}")));
    const Boite avertissement = repond(*poste, QStringLiteral("Avertissement avant sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(avertissement.texte.contains(QStringLiteral("restauration en mode sécurisé"))) << avertissement.texte.toStdString();
    const Boite securite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(securite.texte.contains(QStringLiteral("La sauvegarde sécurisée est terminée"))) << securite.texte.toStdString();
    EXPECT_TRUE(QFile::exists(m_donnees + QStringLiteral("/_SOC01.zip")));
    const Boite encore = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(encore.texte.contains(QStringLiteral("restaurer"))) << encore.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);

    // Unit A becomes a floppy unit whose floppies hold half the company's archive (the safety
    // backup's size), so that the set takes three. The floppies taken out wait in a box.
    const qint64 tailleDisquette = QFileInfo(m_donnees + QStringLiteral("/_SOC01.zip")).size() / 2 + 1;
    const QString disquette = racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/disquette");
    const QString boite = racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/boite/");
    QDir().mkpath(disquette);
    QDir().mkpath(boite);
    vztest::ecrit(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/lecteurs.ini"),
        ("[A]\nDossier=" + disquette + "\nType=Amovible\nTaille=" + QString::number(tailleDisquette) + "\n").toUtf8());
    int dansLeLecteur = 1;
    const auto change = [&](int numero) {
        QDir().rename(disquette, boite + QString::number(dansLeLecteur));
        if (!QDir().rename(boite + QString::number(numero), disquette)) QDir().mkpath(disquette);
        dansLeLecteur = numero;
    };

    // The backup by "Méthode standard" onto unit A: floppy 1 first, then each floppy asked for.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{F2}")));
    const Boite premiere = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(premiere.texte.contains(QStringLiteral("Veuillez insérer la disquette N° 1 dans le lecteur A:"))) << premiere.texte.toStdString();
    int disquettes = 1;
    for (;;) {
        const Boite b = poste->attendsBoite();
        ASSERT_TRUE(b.existe()) << poste->etat().toStdString();
        if (b.titre != QLatin1String("Disquettes")) break;
        ++disquettes;
        EXPECT_TRUE(b.texte.contains(QStringLiteral("Veuillez insérer la disquette n°%1 dans le lecteur A:").arg(disquettes)))
            << b.texte.toStdString();
        if (disquettes == 2) photographie(*poste, QStringLiteral("FrmSauveResto2"), QStringLiteral("sauvegarde-disquettes"));
        change(disquettes);
        ASSERT_EQ(repond(*poste, QStringLiteral("Disquettes"), QStringLiteral("Ok")).titre, QStringLiteral("Disquettes"));
    }
    const Boite terminee = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(terminee.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << terminee.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    EXPECT_EQ(disquettes, 3);

    // The restore from the set: floppy 1 in the unit; the last one is asked for, then the others.
    change(1);
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuSauvegarde + QStringList { QStringLiteral("Restauration") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Restauration")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{F2}")));
    repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Ok"));
    const Boite laquelle = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Oui"));
    EXPECT_TRUE(laquelle.texte.contains(QStringLiteral("Voulez-vous restaurer le dossier SOC01"))) << laquelle.texte.toStdString();
    Boite derniere = poste->attendsBoite();
    EXPECT_TRUE(derniere.texte.contains(QStringLiteral("Veuillez insérer la dernière disquette de ce jeu dans le lecteur A:")))
        << derniere.texte.toStdString();
    change(disquettes);
    repond(*poste, QStringLiteral("Disquettes"), QStringLiteral("Ok"));
    for (int n = 1; n < disquettes; ++n) {
        const Boite b = poste->attendsBoite();
        EXPECT_TRUE(b.texte.contains(QStringLiteral("Veuillez insérer la disquette n°%1 dans le lecteur A:").arg(n))) << b.texte.toStdString();
        change(n);
        repond(*poste, QStringLiteral("Disquettes"), QStringLiteral("Ok"));
    }
    const Boite restauree = repond(*poste, QStringLiteral("Restauration"), QStringLiteral("Ok"));
    EXPECT_TRUE(restauree.texte.contains(QStringLiteral("La restauration est terminée."))) << restauree.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);
}

} // namespace parcours
