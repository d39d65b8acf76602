// The checks of a CA3 return before its official print: each rule with a case that holds and one
// that fails, the driver's order, the failures reported as the library reports them, and the 2008
// rubric set filled from a realistic quarter passing them all.

#include "vatreturn/calcultva.h"
#include "vatreturn/controletva.h"
#include "vatreturn/rapport.h"

#include "core/ecranscript.h"
#include "platform/codepage/codepage.h"
#include "tests/support/fichiers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace vatreturn;

namespace {

// The header rubrics of form CA3 with their declared lengths, as the 2008 set declares them.
const std::pair<const char*, int> kEntete[] = { { "AAPERIODEDECL", 30 }, { "AADEPOTJOUR", 2 },
    { "AADEPOTMOIS", 5 }, { "AATRESORNOM", 40 }, { "AATRESORADRESSE", 40 }, { "AATRESORADRESSESUITE", 40 },
    { "AATRESORCPVILLE", 40 }, { "AATIERSNOM", 40 }, { "AATIERSADRESSE", 40 }, { "AATIERSADRESSESUITE", 40 },
    { "AATIERSCPVILLE", 40 }, { "AARECETTE", 7 }, { "AANUMDOSSIER", 6 }, { "AACLE", 2 }, { "AAPERIODE", 5 },
    { "AACDI", 3 }, { "AACODESERVICE", 3 }, { "AAREGIME", 2 }, { "AAINTRACOMMUNAUTAIRE", 18 } };

// The amounts the checks read.
const char* const kMontantsCA3[]
    = { "CA", "CB", "CC", "CD", "CF", "CE", "DA", "DB", "DC", "DF", "DD", "DE", "FL", "GL", "FB", "GB", "FF",
          "GF", "FM", "GM", "FN", "GN", "FP", "GP", "FC", "GC", "FD", "GD", "GG", "GH", "GJ", "GK", "HA",
          "HB", "HC", "HH", "HD", "HG", "HE", "JA", "JB", "JC", "KA", "KB", "KC", "KD", "KE", "KF" };
// Several codes stand in both lists, so a rubric is known by its form and its code together: CB of
// the CA3 is read as CA3CB and CB of the annex as CA3ACB. An amount added to a check of the annex
// must be listed here, or the rubric sets built below will not hold it.
const char* const kMontantsAnnexe[] = { "BA", "BB", "BC", "BD", "BE", "BF", "BJ", "BK", "BM", "BP", "BQ",
    "BR", "BN", "CA", "CB", "CC", "CD", "CE", "CF", "CJ", "CK", "CM", "CP", "CQ", "CR", "CN", "FA", "FB",
    "JF", "HE", "FE", "FF", "FG", "JD", "FJ", "JB", "JC", "JE", "HG", "FP", "HF", "FR", "FS", "FT", "FU",
    "FV", "HH", "HI", "HL", "FZ", "HA", "X3", "HB" };

// Rubrics without dependencies, so that each rule sees exactly the amounts a case gives.
QByteArray DefinitionsSansLiens(bool avecJF, const char* sauf = "")
{
    // The prolog announces windows-1252, so the text built here must leave through the conversion
    // at the end of the function. The form code opened here gives each identifier its prefix:
    // AAPERIODE under CA3 is looked up as CA3AAPERIODE.
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><RUBRIQUESTVA><IMPRIME CODE=\"CA3\">");
    // Header rubrics are text with a declared length. The cases rely on that length not cutting
    // the value on the way in: AVRILS, six characters for a length of 5, has to reach the check
    // whole to be refused.
    for (const auto& [code, longueur] : kEntete)
        x += QStringLiteral("<RUBRIQUE CODE=\"%1\" TYPE=\"T\" LONGUEUR=\"%2\"/>")
                 .arg(QLatin1String(code))
                 .arg(longueur);
    // The rubric named by sauf is left out of the CA3 only. An annex rubric with the same code
    // stays, so a test can take away CA3GK without disturbing anything else.
    for (const char* code : kMontantsCA3)
        if (qstrcmp(code, sauf) != 0)
            x += QStringLiteral("<RUBRIQUE CODE=\"%1\" TYPE=\"N\"/>").arg(QLatin1String(code));
    x += QStringLiteral("</IMPRIME><IMPRIME CODE=\"CA3A\">");
    // JF is the one annex rubric that can be left out, because the total of the assimilated taxes
    // must come out right with it and without it.
    for (const char* code : kMontantsAnnexe)
        if (avecJF || qstrcmp(code, "JF") != 0)
            x += QStringLiteral("<RUBRIQUE CODE=\"%1\" TYPE=\"N\"/>").arg(QLatin1String(code));
    x += QStringLiteral("</IMPRIME></RUBRIQUESTVA>");
    // The bytes have to agree with the encoding the prolog declares. Returning the text as UTF-8
    // would make a reader that trusts the prolog misread the first accented letter added to the
    // definitions.
    return codepage::toCp1252(x);
}

using Valeurs = std::vector<std::pair<const char*, const char*>>;

// A first quarter of 2008 under the simplified quarterly regime, every amount 0: all rules hold.
const Valeurs kEnteteValide = { { "CA3AAPERIODEDECL", "TRIMESTRE JAN.-MARS 2008" },
    { "CA3AADEPOTJOUR", "15" }, { "CA3AADEPOTMOIS", "AVRIL" }, { "CA3AATRESORNOM", "SIE de Rennes Nord" },
    { "CA3AATRESORADRESSE", "2 boulevard de la Liberté" }, { "CA3AATRESORCPVILLE", "35000 RENNES" },
    { "CA3AATIERSNOM", "Menuiserie Lebœuf et fils" }, { "CA3AATIERSADRESSE", "14 rue des Tanneurs" },
    { "CA3AATIERSCPVILLE", "35510 CESSON SÉVIGNÉ" }, { "CA3AARECETTE", "3501200" },
    { "CA3AANUMDOSSIER", "123456" }, { "CA3AACLE", "27" }, { "CA3AAPERIODE", "73108" }, { "CA3AACDI", "350" },
    { "CA3AACODESERVICE", "01" }, { "CA3AAREGIME", "RT" },
    { "CA3AAINTRACOMMUNAUTAIRE", "FR2712345678900012" } };

// Holds one return and the scripted screen that collects the message boxes. Construit must run
// before Pose or Montant, since both go through calcul, which is null until then. Members are
// destroyed in reverse order: the return goes first, then the directory with its definitions, and
// the screen last.
class ControlesTVA : public ::testing::Test
{
protected:
    // Starts a fresh return from the given definitions and fills in the valid header, so that a
    // case states only what it changes. It can be called again within a test: the file is written
    // anew and the former return is destroyed, which leaves a TControleTVA built on the former
    // pointer unusable.
    void Construit(const QByteArray& definitions)
    {
        const QString fichier = dir.filePath(QStringLiteral("rubriques.xml"));
        vztest::ecrit(fichier, definitions);
        calcul = std::make_unique<TCalculTVA>();
        // The path is given before CreateRubriques, and the rubrics exist before Pose looks them
        // up. Changing this order would leave Pose with nothing to find.
        calcul->m_FichierRubriques = fichier;
        calcul->CreateRubriques();
        Pose(kEnteteValide);
    }
    // Sets the values one after the other, in the order of the list, so a rubric given again takes
    // the later value. This is how a case overrides the valid header. Values are read as UTF-8
    // because they carry accents and œ; the identifiers are plain ASCII.
    void Pose(const Valeurs& valeurs)
    {
        for (const auto& [id, valeur] : valeurs) {
            TItemRubrique* r = calcul->GetRubriqueByIdLong(QString::fromLatin1(id));
            // A fatal assertion leaves only the function it stands in. On an unknown identifier
            // the remaining values are not set and the test itself goes on, so the first failure
            // printed, with its identifier, is the one to read.
            ASSERT_NE(r, nullptr) << id;
            r->SetAsXML(QString::fromUtf8(valeur));
        }
    }
    // An unknown identifier gives -1e9, an amount that no expectation here uses. The comparison
    // then fails with a visible figure instead of the test stopping on a null pointer.
    double Montant(const char* id) const
    {
        TItemRubrique* r = calcul->GetRubriqueByIdLong(QString::fromLatin1(id));
        return r ? r->GetAsDouble() : -1e9;
    }

    // Declared first so that it is in place before a return is built and outlives it. A box opened
    // by the library lands in boites(), where the tests count the boxes and read their titles and
    // texts.
    core::EcranScript ecran;
    QTemporaryDir dir;
    std::unique_ptr<TCalculTVA> calcul;
};

// Tout goes through the driver, which chains the checks; the other values call a single check
// directly. A direct call lets a case leave the other rules broken, for instance an old-rate tax
// that the totals do not include.
enum class Controle { Tout, Millesime, Zones, Arithmetique, Coherence, Intercontrol };

// One row of the tables below. The test sets the valid header, then valeurs over it, runs the
// chosen check and compares both the verdict and the exact message.
struct CasRegle
{
    // Becomes part of the test's name in GoogleTest, so it may hold only ASCII letters, digits and
    // underscores, and must be unique within its table. This is why the accents are dropped here
    // and kept in the messages.
    const char* nom;
    Controle controle;
    // With Tout this is passed straight to the driver. With a single check it asks for a run of
    // the driver beforehand, on the same object, so that the check finds the annex open.
    bool annexe;
    Valeurs valeurs;
    const char* message; // empty: the check passes
};

// Joins the fixture to the table rows, so that one test body serves the six tables. The table's
// own name goes in front of the test's name, which lets two tables use the same case name.
class ReglesTVA : public ControlesTVA, public ::testing::WithParamInterface<CasRegle>
{
};

// The order matters: definitions and valid header, then the values of the case over them, then the
// check object on the finished return. The string to fill starts empty, so text found in it at the
// end was put there by the check under test.
TEST_P(ReglesTVA, RepondCommeSaRegleLeDit)
{
    const CasRegle& cas = GetParam();
    Construit(DefinitionsSansLiens(true));
    Pose(cas.valeurs);
    TControleTVA controle(calcul.get());
    QString message;
    // The annex flag is the driver's to set, from the pages the window shows.
    if (cas.annexe && cas.controle != Controle::Tout) {
        // The preliminary run may well refuse the return, as with AnnexeRapprocheeDeLaCA3, whose
        // annex total of 100 has no detail lines. Its verdict is dropped and its text goes to a
        // separate string, or it would be taken for the answer of the check under test.
        QString ignore;
        controle.ControleTVA(ignore, true);
        // The flag has to hold even when the driver has just refused the return. Without this
        // assertion a passing annex case could pass merely because the annex was never looked at.
        ASSERT_TRUE(controle.AvecAnnexe());
    }
    bool ok = false;
    switch (cas.controle) {
    case Controle::Tout:
        ok = controle.ControleTVA(message, cas.annexe);
        break;
    case Controle::Millesime:
        ok = controle.ControleMillesime(message);
        break;
    case Controle::Zones:
        ok = controle.ControleZonesObligatoires(message);
        break;
    case Controle::Arithmetique:
        ok = controle.ControleArithmetique(message);
        break;
    case Controle::Coherence:
        ok = controle.ControleCoherence(message);
        break;
    case Controle::Intercontrol:
        ok = controle.ControleIntercontrol(message);
        break;
    }
    // An empty expected text stands for a pass, so verdict and text are tied together: a check
    // that refuses without a message fails here, and so does one that accepts but leaves a text
    // behind.
    const QString attendu = QString::fromUtf8(cas.message);
    EXPECT_EQ(ok, attendu.isEmpty());
    EXPECT_EQ(message, attendu);
    // A broken rule is an answer, given through the return value and the message. Boxes are kept
    // for real errors, such as a period that cannot be read, so no case in these tables may open
    // one.
    EXPECT_TRUE(ecran.boites().isEmpty());
}

// Short names that keep a table row readable. A row using T depends on the driver's order, since
// an earlier rule can answer first; the other letters reach their check directly.
constexpr Controle T = Controle::Tout;
constexpr Controle M = Controle::Millesime;
constexpr Controle Z = Controle::Zones;
constexpr Controle A = Controle::Arithmetique;
constexpr Controle C = Controle::Coherence;
constexpr Controle I = Controle::Intercontrol;

// The year is at the end of the period code: 10908 passes with 08 and 10109 is refused with 09.
// The code 1010 has four characters; a year taken from the fourth one onwards would be 0 and would
// pass, whereas the case expects a refusal. The two blank periods go through the driver, to show
// that it asks for the period instead of failing on a code it cannot read.
INSTANTIATE_TEST_SUITE_P(Millesime, ReglesTVA,
    ::testing::Values(CasRegle { "Periode2008Passe", M, false, {}, "" },
        CasRegle { "Periode2007Passe", M, false, { { "CA3AAPERIODE", "10707" } }, "" },
        CasRegle { "SeptembreDeuxMilleHuitPasse", M, false, { { "CA3AAPERIODE", "10908" } }, "" },
        CasRegle { "Periode2009Refusee", M, false, { { "CA3AAPERIODE", "10109" } },
            "La période est postérieure à l'agrément du module de TVA (2008)" },
        CasRegle { "CodeDeQuatreCaracteresLuEntier", M, false, { { "CA3AAPERIODE", "1010" } },
            "La période est postérieure à l'agrément du module de TVA (2008)" },
        CasRegle { "PeriodeVideDemandeLaPeriode", T, false, { { "CA3AAPERIODE", "" } },
            "La période doit être précisée" },
        CasRegle { "PeriodeDeBlancsDemandeLaPeriode", T, false, { { "CA3AAPERIODE", "     " } },
            "La période doit être précisée" }),
    [](const auto& i) { return std::string(i.param.nom); });

// Each row spoils one header field. Blanks at both ends do not count: a tab and a space make a
// missing name, and 44 characters of which 6 are outer blanks pass the limit of 40. Some fields
// have a maximum, others an exact length: 350120 is refused because the receipt number needs
// seven. The deposit day is only required to be present, so "quinze" passes, and the service code
// accepts "01" but not "0001". The intra-community number needs 18 characters, so the 13 of the
// short form are refused.
INSTANTIATE_TEST_SUITE_P(ZonesObligatoires, ReglesTVA,
    ::testing::Values(CasRegle { "EnteteCompletPasse", Z, false, {}, "" },
        CasRegle { "PeriodeDeclareeManquante", Z, false, { { "CA3AAPERIODEDECL", "" } },
            "La période de déclaration doit être précisée" },
        CasRegle { "PeriodeDeclareeTropLongue", Z, false,
            { { "CA3AAPERIODEDECL", "TRIMESTRE JANVIER-MARS DE L'AN 2008" } },
            "La période de déclaration doit contenir 30 caractères maximum" },
        CasRegle { "JourDeDepotManquant", Z, false, { { "CA3AADEPOTJOUR", " " } },
            "Le jour limite de dépôt doit être précisé" },
        CasRegle { "JourDeDepotDeToutLongueurPasse", Z, false, { { "CA3AADEPOTJOUR", "quinze" } }, "" },
        CasRegle { "MoisDeDepotManquant", Z, false, { { "CA3AADEPOTMOIS", "" } },
            "Le mois limite de dépôt doit être précisée" },
        CasRegle { "MoisDeDepotTropLong", Z, false, { { "CA3AADEPOTMOIS", "AVRILS" } },
            "Le mois limite de dépôt doit contenir 5 caractères maximum" },
        CasRegle { "NomDuServiceManquant", Z, false, { { "CA3AATRESORNOM", "" } },
            "Le nom du service du Trésor Publique doit être précisé" },
        CasRegle { "AdresseDuServiceManquante", Z, false, { { "CA3AATRESORADRESSE", "" } },
            "L'adresse du service du Trésor Publique doit être précisée" },
        CasRegle { "SuiteDAdresseDuServiceTropLongue", Z, false,
            { { "CA3AATRESORADRESSESUITE", "Centre des finances publiques, bâtiment B, 3e étage" } },
            "L'adresse(suite) du service du Trésor Publique doit contenir 40 caractères maximum" },
        CasRegle { "VilleDuServiceManquante", Z, false, { { "CA3AATRESORCPVILLE", "" } },
            "Le Code Postal et la ville du service du Trésor Publique doivent être précisés" },
        CasRegle { "NomDeLEntrepriseManquant", Z, false, { { "CA3AATIERSNOM", "\t " } },
            "Le nom de l'entreprise doit être précisé" },
        CasRegle { "NomDeLEntrepriseDe45Caracteres", Z, false,
            { { "CA3AATIERSNOM", "Menuiserie Lebœuf et fils, charpentes, portes" } },
            "Le nom de l'entreprise doit contenir 40 caractères maximum" },
        CasRegle { "BlancsAutourNeComptentPas", Z, false,
            { { "CA3AATIERSNOM", "   Menuiserie Lebœuf, charpente, escalier   " } }, "" },
        CasRegle { "AdresseDeLEntrepriseManquante", Z, false, { { "CA3AATIERSADRESSE", "" } },
            "L'adresse de l'entreprise doit être précisée" },
        CasRegle { "SuiteDAdresseDeLEntrepriseTropLongue", Z, false,
            { { "CA3AATIERSADRESSESUITE", "Zone artisanale des Landes, lot numéro 14 bis" } },
            "L'adresse(suite) de l'entreprise doit contenir 40 caractères maximum" },
        CasRegle { "VilleDeLEntrepriseManquante", Z, false, { { "CA3AATIERSCPVILLE", "" } },
            "Les Code Postal et ville de l'entreprise doivent être précisés" },
        CasRegle { "RecetteManquante", Z, false, { { "CA3AARECETTE", "" } },
            "Le numéro de recette doit être précisé" },
        CasRegle { "RecetteTropCourte", Z, false, { { "CA3AARECETTE", "350120" } },
            "Le numéro de recette doit contenir 7 caractères" },
        CasRegle { "DossierManquant", Z, false, { { "CA3AANUMDOSSIER", "" } },
            "Le numéro de dossier doit être précisé" },
        CasRegle { "DossierTropLong", Z, false, { { "CA3AANUMDOSSIER", "1234567" } },
            "Le numéro de dossier doit contenir 6 caractères" },
        CasRegle { "CleManquante", Z, false, { { "CA3AACLE", "" } }, "La clé doit être précisée" },
        CasRegle {
            "PeriodeManquante", Z, false, { { "CA3AAPERIODE", "" } }, "La période doit être précisée" },
        CasRegle { "PeriodeDeQuatreCaracteres", Z, false, { { "CA3AAPERIODE", "7308" } },
            "La période doit contenir 5 caractères" },
        CasRegle { "CdiManquant", Z, false, { { "CA3AACDI", "" } }, "Le CDI doit être précisé" },
        CasRegle { "CodeServiceManquant", Z, false, { { "CA3AACODESERVICE", "" } },
            "Le code de service doit être précisé" },
        CasRegle { "CodeServiceTropLongSansMaximum", Z, false, { { "CA3AACODESERVICE", "0001" } },
            "Le code de service doit contenir 3 caractères" },
        CasRegle {
            "RegimeManquant", Z, false, { { "CA3AAREGIME", "" } }, "Le code de régime doit être précisé" },
        CasRegle { "RegimeDUnCaractere", Z, false, { { "CA3AAREGIME", "R" } },
            "Le code de régime doit contenir 2 caractères" },
        CasRegle { "NumeroIntracommunautaireManquant", Z, false, { { "CA3AAINTRACOMMUNAUTAIRE", "" } },
            "Le numéro de TVA intracommunautaire doit être précisé" },
        CasRegle { "NumeroIntracommunautaireSansSiret", Z, false,
            { { "CA3AAINTRACOMMUNAUTAIRE", "FR27123456789" } },
            "Le numéro de TVA intracommunautaire doit contenir 18 caractères" }),
    [](const auto& i) { return std::string(i.param.nom); });

// No rubric computes another here, so a passing row must carry its tax through every later total:
// 1000 at 19.6% gives GL 196, hence GH, KA and KE 196. A failing row can stop at its first wrong
// figure. Taxes are rounded to the unit, halves away from zero: 1003 gives 196.588, so 197; -100
// gives -19.6, so -20; 1000 at 1.05% gives 10.5, so 10 is refused. The assimilated taxes 1, 2, 4
// and 8 make 15, a total that would change if one of them were forgotten.
INSTANTIATE_TEST_SUITE_P(Arithmetique, ReglesTVA,
    ::testing::Values(CasRegle { "TauxNormalJuste", A, false,
                          { { "CA3FL", "1000" }, { "CA3GL", "196" }, { "CA3GH", "196" }, { "CA3KA", "196" },
                              { "CA3KE", "196" } },
                          "" },
        CasRegle { "TauxNormalFaux", A, false, { { "CA3FL", "1000" }, { "CA3GL", "195" } },
            "Incohérence arithmétique entre base et taxe due à 19,6%" },
        CasRegle { "TauxNormalArrondiAuDessus", A, false,
            { { "CA3FL", "1003" }, { "CA3GL", "197" }, { "CA3GH", "197" }, { "CA3KA", "197" },
                { "CA3KE", "197" } },
            "" },
        CasRegle { "TauxNormalNegatifArrondiLoinDeZero", A, false,
            { { "CA3FL", "-100" }, { "CA3GL", "-20" }, { "CA3GH", "-20" }, { "CA3JA", "20" },
                { "CA3JC", "20" } },
            "" },
        CasRegle { "TaxeSansBase", A, false, { { "CA3GL", "5" } },
            "Incohérence arithmétique entre base et taxe due à 19,6%" },
        CasRegle { "TauxReduitJuste", A, false,
            { { "CA3FB", "100" }, { "CA3GB", "6" }, { "CA3GH", "6" }, { "CA3KA", "6" }, { "CA3KE", "6" } },
            "" },
        CasRegle { "TauxReduitFaux", A, false, { { "CA3FB", "100" }, { "CA3GB", "5" } },
            "Incohérence arithmétique entre base et taxe due à 5,5%" },
        CasRegle { "TauxDomNormalFaux", A, false, { { "CA3FM", "1000" }, { "CA3GM", "86" } },
            "Incohérence arithmétique entre base et taxe due à 8,5%" },
        CasRegle { "TauxDomReduitFaux", A, false, { { "CA3FN", "1000" }, { "CA3GN", "20" } },
            "Incohérence arithmétique entre base et taxe due à 2,1%" },
        CasRegle { "TaxesDuesTotalisees", A, false,
            { { "CA3GF", "10" }, { "CA3GP", "20" }, { "CA3GG", "30" }, { "CA3GH", "60" }, { "CA3KA", "60" },
                { "CA3KE", "60" } },
            "" },
        CasRegle { "TaxesDuesMalTotalisees", A, false, { { "CA3GG", "30" }, { "CA3GH", "31" } },
            "La somme des taxes dues des lignes 08 à 15 est différente du total de TVA brute due" },
        CasRegle { "DeductionsMalTotalisees", A, false,
            { { "CA3HA", "10" }, { "CA3HD", "5" }, { "CA3HG", "10" } },
            "La somme des TVA déductibles des lignes 19 à 22 est différente du total de TVA déductible" },
        CasRegle { "DuePlusQueDeductibleSansCredit", A, false,
            { { "CA3GG", "800" }, { "CA3GH", "800" }, { "CA3HC", "500" }, { "CA3HG", "500" },
                { "CA3KA", "300" }, { "CA3KE", "300" } },
            "" },
        CasRegle { "CreditMalCalcule", A, false,
            { { "CA3GG", "500" }, { "CA3GH", "500" }, { "CA3HC", "800" }, { "CA3HG", "800" },
                { "CA3JA", "0" } },
            "Le crédit de TVA ne correspond pas aux taxes dues et déductibles" },
        CasRegle { "CreditAReporterMalCalcule", A, false,
            { { "CA3GG", "500" }, { "CA3GH", "500" }, { "CA3HC", "800" }, { "CA3HG", "800" },
                { "CA3JA", "300" }, { "CA3JB", "100" }, { "CA3JC", "300" } },
            "Le crédit à reporter ne correspond pas au crédit de TVA et au remboursement demandé" },
        CasRegle { "CreditEtRemboursement", A, false,
            { { "CA3GG", "500" }, { "CA3GH", "500" }, { "CA3HC", "800" }, { "CA3HG", "800" },
                { "CA3JA", "300" }, { "CA3JB", "100" }, { "CA3JC", "200" } },
            "" },
        CasRegle { "TvaNetteMalCalculee", A, false,
            { { "CA3GG", "800" }, { "CA3GH", "800" }, { "CA3HC", "500" }, { "CA3HG", "500" },
                { "CA3KA", "0" } },
            "La TVA nette due ne correspond pas aux taxes dues et déductibles" },
        CasRegle { "TotalAPayerMalCalcule", A, false, { { "CA3KD", "40" }, { "CA3KE", "0" } },
            "Le total à payer ne correspond pas au détail qui le précède" },
        CasRegle { "TotalAPayerNegatifVautZero", A, false,
            { { "CA3KB", "10" }, { "CA3KC", "40" }, { "CA3KE", "0" } }, "" },
        CasRegle { "AnnexeFermeeNonControlee", A, false, { { "CA3ABB", "1000" }, { "CA3ACB", "99" } }, "" },
        CasRegle { "AnnexeFrance210Juste", A, true,
            { { "CA3ABB", "1000" }, { "CA3ACB", "21" }, { "CA3ABN", "1000" }, { "CA3ACN", "21" } }, "" },
        CasRegle { "AnnexeFrance210Fausse", A, true, { { "CA3ABB", "1000" }, { "CA3ACB", "22" } },
            "Annexe A: Incohérence arithmétique des opérations imposables en France entre base et taxe due à "
            "2,10%" },
        CasRegle { "AnnexeCorse090Fausse", A, true, { { "CA3ABE", "50" }, { "CA3ACE", "1" } },
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "0,90%" },
        CasRegle { "AnnexeCorse210Fausse", A, true, { { "CA3ABF", "1000" }, { "CA3ACF", "20" } },
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "2,10%" },
        CasRegle { "AnnexeCorse8Fausse", A, true, { { "CA3ABJ", "1000" }, { "CA3ACJ", "81" } },
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "8%" },
        CasRegle { "AnnexeCorse13Fausse", A, true, { { "CA3ABK", "1000" }, { "CA3ACK", "131" } },
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "13%" },
        CasRegle { "AnnexeDom105Fausse", A, true, { { "CA3ABP", "1000" }, { "CA3ACP", "10" } },
            "Annexe A: Incohérence arithmétique des opérations imposables dans les DOM entre base et taxe "
            "due à 1,05%" },
        CasRegle { "AnnexeDom175DemiArrondiAuDessus", A, true,
            { { "CA3ABQ", "200" }, { "CA3ACQ", "4" }, { "CA3ABN", "200" }, { "CA3ACN", "4" } }, "" },
        CasRegle { "AnnexeDom175Fausse", A, true, { { "CA3ABQ", "200" }, { "CA3ACQ", "3" } },
            "Annexe A: Incohérence arithmétique des opérations imposables dans les DOM entre base et taxe "
            "due à 1,75%" },
        CasRegle { "AnnexeBasesMalTotalisees", A, true, { { "CA3ABA", "100" }, { "CA3ABN", "99" } },
            "Annexe A: La somme des bases H.T des lignes 35 à 46 est différente du total de ces lignes" },
        CasRegle { "AnnexeTaxesMalTotalisees", A, true, { { "CA3ACA", "100" }, { "CA3ACN", "99" } },
            "Annexe A: La somme des Taxes dues des lignes 35 à 46 est différente du total de ces lignes" },
        CasRegle { "AnnexeTaxesAssimileesTotalisees", A, true,
            { { "CA3AFA", "1" }, { "CA3AJF", "2" }, { "CA3AJE", "4" }, { "CA3AX3", "8" },
                { "CA3AHB", "15" } },
            "" },
        CasRegle { "AnnexeTaxesAssimileesMalTotalisees", A, true, { { "CA3AJE", "4" }, { "CA3AHB", "5" } },
            "Annexe A: La somme des Taxes assimilées des lignes 47 à 71 est différente du total de ces "
            "lignes" }),
    [](const auto& i) { return std::string(i.param.nom); });

// The two middle characters of the code give the month, 01 to 12, or the quarter, 31 to 34. The
// deposit month is the one after the period ends: 10108 wants FEV, 73108 wants AVRIL, and both
// 11208 and 13408 go round to JAN. The label is compared to the letter, case and accents included,
// and the refusal quotes the expected one. The first character must be a handled regime: 1 and 7
// are accepted, 2 is not.
INSTANTIATE_TEST_SUITE_P(Coherence, ReglesTVA,
    ::testing::Values(CasRegle { "PremierTrimestre", C, false, {}, "" },
        CasRegle { "JanvierDemandeFevrier", C, false,
            { { "CA3AAPERIODE", "10108" }, { "CA3AAPERIODEDECL", "JANVIER 2008" },
                { "CA3AADEPOTMOIS", "FEV" } },
            "" },
        CasRegle { "FevrierAccentue", C, false,
            { { "CA3AAPERIODE", "10208" }, { "CA3AAPERIODEDECL", "FÉVRIER 2008" },
                { "CA3AADEPOTMOIS", "MARS" } },
            "" },
        CasRegle { "DecembreDemandeJanvier", C, false,
            { { "CA3AAPERIODE", "11208" }, { "CA3AAPERIODEDECL", "DÉCEMBRE 2008" },
                { "CA3AADEPOTMOIS", "JAN" } },
            "" },
        CasRegle { "QuatriemeTrimestreDemandeJanvier", C, false,
            { { "CA3AAPERIODE", "13408" }, { "CA3AAPERIODEDECL", "TRIMESTRE OCT.-DEC. 2008" },
                { "CA3AADEPOTMOIS", "JAN" } },
            "" },
        CasRegle { "LibelleEnMinuscules", C, false, { { "CA3AAPERIODEDECL", "trimestre jan.-mars 2008" } },
            "La période ne correspond pas à la période déclarée en toutes lettres. Elle devrait être "
            "'TRIMESTRE "
            "JAN.-MARS 2008'" },
        CasRegle { "LibelleSansAccent", C, false,
            { { "CA3AAPERIODE", "10208" }, { "CA3AAPERIODEDECL", "FEVRIER 2008" },
                { "CA3AADEPOTMOIS", "MARS" } },
            "La période ne correspond pas à la période déclarée en toutes lettres. Elle devrait être "
            "'FÉVRIER 2008'" },
        CasRegle { "RegimeNonGere", C, false, { { "CA3AAPERIODE", "23108" } },
            "Le premier caractère de la période ne correspond pas à un régime géré par le module de TVA" },
        CasRegle { "MoisDeDepotFaux", C, false, { { "CA3AADEPOTMOIS", "MAI" } },
            "La période ne correspond pas au mois limite de dépôt" }),
    [](const auto& i) { return std::string(i.param.nom); });

// These rules compare lines with each other, and their limits are inclusive. On an old-rate base
// of 300, taxes of 6 and 100 pass while 5 and 101 are refused; a tax without a base counts as a
// rate that is too high. Acquisitions equal to the distance sales are enough. With the annex open,
// its totals must match the CA3: BN with FD, CN with GD, HB with KB. With it closed, FD can stand
// alone.
INSTANTIATE_TEST_SUITE_P(Intercontrol, ReglesTVA,
    ::testing::Values(CasRegle { "NeantSansDonnees", I, false, { { "CA3KF", "1" } }, "" },
        CasRegle { "NeantAvecDonnees", I, false, { { "CA3KF", "1" }, { "CA3KE", "5" } },
            "Des données sont saisies en page 2 bien que la coche 'déclaration néant' soit cochée" },
        CasRegle { "AncienTauxAuPlafond", I, false, { { "CA3FC", "300" }, { "CA3GC", "100" } }, "" },
        CasRegle { "AncienTauxAuPlancher", I, false, { { "CA3FC", "300" }, { "CA3GC", "6" } }, "" },
        CasRegle { "AncienTauxTropHaut", I, false, { { "CA3FC", "300" }, { "CA3GC", "101" } },
            "Les informations Ancien taux correspondent à un taux supérieur au taux maximum" },
        CasRegle { "AncienTauxTropBas", I, false, { { "CA3FC", "300" }, { "CA3GC", "5" } },
            "Les informations Ancien taux correspondent à un taux inférieur au taux minimum" },
        CasRegle { "AncienTauxSansBase", I, false, { { "CA3GC", "10" } },
            "Les informations Ancien taux correspondent à un taux supérieur au taux maximum" },
        CasRegle { "AcquisitionsCouvrentLesVentesADistance", I, false,
            { { "CA3CC", "10" }, { "CA3CD", "10" }, { "CA3GJ", "2" }, { "CA3GH", "2" } }, "" },
        CasRegle { "VentesADistanceSansAcquisitions", I, false, { { "CA3CD", "10" } },
            "La base H.T des acquisitions intracommunautaires est inférieure aux ventes à distance/ou "
            "opérations de "
            "montage" },
        CasRegle { "TvaIntracommunautaireAuDelaDuTotal", I, false,
            { { "CA3CC", "100" }, { "CA3GJ", "20" }, { "CA3GH", "19" } },
            "La ligne 'dont TVA sur acquisitions intracommunautaires' est supérieure au 'Total de la TVA "
            "brute due'" },
        CasRegle { "TvaMonacoAuDelaDuTotal", I, false, { { "CA3GK", "20" }, { "CA3GH", "19" } },
            "La ligne 'dont TVA sur opérations à destination de Monaco' est supérieure au 'Total de la TVA "
            "brute due'" },
        CasRegle { "BaseIntracommunautaireSansTaxe", I, false, { { "CA3CC", "100" } },
            "La ligne 'dont TVA sur acquisitions intracommunautaires' est vide malgrès la présence d'une "
            "base H.T." },
        CasRegle { "TaxeIntracommunautaireSansBase", I, false, { { "CA3GJ", "20" }, { "CA3GH", "20" } },
            "La ligne 'dont TVA sur acquisitions intracommunautaires' n'a pas de base H.T. correspondante "
            "saisie" },
        CasRegle { "AnnexeFermeeSansRapprochement", I, false, { { "CA3FD", "100" } }, "" },
        CasRegle { "AnnexeAncienTauxFranceTropHaut", I, true, { { "CA3ABC", "300" }, { "CA3ACC", "101" } },
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables en France "
            "correspondent "
            "à un taux supérieur au taux maximum" },
        CasRegle { "AnnexeAncienTauxCorseTropBas", I, true, { { "CA3ABM", "300" }, { "CA3ACM", "5" } },
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables en Corse "
            "correspondent à "
            "un taux inférieur au taux minimum" },
        CasRegle { "AnnexeAncienTauxDomTropHaut", I, true, { { "CA3ABR", "0" }, { "CA3ACR", "1" } },
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables dans les DOM "
            "correspondent à un taux supérieur au taux maximum" },
        CasRegle { "AnnexeRapprocheeDeLaCA3", I, true,
            { { "CA3FD", "100" }, { "CA3ABN", "100" }, { "CA3GD", "2" }, { "CA3ACN", "2" }, { "CA3KB", "7" },
                { "CA3AHB", "7" } },
            "" },
        CasRegle { "BaseDeLigne14DifferenteDeLAnnexe", I, true, { { "CA3FD", "101" }, { "CA3ABN", "100" } },
            "La base H.T de la ligne 14 de la CA3 est différente du total correspondant calculé sur l'annexe "
            "A" },
        CasRegle { "TaxeDeLigne14DifferenteDeLAnnexe", I, true, { { "CA3GD", "3" }, { "CA3ACN", "2" } },
            "La taxe due de la ligne 14 de la CA3 est différente du total correspondant calculé sur l'annexe "
            "A" },
        CasRegle { "TaxesAssimileesDifferentesDeLAnnexe", I, true, { { "CA3KB", "7" }, { "CA3AHB", "8" } },
            "Les taxes assimilées de la ligne 29 de la CA3 sont différentes du total correspondant calculé "
            "sur "
            "l'annexe A" }),
    [](const auto& i) { return std::string(i.param.nom); });

// Three of these rows break two rules at once, and the message shows which one answers first. The
// year comes before the header fields, the arithmetic before the coherence of period and deposit
// month, and that coherence before the comparison of lines. Reordering the driver changes what the
// user reads first, and these rows would then fail.
INSTANTIATE_TEST_SUITE_P(Enchainement, ReglesTVA,
    ::testing::Values(CasRegle { "DeclarationNulleSansAnnexe", T, false, {}, "" },
        CasRegle { "DeclarationNulleAvecAnnexe", T, true, {}, "" },
        CasRegle { "TaxeFausseAvantMoisDeDepotFaux", T, false,
            { { "CA3FL", "1000" }, { "CA3GL", "195" }, { "CA3AADEPOTMOIS", "MAI" } },
            "Incohérence arithmétique entre base et taxe due à 19,6%" },
        CasRegle { "MillesimeAvantEnteteIncomplet", T, false,
            { { "CA3AAPERIODE", "10909" }, { "CA3AATIERSNOM", "" } },
            "La période est postérieure à l'agrément du module de TVA (2008)" },
        CasRegle { "MoisDeDepotFauxAvantNeant", T, false,
            { { "CA3KF", "1" }, { "CA3CA", "1" }, { "CA3AADEPOTMOIS", "MAI" } },
            "La période ne correspond pas au mois limite de dépôt" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(ControlesTVA, LaTaxeAssimileeJFCompteQuandElleExisteEtNonSinon)
{
    // The same amounts give the same verdict whether the definitions hold JF or not.
    for (const bool avecJF : { true, false }) {
        // Rebuilding on each turn gives a new return with a valid header, so nothing is carried
        // from the set with JF to the set without it. The check object lives inside the loop and
        // is gone before the next Construit destroys the return it points to.
        Construit(DefinitionsSansLiens(avecJF));
        // The annex total is 3 + 4 = 7. It must reach KB, which is compared with the annex, and
        // then KE, the amount to pay, for the driver to get to its end. JF stays at 0 or does not
        // exist, and neither may alter the verdict.
        Pose({ { "CA3AFA", "3" }, { "CA3AJE", "4" }, { "CA3AHB", "7" }, { "CA3KB", "7" }, { "CA3KE", "7" } });
        TControleTVA controle(calcul.get());
        QString message;
        EXPECT_TRUE(controle.ControleTVA(message, true)) << avecJF << message.toStdString();
    }
    Construit(DefinitionsSansLiens(true));
    // The loop alone would also pass if JF were never added. Here JF is the only tax, so 2 against
    // a total of 0 must be refused, which proves that it counts when it exists.
    Pose({ { "CA3AJF", "2" }, { "CA3AHB", "0" } });
    TControleTVA controle(calcul.get());
    QString message;
    EXPECT_FALSE(controle.ControleTVA(message, true));
    EXPECT_EQ(message,
        QStringLiteral("Annexe A: La somme des Taxes assimilées des lignes 47 à 71 est différente du total "
                       "de ces lignes"));
}

TEST_F(ControlesTVA, UnePeriodeIllisibleEstSignaleeParLeControleEtParLEnchainement)
{
    Construit(DefinitionsSansLiens(true));
    // The code has its five characters and ends in 08, so the length and the year are accepted and
    // the error only appears in the coherence check. There the 3 announces a quarter and X is read
    // as its number, which is why the report quotes X alone.
    Pose({ { "CA3AAPERIODE", "13X08" } });
    TControleTVA controle(calcul.get());
    QString message;
    EXPECT_THROW(controle.ControleTVA(message, false), std::exception);
    // An error is not a verdict: the caller gets an exception and an empty message. Code that
    // calls the driver therefore has to expect both ways of stopping.
    EXPECT_TRUE(message.isEmpty());
    // Each level reports the error and lets it go on: first the check that met it, then the driver
    // that called it. The count is a fatal assertion because reading a box that does not exist
    // would be out of range.
    ASSERT_EQ(ecran.boites().size(), 2);
    EXPECT_EQ(ecran.boites().at(0).titre, rapport::Titre());
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("[TControleTVA::ControleCoherence]")));
    EXPECT_TRUE(
        ecran.boites().at(0).texte.contains(QStringLiteral("'X' n'est pas une valeur entière correcte")));
    EXPECT_TRUE(ecran.boites().at(1).texte.contains(QStringLiteral("[TControleTVA::ControleTVA]")));
}

TEST_F(ControlesTVA, UnMoisHorsDeLAnneeEstUneErreurNonUnMessage)
{
    Construit(DefinitionsSansLiens(true));
    // 11308 asks for month 13. Its characters are all digits, so the conversion succeeds and it is
    // the month itself that cannot be accepted.
    Pose({ { "CA3AAPERIODE", "11308" } });
    TControleTVA controle(calcul.get());
    QString message;
    EXPECT_THROW(controle.ControleCoherence(message), std::exception);
    // The check is called directly here, so there is a single box. Through the driver there would
    // be a second one, as for the unreadable period.
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("[TControleTVA::ControleCoherence]")));
}

TEST_F(ControlesTVA, UneRubriqueManquanteEstNommeeDansLeRapport)
{
    // With every amount at 0 the earlier checks pass, so the driver goes as far as the comparison
    // of lines, the check that reads GK. Unlike JF on the annex, this rubric is required, and its
    // absence is an error rather than a zero.
    Construit(DefinitionsSansLiens(true, "GK"));
    TControleTVA controle(calcul.get());
    QString message;
    EXPECT_THROW(controle.ControleTVA(message, false), std::exception);
    ASSERT_EQ(ecran.boites().size(), 2);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("[TControleTVA::ControleIntercontrol]")));
    // The report must give the full identifier with its form prefix, since the code alone could
    // belong to the CA3 or to the annex.
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("CA3GK")));
}

// The 2008 rubric set as the program ships it, filled from a second quarter's data file.
class JeuDeRubriques2008 : public ControlesTVA
{
protected:
    // Unlike Construit, this sets no header: the shipped definitions start bare, and a test takes
    // the header from a data file or does without it. It suits tests that look only at the
    // definitions.
    void Definit(const QString& rubriques = QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml"))
    {
        calcul = std::make_unique<TCalculTVA>();
        calcul->m_FichierRubriques = rubriques;
        calcul->CreateRubriques();
    }
    // The rubrics are created before the data are read into them, and the data path is set on the
    // new return, because Definit replaces the former one together with its paths.
    void Remplit(const QString& donnees, const QString& rubriques = QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml"))
    {
        Definit(rubriques);
        calcul->m_FichierDonnees = donnees;
        calcul->FillRubriques();
    }
    // The starting point of the two quarter tests. The bases are chosen so that one tax falls
    // exactly and the other needs rounding: 18500 at 19.6% gives 3626, and 3506 at 5.5% gives
    // 192.83, so 193.
    void RemplitTrimestre()
    {
        // Exports on 707200, intra-community deliveries on 707300: the shipped roots of lines
        // 04 and 06 take them.
        Remplit(QStringLiteral(VZ_TVA_DONNEES "/controle-trimestre-2008.xml"));
        // What the user completes on the form: the deposit date, and the bases of the sales in
        // France, which the ledger's VAT accounts do not give.
        Pose({ { "CA3AADEPOTJOUR", "19" }, { "CA3AADEPOTMOIS", "JUIL" }, { "CA3FL", "18500" },
            { "CA3FB", "3506" } });
    }
    // Builds a new check object on each call, so the annex flag of an earlier call cannot weigh on
    // the next one. Within this class and its tests the name hides the enumeration Controle.
    bool Controle(bool annexe)
    {
        TControleTVA controle(calcul.get());
        // Two calls can follow each other in one test. Without this, the text of a refusal could
        // remain beside a later pass.
        message.clear();
        return controle.ControleTVA(message, annexe);
    }
    // Kept in the fixture so that a failed expectation can print the refusal. GoogleTest evaluates
    // the condition before the text streamed after it, so the message is already filled by then.
    QString message;
};

TEST_F(JeuDeRubriques2008, UnTrimestreRealisteCalculeSesTotauxEtPasseLesControles)
{
    RemplitTrimestre();
    // The period code and its label must come out as the coherence check wants them: 32 for the
    // second quarter and 08 for the year, with the matching words. The July deposit month set by
    // the fixture follows from this.
    EXPECT_EQ(
        calcul->GetRubriqueByIdLong(QStringLiteral("CA3AAPERIODE"))->GetAsString(), QStringLiteral("13208"));
    EXPECT_EQ(calcul->GetRubriqueByIdLong(QStringLiteral("CA3AAPERIODEDECL"))->GetAsString(),
        QStringLiteral("TRIMESTRE AVRIL-JUIN 2008"));
    // The shipped set links its rubrics, so these totals follow from the data and the two bases.
    // Tax due is 3626 + 193 = 3819; the 392 on acquisitions is a part of it and is not added
    // again. Deductible tax is 980 + 1843 + 150 = 2973, which leaves 846 to pay and no credit.
    const std::pair<const char*, double> attendus[]
        = { { "CA3GL", 3626 }, { "CA3GB", 193 }, { "CA3GH", 3819 }, { "CA3GJ", 392 }, { "CA3CC", 2000 },
              { "CA3DA", 11500 }, { "CA3DC", 8000 }, { "CA3HA", 980 }, { "CA3HB", 1843 }, { "CA3HD", 150 },
              { "CA3HG", 2973 }, { "CA3KA", 846 }, { "CA3JA", 0 }, { "CA3JC", 0 }, { "CA3KE", 846 } };
    // Exact comparison of doubles is right here because the amounts are whole numbers. Naming the
    // identifier tells which line is wrong, and a wrong total usually brings down those that
    // depend on it.
    for (const auto& [id, valeur] : attendus)
        EXPECT_EQ(Montant(id), valeur) << id;
    EXPECT_TRUE(Controle(false)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(Controle(true)) << message.toStdString();
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(JeuDeRubriques2008, LesSaisiesSeReportentEtLesTotauxRestentJustes)
{
    RemplitTrimestre();
    // A credit: more deductible VAT than VAT due, part of it asked back.
    Pose({ { "CA3HC", "2000" } });
    // The 2000 just entered is added to the 2973 already deductible. Against 3819 due, the
    // difference of 1154 moves to the credit and the net tax falls to 0, so the two lines are not
    // filled together.
    EXPECT_EQ(Montant("CA3HG"), 4973);
    EXPECT_EQ(Montant("CA3KA"), 0);
    EXPECT_EQ(Montant("CA3JA"), 1154);
    EXPECT_EQ(Montant("CA3KE"), 0);
    Pose({ { "CA3JB", "1000" } });
    // The refund asked for is taken from the credit, 1154 - 1000 = 154, and only the remainder is
    // carried forward.
    EXPECT_EQ(Montant("CA3JC"), 154);
    EXPECT_TRUE(Controle(false)) << message.toStdString();
    // The annex: taxes at particular rates and an assimilated tax reach lines 14 and 29.
    Pose({ { "CA3HC", "0" }, { "CA3JB", "0" }, { "CA3ABB", "1000" }, { "CA3ACB", "21" }, { "CA3ABQ", "200" },
        { "CA3ACQ", "4" }, { "CA3AFA", "35" }, { "CA3AX3", "5" } });
    EXPECT_EQ(Montant("CA3FD"), 1200);
    EXPECT_EQ(Montant("CA3GD"), 25);
    EXPECT_EQ(Montant("CA3KB"), 40);
    // The 25 from the annex joins the tax due, 3819 + 25 = 3844. With the deductible tax back at
    // 2973 the net is 871, and the 40 of assimilated taxes is added only in the amount to pay,
    // 911.
    EXPECT_EQ(Montant("CA3GH"), 3844);
    EXPECT_EQ(Montant("CA3KA"), 871);
    EXPECT_EQ(Montant("CA3KE"), 911);
    // The 154 carried forward earlier must disappear once the credit does. A total left at its
    // former value would show here.
    EXPECT_EQ(Montant("CA3JC"), 0);
    EXPECT_TRUE(Controle(true)) << message.toStdString();
    // Sums to impute beyond what is due leave nothing to pay.
    Pose({ { "CA3KC", "1000" } });
    // 911 - 1000 gives -89, which is held at 0. The rubric set and the arithmetic check must apply
    // the same floor, or the driver would refuse the return on the next line.
    EXPECT_EQ(Montant("CA3KE"), 0);
    EXPECT_TRUE(Controle(true)) << message.toStdString();
}

TEST_F(JeuDeRubriques2008, UneDeclarationNulleVideDeMouvementsPasseAvecEtSansAnnexe)
{
    // The data hold the header and the January dates but no movement. They are written in
    // windows-1252, as their prolog says, because the names and addresses carry accents and œ.
    const QString donnees = dir.filePath(QStringLiteral("vide.xml"));
    vztest::ecrit(donnees,
        codepage::toCp1252(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><DONNEESTVA><PARAMS CREDITTVA=\"0\" "
            "DATEDEBUT=\"2008-01-01\" "
            "DATEFIN=\"2008-01-31\" DEFINITIVE=\"0\"><TRESORERIE ADRESSE=\"2 boulevard de la Liberté\" "
            "CPVILLE=\"35000 RENNES\" NOM=\"SIE de Rennes Nord\" CDI=\"350\" CLE=\"27\" CODESERVICE=\"01\" "
            "NUMDOSSIER=\"123456\" PERIODE=\"\" REGIME=\"EM\" RECETTE=\"3501200\"/><TIERS ADRESSE=\"14 rue "
            "des Tanneurs\" "
            "CPVILLE=\"35510 CESSON SÉVIGNÉ\" INTRACOMMUNAUTAIRE=\"FR2712345678900012\" NOM=\"Menuiserie "
            "Lebœuf\" "
            "APE=\"1623Z\"/></PARAMS><DONNEES/></DONNEESTVA>")));
    Remplit(donnees);
    // The deposit month is the one after January. The box for a nil return is accepted only while
    // no amount is entered, so this test also shows that the shipped set produces none from empty
    // data.
    Pose({ { "CA3AADEPOTJOUR", "15" }, { "CA3AADEPOTMOIS", "FEV" }, { "CA3KF", "1" } });
    EXPECT_EQ(calcul->GetRubriqueByIdLong(QStringLiteral("CA3AAPERIODEDECL"))->GetAsString(),
        QStringLiteral("JANVIER 2008"));
    EXPECT_TRUE(Controle(false)) << message.toStdString();
    EXPECT_TRUE(Controle(true)) << message.toStdString();
    EXPECT_TRUE(ecran.boites().isEmpty());
}

// Guards the shipped definitions themselves, without data. Removing or renaming a rubric there
// fails here with its identifier, before it surfaces as an error in the middle of a check.
TEST_F(JeuDeRubriques2008, TientLesRubriquesQueLaFenetreLaMiseAJourEtLEdition2007Attendent)
{
    Definit();
    QStringList codes;
    // The header of the return and its copy on the annex.
    for (const auto& [code, longueur] : kEntete) {
        codes << QStringLiteral("CA3") + QLatin1String(code);
        // The annex repeats the header except for the intra-community number, so that one is asked
        // of the CA3 alone.
        if (qstrcmp(code, "AAINTRACOMMUNAUTAIRE") != 0) codes << QStringLiteral("CA3A") + QLatin1String(code);
    }
    // Rubrics that the checks in this file do not read but that the set must still hold. They are
    // asked of the CA3 only, without a counterpart on the annex.
    for (const char* code : { "AADATEDEBUT", "AADATEFIN", "AADEFINITIVE", "AAAPE", "CG", "DG" })
        codes << QStringLiteral("CA3") + QLatin1String(code);
    for (const char* code : kMontantsCA3)
        codes << QStringLiteral("CA3") + QLatin1String(code);
    for (const char* code : kMontantsAnnexe)
        codes << QStringLiteral("CA3A") + QLatin1String(code);
    // Not a fatal assertion, so one run names every absent rubric instead of stopping at the
    // first.
    for (const QString& id : codes)
        EXPECT_NE(calcul->GetRubriqueByIdLong(id), nullptr) << id.toStdString();
    // The roots the upkeep adds when they are missing: credits on 44562 and 44566 subtracted.
    for (const char* id : { "CA3HA", "CA3HB" }) {
        const TItemRubrique* r = calcul->GetRubriqueByIdLong(QLatin1String(id));
        ASSERT_NE(r, nullptr);
        bool soustrait = false;
        // The five conditions must hold on the same line of the rubric. An account found on one
        // line and a subtracting sign on another do not count, and further lines on the rubric do
        // no harm.
        for (const auto& l : r->Lignes())
            soustrait = soustrait
                || (l->Compte == (qstrcmp(id, "CA3HA") == 0 ? QLatin1String("44562") : QLatin1String("44566"))
                    && l->TypeTaux == QLatin1String("9") && l->CategorieAV == QLatin1String("9")
                    && l->Sens == -1 && l->TypeCumul == -1);
        EXPECT_TRUE(soustrait) << id;
    }
}

} // namespace
