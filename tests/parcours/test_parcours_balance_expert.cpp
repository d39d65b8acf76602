// Journey of the trial balance exchanged with the accountant: the user's mail program is a
// stand-in for xdg-email on the program's path, which keeps the message it is handed.

#include "tests/parcours/gestes.h"

#include <QFile>

namespace parcours {

// A newcomer with Dupont's invoice opens "Export de balance" from the closing menu's "Expert
// comptable", creates an export, goes on with Enter to the destination page (the delimited kind
// has no columns' page), ticks the e-mail and the compression, types the accountant's address and
// ends: the zipped balance reaches the mail program under "Balance : " and the name. The
// accountant returns the opening balance as a ";" file: "Import de balance / RAN" previews its two
// lines and "Terminer" makes them the accounts' N-1 totals.
TEST_F(Parcours, LaBalanceEnvoyeeALExpertPuisSaBalanceRevenueDevientLesTotauxNMoinsUn)
{
    const QString messagerie = m_temp->filePath(QStringLiteral("messagerie"));
    ASSERT_FALSE(installeMessagerie(messagerie).isEmpty());
    auto poste = demarre(QStringLiteral("poste1"),
        { QStringLiteral("PATH=") + messagerie + QLatin1Char(':') + qEnvironmentVariable("PATH") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    const QString w = QStringLiteral("FrmAssistExportBal");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"), QStringLiteral("Export de balance") }));
    ASSERT_TRUE(poste->attends(w)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(w), QStringLiteral("Export de balance"));
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Bouton(11)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("EXPERT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_TRUE(poste->texte(w, QStringLiteral("Saisie(3)")).endsWith(QStringLiteral("/expbal.txt")))
        << poste->texte(w, QStringLiteral("Saisie(3)")).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(w, QStringLiteral("Titre(3)"), QStringLiteral("Filtres"))) << poste->etat().toStdString();
    EXPECT_TRUE(montre(*poste, w, QStringLiteral("Page(3)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(montre(*poste, w, QStringLiteral("Page(4)"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Coche(4)")));
    ASSERT_TRUE(poste->clique(w, QStringLiteral("CocheZIP")));
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Saisie2(4)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("compta@cabinet-leroy.fr")));
    photographie(*poste, w, QStringLiteral("../exports/parcours-export-balance-destination"));
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Bouton(3)")));
    repond(*poste, QStringLiteral("Export de données"), QStringLiteral("Oui"));
    const Boite fin = repond(*poste, QStringLiteral("Export de données Terminé"), QStringLiteral("Ok"));
    EXPECT_TRUE(fin.texte.contains(QStringLiteral("enregistrements générés."))) << fin.texte.toStdString();

    const QStringList arguments = messageRecu(*poste, messagerie, w);
    ASSERT_FALSE(arguments.isEmpty()) << poste->etat().toStdString();
    const qsizetype sujet = arguments.indexOf(QStringLiteral("--subject"));
    ASSERT_GE(sujet, 0) << arguments.join(u'|').toStdString();
    EXPECT_EQ(arguments.value(sujet + 1), QStringLiteral("Balance : EXPERT"));
    const qsizetype a = arguments.indexOf(QStringLiteral("--to"));
    ASSERT_GE(a, 0) << arguments.join(u'|').toStdString();
    EXPECT_EQ(arguments.value(a + 1), QStringLiteral("compta@cabinet-leroy.fr"));
    const qsizetype piece = arguments.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(piece, 0) << arguments.join(u'|').toStdString();
    EXPECT_TRUE(arguments.value(piece + 1).endsWith(QStringLiteral("expbal.zip"))) << arguments.value(piece + 1).toStdString();
    ASSERT_TRUE(poste->attendsTexte(w, QStringLiteral("Titre(5)"), QStringLiteral("Traitement terminé."))) << poste->etat().toStdString();
    EXPECT_TRUE(poste->texte(w, QStringLiteral("Texte0(5)")).contains(QStringLiteral("envoyé par mail à compta@cabinet-leroy.fr")))
        << poste->texte(w, QStringLiteral("Texte0(5)")).toStdString();
    EXPECT_TRUE(QFile::exists(m_donnees + QStringLiteral("/SOC01/expbal.txt")));
    photographie(*poste, w, QStringLiteral("../exports/parcours-export-balance-fin"));
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString();

    // The accountant's opening balance.
    const QString fichier = m_temp->filePath(QStringLiteral("balance-cabinet.txt"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Compte;Libell\xe9;D\xe9" "bit;Cr\xe9" "dit\r\n101000000;Capital;0;1200;\r\n512000000;Banque;1200;0;\r\n");
    }
    const QString i = QStringLiteral("FrmAssistantImportBal");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"), QStringLiteral("Import de balance / RAN") }));
    ASSERT_TRUE(poste->attends(i)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(i, QStringLiteral("Titre(1)"), QStringLiteral("Sélection du fichier à importer"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(i, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(fichier));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(i, QStringLiteral("Texte1(2)"), QStringLiteral("2 lignes à importer"))) << poste->etat().toStdString();
    photographie(*poste, i, QStringLiteral("../exports/parcours-import-balance-apercu"));
    ASSERT_TRUE(poste->clique(i, QStringLiteral("Bouton(3)")));
    // The end page's text is there from the start: the run's end is "Quitter" enabled again.
    ASSERT_TRUE(poste->attendsActif(i, QStringLiteral("Bouton(0)"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(i, QStringLiteral("Texte0(3)"), QStringLiteral("L'import est maintenant réalisé."))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(i, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(i)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, DebitP1, CreditP1 FROM PlanCP WHERE Compte IN ('101000000', '512000000') ORDER BY Compte")),
        (QStringList { QStringLiteral("101000000\t0\t1200"), QStringLiteral("512000000\t1200\t0") }));
}

} // namespace parcours
