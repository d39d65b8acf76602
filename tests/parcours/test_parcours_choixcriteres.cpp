// Journey of a criteria window's selection field: the accounts picked in its F4 list come back
// into the field, and the window stays open for the edition.

#include "tests/parcours/gestes.h"

#include <QRegularExpression>

namespace parcours {

// A newcomer asks the general balance, opens the accounts' list with F4 on "Comptes :", marks two
// accounts with the space bar and validates the list: both accounts are in the field, joined by a
// comma, and the criteria window is still there (it once closed on that choice).
TEST_F(Parcours, DeuxComptesMarquesDansLaListeDeF4RemplissentLesComptesDeLaBalance)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));

    const QString f = QStringLiteral("frmEditBal");
    const QString liste = QStringLiteral("frmQORListe");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Balance"), QStringLiteral("Générale") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(liste)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral(" ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_TRUE(poste->tape(QStringLiteral(" ")));
    photographie(*poste, liste, QStringLiteral("balance-comptes-marques"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(liste)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QString comptes = poste->texte(f, QStringLiteral("Saisie(4)"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\w+,\\w+$")).match(comptes).hasMatch()) << comptes.toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
