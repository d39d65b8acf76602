// Journeys of the edition scripts: a script that loops without end, stopped by the user while it
// runs.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer whose computer has one printer ends the standard journal's script in the designer
// with a loop that never ends, which the check accepts, and saves it. The journal sent to the
// printer shows the print dialog while the script loops, and the dialog answers: its
// "Interrompre", by Escape and confirmed, stops the edition. The criteria window answers again, and
// the program quits as usual.
TEST_F(Parcours, InterrompreArreteUnScriptQuiBoucleSansFin)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFactureEtImprimanteBureau(*poste));
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));

    const QString f = QStringLiteral("frmParam");
    ASSERT_NO_FATAL_FAILURE(ouvreConcepteurSurLesJournaux(*poste));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie")), QStringLiteral("Standard"));

    // The standard set's script ended by a loop without end, checked and saved.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("txtScript")));
    ASSERT_TRUE(poste->touches(QStringLiteral("^{END}{ENTER}")));
    for (const char* ligne : { "Tours = 0", "Tant Que Vrai", " Tours = Tours + 1", "Fin Tant Que" }) {
        ASSERT_TRUE(poste->tape(QString::fromUtf8(ligne)));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    }
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(8)"))); // "Vérifier le script"
    Boite b = repond(*poste, QStringLiteral("Paramétrages des éditions"), QStringLiteral("Ok"));
    EXPECT_EQ(b.texte, QStringLiteral("Le script est correct.")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(9)"))); // "Enregistrer le script"
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)"))); // "Fermer"
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();

    // The sales journal printed: the print dialog shows while the script loops, and answers; its
    // "Interrompre", by Escape, asks for a confirmation, and the edition stops.
    const QString criteres = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Coche(1)"))); // the draft
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("I")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString dialogue = QStringLiteral("frmEdtParam");
    ASSERT_TRUE(poste->attends(dialogue)) << poste->etat().toStdString();
    photographie(*poste, dialogue, QStringLiteral("script-sans-fin-impression-en-cours"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}"))); // "&Interrompre;Ech"
    b = repond(*poste, QStringLiteral("Interruption"), QStringLiteral("Interrompre"));
    EXPECT_EQ(b.texte, QStringLiteral("Confirmez l'interruption de l'édition")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(dialogue)) << poste->etat().toStdString();

    // The program answers: the criteria window is there, and closes.
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(criteres)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
