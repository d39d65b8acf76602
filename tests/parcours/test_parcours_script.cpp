// Journeys of the edition scripts: a script that loops without end, stopped by the user while it
// runs.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer copies the standard journal in the designer and ends its script with a loop that
// never ends, which the check accepts. Its test print shows the preview, which answers while the
// script runs: Escape closes it and stops the edition. The designer answers again: its sets are
// listed, and it closes, and the program quits as usual.
TEST_F(Parcours, InterrompreArreteUnScriptQuiBoucleSansFin)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(identifie(*poste, QStringLiteral("POSTE1")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    ASSERT_NO_FATAL_FAILURE(creeDossier(*poste));
    const QString f = QStringLiteral("frmParam");
    ASSERT_NO_FATAL_FAILURE(ouvreConcepteurSurLesJournaux(*poste));

    // The copy of the standard set, its script ended by a loop without end, checked and saved.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(1)"))) << poste->etat().toStdString(); // "Copier"
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI\n3. Copie de Standard"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("txtScript")));
    ASSERT_TRUE(poste->touches(QStringLiteral("^{END}{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Tours = 0")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Tant Que Vrai")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral(" Tours = Tours + 1")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Fin Tant Que")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(8)"))); // "Vérifier le script"
    Boite b = repond(*poste, QStringLiteral("Paramétrages des éditions"), QStringLiteral("Ok"));
    EXPECT_EQ(b.texte, QStringLiteral("Le script est correct.")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(9)"))); // "Enregistrer le script"
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // The test print: its preview shows while the script loops, and answers; Escape, the stop
    // of an edition on the screen, closes it and the script stops.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(10)"))); // "Essai d'impression"
    const QString visu = QStringLiteral("frmVisu");
    ASSERT_TRUE(poste->attends(visu)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(visu), QStringLiteral("Essai : Copie de Standard"));
    photographie(*poste, visu, QStringLiteral("script-sans-fin-apercu"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(visu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // The program answers: the designer is there, its sets listed, and closes.
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI\n3. Copie de Standard"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)"))); // "Fermer"
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
