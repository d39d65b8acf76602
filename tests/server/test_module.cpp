// The server module's set-up: what the shared code does otherwise inside the server.

#include "company/editeurpreferences.h"
#include "core/etat.h"
#include "server/serveur.h"

#include <gtest/gtest.h>

TEST(ModuleServeur, LaBibliothequeRefuseToutChangementDePreferenceATester)
{
    EXPECT_TRUE(company::servicesPreferences().ControlePreference(QStringLiteral("E20"), QStringLiteral("N"), QStringLiteral("O")));
    server::InitialiseBibliotheque();
    EXPECT_TRUE(core::programme().ServeurAutomation);
    EXPECT_FALSE(company::servicesPreferences().ControlePreference(QStringLiteral("E20"), QStringLiteral("N"), QStringLiteral("O")));
    company::installeServicesPreferences(nullptr);
}
