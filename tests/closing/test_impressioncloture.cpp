// The closing report printed by the real print engine from the model the build ships ("CLOTM" 1,
// put into the company by the installation's routine) to a recording device: a run without
// anomaly prints no block and closes every journal; an unbalanced voucher prints its journal and
// itself, and its journal stays open while the others close.

#include "closing/rapportcloture.h"
#include "installation/installation.h"
#include "print/etat.h"
#include "print/impression.h"
#include "session/editions.h"
#include "tests/closing/societe_cloture.h"
#include "tests/print/impression_support.h"

#include <gtest/gtest.h>

namespace {

class ImpressionRapport : public SocieteCloture
{
protected:
    void SetUp() override
    {
        SocieteCloture::SetUp();
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        session::OuvreParamEdition();
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        print::etatNeuf();
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteCloture::TearDown();
    }
    QList<closing::LigneJournal> janvier() { return closing::ChargeJournauxACloturer(vb::Variant(QStringLiteral("01/08"))); }
    QStringList textes() const { return fabrique.journal.textes(); }

    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(ImpressionRapport, SansAnomalieRienNeSImprimeEtToutEstClos)
{
    piece(QStringLiteral("AC"), 10, 1, 2008);
    piece(QStringLiteral("BQ"), 12, 1, 2008);
    closing::ImpressionCloture job(janvier(), true);
    ASSERT_TRUE(job.Lance(1, QStringLiteral("I"))) << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(job.aucunBlocImprime());
    EXPECT_EQ(job.bilan().valides, (QStringList { QStringLiteral("AC"), QStringLiteral("BQ"), QStringLiteral("VT") }));
    const QStringList t = textes();
    EXPECT_FALSE(t.contains(QStringLiteral("AC"))) << t.join(u'|').toStdString();
    EXPECT_EQ(entetes(), (QStringList { QStringLiteral("1:2:1:0"), QStringLiteral("2:2:2:0") }));
}

TEST_F(ImpressionRapport, UnePieceDesequilibreeSImprimeSousSonJournal)
{
    piece(QStringLiteral("AC"), 10, 1, 2008);
    const long bancale = piece(QStringLiteral("VT"), 12, 1, 2008, 150, 100);
    closing::ImpressionCloture job(janvier(), true);
    ASSERT_TRUE(job.Lance(1, QStringLiteral("I"))) << textesBoites().join(u'\n').toStdString();
    EXPECT_FALSE(job.aucunBlocImprime());
    EXPECT_EQ(job.bilan().refuses, QStringList { QStringLiteral("VT") });
    EXPECT_EQ(job.bilan().valides, (QStringList { QStringLiteral("AC"), QStringLiteral("BQ") }));
    const QStringList t = textes();
    // The journal block, then the voucher with its amounts.
    const qsizetype journal = t.indexOf(QStringLiteral("VT"));
    ASSERT_GE(journal, 0) << t.join(u'|').toStdString();
    const qsizetype numero = t.indexOf(QString::number(bancale));
    ASSERT_GT(numero, journal) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("150,00"))) << t.join(u'|').toStdString();
    EXPECT_EQ(etat(bancale), 1) << "the voucher stays a draft";
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("VT"))));
}

} // namespace
