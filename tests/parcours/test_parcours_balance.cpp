// Journeys of the trial balance's criteria window: criteria typed, saved under a name, changed,
// restored, then the balance with its root totals in the preview, whose text is read back from
// the PDF saved out of it.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer enters Dupont's invoice, then asks the general balance for the moved customer and
// sales accounts with totals by two-character root: the criteria are saved under a name (F7),
// changed back to everything, restored by name (F8), and the balance printed to the preview lists
// only the two accounts of the restored criteria with "Racine 41" and "Racine 70" totals.
TEST_F(Parcours, LesCriteresDeLaBalanceSauvesPuisRestauresImprimentLesTotauxDesRacines)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));

    const QString f = QStringLiteral("frmEditBal");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Balance"), QStringLiteral("Générale") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Balance Générale"));

    // The criteria: customers and sales, the draft included, moved accounts only, roots of two.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("41*,70*")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)"))); // "Brouillard:" ticked
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(7)"))); // "Non Mouvementés:" unticked
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Recap(2)")));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("41*,70*"));
    photographie(*poste, f, QStringLiteral("balance-criteres"));

    // Saved under a name: "&Sauvegarder;F7".
    ASSERT_TRUE(poste->touches(QStringLiteral("{F7}")));
    const QString sauve = QStringLiteral("FrmSauvDonnees");
    ASSERT_TRUE(poste->attends(sauve)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(sauve), QStringLiteral("Sauvegarde des Critères"));
    ASSERT_TRUE(poste->clique(sauve, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Clients et ventes")));
    photographie(*poste, sauve, QStringLiteral("balance-sauvegarde-criteres"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(sauve)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QStringList sauves = lignes(QStringLiteral("SOC01/Vurezo.mdb"),
        QStringLiteral("SELECT Nom, Valeurs FROM SysEditions WHERE Type = 'Balance Générale'"));
    ASSERT_EQ(sauves.size(), 1) << sauves.join(u'\n').toStdString();
    EXPECT_TRUE(sauves.first().startsWith(QStringLiteral("Clients et ventes\t"))) << sauves.first().toStdString();
    EXPECT_TRUE(sauves.first().contains(QStringLiteral("41*,70*"))) << sauves.first().toStdString();

    // Changed: every account again, no root total.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Tout")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(7)")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Recap(2)")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("Tout"));

    // Restored by name: "&Restaurer;F8".
    ASSERT_TRUE(poste->touches(QStringLiteral("{F8}")));
    const QString restaure = QStringLiteral("frmParaMasque");
    ASSERT_TRUE(poste->attends(restaure)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(restaure), QStringLiteral("Restaurations des critères"));
    EXPECT_TRUE(poste->texte(restaure, QStringLiteral("lstParam")).contains(QStringLiteral("Clients et ventes")))
        << poste->etat().toStdString();
    photographie(*poste, restaure, QStringLiteral("balance-restauration-criteres"));
    ASSERT_TRUE(poste->clique(restaure, QStringLiteral("lstParam")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(restaure)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("41*,70*"));

    // The balance in the preview, then saved as a PDF whose text is read back.
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("balance-racines-apercu"));
    const QString pdf = m_temp->filePath(QStringLiteral("Balance clients et ventes.pdf"));
    const QString texte = exporteApercuEnPdf(*poste, f, pdf, QStringLiteral("Racine 70"));
    EXPECT_TRUE(texte.contains(QLatin1String("BALANCE GENERALE"))) << texte.toStdString();
    // The two accounts of the restored criteria, each under its root's total.
    for (const char* attendu : { "411000000", "706000000", "Racine 41", "Racine 70", "1 200,00", "1 000,00" }) {
        EXPECT_TRUE(texte.contains(QLatin1String(attendu))) << attendu << "\n" << texte.toStdString();
    }
    // Neither the VAT account the accounts' criterion leaves out, nor an account without lines.
    for (const char* absent : { "445710000", "Racine 44", "101000000" }) {
        EXPECT_FALSE(texte.contains(QLatin1String(absent))) << absent << "\n" << texte.toStdString();
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
