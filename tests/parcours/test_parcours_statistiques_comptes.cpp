// Journey of the monthly consultation and the statistics: a newcomer's invoice, the customer's
// months and their chart, then the year's customers statistic
// compared with the two years before in the preview, on the real program as ./run installs it.

#include "tests/parcours/gestes.h"

namespace parcours {

// Dupont's invoice of 1,200 saved in VT; "Quotidien" > "Consultations" > "Mensuelle" opens the
// monthly view (the list of accounts has no command of its own for it), the account typed and
// PgDn show one month, 1,200 debit, the totals under the grid; "&Graphique" charts it, Escape
// closes the chart and the view. "Extra-comptable" > "Statistiques" > "&Comparatives" on the first open year (the
// invoice's) prints to the preview the customer with the year's 1,200 and nothing in the two
// years before; Escape closes the criteria.
TEST_F(Parcours, LaVueMensuelleDUnClientSonGraphiquePuisLaComparativeDeLAnnee)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));

    const QString m = QStringLiteral("frmConsMois");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Consultations"), QStringLiteral("Mensuelle") }));
    ASSERT_TRUE(poste->attends(m)) << poste->etat().toStdString();
    EXPECT_TRUE(montre(*poste, m, QStringLiteral("Precsuiv(0)")));
    ASSERT_TRUE(poste->clique(m, QStringLiteral("Saisie(2)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->attendsLegende(m, QStringLiteral("Consultation mensuelle - Compte"))) << poste->etat().toStdString();

    const QList<QStringList> g = poste->grille(m, QStringLiteral("Picture1"));
    ASSERT_GE(g.size(), 2) << poste->etat().toStdString();
    const QStringList ids = g.first();
    EXPECT_FALSE(g[1].value(ids.indexOf(QStringLiteral("MOIS"))).trimmed().isEmpty());
    EXPECT_EQ(montantAffiche(g[1].value(ids.indexOf(QStringLiteral("DEBIT")))), 1200) << poste->etat().toStdString();
    EXPECT_EQ(montantAffiche(g[1].value(ids.indexOf(QStringLiteral("SOLDECUM")))), 1200);
    EXPECT_EQ(montantAffiche(poste->texte(m, QStringLiteral("Totaux(0)"))), 1200);
    EXPECT_EQ(montantAffiche(poste->texte(m, QStringLiteral("Totaux(2)"))), 1200);
    photographie(*poste, m, QStringLiteral("statistiques-consultation-mensuelle"));

    // The chart of the months.
    ASSERT_TRUE(poste->touches(QStringLiteral("%g")));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmGraphique"))) << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("FrmGraphique"), QStringLiteral("statistiques-graphique-mensuel"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmGraphique"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(m)) << poste->etat().toStdString();

    // The comparative statistic of the customers on the first open year.
    const QString f = QStringLiteral("frmStatCmpt");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Statistiques"), QStringLiteral("Comparatives") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Statistiques Comparatives par compte "));
    const QString debut = poste->texte(f, QStringLiteral("Saisie(0)"));
    ASSERT_GE(debut.size(), 8) << debut.toStdString();
    const QString annee = debut.mid(6);
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, f, QStringLiteral("Saisie(0)"), QStringLiteral("01/01/") + annee));
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, f, QStringLiteral("Saisie(1)"), QStringLiteral("31/12/") + annee));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)"))); // "Brouillard:" ticked: the invoice is a draft
    // "Sortie sur :" on the screen.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(6)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(6)")), QStringLiteral("Ecran"));
    photographie(*poste, f, QStringLiteral("statistiques-comparatives-criteres"));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("statistiques-comparatives-apercu"));
    const QString pdf = m_temp->filePath(QStringLiteral("Comparative clients.pdf"));
    const QString texte = exporteApercuEnPdf(*poste, f, pdf, QStringLiteral("411000000"));
    EXPECT_TRUE(texte.contains(QStringLiteral("Statistiques des comptes par Chiffres d'affaires"))) << texte.toStdString();
    QString ligne;
    for (const QString& l : texte.split(u'\n'))
        if (l.trimmed().startsWith(QStringLiteral("411000000"))) ligne = l.simplified();
    EXPECT_TRUE(ligne.contains(QStringLiteral("1 200,00 0,00 0,00 1 200,00"))) << texte.toStdString();
    // The criteria keep the user's year.
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(0)")), QStringLiteral("01/01/") + annee.right(2));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
