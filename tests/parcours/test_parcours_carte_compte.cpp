// Journey of the account card's tabs chosen with the mouse, on the real program as ./run installs it.

#include "tests/parcours/gestes.h"

namespace parcours {

// From the chart of accounts, a new customer account's card: each tab clicked with the mouse gives
// the focus to its own first control (not to one of the tab left, moved out of sight), and F1 then
// opens that tab's help page; Escape closes the help, back to the card.
TEST_F(Parcours, LesOngletsDeLaCarteDUnCompteCliquesALaSourisOuvrentChacunLeurAide)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString carte = QStringLiteral("FrmPlanCp");
    const QString aide = QStringLiteral("frmAide");
    ASSERT_NO_FATAL_FAILURE(
        ouvreCarteCompteEnCreation(*poste, QStringLiteral("411DUPONT"), QStringLiteral("Dupont SA")));

    struct Cas
    {
        int onglet;
        QStringList premiers; // the first control of the tab (the TVA rate greyed: the category)
        QString page;
    };
    const Cas cas[] = {
        { 1, { QStringLiteral("Saisie(50)") }, QStringLiteral("Fiche d'un compte : tiers") },
        { 4, { QStringLiteral("Saisie(91)"), QStringLiteral("Saisie(92)") },
            QStringLiteral("Fiche d'un compte : TVA") },
        { 0,
            { QStringLiteral("Coche(30)"), QStringLiteral("Coche(31)"), QStringLiteral("Coche(32)"),
                QStringLiteral("Coche(34)") },
            QStringLiteral("Fiche d'un compte : complément") },
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(poste->cliqueOnglet(carte, QStringLiteral("Onglet"), c.onglet)) << c.onglet;
        const QString f = focus(*poste);
        EXPECT_TRUE(f.startsWith(carte + u'\t') && c.premiers.contains(f.section(u'\t', 1)))
            << c.onglet << ": " << f.toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral("{F1}")));
        ASSERT_TRUE(poste->attends(aide)) << poste->etat().toStdString();
        EXPECT_TRUE(poste->attendsLegende(aide, QStringLiteral("Aide - ") + c.page)) << c.onglet;
        photographie(*poste, aide, QStringLiteral("../aide/carte-compte-onglet-%1").arg(c.onglet));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste->attendsFermeture(aide)) << poste->etat().toStdString();
        EXPECT_EQ(poste->legende(carte), QStringLiteral("Plan comptable [Créer]"));
    }
    photographie(*poste, carte, QStringLiteral("../listes/carte-compte-complement"));
}

} // namespace parcours
