// The page order of a closing wizard: the buttons each page allows, what "Annuler" does, and the
// moves back, on, to the run page and back from it; what the monthly wizard decides between its
// steps.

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

// The grid is loaded again unless it holds the journals of the month typed.
TEST(PagesAssistant, LaGrilleSeRechargeSaufPourLeMoisQuElleTient)
{
    EXPECT_FALSE(closing::RechargeAvantCloture(QStringLiteral("03/08"), true, QStringLiteral("03/08")));
    EXPECT_TRUE(closing::RechargeAvantCloture(QStringLiteral("04/08"), true, QStringLiteral("03/08")));
    EXPECT_TRUE(closing::RechargeAvantCloture(QStringLiteral("03/08"), false, QStringLiteral("03/08")));
}

// After the closing: no month to archive ends the wizard; the period typed is kept, an empty one
// takes the oldest month to archive.
TEST(PagesAssistant, ApresLaClotureLArchivageProposeSaPeriodeOuTermine)
{
    closing::PreparationArchivage a;
    a.libelles = { QStringLiteral("Janvier 2008"), QStringLiteral("Février 2008") };
    a.cle = QStringLiteral("200801");
    closing::SuiteCloture s = closing::SuiteApresCloture(a, QStringLiteral(" "));
    EXPECT_FALSE(s.fin);
    EXPECT_EQ(s.periode, std::optional<QString>(QStringLiteral("Janvier 2008")));
    s = closing::SuiteApresCloture(a, QStringLiteral("Février 2008"));
    EXPECT_FALSE(s.fin);
    EXPECT_FALSE(s.periode.has_value());
    s = closing::SuiteApresCloture(closing::PreparationArchivage(), QString());
    EXPECT_TRUE(s.fin);
    EXPECT_FALSE(s.periode.has_value());
}

} // namespace
