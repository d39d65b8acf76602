// Journey of a mailing to the customers on paper: the customer's address typed on his card, then
// the edition-model letter printed for him on the office printer, by keys and clicks only.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

namespace parcours {

// A newcomer whose computer has the printer "Bureau" makes the standard company, writes the
// customer's address on his account's card ("&Tiers"), then opens "Mailing Clients": the
// edition model is the document, the output the careful printer; F2 prints one letter, which
// carries the customer's account and his address.
TEST_F(Parcours, UnMailingClientsSImprimeSurPapierAvecLAdresseDuClient)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre(QStringLiteral("poste1"));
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

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
