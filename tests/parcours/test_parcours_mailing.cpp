// Journey of a mailing to the customers on paper: the customer's address typed on his card, then
// the edition-model letter printed for him on the office printer, then a merged letter prepared
// and printed through the merge engine (a stub "soffice" on the PATH), by keys and clicks only.

#include "tests/fax/mailing/fusion_support.h"
#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"
#include "tests/support/serveurimpression.h"

#include <QFile>

namespace parcours {

// A newcomer whose computer has the printer "Bureau" makes the standard company, writes the
// customer's address on his account's card ("&Tiers"), then opens "Mailing Clients": the
// edition model is the document, the output the careful printer; F2 prints one letter, which
// carries the customer's account and his address. Then the word processor's kind: Ins opens
// "Mailing Microsoft Word", where the name of a new document and F2 create it with the merge
// fields and hand it back to the mailing; F2 merges it for the customer and prints his letter.
TEST_F(Parcours, UnMailingClientsSImprimeSurPapierAvecLAdresseDuClient)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    fusion_test::SofficeFactice soffice;
    auto poste = demarre(QStringLiteral("poste1"), { QStringLiteral("PATH=") + qEnvironmentVariable("PATH") });
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreImprimantesSurLaPremiere(*poste));
    ASSERT_NO_FATAL_FAILURE(choisitImprimante(*poste));

    // The customer's address on his card.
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
    ASSERT_TRUE(poste->clique(carte, QStringLiteral("Saisie(52)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("12 rue des Lilas")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(carte)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(plan));

    // The mailing, on the careful printer.
    const QString f = QStringLiteral("frmMailing");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Mailing Clients") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Mailing Clients"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("I")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("Imprimante soignée"));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(5)")), QStringLiteral("Paramétrage des éditions"));
    photographie(*poste, f, QStringLiteral("../mailing/parcours-mailing-clients"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QString texte = texteDuPdf(travaux.at(0));
    EXPECT_TRUE(texte.contains(QLatin1String("411000000"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("12 rue des Lilas"))) << texte.toStdString();

    // The merged letter: the document prepared, then merged for the customer.
    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(5)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("W")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(5)")), QStringLiteral("Word"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    const QString w = QStringLiteral("WordEnr8");
    ASSERT_TRUE(poste->attends(w)) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    const QString document = m_temp->filePath(QStringLiteral("lettre.odt"));
    ASSERT_TRUE(poste->clique(w, QStringLiteral("Saisie")));
    ASSERT_TRUE(poste->tape(vztest::dossierWindows(m_temp->path()) + QStringLiteral("lettre.odt")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(w)) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    EXPECT_TRUE(vztest::partieZip(document, "content.xml").contains("«Nom»"));
    EXPECT_TRUE(poste->texte(f, QStringLiteral("Saisie(6)")).endsWith(QStringLiteral("lettre.odt")))
        << poste->texte(f, QStringLiteral("Saisie(6)")).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList fusionnes = cups.attendsTravaux(2);
    ASSERT_EQ(fusionnes.size(), 2) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_TRUE(soffice.contenuRecu(0).contains("411000000")) << soffice.contenuRecu(0).toStdString();

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours

namespace parcours {

// The same newcomer's computer has a modem (a stub efax on the PATH) and the integrated fax: the
// customer's fax number typed on his card, "Mailing Clients" on the fax output asks whether the
// modem will be on, "Continuer" announces the mailing, and the window's timer sends it at the
// send time, which loading set to now: the results window then counts the customer's fax sent
// (the standard company's other customers, without a number, are rejected).
TEST_F(Parcours, UnMailingClientsParFaxPartAuTopEtDonneSonResultat)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    const QString programmes = m_temp->filePath(QStringLiteral("efax"));
    const QString arguments = m_temp->filePath(QStringLiteral("efax-arguments"));
    ASSERT_TRUE(installeEfax(programmes, arguments, "0999999999"));
    const QStringList chemin { QStringLiteral("PATH=") + programmes + u':' + qEnvironmentVariable("PATH") };
    auto poste = demarre(QStringLiteral("poste1"), chemin);
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    poste.reset();
    ASSERT_TRUE(nommeModem(racineOrdinateur(QStringLiteral("poste1")), m_temp->filePath(QStringLiteral("modem"))));
    poste = demarre(QStringLiteral("poste1"), chemin);
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));

    const QString plan = QStringLiteral("frmQORListe");
    const QString carte = QStringLiteral("FrmPlanCp");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste->attends(plan));
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsLegende(carte, QStringLiteral("Plan comptable [Modifier]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("%t")));
    ASSERT_TRUE(poste->clique(carte, QStringLiteral("Saisie(58)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("01 00 00 00 00")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(carte)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(plan));

    const QString mode = QStringLiteral("frmChoixFax");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Gestion télécopie") }));
    ASSERT_TRUE(poste->attends(mode)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(mode, QStringLiteral("optFax(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(mode)) << poste->etat().toStdString();

    const QString f = QStringLiteral("frmMailing");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Mailing Clients") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(4)")), QStringLiteral("Envoi télécopie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = poste->attendsBoite();
    EXPECT_EQ(question.texte, QStringLiteral("Votre modem devra être\nallumé lors de l'envoi du mailing."));
    ASSERT_TRUE(poste->clique(question.fenetre, question.controlesBoutons.value(0))); // "&Continuer"
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmMessage"))) << poste->etat().toStdString();

    const QString r = QStringLiteral("frmSyntheseRelance");
    ASSERT_TRUE(poste->attendsLongtemps(r, 8)) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->legende(r), QStringLiteral("Résultat des mailings par fax"));
    // The customer with a fax number reached; the standard company's other customers have none.
    EXPECT_TRUE(poste->texte(r, QStringLiteral("TextEnvoi")).startsWith(QStringLiteral("1 soit ")))
        << poste->texte(r, QStringLiteral("TextEnvoi")).toStdString();
    QFile appels(arguments);
    ASSERT_TRUE(appels.open(QIODevice::ReadOnly));
    EXPECT_TRUE(appels.readAll().contains("0100000000"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
