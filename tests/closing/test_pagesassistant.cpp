// The page order of a closing wizard: the buttons each page allows, what "Annuler" does, and the
// moves back, on, to the run page and back from it.

#include "closing/pagesassistant.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using closing::PagesAssistant;

// The buttons the page allows, by their captions' first letters: Précédent, Suivant, Terminer.
QString boutons(const PagesAssistant& p)
{
    return QString(p.precedentPermis() ? u'P' : u'-') + (p.suivantPermis() ? u'S' : u'-')
        + (p.terminerPermis() ? u'T' : u'-');
}

TEST(PagesAssistant, ChaquePagePermetSesBoutons)
{
    PagesAssistant p(1);
    EXPECT_EQ(boutons(p), QStringLiteral("-S-"));
    EXPECT_FALSE(p.recule()) << "nothing before the first page";
    ASSERT_TRUE(p.avance());
    EXPECT_EQ(p.courante(), 1);
    EXPECT_EQ(p.precedente(), 0);
    EXPECT_EQ(boutons(p), QStringLiteral("P-T"));
    EXPECT_FALSE(p.avance()) << "nothing after the last page";
    ASSERT_TRUE(p.recule());
    EXPECT_EQ(p.courante(), 0);
    EXPECT_EQ(p.precedente(), 1);
}

TEST(PagesAssistant, LeTraitementPasseSurSaPageEtRendLaDerniereSIlEchoue)
{
    PagesAssistant p(1);
    p.avance();
    p.lanceTraitement();
    EXPECT_TRUE(p.pageDeTraitement());
    EXPECT_EQ(boutons(p), QStringLiteral("---"));
    p.rendTraitement();
    EXPECT_EQ(p.courante(), 1);
    EXPECT_EQ(boutons(p), QStringLiteral("P-T"));
    p.recommence();
    EXPECT_EQ(p.courante(), 0);
    EXPECT_EQ(p.precedente(), 0);
}

TEST(PagesAssistant, AnnulerInterrompLeTraitementFermeApresLuiDemandeAvant)
{
    PagesAssistant p(1);
    EXPECT_EQ(p.annule(false), PagesAssistant::Annulation::Confirmation);
    p.avance();
    EXPECT_EQ(p.annule(false), PagesAssistant::Annulation::Confirmation);
    p.lanceTraitement();
    EXPECT_EQ(p.annule(true), PagesAssistant::Annulation::Interruption);
    EXPECT_EQ(p.annule(false), PagesAssistant::Annulation::Fermeture);
}

} // namespace
