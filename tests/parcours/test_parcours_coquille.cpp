// The shell around a newcomer's company, keys only on a fresh data folder: the company's telephone
// number offering its menu, and a backup made while the program on another workstation was
// updated, which leaves the company unusable until it is opened again and brought up to date.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>

namespace parcours {

namespace {
    const QString kMenu = QStringLiteral("frmMenu");
} // namespace

// The company's telephone number in its general information: F4 on it drops the telephone
// menu (no telephony on this computer: dialling is greyed); Escape closes it and the window
// stays as it was.
TEST_F(Parcours, LeTelephoneDeLaSocieteOuvreSonMenu)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString rg = QStringLiteral("FrmRensGen");
    ASSERT_TRUE(poste->menu(kMenu, { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
    ASSERT_TRUE(poste->attends(rg)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(rg, QStringLiteral("saisie(5)"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("0299000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attendsMenu(QString())) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attends(rg)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->texte(rg, QStringLiteral("saisie(5)")), QStringLiteral("0299000000"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    if (poste->boite().existe()) repond(*poste, poste->boite().titre, QStringLiteral("Non"));
    ASSERT_TRUE(poste->attendsFermeture(rg)) << poste->etat().toStdString();
}

// The program was updated on another workstation (the data folder's version file names a newer
// structure): the backup made here succeeds, then the company is left in state 2 (reduced
// menus and "n'a pas pû être ouverte" in the status strip); opened again from the company list,
// it asks for the update that brings it up to the program's structure; declined, nothing is written.
TEST_F(Parcours, UneSauvegardeDUneSocieteDepasseeLaMetEnEtat2JusquALaReouverture)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QStringList menuSauvegarde { QStringLiteral("Utilitaires"),
        QStringLiteral("Sauvegarde/Restauration") };
    ASSERT_TRUE(poste->menu(kMenu, menuSauvegarde + QStringList { QStringLiteral("Méthode de sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(
        QStringLiteral("MethodeSauve"), QStringLiteral("Méthode de sauvegarde/restauration")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("Hebdo")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("C:\\SVG")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(QStringLiteral("MethodeSauve"), QStringLiteral("Nom"), QString()));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("MethodeSauve"))) << poste->etat().toStdString();

    // The update elsewhere: the program's structure is now one step past the company's.
    const QString version = m_donnees + QStringLiteral("/VUREZO.dat");
    const QByteArray avant = vztest::contenu(version);
    const QByteArray societe = vztest::contenu(m_donnees + QStringLiteral("/SOC01/Ste.Dat"));
    ASSERT_FALSE(avant.isEmpty());
    QByteArray apres = avant;
    const qsizetype debut = apres.indexOf("Structure : ");
    ASSERT_GE(debut, 0) << avant.constData();
    const qsizetype fin = apres.indexOf('\r', debut);
    apres.replace(debut, fin - debut, "Structure : 99.0.0");
    vztest::ecrit(version, apres);

    ASSERT_TRUE(poste->menu(kMenu, menuSauvegarde + QStringList { QStringLiteral("Sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{F2}")));
    const Boite faite = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée")))
        << faite.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(
        kMenu, QStringLiteral("PanMes"), QStringLiteral("La société  SOC01 n'a pas pû être ouverte.")))
        << poste->etat().toStdString();
    photographie(*poste, kMenu, QStringLiteral("../coquille/etat-2-apres-sauvegarde"));
    EXPECT_EQ(vztest::contenu(m_donnees + QStringLiteral("/SOC01/Ste.Dat")), societe)
        << "nothing written into the company";
    EXPECT_TRUE(QDir(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/SVG/SOC01")).exists());

    // Opened again from the company list: the structure older than the program's asks for its
    // update, which the user declines for now; nothing was written.
    ASSERT_TRUE(poste->menu(kMenu, { QStringLiteral("Général"), QStringLiteral("Dossiers") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite miseAJour = poste->attendsBoite();
    EXPECT_EQ(miseAJour.titre, QStringLiteral("Mise à jour BRENNAC - Vurezo"))
        << miseAJour.texte.toStdString();
    photographie(*poste, QStringLiteral("frmMessage"), QStringLiteral("../coquille/etat-2-reouverture"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    EXPECT_EQ(vztest::contenu(m_donnees + QStringLiteral("/SOC01/Ste.Dat")), societe);
}

} // namespace parcours
