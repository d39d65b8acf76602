// The page order of a closing wizard: the buttons each page allows, what "Annuler" does, and the
// moves back, on, to the run page and back from it.

#include "closing/pagesassistant.h"

#include <gtest/gtest.h>

namespace {

using closing::PagesAssistant;

TEST(PagesAssistant, ChaquePagePermetSesBoutons)
{
    PagesAssistant p(1);
    EXPECT_TRUE(p.suivantPermis());
    EXPECT_FALSE(p.precedentPermis());
    EXPECT_FALSE(p.terminerPermis());
    EXPECT_FALSE(p.recule()) << "nothing before the first page";
    ASSERT_TRUE(p.avance());
    EXPECT_EQ(p.courante(), 1);
    EXPECT_EQ(p.precedente(), 0);
    EXPECT_FALSE(p.suivantPermis());
    EXPECT_TRUE(p.precedentPermis());
    EXPECT_TRUE(p.terminerPermis());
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
    EXPECT_FALSE(p.suivantPermis());
    EXPECT_FALSE(p.precedentPermis());
    EXPECT_FALSE(p.terminerPermis());
    p.rendTraitement();
    EXPECT_EQ(p.courante(), 1);
    EXPECT_TRUE(p.terminerPermis());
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
