// Journey of a list printed as it stands: the chart of accounts asked from its pop-up menu to
// print itself on the computer's printer, every row of the list in its order on the pages.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

#include <QRegularExpression>

namespace parcours {

// A newcomer whose computer has one printer, "Bureau", chooses it, opens the chart of accounts
// of the company and asks its pop-up menu to "Imprimer la liste". The printer gets one job: the
// company and the list's column titles on its pages, each page numbered "Page n sur N", and every
// account of the chart, one a row, in the list's order.
TEST_F(Parcours, LePlanComptableSImprimeDepuisLeMenuDeSaListeAvecToutesSesLignesDansLOrdre)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreImprimantesSurLaPremiere(*poste));
    EXPECT_TRUE(poste->texte(QStringLiteral("frmImprimante"), QStringLiteral("lstImprimantes"))
                    .contains(QStringLiteral("Bureau")))
        << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"),
            QStringLiteral("Plan Comptable Dossier") }));
    const QString liste = QStringLiteral("frmQORListe");
    ASSERT_TRUE(poste->attends(liste));
    ASSERT_NO_FATAL_FAILURE(
        choisitMenuContextuel(*poste, liste, QStringLiteral("pic"), { QStringLiteral("Imprimer la liste") }));

    const QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QString texte = texteDuPdf(travaux.at(0));
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("Compte\\s+Intitulé"))))
        << texte.left(300).toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Boulangerie Martin"))) << texte.left(2000).toStdString();

    // Each page says its number out of the pages printed.
    const QRegularExpression page(QStringLiteral("Page (\\d+) sur (\\d+)"));
    QList<int> numeros;
    int total = 0;
    for (auto m = page.globalMatch(texte); m.hasNext();) {
        const QRegularExpressionMatch p = m.next();
        numeros.append(p.captured(1).toInt());
        total = p.captured(2).toInt();
    }
    ASSERT_FALSE(numeros.isEmpty()) << texte.left(2000).toStdString();
    EXPECT_EQ(numeros.size(), total);
    for (int i = 0; i < numeros.size(); ++i)
        EXPECT_EQ(numeros.at(i), i + 1);

    // Every account of the chart, in the list's order (by account), one a row.
    const QStringList comptes = lignes(
        QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Compte FROM PlanCp ORDER BY Compte"));
    ASSERT_GT(comptes.size(), 50);
    QStringList imprimes;
    const QRegularExpression debutDeLigne(
        QStringLiteral("^\\s*(\\d{6,})\\s"), QRegularExpression::MultilineOption);
    for (auto m = debutDeLigne.globalMatch(texte); m.hasNext();)
        imprimes.append(m.next().captured(1));
    EXPECT_EQ(imprimes, comptes) << texte.left(3000).toStdString();

    ASSERT_TRUE(poste->attends(liste));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(liste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
