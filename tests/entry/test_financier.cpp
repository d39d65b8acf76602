// A rewritten entry line whose due dates (or credit note) the separate financial module keeps:
// the module's records follow its date, reference and label, not its amount nor its currency;
// a failed write ends the walk; nothing moves when the company is not linked or the caller
// asked the writer to leave the module alone.

#include "entry/ecrituresmaj.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);
const vb::Variant kEcheance = vb::DateSerial(2007, 5, 20);

// Dates are compared by serial number, which also gives readable values when a check fails.
double serie(const vb::Variant& d) { return vb::CDate(d).serie; }

class FinancierLigneReecrite : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since plan() and the writers work on the company it
        // opens.
        SocieteEcritures::SetUp();
        entry::installeModuleFinancier(&module);
        plan();
    }
    void TearDown() override
    {
        // The writers keep a pointer to the fixture's own module. It is withdrawn before the
        // fixture is destroyed, so that a later test cannot reach a dead object.
        entry::installeModuleFinancier(nullptr);
        SocieteEcritures::TearDown();
    }
    // The customer line of an invoice (or, with `avoir`, of a credit note) with due dates in the
    // module: two due dates, or the credit note's payment.
    entry::LigneEcriture ligneClient(bool avoir)
    {
        entry::EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
        // The sign puts the customer line on the debit side for an invoice and on the credit side
        // for a credit note; the second line balances it.
        const double m = avoir ? -120 : 120;
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), m, QStringLiteral("FA1")),
            ligne(QStringLiteral("706000"), -m, QStringLiteral("FA1")) };
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(entry::EcritPiece(e, l));
        EXPECT_TRUE(entry::MajChampsLigne(nullptr, l[0].Numero, { { QStringLiteral("FlEch"), vb::Variant(short(1)) } }));
        entry::LigneEcriture c = l[0];
        // Repeats in the copy what was just stored: the writer goes by the flag of the line it is
        // given.
        c.FlEch = short(1);
        c.Date = kMai2007;
        if (avoir) {
            entry::ReglementFinancier r;
            r.numEcr = c.Numero;
            r.genre = entry::GenreClient;
            r.avoir = true;
            r.dateR = r.dateA = kMai2007;
            r.dateE = kEcheance;
            r.refDoc = QStringLiteral("FA1");
            r.libelle = QStringLiteral("Ligne 411000");
            r.codeDev = QStringLiteral("E");
            // Added straight to the module's list, without passing through its writing methods.
            module.reglements << r;
        } else {
            for (long n : { 1, 2 }) {
                entry::EcheanceFinanciere ech;
                ech.numEch = n;
                ech.numero = n;
                ech.numEcr = c.Numero;
                ech.genre = entry::GenreClient;
                ech.dateP = kMai2007;
                // Due on 20 May, then on 30 June: the cases move the line to 25 May at the latest,
                // so they can overtake only the first.
                ech.dateE = n == 1 ? kEcheance : vb::Variant(vb::DateSerial(2007, 6, 30));
                ech.refDoc = QStringLiteral("FA1");
                ech.libelle = QStringLiteral("Ligne 411000");
                ech.codeDev = QStringLiteral("E");
                module.echeances << ech;
            }
        }
        // From here the list of calls holds only what the test itself causes.
        module.appels.clear();
        return c;
    }

    ModuleFinancierMemoire module;
};

// What a change of the line does to the module's first record.
struct CasReecriture
{
    const char* nom;
    bool avoir;
    // Applied to the line between its first write and its rewriting; the other fields describe the
    // module afterwards.
    std::function<void(entry::LigneEcriture&)> change;
    int ecritures; // writes to the module
    const char* reference;
    const char* libelle;
    double dateDocument; // dateP (due dates) or dateR and dateA (credit note)
    double dateEcheance;
};

class CasReecritureTest : public FinancierLigneReecrite, public ::testing::WithParamInterface<CasReecriture>
{
};

TEST_P(CasReecritureTest, LeModuleSuitLaLigneReecrite)
{
    const CasReecriture& c = GetParam();
    entry::LigneEcriture l = ligneClient(c.avoir);
    c.change(l);
    ASSERT_TRUE(entry::EcritLigneEcriture(l));
    // On failure the list of calls is printed, which shows which record was written too often or
    // not at all.
    EXPECT_EQ(module.appels.size(), c.ecritures) << module.appels.join(u'|').toStdString();
    if (c.avoir) {
        ASSERT_EQ(module.reglements.size(), 1);
        const entry::ReglementFinancier& r = module.reglements[0];
        EXPECT_EQ(r.refDoc, QString::fromUtf8(c.reference));
        EXPECT_EQ(r.libelle, QString::fromUtf8(c.libelle));
        EXPECT_EQ(serie(r.dateR), c.dateDocument);
        EXPECT_EQ(serie(r.dateA), c.dateDocument);
        EXPECT_EQ(serie(r.dateE), c.dateEcheance);
        // The currency code must stay as it was, whatever the case changed.
        EXPECT_EQ(r.codeDev, QStringLiteral("E"));
    } else {
        ASSERT_EQ(module.echeances.size(), 2);
        // Reference, label and document date apply to all due dates of the line; only the due date
        // itself is checked one by one below.
        for (const entry::EcheanceFinanciere& e : module.echeances) {
            EXPECT_EQ(e.refDoc, QString::fromUtf8(c.reference));
            EXPECT_EQ(e.libelle, QString::fromUtf8(c.libelle));
            EXPECT_EQ(serie(e.dateP), c.dateDocument);
            EXPECT_EQ(e.codeDev, QStringLiteral("E"));
        }
        EXPECT_EQ(serie(module.echeances[0].dateE), c.dateEcheance);
        // The second due date, later than every new date of the cases, keeps its own.
        EXPECT_EQ(serie(module.echeances[1].dateE), vb::DateSerial(2007, 6, 30).serie);
    }
}

// Defined ahead of the table, which reads them while it is being initialised: within one file,
// variables are initialised in the order of their definitions.
const double kMai = vb::DateSerial(2007, 5, 3).serie;
const double k20Mai = vb::DateSerial(2007, 5, 20).serie;
const double k25Mai = vb::DateSerial(2007, 5, 25).serie;
const double k10Mai = vb::DateSerial(2007, 5, 10).serie;

// An invoice has two due dates, so a change costs two writes; a credit note costs one. A new date
// of 25 May passes the due date of 20 May and pulls it to the 25th, while 10 May leaves it at the
// 20th. The amount changed to 150 alone causes no write.
const CasReecriture kCasReecriture[] = {
    { "LaReferenceSuit", false, [](entry::LigneEcriture& l) { l.Reference = QStringLiteral("FA9"); }, 2, "FA9",
        "Ligne 411000", kMai, k20Mai },
    { "LeLibelleSuit", false, [](entry::LigneEcriture& l) { l.LibManu = QStringLiteral("Facture Durand"); }, 2, "FA1",
        "Facture Durand", kMai, k20Mai },
    { "UneDatePlusTardiveRattrapeLEcheance", false,
        [](entry::LigneEcriture& l) { l.Date = vb::DateSerial(2007, 5, 25); }, 2, "FA1", "Ligne 411000", k25Mai,
        k25Mai },
    { "UneDateAnterieureALEcheanceLaGarde", false,
        [](entry::LigneEcriture& l) { l.Date = vb::DateSerial(2007, 5, 10); }, 2, "FA1", "Ligne 411000", k10Mai,
        k20Mai },
    { "LeMontantSeulNeTouchePasAuModule", false,
        [](entry::LigneEcriture& l) { l.Montant = vb::Currency::fromDouble(150); }, 0, "FA1", "Ligne 411000", kMai,
        k20Mai },
    { "LAvoirSuitSaReferenceEtSaDate", true,
        [](entry::LigneEcriture& l) {
            // Two fields change at once, yet the module is written only once, with both.
            l.Reference = QStringLiteral("AV1");
            l.Date = vb::DateSerial(2007, 5, 25);
        },
        1, "AV1", "Ligne 411000", k25Mai, k25Mai },
    { "LAvoirSuitSonLibelle", true, [](entry::LigneEcriture& l) { l.LibManu = QStringLiteral("Avoir Durand"); }, 1,
        "FA1", "Avoir Durand", kMai, k20Mai },
};

INSTANTIATE_TEST_SUITE_P(Financier, CasReecritureTest, ::testing::ValuesIn(kCasReecriture),
    [](const ::testing::TestParamInfo<CasReecriture>& i) { return std::string(i.param.nom); });

TEST_F(FinancierLigneReecrite, UneEcritureRefuseeArreteLeParcours)
{
    entry::LigneEcriture l = ligneClient(false);
    // Makes the module refuse to write and give this text as its reason.
    module.refus = QStringLiteral("Echéance verrouillée");
    l.Reference = QStringLiteral("FA9");
    // The refusal does not fail the line: the call returns true and the new reference is stored,
    // as the last check shows.
    ASSERT_TRUE(entry::EcritLigneEcriture(l));
    // One call for two due dates: after the first refusal the second is not tried.
    EXPECT_EQ(module.appels, QStringList { QStringLiteral("EcritEcheance %1").arg(l.Numero) });
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Reference FROM Ecritures WHERE Numero = %1").arg(l.Numero))),
        QStringLiteral("FA9"));
}

TEST_F(FinancierLigneReecrite, SansLienNiSurDemandeLeModuleResteTel)
{
    entry::LigneEcriture l = ligneClient(false);
    l.Reference = QStringLiteral("FA9");
    entry::OptionsLigne sans;
    // First way to leave the module out: the caller asks for it, although the company is linked.
    sans.sansFinancier = true;
    ASSERT_TRUE(entry::EcritLigneEcriture(l, nullptr, nullptr, sans));
    // Second way: the link is cut and the default options are used, with another change so that
    // there is something to follow.
    module.lie = false;
    l.LibManu = QStringLiteral("Facture Durand");
    ASSERT_TRUE(entry::EcritLigneEcriture(l));
    // Neither write reached the module, so its records keep both the former reference and the
    // former label.
    EXPECT_TRUE(module.appels.isEmpty()) << module.appels.join(u'|').toStdString();
    EXPECT_EQ(module.echeances[0].refDoc, QStringLiteral("FA1"));
    EXPECT_EQ(module.echeances[0].libelle, QStringLiteral("Ligne 411000"));
}

// A line without due dates in the module (FlEch 0) is not looked up.
TEST_F(FinancierLigneReecrite, UneLigneSansEcheancesNeDemandeRien)
{
    entry::LigneEcriture l = ligneClient(false);
    // The stored row still has the flag at 1; the 0 of the line passed in is what counts.
    l.FlEch = short(0);
    l.Reference = QStringLiteral("FA9");
    ASSERT_TRUE(entry::EcritLigneEcriture(l));
    EXPECT_TRUE(module.appels.isEmpty()) << module.appels.join(u'|').toStdString();
}

} // namespace
