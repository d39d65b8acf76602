// Journeys of the edition designer: a newcomer's own journal, made from the standard one with the
// designer's icons in the main window's bar, carried through a library file and test-printed.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer opens the edition designer from the utilities: its icons take the main window's
// bar. He copies the standard journal with the designer's "Copier" icon, gives the copy his
// business's title, exports it to a library of parameter sets, deletes it, brings it back from
// the library and test-prints it: the preview shows its one page. Closed, the designer gives the
// bar back, and the company keeps the journal under the title typed.
TEST_F(Parcours, UnNouvelUtilisateurFaitSonJournalDansLeConcepteurEtLePasseParUneBibliotheque)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString f = QStringLiteral("frmParam");
    ASSERT_NO_FATAL_FAILURE(ouvreConcepteurSurLesJournaux(*poste));

    // The designer's icons, in the main window's bar: "Copier le paramétrage".
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(1)"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI\n3. Copie de Standard"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Journal de la boulangerie")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F7}"))); // "Renommer"
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI\n3. Journal de la boulangerie"));
    photographie(*poste, QStringLiteral("frmMenu"), QStringLiteral("concepteur-barre-icones"));

    // Exported to a library through the Save-as box ("Exporter le paramétrage").
    const QString bibliotheque = m_temp->filePath(QStringLiteral("boulangerie.prm"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(6)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(bibliotheque));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    Boite b = repond(*poste, QStringLiteral("Export de paramétrage"), QStringLiteral("Ok"));
    EXPECT_EQ(b.texte, QStringLiteral("Paramétrage exporté avec succès.")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));

    // Deleted, then imported back from the library through the open box.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F8}")));
    repond(*poste, QStringLiteral("Paramétrages des éditions"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(5)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(bibliotheque));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    b = repond(*poste, QStringLiteral("Import de paramétrage(s)"), QStringLiteral("Ok"));
    EXPECT_EQ(b.texte, QStringLiteral("Paramétrage(s) importé(s) avec succès.")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("lstParam")), QStringLiteral("1. Standard\n2. Archivage DGI\n3. Journal de la boulangerie"));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie")), QStringLiteral("Journal de la boulangerie"));

    // The test print of the set brought back ("Essai d'impression"): one page on the screen.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("BoutonIco(10)")));
    const QString visu = QStringLiteral("frmVisu");
    ASSERT_TRUE(poste->attends(visu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    for (int i = 0; i < 100 && poste->texte(visu, QStringLiteral("label(1)")) != QLatin1String("1/1") && poste->attends(visu); ++i) { }
    EXPECT_EQ(poste->texte(visu, QStringLiteral("label(1)")), QStringLiteral("1/1"));
    photographie(*poste, visu, QStringLiteral("concepteur-essai-bibliotheque"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(visu)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));

    // Closed, the designer takes its icons with it.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)"))); // "Fermer"
    ASSERT_TRUE(poste->attendsFermeture(f));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(QStringLiteral("SOC01/PrmEdt.mdb"),
                  QStringLiteral("SELECT NumParam, NomParam FROM Param WHERE TypParam = 'EDJOU' ORDER BY NumParam")),
        (QStringList { QStringLiteral("1\tStandard"), QStringLiteral("2\tArchivage DGI"), QStringLiteral("3\tJournal de la boulangerie") }));
}

} // namespace parcours
