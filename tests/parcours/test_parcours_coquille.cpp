// The shell around a newcomer's company, keys only on a fresh data folder: the edition outputs
// the preferences leave offered in a journal edition, the company's telephone number offering its
// menu, and a backup made while the program on another workstation was updated, which leaves the
// company unusable until it is opened again and brought up to date.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>

namespace parcours {

namespace {

    const QString kMenu = QStringLiteral("frmMenu");
    const QString kPreferences = QStringLiteral("FrmPreference");

    // The output field of the journal's criteria: the caption the letter typed there gives.
    QString sortiePourLettre(Poste& poste, const QString& criteres, const QString& lettre)
    {
        if (!poste.clique(criteres, QStringLiteral("Saisie(8)"))) return QStringLiteral("?");
        if (!poste.touches(lettre)) return QStringLiteral("?");
        return poste.texte(criteres, QStringLiteral("Saisie(8)"));
    }

} // namespace

// "Sortie imprimante rapide" and "Sortie archive" set to "Non" in the preferences ("Éditions"):
// the journal's criteria offer the screen and the careful printer, not the fast printer nor the
// archive; the store holds the workstation's two answers.
TEST_F(Parcours, LesPreferencesDesEditionsRetirentDeuxSortiesDuJournal)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // The item's caption ends with a blank.
    ASSERT_TRUE(poste->menu(kMenu, { QStringLiteral("Init."), QStringLiteral("Préférences ") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kPreferences)) << poste->etat().toStdString();
    // The tree: "Éditions" is its thirteenth section; Enter opens it, its first entry shows the
    // section's lines (the title, then EDIT01 to EDIT05 and EDIT08).
    ASSERT_TRUE(poste->clique(kPreferences, QStringLiteral("Outline")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{DOWN 12}{ENTER}{DOWN}{ENTER}")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    QList<QStringList> grille = poste->grille(kPreferences, QStringLiteral("Picture1"));
    ASSERT_GE(grille.size(), 4) << poste->etat().toStdString();
    // The value of the fast printer, then of the archive: "N" each.
    ASSERT_TRUE(poste->touches(QStringLiteral("^{HOME}{DOWN}{DOWN}{RIGHT}"))) << poste->etat().toStdString();
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("N")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("N")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    photographie(*poste, kPreferences, QStringLiteral("../coquille/preferences-editions"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(kPreferences)) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    const QByteArray magasin = vztest::contenu(m_donnees + QStringLiteral("/SOC01/StePref.Dat"));
    EXPECT_TRUE(magasin.contains("[EDIT02;00]N")) << magasin.constData();
    EXPECT_TRUE(magasin.contains("[EDIT03;00]N")) << magasin.constData();
    EXPECT_FALSE(magasin.contains("[EDIT01;00]N")) << magasin.constData();

    // The journal's criteria: "R" and "V" find nothing, "I" the careful printer, "E" the screen.
    const QString criteres = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(kMenu, { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    EXPECT_EQ(sortiePourLettre(*poste, criteres, QStringLiteral("I")), QStringLiteral("Imprimante soignée"));
    EXPECT_EQ(sortiePourLettre(*poste, criteres, QStringLiteral("R")), QStringLiteral("Imprimante soignée"))
        << "the fast printer is not offered";
    EXPECT_EQ(sortiePourLettre(*poste, criteres, QStringLiteral("V")), QStringLiteral("Imprimante soignée"))
        << "the archive is not offered";
    EXPECT_EQ(sortiePourLettre(*poste, criteres, QStringLiteral("E")), QStringLiteral("Ecran"));
    photographie(*poste, criteres, QStringLiteral("../coquille/journal-sorties"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(criteres)) << poste->etat().toStdString();
}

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
    const QStringList menuSauvegarde { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration") };
    ASSERT_TRUE(poste->menu(kMenu, menuSauvegarde + QStringList { QStringLiteral("Méthode de sauvegarde") }));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("MethodeSauve"), QStringLiteral("Méthode de sauvegarde/restauration")))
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
    EXPECT_TRUE(faite.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << faite.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(kMenu, QStringLiteral("PanMes"), QStringLiteral("La société  SOC01 n'a pas pû être ouverte.")))
        << poste->etat().toStdString();
    photographie(*poste, kMenu, QStringLiteral("../coquille/etat-2-apres-sauvegarde"));
    EXPECT_EQ(vztest::contenu(m_donnees + QStringLiteral("/SOC01/Ste.Dat")), societe) << "nothing written into the company";
    EXPECT_TRUE(QDir(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/SVG/SOC01")).exists());

    // Opened again from the company list: the structure older than the program's asks for its
    // update, which the user declines for now; nothing was written.
    ASSERT_TRUE(poste->menu(kMenu, { QStringLiteral("Général"), QStringLiteral("Dossiers") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite miseAJour = poste->attendsBoite();
    EXPECT_EQ(miseAJour.titre, QStringLiteral("Mise à jour BRENNAC - Vurezo")) << miseAJour.texte.toStdString();
    photographie(*poste, QStringLiteral("frmMessage"), QStringLiteral("../coquille/etat-2-reouverture"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    EXPECT_EQ(vztest::contenu(m_donnees + QStringLiteral("/SOC01/Ste.Dat")), societe);
}

} // namespace parcours
