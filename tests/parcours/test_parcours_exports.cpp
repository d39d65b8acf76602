// Journey of the data export: a newcomer defines an export of the chart of accounts to a
// delimited file, sorted by account in descending order, saves it, loads it back and runs it,
// then runs it again to a workbook. On
// the real program installed and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"
#include "tests/support/classeur.h"

#include <QFile>

namespace parcours {

TEST_F(Parcours, UnNouvelUtilisateurDefinitEnregistreEtLanceUnExportDuPlanComptable)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QStringList comptes = lignes(base, QStringLiteral("SELECT Compte FROM PlanCp ORDER BY Compte DESC"));
    ASSERT_GE(comptes.size(), 2);

    const QString f = QStringLiteral("FrmExport");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Export"), QStringLiteral("Export de données") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Export de données"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("PLANTXT")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("PlanCp")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(2)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("D")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(3)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("PLAN.TXT")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(5)")));
    ASSERT_TRUE(poste->tape(QStringLiteral(";")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(6)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("O")));
    // The account, the first field, taken into the selection with the space bar.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("ListSource")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    ASSERT_TRUE(poste->tape(QStringLiteral(" ")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(2)")), QStringLiteral("ASCII Délimité"));

    // The sort: the filter window's first sort field (the account) made descending.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(4)")));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmFiltre"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(QStringLiteral("FrmFiltre"), QStringLiteral("OptSens(1)")));
    ASSERT_TRUE(poste->clique(QStringLiteral("FrmFiltre"), QStringLiteral("Bouton(1)")));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("../exports/export-donnees"));

    // Saved, the window is blank for the next one; the name typed again brings it back.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F3}")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Nom, [Table], TypeExport, Separateur FROM Export")),
        QStringList { QStringLiteral("PLANTXT\tPLANCP\tD\t;") });
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("PLANTXT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->attendsTexte(f, QStringLiteral("Saisie(3)"), QStringLiteral("PLAN.TXT"))) << poste->etat().toStdString();

    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(3)")));
    repond(*poste, QStringLiteral("Export de données"), QStringLiteral("Oui"));
    const Boite fin = repond(*poste, QStringLiteral("Export de données Terminé"), QStringLiteral("Ok"));
    EXPECT_TRUE(fin.texte.contains(QStringLiteral("enregistrements générés."))) << fin.texte.toStdString();
    QFile fichier(m_donnees + QStringLiteral("/SOC01/PLAN.TXT"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    EXPECT_TRUE(octets.startsWith((comptes[0] + QStringLiteral(";\r\n") + comptes[1] + QStringLiteral(";\r\n")).toLatin1()))
        << octets.left(80).toStdString();
    EXPECT_EQ(octets.count("\r\n"), comptes.size());

    // The same definition to a workbook: the name without extension gets ".xlsx", the field
    // names in row 1, the accounts from row 2 in the same order.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(2)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("E")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(3)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("PLAN")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(3)")));
    repond(*poste, QStringLiteral("Export de données"), QStringLiteral("Oui"));
    repond(*poste, QStringLiteral("Export de données Terminé"), QStringLiteral("Ok"));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(3)")), QStringLiteral("PLAN.xlsx"));
    const vztest::ClasseurLu classeur = vztest::litClasseur(m_donnees + QStringLiteral("/SOC01/PLAN.xlsx"));
    ASSERT_TRUE(classeur.lisible);
    EXPECT_EQ(classeur.texte(QStringLiteral("A1")), QStringLiteral("Compte"));
    EXPECT_EQ(classeur.texte(QStringLiteral("A2")), comptes[0]);
    EXPECT_EQ(classeur.texte(QStringLiteral("A3")), comptes[1]);
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT TypeExport FROM Export")), QStringList { QStringLiteral("D") });

    // Leaving with the kind changed asks whether to save it: not this time.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    const Boite question = repond(*poste, QStringLiteral("Export de données"), QStringLiteral("Non"));
    EXPECT_TRUE(question.texte.startsWith(QStringLiteral("La fiche a été modifiée"))) << question.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
