// Journey of the customer reminders sent by fax: the integrated fax on a computer whose modem
// finds the customer's number busy (a stub efax on the PATH, which records what it is given); the
// results of the run, then the rejected letter printed again on the office printer.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

#include <QFile>

namespace parcours {

// A newcomer whose computer has the printer "Bureau" and a modem saves Dupont's invoice, writes
// the customer's fax number on his account's card and chooses the integrated fax. In "Relance
// Client" he unticks the automatic level, chooses the fax as the output and F2 lists the customer;
// F9 selects him and "2" raises his letter to the second level; F2 sends it. The modem finds the
// number busy: "Résultat des relances par fax" counts no letter sent and one rejected, listed with
// its account and level. F9 then F2 print the rejected letter again on paper, a re-edition that
// leaves the level of the invoice's line as it was.
TEST_F(Parcours, LesRelancesFaxeesRejeteesSeReeditentSurPapier)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    const QString programmes = m_temp->filePath(QStringLiteral("efax"));
    const QString arguments = m_temp->filePath(QStringLiteral("efax-arguments"));
    ASSERT_TRUE(installeEfax(programmes, arguments, "0100000000"));
    const QStringList chemin { QStringLiteral("PATH=") + programmes + u':' + qEnvironmentVariable("PATH") };
    auto poste = demarre(QStringLiteral("poste1"), chemin);
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreImprimantesSurLaPremiere(*poste));
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();
    ASSERT_TRUE(nommeModem(racineOrdinateur(QStringLiteral("poste1")), m_temp->filePath(QStringLiteral("modem"))));

    poste = demarre(QStringLiteral("poste1"), chemin);
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));

    // The customer's fax number on his card.
    const QString plan = QStringLiteral("frmQORListe");
    const QString carte = QStringLiteral("FrmPlanCp");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste->attends(plan));
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsLegende(carte, QStringLiteral("Plan comptable [Modifier]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("%t"))); // "&Tiers"
    ASSERT_TRUE(poste->clique(carte, QStringLiteral("Saisie(58)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("01 00 00 00 00")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(carte)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(plan));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Fax FROM PlanTiers WHERE Compte = '411000000'")),
        QStringList { QStringLiteral("01 00 00 00 00") });

    // The integrated fax chosen.
    const QString mode = QStringLiteral("frmChoixFax");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Gestion télécopie") }));
    ASSERT_TRUE(poste->attends(mode)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(mode, QStringLiteral("optFax(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(mode)) << poste->etat().toStdString();

    // The reminder by fax, its level typed.
    const QString f = QStringLiteral("frmRelanceCli");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Relances clients sur écritures") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Auto")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(7)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(7)")), QStringLiteral("Envoi télécopie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString s = QStringLiteral("FrmListeRelance");
    ASSERT_TRUE(poste->attends(s)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->texte(s, QStringLiteral("List")).endsWith(QStringLiteral(" 1"))) << poste->texte(s, QStringLiteral("List")).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F9}")));
    EXPECT_EQ(poste->legende(s), QStringLiteral("1 Sélection"));
    // Tab back to the list, where the level is typed.
    const auto focus = [&poste] {
        QStringList l;
        poste->commande(QStringLiteral("focus"), &l);
        return l.value(0);
    };
    for (int i = 0; i < 10 && focus() != s + QStringLiteral("\tList"); ++i) ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_EQ(focus(), s + QStringLiteral("\tList"));
    ASSERT_TRUE(poste->tape(QStringLiteral("2")));
    const QString ligne = poste->texte(s, QStringLiteral("List"));
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("411000000")) && ligne.endsWith(QStringLiteral(" 2"))) << ligne.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    // The run's results: the busy number rejected.
    const QString r = QStringLiteral("frmSyntheseRelance");
    ASSERT_TRUE(poste->attendsLongtemps(r, 20)) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->legende(r), QStringLiteral("Résultat des relances par fax"));
    EXPECT_EQ(poste->texte(r, QStringLiteral("TextEnvoi")), QStringLiteral("0 soit 0 %"));
    EXPECT_EQ(poste->texte(r, QStringLiteral("TextRejet")), QStringLiteral("1 soit 100 %"));
    const QString rejet = poste->texte(r, QStringLiteral("List"));
    EXPECT_TRUE(rejet.startsWith(QStringLiteral("411000000")) && rejet.contains(QStringLiteral("occupé"))) << rejet.toStdString();
    EXPECT_EQ(rejet.mid(18, 1), QStringLiteral("2")) << rejet.toStdString();
    photographie(*poste, r, QStringLiteral("../relances/parcours-resultat-relances-fax"));
    EXPECT_EQ(lignes(QStringLiteral("Fax.MDB"), QStringLiteral("SELECT NumFax FROM Erreur")), QStringList { QStringLiteral("0100000000") });
    QFile appels(arguments);
    ASSERT_TRUE(appels.open(QIODevice::ReadOnly));
    EXPECT_TRUE(appels.readAll().contains("0100000000"));
    appels.close();
    // The letter that went out to the fax queue has its level.
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT DISTINCT NivRelance FROM Ecritures WHERE Compte = '411000000'")),
        QStringList { QStringLiteral("2") });

    // The rejected letter again, on paper.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F9}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QString texte = texteDuPdf(travaux.at(0));
    EXPECT_TRUE(texte.contains(QLatin1String("411000000"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("1 200,00"))) << texte.toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT DISTINCT NivRelance FROM Ecritures WHERE Compte = '411000000'")),
        QStringList { QStringLiteral("2") });

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
