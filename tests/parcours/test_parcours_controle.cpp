// The book checks from the utilities menu: the control finds the books of a new company with one
// invoice balanced and dates itself; the rebuild of the totals, after the question of the backup,
// gives back the totals the lines make; the complete reorganisation runs the files' wizard first.
// On the real program installed and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

TEST_F(Parcours, LeControleDesLivresPuisLaReorganisationDesCumulsDepuisLesUtilitaires)
{
    const QString f = QStringLiteral("FrmControle");
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    const QStringList cumuls = lignes(base,
        QStringLiteral("SELECT Compte, DebitN, CreditN, DebitN1, CreditN1 FROM PlanCP "
                       "WHERE DebitN + CreditN + DebitN1 + CreditN1 <> 0 ORDER BY Compte"));
    ASSERT_EQ(cumuls.size(), 3);

    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Contrôle") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Contrôle de la comptabilité"));
    EXPECT_TRUE(poste->attendsTexte(f, QStringLiteral("ErreurLab"), QStringLiteral("Procédure terminée")))
        << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("controle-apres-facture"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM DefSte WHERE ctrlsoldes Is Not Null")),
        QStringList { QStringLiteral("1") });

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Réorganisation"),
            QStringLiteral("Données et cumuls") }))
        << poste->etat().toStdString();
    repond(*poste, QStringLiteral("Attention"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Réorganisation des données et cumuls"));
    EXPECT_TRUE(poste->attendsTexte(f, QStringLiteral("ErreurLab"), QStringLiteral("Procédure terminée")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(base,
                  QStringLiteral("SELECT Compte, DebitN, CreditN, DebitN1, CreditN1 FROM PlanCP "
                                 "WHERE DebitN + CreditN + DebitN1 + CreditN1 <> 0 ORDER BY Compte")),
        cumuls);
}

// "Réorganisation" > "Complète": the files' reorganisation wizard first, its run launched and read;
// once it is closed, the rebuild of the totals on the company opened again.
TEST_F(Parcours, LaReorganisationCompleteReorganiseLesFichiersPuisRefaitLesCumuls)
{
    const QString f = QStringLiteral("FrmControle"), assistant = QStringLiteral("frmUtiReorg");
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QString sql = QStringLiteral("SELECT Compte, DebitN, CreditN, DebitN1, CreditN1 FROM PlanCP "
                                       "WHERE DebitN + CreditN + DebitN1 + CreditN1 <> 0 ORDER BY Compte");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    const QStringList cumuls = lignes(base, sql);
    ASSERT_EQ(cumuls.size(), 3);

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Réorganisation"), QStringLiteral("Complète") }))
        << poste->etat().toStdString();
    repond(*poste, QStringLiteral("Réorganisation"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsLegende(assistant, QStringLiteral("Utilitaire de réorganisation")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("%L")));
    repond(*poste, QStringLiteral("Réorganisation"), QStringLiteral("Confirmer"));
    ASSERT_TRUE(poste->attendsTexte(assistant, QStringLiteral("TypeAvancement"), QStringLiteral("Procédure terminée.")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(assistant)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Réorganisation des données et cumuls"));
    ASSERT_NO_FATAL_FAILURE(fermeReorganisationDesCumuls(*poste));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(base, sql), cumuls);
}

} // namespace parcours
