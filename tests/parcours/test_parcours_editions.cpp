// Journeys of the editions' common services: criteria saved under a name in the general ledger's
// window and restored after a change.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer limits the general ledger to the suppliers' and customers' accounts "401-411",
// saves these criteria under a name of their own, changes the accounts, then restores the saved
// set: the accounts come back as they were saved.
TEST_F(Parcours, LesComptesDuGrandLivreSauvegardesSousUnNomSontRestaures)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString f = QStringLiteral("FrmEditGdL");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Grand-Livre"), QStringLiteral("Général") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("Tout"));
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, f, QStringLiteral("Saisie(4)"), QStringLiteral("401-411")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("401-411"));

    // Saved under a name of its own.
    const QString sauvegarde = QStringLiteral("FrmSauvDonnees");
    ASSERT_TRUE(poste->touches(QStringLiteral("{F7}")));
    ASSERT_TRUE(poste->attends(sauvegarde)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(sauvegarde), QStringLiteral("Sauvegarde des Critères"));
    ASSERT_TRUE(poste->clique(sauvegarde, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}{DEL}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Tiers")));
    EXPECT_EQ(poste->texte(sauvegarde, QStringLiteral("Saisie(0)")), QStringLiteral("Tiers")) << poste->etat().toStdString();
    photographie(*poste, sauvegarde, QStringLiteral("criteres-sauvegarde"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    // No set was in use: the new one takes the name without a question.
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(sauvegarde)) << poste->etat().toStdString();
    const QStringList sets = lignes(kBase, QStringLiteral("SELECT Nom, Valeurs FROM SysEditions WHERE Nom = 'Tiers'"));
    ASSERT_EQ(sets.size(), 1) << lignes(kBase, QStringLiteral("SELECT Type, Nom FROM SysEditions")).join(u'\n').toStdString();
    EXPECT_TRUE(sets.first().contains(QStringLiteral("401-411"))) << sets.first().toStdString();

    // The accounts changed, then the saved set restored from the list of the edition's sets.
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, f, QStringLiteral("Saisie(4)"), QStringLiteral("512")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("512"));
    const QString restauration = QStringLiteral("frmParaMasque");
    ASSERT_TRUE(poste->touches(QStringLiteral("{F8}")));
    ASSERT_TRUE(poste->attends(restauration)) << poste->etat().toStdString();
    const QStringList jeux = poste->texte(restauration, QStringLiteral("lstParam")).split(u'\n');
    qsizetype rang = -1;
    for (qsizetype i = 0; i < jeux.size(); ++i)
        if (jeux[i].trimmed().endsWith(QStringLiteral("Tiers"))) rang = i;
    ASSERT_GE(rang, 0) << jeux.join(u'|').toStdString();
    ASSERT_TRUE(poste->clique(restauration, QStringLiteral("lstParam")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    for (qsizetype i = 0; i < rang; ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    photographie(*poste, restauration, QStringLiteral("criteres-restauration"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(restauration)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("401-411"));

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
