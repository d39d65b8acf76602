// Journeys of the screen edition: a list opened in its "Edition Dynamique" from its pop-up menu,
// grouped by one of its columns, with the groups' sub-totals and the totals zone.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kEdition = QStringLiteral("FrmEdEcran");

    // The grid's cells as the driver reads them: the columns' identifiers first, then a row per
    // line shown, the cursor last.
    QList<QStringList> lignesEdition(Poste& poste)
    {
        QList<QStringList> l = poste.grille(kEdition, QStringLiteral("PictScroll"));
        if (!l.isEmpty()) l.removeLast();
        if (!l.isEmpty()) l.removeFirst();
        return l;
    }

} // namespace

// A newcomer opens the chart of accounts, asks its pop-up menu for the "Edition Dynamique",
// and groups the accounts there: each group shows under its heading, closed by its sub-total.
TEST_F(Parcours, UneListeSOuvreEnEditionDynamiqueEtSeRegroupe)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    const QString liste = QStringLiteral("frmQORListe");
    ASSERT_TRUE(poste->attends(liste));

    ASSERT_NO_FATAL_FAILURE(choisitMenuContextuel(*poste, liste, QStringLiteral("pic"), { QStringLiteral("Edition Dynamique") }));
    ASSERT_TRUE(poste->attends(kEdition)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->legende(kEdition), poste->legende(liste));
    const QList<QStringList> detail = lignesEdition(*poste);
    ASSERT_FALSE(detail.isEmpty()) << poste->etat().toStdString();
    EXPECT_FALSE(detail.first().join(QString()).isEmpty()) << "the first line shows an account";
    photographie(*poste, kEdition, QStringLiteral("edition-dynamique"));

    // Grouped by the first column: each group closes on its sub-total.
    ASSERT_TRUE(poste->clique(kEdition, QStringLiteral("cboGroupe")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{ENTER}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QList<QStringList> groupes = lignesEdition(*poste);
    ASSERT_FALSE(groupes.isEmpty()) << poste->etat().toStdString();
    bool sousTotal = false;
    for (const QStringList& l : groupes)
        if (!l.isEmpty() && l.first().startsWith(QStringLiteral("Sous-total"))) sousTotal = true;
    for (const QStringList& l : groupes)
        for (const QString& c : l)
            if (c.startsWith(QStringLiteral("Total "))) sousTotal = true;
    EXPECT_TRUE(sousTotal) << poste->etat().toStdString();
    photographie(*poste, kEdition, QStringLiteral("edition-dynamique-groupes"));

    ASSERT_TRUE(poste->clique(kEdition, QStringLiteral("Bouton(0)"))); // "Quitter"
    ASSERT_TRUE(poste->attendsFermeture(kEdition)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(liste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
