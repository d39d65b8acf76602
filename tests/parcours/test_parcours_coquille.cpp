// The shell around a newcomer's company, keys only on a fresh data folder: the company's telephone
// number offering its menu, a backup made while the program on another workstation was
// updated, which leaves the company unusable until it is opened again and brought up to date, and
// the preferences that take outputs out of the editions' choice.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>

namespace parcours {

namespace {
    const QString kMenu = QStringLiteral("frmMenu");

    // The journal edition's criteria from the menu, Tab to its output field, where each letter
    // typed chooses the output it marks: the outputs those letters gave, the window closed again.
    QStringList sortiesDuJournal(Poste& poste, const QStringList& lettres)
    {
        const QString f = QStringLiteral("frmEditjou");
        QStringList sorties;
        if (!poste.menu(kMenu,
                { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }))
            return { QStringLiteral("menu") };
        if (!poste.attends(f)) return { poste.etat() };
        const QString champ = f + QStringLiteral("\tSaisie(8)");
        for (int i = 0; i < 30 && focus(poste) != champ; ++i)
            poste.touches(QStringLiteral("{TAB}"));
        if (focus(poste) != champ) return { focus(poste) };
        for (const QString& lettre : lettres) {
            poste.touches(QStringLiteral("E"));
            poste.touches(lettre);
            sorties << poste.texte(f, QStringLiteral("Saisie(8)"));
        }
        poste.touches(QStringLiteral("{ESC}"));
        if (!poste.attendsFermeture(f)) sorties << poste.etat();
        return sorties;
    }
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

// A newcomer without a fast printer nor archives: in the preferences, section "Éditions" chosen in
// the tree, the arrows go down its lines to "Sortie imprimante rapide" and "Sortie archive", each
// set to "Non"; "&Valider;F2" writes them. The journal edition's output then offers neither
// (their letters choose nothing), where it offered both before; the careful printer stays. The
// print dialog of another edition offers the same; Escape cancels it without a word.
TEST_F(Parcours, LesPreferencesRetirentDesSortiesDuChoixDesEditions)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QStringList lettres { QStringLiteral("R"), QStringLiteral("V"), QStringLiteral("I") };
    const QStringList avant = sortiesDuJournal(*poste, lettres);
    EXPECT_EQ(avant,
        (QStringList { QStringLiteral("Imprimante rapide"), QStringLiteral("Archive"),
            QStringLiteral("Imprimante soignée") }));

    const QString p = QStringLiteral("FrmPreference");
    ASSERT_TRUE(poste->menu(kMenu, { QStringLiteral("Init."), QStringLiteral("Préférences ") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(p)) << poste->etat().toStdString();
    // The grid has the focus on its first line; Shift+Tab goes back to the tree.
    ASSERT_EQ(focus(*poste), p + QStringLiteral("\tSaisie1")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("+{TAB}")));
    ASSERT_EQ(focus(*poste), p + QStringLiteral("\tOutline")) << poste->etat().toStdString();
    const QStringList sections = poste->texte(p, QStringLiteral("Outline")).split(u'\n');
    const qsizetype rang = sections.indexOf(QStringLiteral("Éditions"));
    ASSERT_GE(rang, 0) << sections.join(u'|').toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    for (qsizetype i = 0; i < rang; ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    // Enter opens the section, the first entry inside it fills the grid with the section's lines.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}{DOWN}{ENTER}")));
    ASSERT_EQ(focus(*poste), p + QStringLiteral("\tSaisie1")) << poste->etat().toStdString();
    // From the section's title, the soigned printer, then the fast printer and the archive.
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{DOWN}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("N")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("N")));
    // The lines left hold their values; the archive's is still in the entry field.
    const QList<QStringList> grille = poste->grille(p, QStringLiteral("Picture1"));
    QStringList valeurs;
    for (const QStringList& ligne : grille)
        if (ligne.value(0).startsWith(QStringLiteral("Sortie")))
            valeurs << ligne.value(0) + u'=' + ligne.value(1);
    EXPECT_EQ(valeurs.mid(0, 2),
        (QStringList {
            QStringLiteral("Sortie imprimante soignée=O"), QStringLiteral("Sortie imprimante rapide=N") }))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(p, QStringLiteral("Saisie1")), QStringLiteral("Non"));
    photographie(*poste, p, QStringLiteral("../preferences/sorties-retirees"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(p)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QByteArray stockees = vztest::contenu(m_donnees + QStringLiteral("/SOC01/StePref.Dat"));
    EXPECT_TRUE(stockees.contains("[EDIT02;00]N")) << stockees.constData();
    EXPECT_TRUE(stockees.contains("[EDIT03;00]N")) << stockees.constData();
    EXPECT_TRUE(stockees.contains("[EDIT01;00]O")) << stockees.constData();

    const QStringList apres = sortiesDuJournal(*poste, lettres);
    const QStringList restantes { QStringLiteral("Ecran"), QStringLiteral("Ecran"),
        QStringLiteral("Imprimante soignée") };
    EXPECT_EQ(apres, restantes);

    // The print dialog of another edition (the database's structure, F5 in its statistics)
    // offers the same outputs.
    const QString stats = QStringLiteral("FrmStatTable");
    const QString dialogue = QStringLiteral("frmEdtParam");
    ASSERT_TRUE(poste->menu(
        kMenu, { QStringLiteral("Utilitaires"), QStringLiteral("Statistiques de la base de données") }));
    ASSERT_TRUE(poste->attends(stats)) << poste->etat().toStdString();
    // F5 opens the dialog; the Tab key goes round to its output.
    const auto ouvreLeDialogue = [&] {
        ASSERT_TRUE(poste->touches(QStringLiteral("{F5}")));
        ASSERT_TRUE(poste->attends(dialogue)) << poste->etat().toStdString();
        const QString champ = dialogue + QStringLiteral("\tsaisSortie");
        for (int i = 0; i < 20 && focus(*poste) != champ; ++i)
            ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
        ASSERT_EQ(focus(*poste), champ) << poste->etat().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(ouvreLeDialogue());
    QStringList offertes;
    for (const QString& lettre : lettres) {
        ASSERT_TRUE(poste->touches(QStringLiteral("E") + lettre));
        offertes << poste->texte(dialogue, QStringLiteral("saisSortie"));
    }
    EXPECT_EQ(offertes, restantes);
    photographie(*poste, dialogue, QStringLiteral("../preferences/dialogue-impression"));
    // Escape cancels it, as "&Annuler;Ech" says: no message, back to the statistics.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(dialogue)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attends(stats)) << poste->etat().toStdString();
    // Asked again, back to the screen, F2 shows the structure in the preview, which Escape closes.
    ASSERT_NO_FATAL_FAILURE(ouvreLeDialogue());
    ASSERT_TRUE(poste->touches(QStringLiteral("E{F2}")));
    const QString visu = QStringLiteral("frmVisu");
    ASSERT_TRUE(poste->attends(visu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(visu)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(stats)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(stats)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
