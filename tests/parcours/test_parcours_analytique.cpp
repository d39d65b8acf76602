// A newcomer creates an analytic post from the list of the posts: its fiche in creation, the code
// and the name typed, F2, and the fiche goes on with a new post; on the real program installed
// and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

TEST_F(Parcours, UnPosteAnalytiqueSeCreeDepuisLaListeDesPostes)
{
    const QString liste = QStringLiteral("frmQORListe");
    const QString fiche = QStringLiteral("FrmFicheAna");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Postes") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(liste)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(liste), QStringLiteral("Postes analytiques"));
    ASSERT_TRUE(poste->clique(liste, QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste->attendsLegende(fiche, QStringLiteral("Poste analytique [Créer]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("ATELIER")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Atelier de Lyon")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    QString reste = poste->texte(fiche, QStringLiteral("Saisie(0)"));
    for (int i = 0; i < 50 && !reste.isEmpty() && poste->attends(fiche); ++i)
        reste = poste->texte(fiche, QStringLiteral("Saisie(0)"));
    EXPECT_EQ(reste, QString()) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(fiche)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(liste)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Code, Nom FROM PosteAna")),
        QStringList { QStringLiteral("ATELIER\tAtelier de Lyon") });
}

} // namespace parcours
