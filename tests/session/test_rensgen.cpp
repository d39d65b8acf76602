// The general information of a company: the first row ChargeDefSte writes and the settings it
// loads, the checks of a validation (blank name, changed dates, the questions of a creation),
// the record written in full with the legal euro rate whatever was typed.

#include "core/formats.h"
#include "tests/session/societe_complete.h"

#include "company/lienfinancier.h"
#include "core/devises.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/rensgen.h"
#include "session/societe.h"
#include "tests/support/noms.h"

#include <QDate>

using namespace session;

namespace {

// Follows the company record from its first creation to its saving. ChargeDefSte writes a row when
// DefSte is empty, then copies the settings into the shared state: the open company, the OD
// journal, the financial link and the amount formats. A RenseignementsGeneraux then works in three
// steps: charge() reads the record and its periods, verifie() asks its questions through the
// simulated screen, and enregistre() writes. The tests call ChargeDefSte first so that there is a
// record to read. Answers must be queued on the screen before the check that asks for them.
class RensGen : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        // The financial link and the company state are global and outlive a test, so both are put
        // back to their defaults before each one.
        company::reinitialiseFinancier();
        etatSociete() = {};
    }
    void TearDown() override
    {
        company::reinitialiseFinancier();
        SocieteComplete::TearDown();
    }
    QDate date(const QString& champ)
    {
        // The brackets are needed for names such as DatDebN+1, which SQL would otherwise read as
        // an addition.
        const vb::Variant v = valeur(QStringLiteral("SELECT [") + champ + QStringLiteral("] FROM DefSte"));
        // A Null date gives an invalid QDate, which differs from any real date expected.
        return v.isNull() ? QDate() : vb::versQDate(vb::CDate(v));
    }
    QString texte(const QString& sql) { return vb::CStr(valeur(sql)); }
};

TEST_F(RensGen, UneSocieteSansFicheRecoitLaPremiereEnEuroSurLAnneeCivile)
{
    ChargeDefSte();
    EXPECT_EQ(nombreLignes(QStringLiteral("DefSte")), 1);
    EXPECT_EQ(texte(QStringLiteral("SELECT Nom FROM DefSte")), QStringLiteral("Votre raison sociale"));
    EXPECT_EQ(date(QStringLiteral("DatDebN")), QDate(2008, 1, 1));
    EXPECT_EQ(date(QStringLiteral("DatFinN")), QDate(2008, 12, 31));
    EXPECT_EQ(date(QStringLiteral("DatDebN+1")), QDate(2009, 1, 1));
    EXPECT_EQ(date(QStringLiteral("DatFinN+1")), QDate(2009, 12, 31));
    EXPECT_EQ(texte(QStringLiteral("SELECT Monnaie FROM DefSte")), QStringLiteral("E"));
    // The settings are loaded, and the OD journal made to exist.
    EXPECT_EQ(core::dossier().RaisonSocialeDossier, QStringLiteral("Votre raison sociale"));
    EXPECT_EQ(core::dossier().MonnaieDossier, QStringLiteral("E"));
    EXPECT_EQ(etatSociete().JournalOD, QStringLiteral("90"));
    // The three sections are for positive, negative and zero. The empty second one falls back on
    // the first, and the lone # shows nothing for zero. {MONTANT0} has a single section, so zero
    // shows as 0.00.
    EXPECT_EQ(core::TraduitFormat(QStringLiteral("{MONTANT}")), QStringLiteral("#########,##0.00;;#"));
    EXPECT_EQ(core::TraduitFormat(QStringLiteral("{MONTANT0}")), QStringLiteral("#########,##0.00"));
    EXPECT_EQ(texte(QStringLiteral("SELECT Nom & '|' & Type FROM Journaux WHERE Code = '90'")),
        QStringLiteral("Opérations diverses|D"));
    // A second loading writes nothing more.
    ChargeDefSte();
    // The row is now found, so neither a second record nor a second journal 90 is added.
    EXPECT_EQ(nombreLignes(QStringLiteral("DefSte")), 1);
    EXPECT_EQ(nombreLignes(QStringLiteral("Journaux")), 1);
}

// The first record and a saved one are committed at once: a rollback of whatever the engine still
// holds open (a workstation that dies) takes neither back, nor what a later bracket writes.
TEST_F(RensGen, LaFicheEcriteNeDependDAucuneTransactionResteeOuverte)
{
    // Undoes every transaction still open, innermost first, until the engine raises an error
    // because none is left. The limit of eight turns keeps the loop finite whatever the engine
    // answers.
    const auto retourArriere = [] {
        for (int i = 0; i < 8; ++i) {
            try {
                dao::DBEngine().Workspaces(0).Rollback();
            } catch (const vb::Erreur&) {
                return; // nothing open any more
            }
        }
    };
    ChargeDefSte();
    // Had the first row been written inside a transaction left open, this would remove it and the
    // count would be 0.
    retourArriere();
    EXPECT_EQ(nombreLignes(QStringLiteral("DefSte")), 1);
    RenseignementsGeneraux r;
    FicheSociete f = r.charge().fiche;
    f.nom = QStringLiteral("Boulangerie Martin");
    // Periods are month/year: 01/08 is January 2008. The two flags say whether entry is open on
    // year N and on year N+1.
    r.enregistre(f, QStringLiteral("01/08"), QStringLiteral("12/08"), QStringLiteral("01/09"), QStringLiteral("12/09"),
        true, false);
    // Written after the save with no transaction of its own: if enregistre had left one open, this
    // line would fall into it and be lost in the rollback.
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom) VALUES ('VT', 'Ventes')"));
    retourArriere();
    EXPECT_EQ(texte(QStringLiteral("SELECT Nom FROM DefSte")), QStringLiteral("Boulangerie Martin"));
    EXPECT_EQ(texte(QStringLiteral("SELECT Nom FROM Journaux WHERE Code = 'VT'")), QStringLiteral("Ventes"));
}

TEST_F(RensGen, LeLienFinancierSuitLaFiche)
{
    ChargeDefSte();
    execute(QStringLiteral("UPDATE DefSte SET DossierF = 'FIN1', Financier = True, JournalOD = 'OD', NbreDec = 0"));
    // The UPDATE changes only the table; the settings in memory follow at the next loading.
    ChargeDefSte();
    EXPECT_TRUE(company::etatFinancier().LienFinancierDefini);
    EXPECT_EQ(company::etatFinancier().DossierF, QStringLiteral("FIN1"));
    EXPECT_EQ(etatSociete().JournalOD, QStringLiteral("OD"));
    // With zero decimals the decimal point goes too, from both formats.
    EXPECT_EQ(core::TraduitFormat(QStringLiteral("{MONTANT}")), QStringLiteral("#########,##0;;#"));
    EXPECT_EQ(core::TraduitFormat(QStringLiteral("{MONTANT0}")), QStringLiteral("#########,##0"));
    core::programme().SansFinancier = true;
    ChargeDefSte();
    // The record still says Financier = True: the program-wide setting wins over it.
    EXPECT_FALSE(company::etatFinancier().LienFinancierDefini);
}

// The amounts of the messages and the screens take the company's decimals once it is open.
TEST_F(RensGen, LesMontantsPrennentLesDecimalesDeLaSociete)
{
    const struct
    {
        int decimales;
        const char* montant; // 1234.5678 with {MONTANT0}
        const char* zero; // 0 with {MONTANT0}
    } cas[] = {
        { 0, "1 235", "0" },
        { 2, "1 234,57", "0,00" },
        { 3, "1 234,568", "0,000" },
    };
    ChargeDefSte();
    for (const auto& c : cas) {
        execute(QStringLiteral("UPDATE DefSte SET NbreDec = %1").arg(c.decimales));
        // The loading must be repeated for each case, because the formats are rebuilt from NbreDec
        // at that moment.
        ChargeDefSte();
        // The value is rounded, not cut: 1234.5678 gives 1 235 without decimals, 1 234,57 with two
        // and 1 234,568 with three.
        EXPECT_EQ(vb::Format(vb::Variant(1234.5678), core::TraduitFormat(QStringLiteral("{MONTANT0}"))),
            QString::fromUtf8(c.montant))
            << c.decimales;
        EXPECT_EQ(vb::Format(vb::Variant(0.0), core::TraduitFormat(QStringLiteral("{MONTANT0}"))),
            QString::fromUtf8(c.zero))
            << c.decimales;
        // Zero shown blank on the screens.
        EXPECT_EQ(vb::Format(vb::Variant(0.0), core::TraduitFormat(QStringLiteral("{MONTANT}"))), QString())
            << c.decimales;
    }
}

struct CasPeriodes
{
    const char* nom;
    bool n, n1;
    int attendu;
};
// GoogleTest finds this function through the type of its argument and prints the case by its name
// instead of its raw bytes.
void PrintTo(const CasPeriodes& c, std::ostream* os) { *os << c.nom; }

class PeriodesDeSaisie : public ::testing::TestWithParam<CasPeriodes>
{
};

TEST_P(PeriodesDeSaisie, ExerciceEnCours)
{
    EXPECT_EQ(RenseignementsGeneraux::ExerciceEnCours(GetParam().n, GetParam().n1), GetParam().attendu);
}

// N alone gives 0, N+1 alone 1 and both 2. With neither, the result is 0 again, so the stored
// value cannot tell that case from N alone.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodesDeSaisie,
    ::testing::Values(CasPeriodes { "ExerciceNSeul", true, false, 0 }, CasPeriodes { "ExerciceN1Seul", false, true, 1 },
        CasPeriodes { "LesDeux", true, true, 2 }, CasPeriodes { "Aucun", false, false, 0 }),
    vztest::NomLisible());

TEST_F(RensGen, UnNomVideEstRefuseSansQuestion)
{
    ChargeDefSte();
    RenseignementsGeneraux r;
    const RenseignementsGeneraux::Chargement c = r.charge();
    FicheSociete f = c.fiche;
    // Spaces alone count as an empty name.
    f.nom = QStringLiteral("   ");
    const auto v = r.verifie(f, false, QStringLiteral("SOC1"), c.debutN, c.debutN1, true, c);
    EXPECT_FALSE(v.accepte);
    EXPECT_EQ(v.focus, RenseignementsGeneraux::Verification::Focus::Nom);
    // The single box is the refusal itself; the check stops there and asks nothing else.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Raison sociale"));
}

TEST_F(RensGen, SeulLeChangementDUnDebutDExerciceDemandeConfirmation)
{
    ChargeDefSte();
    RenseignementsGeneraux r;
    const RenseignementsGeneraux::Chargement c = r.charge();
    // The start of the year is handled as month/year text, so the comparison made by verifie()
    // ignores the day.
    EXPECT_EQ(c.debutN, QStringLiteral("01/08"));
    // The same starts (an end changed alone asks nothing).
    EXPECT_TRUE(r.verifie(c.fiche, false, QStringLiteral("SOC1"), c.debutN, c.debutN1, true, c).accepte);
    EXPECT_TRUE(ecran->boites().isEmpty());
    // A new start: "Non" keeps the window open on the name, "Oui" asks for the book check.
    ecran->reponds(QStringLiteral("Non"));
    // The starts move from January to July while c keeps the loaded values, and that difference
    // triggers the question.
    auto v = r.verifie(c.fiche, false, QStringLiteral("SOC1"), QStringLiteral("07/08"), QStringLiteral("07/09"), true, c);
    EXPECT_FALSE(v.accepte);
    EXPECT_EQ(v.focus, RenseignementsGeneraux::Verification::Focus::Nom);
    ecran->reponds(QStringLiteral("Oui"));
    v = r.verifie(c.fiche, false, QStringLiteral("SOC1"), QStringLiteral("07/08"), QStringLiteral("07/09"), true, c);
    EXPECT_TRUE(v.accepte);
    // Accepting the new start also asks the caller to check the books, whose entries were made
    // under the old dates.
    EXPECT_TRUE(v.controleLivres);
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Attention"));
    // No box appeared without a queued answer, so the two changes asked exactly the two questions
    // expected.
    EXPECT_TRUE(ecran->inattendues() == 0);
}

TEST_F(RensGen, UneCreationDemandeLeLienPuisLaCopie)
{
    ChargeDefSte();
    RenseignementsGeneraux r;
    const RenseignementsGeneraux::Chargement c = r.charge();
    // Linking a financial file: the window stays, on that field.
    ecran->reponds(QStringLiteral("Oui"));
    // The second argument marks a creation, and the last flag says that the financial field is
    // present.
    auto v = r.verifie(c.fiche, true, QStringLiteral("SOC1"), c.debutN, c.debutN1, true, c);
    // Oui to the link means the user still has a file to choose, so the check stops before the
    // question about the copy.
    EXPECT_FALSE(v.accepte);
    EXPECT_EQ(v.focus, RenseignementsGeneraux::Verification::Focus::DossierFinancier);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Vous venez de créer le dossier de comptabilité SOC1.\n\nSouhaitez-vous rattacher ce dossier à un "
                       "dossier financier ?"));
    // Clearing the boxes restarts their numbering, so at(1) below is the second question of this
    // check.
    ecran->vide();
    // Answers are used in the order they are queued: Non for the link, then Standard for the copy.
    ecran->reponds(QStringLiteral("Non"));
    ecran->reponds(QStringLiteral("Standard"));
    v = r.verifie(c.fiche, true, QStringLiteral("SOC1"), c.debutN, c.debutN1, true, c);
    EXPECT_TRUE(v.accepte);
    EXPECT_EQ(v.copie, RenseignementsGeneraux::Copie::Standard);
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Copie de données"));
    // Without the financial field, only the copy is asked.
    ecran->vide();
    ecran->reponds(QStringLiteral("Autre Sté"));
    // Same creation with the financial flag off: one answer is enough, as the link is not offered.
    v = r.verifie(c.fiche, true, QStringLiteral("SOC1"), c.debutN, c.debutN1, false, c);
    EXPECT_EQ(v.copie, RenseignementsGeneraux::Copie::AutreSociete);
    EXPECT_EQ(ecran->boites().size(), 1);
}

TEST_F(RensGen, LaFicheEstEcriteAvecLeCoursLegalDeLEuro)
{
    ChargeDefSte();
    // A rate typed some day in the currency table: the legal one is written back.
    core::CreeDevisesEuroFranc(6.5);
    RenseignementsGeneraux r;
    FicheSociete f = r.charge().fiche;
    f.nom = QStringLiteral("Brasserie du Port");
    f.adresse = QStringLiteral("2 quai Nord");
    f.siret = QStringLiteral("12345678900011");
    f.regFiscal = QStringLiteral("S");
    f.journalOD = QStringLiteral("90");
    f.monnaie = QStringLiteral("E");
    f.note = QStringLiteral("Client depuis 1998");
    // Start and end are both given as months: a start becomes the first day and an end the last,
    // so 06/09 is stored as 30/06/2009.
    r.enregistre(f, QStringLiteral("07/08"), QStringLiteral("06/09"), QStringLiteral("07/09"), QStringLiteral("06/10"),
        false, true);
    EXPECT_EQ(texte(QStringLiteral("SELECT Nom & '|' & Adresse & '|' & Siret & '|' & RegFiscal & '|' & Note FROM DefSte")),
        QStringLiteral("Brasserie du Port|2 quai Nord|12345678900011|S|Client depuis 1998"));
    EXPECT_EQ(date(QStringLiteral("DatDebN")), QDate(2008, 7, 1));
    EXPECT_EQ(date(QStringLiteral("DatFinN")), QDate(2009, 6, 30));
    EXPECT_EQ(date(QStringLiteral("DatFinN+1")), QDate(2010, 6, 30));
    // The flags false and true mean year N+1 alone, stored as 1 like in the ExerciceEnCours cases.
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT ExerEnCours FROM DefSte"))), 1);
    // The 6.5 put in the table beforehand is replaced although the record carries no rate: saving
    // restores the constant.
    EXPECT_DOUBLE_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseE WHERE Code = 'F'"))), core::kFrancsParEuro);
    // The name in memory changes with the save itself; ChargeDefSte is not called again.
    EXPECT_EQ(core::dossier().RaisonSocialeDossier, QStringLiteral("Brasserie du Port"));
    // The fiscal years follow the record.
    EXPECT_EQ(nombreLignes(QStringLiteral("Exercices")), 2);
}

} // namespace
