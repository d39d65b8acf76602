// Journeys of the year-end closing, on the real program installed and started as ./run does,
// keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer with one sales invoice opens the year-end closing assistant from the closing menu:
// the welcome page, then the checks page, whose marks show what is left (the months not closed,
// the result not computed, no backup). Leaving it asks for the result first, since the income
// account of the invoice is not balanced; "Abandonner" keeps the page and closes nothing; the
// assistant is left with its question, and the company stays in its year.
TEST_F(Parcours, UnNouvelUtilisateurOuvreLAssistantDeClotureAnnuelleQuiDemandeDAbordLeResultat)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    QString nouvelle;
    for (int i = 0; i < 50 && nouvelle.isEmpty() && poste->attends(QStringLiteral("frmEcri")); ++i) {
        const QStringList l = poste->grille(QStringLiteral("frmEcri"), QStringLiteral("Picture1")).value(1);
        if (l.value(1).isEmpty()) nouvelle = l.value(0);
    }
    EXPECT_EQ(nouvelle, QStringLiteral("2")) << "the invoice is saved";
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri")));
    const QStringList debutAvant = lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy') FROM DefSte"));

    // The assistant, from the menu.
    const QString f = QStringLiteral("FrmAssistantReport");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Assistant de clôture annuelle") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Assistant de clôture annuelle"));
    EXPECT_EQ(poste->texte(f, QStringLiteral("TitreForme")), QStringLiteral("ASSISTANT DE CLOTURE ANNUELLE"));
    photographie(*poste, f, QStringLiteral("assistant-cloture-accueil"));

    // Suivant: the checks, each with its cross.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    for (int i = 0; i < 50 && poste->texte(f, QStringLiteral("lblCoche(0)")).trimmed().isEmpty() && poste->attends(f); ++i) { }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(poste->texte(f, QStringLiteral("lblCoche(%1)").arg(i)).trimmed(), QStringLiteral("×")) << i;
    EXPECT_EQ(poste->texte(f, QStringLiteral("TexteBas(1)")),
        QStringLiteral("Veuillez effectuer tous les contrôles et opérations ci-dessus, afin de pouvoir continuer..."));
    photographie(*poste, f, QStringLiteral("assistant-cloture-verifications"));

    // Suivant again: the result first, which the user leaves for later.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    const Boite resultat = repond(*poste, QStringLiteral("Reports à nouveau"), QStringLiteral("Abandonner"));
    EXPECT_TRUE(resultat.texte.contains(QStringLiteral("n'a pas été soldé"))) << resultat.texte.toStdString();
    EXPECT_EQ(resultat.boutons, QStringList({ QStringLiteral("Calculer"), QStringLiteral("Abandonner") }));
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("lblCoche(1)")).trimmed(), QStringLiteral("×"));

    // Quitter, confirmed.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)")));
    const Boite quitter = repond(*poste, QStringLiteral("Assistant de clôture annuelle"), QStringLiteral("Oui"));
    EXPECT_TRUE(quitter.texte.contains(QStringLiteral("la préparation des reports à nouveau ?"))) << quitter.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // Nothing was written: the same year, no result voucher.
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy') FROM DefSte")), debutAvant);
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE FlReport <> 0")),
        QStringList { QStringLiteral("0") });
}

} // namespace parcours
