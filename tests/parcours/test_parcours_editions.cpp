// Journeys of the editions' common services: criteria saved under a name in the general ledger's
// window and restored after a change; a named period chosen in the pop-up, then a date typed over
// it, before the ledger goes to a PDF file.

#include "tests/parcours/gestes.h"

#include <QDate>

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

// A newcomer defines the named period "Mois en cours" from the general ledger's period pop-up and
// applies it: its name stands beside the dates. Typing the first day again over the start date
// takes the name away, since the dates are no longer the period's. The ledger of those dates, the
// draft included, is then saved as a PDF file and holds the invoice. Keys only, but in the
// preview.
TEST_F(Parcours, LaPeriodeNommeeDuGrandLivreSEffaceQuandUneDateEstTapee)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    const QString f = QStringLiteral("FrmEditGdL");
    const QString popup = QStringLiteral("FrmPeriode");
    const QDate aujourdhui = QDate::currentDate();
    const QDate premier(aujourdhui.year(), aujourdhui.month(), 1);
    const QDate dernier = premier.addDays(premier.daysInMonth() - 1);
    const auto jma = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yy")); };

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Grand-Livre"), QStringLiteral("Général") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, f, QStringLiteral("Saisie(0)"), 20));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(popup)) << poste->etat().toStdString();

    // The period defined, then applied with Enter.
    const QString param = QStringLiteral("FrmPeriodeParam");
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_TRUE(poste->attends(param)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, param, QStringLiteral("Saisie(0)"), 10));
    ASSERT_TRUE(poste->tape(QStringLiteral("Mois en cours")));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, param, QStringLiteral("Saisie(1)"), 10));
    ASSERT_TRUE(poste->tape(QStringLiteral("MOIS,C")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(param)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(popup)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(0)")), jma(premier)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(3)")), jma(dernier)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(2)")), QStringLiteral("Mois en cours"))
        << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("grand-livre-periode-nommee"));

    // The start date typed again: the dates are the user's, the name goes.
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, f, QStringLiteral("Saisie(0)"), 20));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(jma(premier)));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(0)")), jma(premier));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(2)")), QString()) << poste->etat().toStdString();

    // The draft ticked, the screen chosen, the preview saved as a PDF file.
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, f, QStringLiteral("Coche(1)"), 30));
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, f, QStringLiteral("Saisie(8)"), 30));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(8)")), QStringLiteral("Ecran"));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    const QString texte = exporteApercuEnPdf(*poste, f,
        m_temp->filePath(QStringLiteral("Grand livre du mois.pdf")), QStringLiteral("Total général"));
    for (const char* attendu : { "411000000", "706000000", "1 200,00" })
        EXPECT_TRUE(texte.contains(QLatin1String(attendu))) << attendu << "\n" << texte.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
