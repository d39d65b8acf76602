// A real year-end closing of a company still in francs, converted to the euro on the way: a stop
// asked from the conversion's progress rolls the whole closing back, says so, and the company stays
// in the old year, in francs, exactly as it was.

#include "closing/report.h"
#include "company/conversioneuro.h"
#include "tests/closing/societe_exercice.h"

#include <gtest/gtest.h>

namespace {

// The user confirms the interruption on the first row of the entry lines' conversion.
class ArretConversion : public company::ServicesConversion
{
public:
    void SetProgress(const QString& etape, int) override { m_etape = etape; }
    bool DoProgress(int compteur) override
    {
        if (m_etape != QLatin1String("Conversion ecritures") || compteur < 1) return true;
        arrete = true;
        return false;
    }
    void FinProgress() override { }
    bool arrete = false;

private:
    QString m_etape;
};

class ReportEnFrancs : public SocieteExercice
{
protected:
    void SetUp() override
    {
        SocieteExercice::SetUp();
        execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'F'"));
        core::dossier().MonnaieDossier = QStringLiteral("F");
        ecrit(vb::DateSerial(2007, 3, 6), { { "512000000", 6559.57 }, { "101000000", -6559.57 } });
        ecrit(vb::DateSerial(2007, 3, 7), { { "411000001", 1000 }, { "701000000", -1000 } });
    }
    void TearDown() override
    {
        company::installeServicesConversion(nullptr);
        SocieteExercice::TearDown();
    }
    closing::ResultatReport reporteEnConvertissant()
    {
        closing::ParametresReport p;
        p.journal = QStringLiteral("OD");
        p.debut = vb::Variant(vb::DateSerial(2008, 1, 1));
        p.fin = vb::Variant(vb::DateSerial(2008, 12, 31));
        p.reference = QStringLiteral("RAN");
        p.euro = -1;
        return closing::ReportAnouveau(p);
    }
};

TEST_F(ReportEnFrancs, UneConversionArreteeAnnuleToutLaClotureEtLeDit)
{
    const QStringList avant = societe();
    ArretConversion arret;
    company::installeServicesConversion(&arret);
    const closing::ResultatReport r = reporteEnConvertissant();
    ASSERT_TRUE(arret.arrete);
    EXPECT_EQ(r.issue, closing::IssueReport::Interrompu);
    EXPECT_FALSE(r.converti);
    EXPECT_EQ(societe(), avant);
    EXPECT_EQ(vb::Format(core::dossier().DateDebutN, QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2007"));
    EXPECT_EQ(core::dossier().MonnaieDossier, QStringLiteral("F"));
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0);
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_EQ(ecran->boites().last().texte, vu(closing::MessageConversionClotureInterrompue));

    // Closed again without a stop, the year is carried forward in euro.
    company::installeServicesConversion(nullptr);
    const closing::ResultatReport fait = reporteEnConvertissant();
    ASSERT_EQ(fait.issue, closing::IssueReport::Termine);
    EXPECT_TRUE(fait.converti);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Monnaie FROM DefSte"))), QStringLiteral("E"));
    EXPECT_EQ(vb::Format(core::dossier().DateDebutN, QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2008"));
}

} // namespace
