// The link to the accounting server when the server fails the second "Init": in "/DEBUG" mode the
// error reaches the error handler under the link's own context instead of the caller; otherwise
// it is ignored.

#include "tests/company/fixture.h"

#include "company/liencomptable.h"
#include "platform/automation/automation.h"

namespace {

class LienComptable : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company::reinitialiseLien();
        automation::EcritClasse(QStringLiteral("LIENESSAI.ClsProjet"),
            QStringLiteral("{2B7E51C0-84A6-4F3D-9E21-6C0D5A4B3F18}"), QStringLiteral(VZ_LIEN_ESSAI));
        core::programme().CodeAppClient = QStringLiteral("LIENESSAI");
        company::etatLien().LienVoulu = true;
    }
    void TearDown() override
    {
        company::reinitialiseLien();
        core::programme().ModeDebug = false;
        CompanyTest::TearDown();
    }
};

TEST_F(LienComptable, EnModeDebugUneErreurDuLienVaAuGestionnaireSousCliCmpINOV)
{
    EXPECT_NO_THROW(company::EtablitLienComptable());
    EXPECT_TRUE(ecran->boites().isEmpty())
        << "ignored outside /DEBUG: " << textesBoites().join(u'|').toStdString();
    company::reinitialiseLien();
    company::etatLien().LienVoulu = true;
    core::programme().ModeDebug = true;
    EXPECT_NO_THROW(company::EtablitLienComptable());
    ASSERT_EQ(ecran->boites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().first().contains(QStringLiteral("CliCmp_INOV")))
        << textesBoites().first().toStdString();
}

} // namespace
