// The entry windows' services: the time-stamped name, the split of an amount by payment terms,
// and the due dates and payments written in the financial module.

#include "session/servicessaisie.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/vb/format.h"

#include <gtest/gtest.h>

using namespace session;

namespace {

TEST(HorodatageNom, AnneeMoisJourHeureEtPoste)
{
    EXPECT_EQ(HorodatageNom(QDateTime(QDate(2008, 2, 5), QTime(9, 7, 2)), QStringLiteral("03")),
        QStringLiteral("20080205_090702_03"));
    // The workstation is brought to two digits, so "7" gives "07" and the name keeps a fixed
    // length.
    EXPECT_EQ(HorodatageNom(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)), QStringLiteral("7")),
        QStringLiteral("20101231_235959_07"));
    // The default uses the current clock, so only the length can be checked: 8 for the date, 6 for
    // the time, 2 for the workstation and 2 underscores make 18.
    EXPECT_EQ(HorodatageNom().size(), 18);
}

// Turns a due date into text with a fixed day, month and year order, so that the comparisons don't
// depend on how the variant stores the date.
QString jour(const vb::Variant& d)
{
    return vb::Format(d, QStringLiteral("dd/mm/yyyy"));
}

// Terms of 30% at 30 days and 70% at 30 days end of month, the "F" marking the move to the month's
// end. The 0% line between them must produce no due date, and its mode "X" would show up if it
// did.
const QList<LigneReglement> kTrenteSoixanteDix {
    { 30, 30, QStringLiteral("N"), 0, false, QStringLiteral("CHQ") },
    { 0, 0, QStringLiteral("N"), 0, false, QStringLiteral("X") },
    { 70, 30, QStringLiteral("F"), 0, false, QStringLiteral("VIR") },
};

TEST(RepartitionEcheances, ChaqueLigneArrondieSurSonMontant)
{
    const QList<EcheanceCalculee> e
        = RepartitionEcheances(vb::Variant(QStringLiteral("15/01/2009")), 100.01, kTrenteSoixanteDix, false, QStringLiteral("R1"), 2);
    ASSERT_EQ(e.size(), 2);
    // Each share is rounded to two decimals on its own: 30% of 100.01 is 30.003 and gives 30.00,
    // 70% is 70.007 and gives 70.01. The two add up to 100.01 again.
    EXPECT_DOUBLE_EQ(e[0].montant, 30.00);
    EXPECT_DOUBLE_EQ(e[1].montant, 70.01);
    // 15 January plus 30 days is 14 February. The second line starts from the same day and then
    // moves to the end of that month, 28 February 2009.
    EXPECT_EQ(jour(e[0].date), QStringLiteral("14/02/2009"));
    EXPECT_EQ(jour(e[1].date), QStringLiteral("28/02/2009"));
    EXPECT_EQ(e[1].mode, QStringLiteral("VIR"));
}

TEST(RepartitionEcheances, EcheanceUniqueOuSansConditions)
{
    const vb::Variant base(QStringLiteral("15/01/2009"));
    // A single due date ignores the percentages and the delays: the whole amount falls on the base
    // date, but the payment mode still comes from the first line of the terms.
    QList<EcheanceCalculee> e = RepartitionEcheances(base, 100.01, kTrenteSoixanteDix, true, QStringLiteral("R1"), 2);
    ASSERT_EQ(e.size(), 1);
    EXPECT_DOUBLE_EQ(e[0].montant, 100.01);
    EXPECT_EQ(e[0].mode, QStringLiteral("CHQ"));
    EXPECT_EQ(jour(e[0].date), QStringLiteral("15/01/2009"));
    // When the terms are unknown, the settlement code itself serves as the payment mode and the
    // amount stays whole.
    e = RepartitionEcheances(base, 50, std::nullopt, false, QStringLiteral("R9"), 2);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].mode, QStringLiteral("R9"));
}

// Plays the financial module in memory: it answers from fixed accounts and terms, keeps the pieces
// it is asked to write and remembers the last list shown. Tests change lien and choix to steer the
// next call.
class FinancierTest : public ServicesFinancier
{
public:
    bool LienUtilisable() override { return lien; }
    std::optional<CompteFinancier> Compte(const QString& code) override
    {
        // This account follows due dates and uses the terms R1. The next one, 401F, exists but
        // keeps no due dates, and any other code is unknown.
        if (code == QLatin1String("411C")) return CompteFinancier { 4, QStringLiteral("R1"), true, QStringLiteral("BNP"), {} };
        if (code == QLatin1String("401F")) return CompteFinancier { 8, QString(), false, {}, {} };
        return std::nullopt;
    }
    std::optional<QList<LigneReglement>> Reglement(const QString& code) override
    {
        if (code == QLatin1String("R1")) return kTrenteSoixanteDix;
        return std::nullopt;
    }
    bool Ecrit(const PieceFinanciere& p) override
    {
        ecrites.append(p);
        return true;
    }
    QString Dossier() override { return QStringLiteral("B"); }
    // Entries are separated by character 255 and start with the file code, followed by a space and
    // a name. The chosen code is taken from the part before that space.
    QString DossierListe() override { return QStringLiteral("A SOC1") + QChar(255) + QStringLiteral("B SOC2"); }
    std::optional<int> ChoixListe(const QString& titre, const QStringList& elements, int preselection) override
    {
        // Flattened to text so that a test can compare title, entries and preselected index in one
        // go. An empty choix stands for a user who left the list.
        vus = { titre, elements.join(u'|'), QString::number(preselection) };
        return choix;
    }
    bool lien = true;
    QList<PieceFinanciere> ecrites;
    QStringList vus;
    std::optional<int> choix;
};

class EcheancesFinancier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installeServicesFinancier(&financier);
        ligne.numero = 12;
        ligne.compte = QStringLiteral("411C");
        ligne.reference = QStringLiteral("F001");
        ligne.libelle = QStringLiteral("Facture");
        ligne.date = vb::Variant(QStringLiteral("15/01/2009"));
        ligne.montant = 100.01;
    }
    // The installed pointer refers to a fixture member, so it must be withdrawn before the fixture
    // is destroyed.
    void TearDown() override { installeServicesFinancier(nullptr); }
    // The call takes the fixture's ligne and marks it when due dates are created, so tests set its
    // fields first and read the flag afterwards.
    bool cree(bool unique = false)
    {
        return CreeEcheancesFinancier(ligne, QStringLiteral("EUR"), vb::Variant(QStringLiteral("15/01/2009")),
            vb::Variant(QStringLiteral("15/01/2009")), 100.01, unique);
    }
    FinancierTest financier;
    LigneFinanciere ligne;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(EcheancesFinancier, UnClientDebiteRecoitSesEcheances)
{
    EXPECT_TRUE(cree());
    ASSERT_EQ(financier.ecrites.size(), 2);
    EXPECT_EQ(financier.ecrites[0].genre, QStringLiteral("C"));
    EXPECT_FALSE(financier.ecrites[0].avoir);
    EXPECT_DOUBLE_EQ(financier.ecrites[0].montant, 30.00);
    EXPECT_DOUBLE_EQ(financier.ecrites[1].montant, 70.01);
    EXPECT_EQ(financier.ecrites[1].reference, QStringLiteral("F001"));
    EXPECT_TRUE(ligne.echeancesCreees);
}

TEST_F(EcheancesFinancier, UnAvoirClientEstUnReglement)
{
    // A reversed sign turns the client's entry into one payment for the whole amount. The terms
    // are not applied, the domiciliation comes from the account, and the line isn't marked as
    // having due dates.
    ligne.sens = -1;
    EXPECT_TRUE(cree());
    ASSERT_EQ(financier.ecrites.size(), 1);
    EXPECT_TRUE(financier.ecrites[0].avoir);
    EXPECT_EQ(financier.ecrites[0].domiciliation, QStringLiteral("BNP"));
    EXPECT_DOUBLE_EQ(financier.ecrites[0].montant, 100.01);
    EXPECT_FALSE(ligne.echeancesCreees);
}

TEST_F(EcheancesFinancier, RienSansLienSansReferenceOuSansEcheancier)
{
    financier.lien = false;
    EXPECT_FALSE(cree());
    financier.lien = true;
    // A reference made only of spaces counts as missing.
    ligne.reference = QStringLiteral("  ");
    EXPECT_FALSE(cree());
    ligne.reference = QStringLiteral("F001");
    ligne.compte = QStringLiteral("401F");
    // True doesn't mean that something was written: an account that keeps no due dates is a normal
    // case with nothing to do. The list is never cleared here, so the check below covers all three
    // calls.
    EXPECT_TRUE(cree());
    EXPECT_TRUE(financier.ecrites.isEmpty()) << "the supplier keeps no due dates";
}

class ModeleTest : public ModelePiece
{
public:
    QString PosteAnalytique(int ligne, int repartition) const override
    {
        // The other positions return spaces rather than an empty string, so the function under
        // test has to trim before deciding that a line carries no code.
        return ligne == 2 && repartition == 1 ? QStringLiteral("P1") : QStringLiteral("  ");
    }
};

TEST(LigneAvecPosteAna, SeulementLaLigneQuiEnPorteUn)
{
    const ModeleTest m;
    EXPECT_TRUE(LigneAvecPosteAna(&m, 2));
    EXPECT_FALSE(LigneAvecPosteAna(&m, 1));
    EXPECT_FALSE(LigneAvecPosteAna(nullptr, 2));
}

TEST_F(EcheancesFinancier, LeChoixDUnDossierFinancier)
{
    financier.choix = 1;
    EXPECT_EQ(ChoixDossierFinancier(), QStringLiteral("B"));
    // Preselection 1 is the position of the current file "B" in the list. The extra parentheses
    // keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(financier.vus, (QStringList { QStringLiteral("Dossiers"), QStringLiteral("A SOC1|B SOC2"), QStringLiteral("1") }));
    financier.choix = 0;
    EXPECT_EQ(ChoixDossierFinancier(), QStringLiteral("A"));
    financier.choix.reset();
    EXPECT_EQ(ChoixDossierFinancier(), QStringLiteral("B")) << "left: the current file";
    financier.lien = false;
    EXPECT_TRUE(ChoixDossierFinancier().isEmpty());
}

} // namespace
