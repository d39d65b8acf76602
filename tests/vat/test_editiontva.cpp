// The VAT editions by rate and month: the débit rows and their bases, the payments spread over
// their invoices' encashment VAT (share, merging, order), ExtractMontant by account, the credit
// carried, and the named and numbered values the models ask.

#include "company/preferences.h"
#include "core/etat.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/format.h"
#include "print/etat.h"
#include "print/impression.h"
#include "tests/vat/societe_registre.h"
#include "vat/editiontva.h"

#include <gtest/gtest.h>

namespace {

// The tests write entries straight into the tables, then ask `edition` for its working table of
// one row per rate and month, or for the values the models read from it.
class EditionsTVA : public SocieteRegistre
{
protected:
    void SetUp() override
    {
        SocieteRegistre::SetUp();
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("M"));
        compte(QStringLiteral("445660"));
        compte(QStringLiteral("445620"));
        compte(QStringLiteral("445670"));
        compte(QStringLiteral("601000"));
        // These links tell which accounts hold the base of a VAT account: here the three collected
        // accounts lead to the root 706, where vente() books its sales.
        execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445710', '706')"));
        execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445790', '706')"));
        execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445720', '706')"));
        // The financial year is the calendar year 2008, and the edition covers all of it unless a
        // test changes the months.
        core::dossier().DateDebutN = vb::Variant(vb::DateSerial(2008, 1, 1));
        core::dossier().DateFinN = vb::Variant(vb::DateSerial(2008, 12, 31));
        edition.moisDebut = QStringLiteral("01/08");
        edition.moisFin = QStringLiteral("12/08");
    }

    // A line (positive amount: debit) written as the entry writers store it.
    void ligne(long piece, const char* journal, const char* compte, double montant, const QString& reference,
        const vb::DateVB& date, bool flEnc = false, double taux = 0, const char* table = "Ecritures")
    {
        // The amount is stored without sign and Sens carries it: -196 becomes Montant 196 with
        // Sens -1. The counter goes up in the first use, and chained calls run from left to right,
        // so Ligne is made from the new number.
        execute(QStringLiteral("INSERT INTO %1 (Numero, Piece, Ligne, Journal, Compte, [Date], Montant, Sens, Signe, Reference, "
                               "FlEnc, TxTVA) VALUES (%2, %3, '%4', '%5', '%6', %7, %8, %9, 1, '%10', %11, %12)")
                    .arg(QString::fromLatin1(table))
                    .arg(++m_numero)
                    .arg(piece)
                    .arg(m_numero % 1000, 3, 10, QLatin1Char('0'))
                    .arg(QString::fromLatin1(journal), QString::fromLatin1(compte), jetsql::sqlDate(date))
                    .arg(std::abs(montant))
                    .arg(montant < 0 ? -1 : 1)
                    .arg(reference, flEnc ? QStringLiteral("True") : QStringLiteral("False"))
                    .arg(taux));
    }
    // A sales invoice: 1000 on 706000 and its VAT flagged for encashment or not.
    void vente(long piece, const QString& reference, const vb::DateVB& date, double ht = 1000, double taux = 19.6,
        bool encaissement = true, const char* compteTva = "445710")
    {
        // With the defaults, 1000 at 19.6 gives 196 of VAT and 1196 on the customer's account, so
        // the entry balances.
        const double tva = ht * taux / 100;
        ligne(piece, "VE", "411000001", ht + tva, reference, date);
        ligne(piece, "VE", "706000", -ht, reference, date, false, taux);
        // The VAT line alone carries the encashment flag; the sales line keeps the rate, which the
        // base needs.
        ligne(piece, "VE", compteTva, -tva, reference, date, encaissement, taux);
    }
    // The customer is credited and the bank debited by the same amount, under the invoice's
    // reference, which is what ties the payment to it.
    void paiement(long piece, const QString& reference, double montant, const vb::DateVB& date)
    {
        ligne(piece, "BQ", "411000001", -montant, reference, date);
        ligne(piece, "BQ", "512000", montant, reference, date);
    }
    QList<vb::Variant> args(std::initializer_list<vb::Variant> a) { return QList<vb::Variant>(a); }

    vat::EditionTva edition;
    // Raised before each insertion, so the lines of one test have distinct numbers from 1 upwards.
    long m_numero = 0;
};

TEST_F(EditionsTVA, LesDebitsParTauxEtMoisAvecLeurBase)
{
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10));
    vente(2, QStringLiteral("F2"), vb::DateSerial(2008, 2, 20), 500);
    vente(3, QStringLiteral("F3"), vb::DateSerial(2008, 3, 5), 200, 20, false, "445720");
    // A purchase: deductible VAT, and fixed assets.
    ligne(4, "AC", "401000001", -1196 - 392, QStringLiteral("A1"), vb::DateSerial(2008, 2, 11));
    // The entry balances: 1000 + 196 + 392 = 1588, the supplier's credit.
    ligne(4, "AC", "601000", 1000, QStringLiteral("A1"), vb::DateSerial(2008, 2, 11));
    ligne(4, "AC", "445660", 196, QStringLiteral("A1"), vb::DateSerial(2008, 2, 11), false, 19.6);
    ligne(4, "AC", "445620", 392, QStringLiteral("A1"), vb::DateSerial(2008, 2, 11), false, 19.6);
    // Flagged for encashment: never in the débit edition.
    vente(5, QStringLiteral("F5"), vb::DateSerial(2008, 2, 12), 100, 19.6, true);
    // The first two sales were written as encashment sales by default; clearing their flag brings
    // them into the débit edition and leaves F5 out.
    execute(QStringLiteral("UPDATE Ecritures SET FlEnc = False WHERE Piece IN (1, 2)"));
    edition.SetTableauDebit();
    const QList<vat::LigneTvaMois>& t = edition.tableau();
    // Two rows, by rising rate: 19.6 for February, then 20 for March.
    ASSERT_EQ(t.size(), 2);
    EXPECT_DOUBLE_EQ(t[0].taux, 19.6);
    EXPECT_EQ(t[0].mois, QStringLiteral("2008/02"));
    // F1 gives 196 and F2 gives 98. F5, had it been counted, would have added 19.6 more. The
    // places are collected, deductible, fixed assets, then the base.
    EXPECT_DOUBLE_EQ(t[0].montants[0], 294);
    EXPECT_DOUBLE_EQ(t[0].montants[1], 196);
    EXPECT_DOUBLE_EQ(t[0].montants[2], 392);
    EXPECT_DOUBLE_EQ(t[0].montants[3], 1500); // the bases of F1 and F2 on 706
    EXPECT_DOUBLE_EQ(t[1].taux, 20);
    EXPECT_EQ(t[1].mois, QStringLiteral("2008/03"));
    EXPECT_DOUBLE_EQ(t[1].montants[0], 40);
    EXPECT_DOUBLE_EQ(t[1].montants[3], 200);
    EXPECT_TRUE(edition.ConditionJournal().contains(QStringLiteral("Journaux.Type = 'T'")));
    EXPECT_TRUE(edition.ConditionJournal().contains(QStringLiteral("#01/01/2008#")));
}

TEST_F(EditionsTVA, LesOperationsDiversesSeulementAvecTVA1EtLesSommesNullesAbsentes)
{
    ligne(1, "OD", "445710", -50, QStringLiteral("R"), vb::DateSerial(2008, 4, 1), false, 19.6);
    ligne(1, "OD", "471000", 50, QStringLiteral("R"), vb::DateSerial(2008, 4, 1));
    // Collected, deductible and fixed-asset VAT adding up to 0 in May.
    ligne(2, "VE", "445710", -100, QStringLiteral("Z"), vb::DateSerial(2008, 5, 1), false, 5.5);
    // A credit on the deductible account counts as -100 and the collected VAT as 100. The row is
    // dropped because the sum is 0, although neither amount is.
    ligne(2, "VE", "445660", -100, QStringLiteral("Z"), vb::DateSerial(2008, 5, 1), false, 5.5);
    for (const bool oui : { false, true }) {
        // The preference is changed between two calls on one object, so SetTableauDebit has to
        // read it again each time.
        company::PutPref(QStringLiteral("TVA1"), oui ? QStringLiteral("O") : QStringLiteral("N"));
        edition.SetTableauDebit();
        // Without the preference the April entry is left out and the May row cancels itself, so
        // nothing remains.
        EXPECT_EQ(edition.TableauVide(), !oui) << oui;
        if (oui) {
            ASSERT_EQ(edition.tableau().size(), 1);
            EXPECT_EQ(edition.tableau()[0].mois, QStringLiteral("2008/04"));
        }
    }
}

TEST_F(EditionsTVA, UnePeriodeFinissantEnFevrierVaJusquAuDernierJour)
{
    edition.moisDebut = QStringLiteral("02/08");
    edition.moisFin = QStringLiteral("02/08");
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 29), 1000, 19.6, false);
    vente(2, QStringLiteral("F2"), vb::DateSerial(2008, 3, 1), 1000, 19.6, false);
    // The end month is turned into its last day, the 29th in 2008, and written month first as Jet
    // expects.
    EXPECT_TRUE(edition.CreeRequeteEncaissement().contains(QStringLiteral("#02/29/2008#")));
    edition.SetTableauDebit();
    ASSERT_EQ(edition.tableau().size(), 1);
    // 196 is the sale of the 29th alone; with the one of 1 March it would be 392.
    EXPECT_DOUBLE_EQ(edition.tableau()[0].montants[0], 196);
}

TEST_F(EditionsTVA, UnFiltreQuiNEstPasUneConditionEstRefuse)
{
    edition.filtre = QStringLiteral("1=1; DELETE FROM Ecritures");
    // The filter is pasted into the SQL as text, so it is checked when the query is built as well
    // as on request, and the error leaves no query to run.
    EXPECT_THROW(edition.CreeRequete(), vb::Erreur);
    EXPECT_THROW(edition.VerifieFiltre(), vb::Erreur);
    edition.filtre = QStringLiteral("Ecritures.Journal = 'VE'");
    // The parentheses keep an OR inside the filter from widening the conditions around it.
    EXPECT_TRUE(edition.CreeRequete().contains(QStringLiteral("(Ecritures.Journal = 'VE')")));
}

TEST_F(EditionsTVA, LesPaiementsDeLaPeriodeSansReferenceNiEffets)
{
    paiement(10, QStringLiteral("F1"), 100, vb::DateSerial(2008, 3, 5));
    paiement(11, QString(), 100, vb::DateSerial(2008, 3, 5));
    ligne(12, "BQ", "413000", -100, QStringLiteral("F9"), vb::DateSerial(2008, 3, 5));
    ligne(12, "BQ", "403000", 100, QStringLiteral("F9"), vb::DateSerial(2008, 3, 5));
    dao::Recordset rs = db().OpenRecordset(edition.CreeRequeteEncaissement(), dao::dbOpenSnapshot);
    QStringList vus;
    while (!rs.Eof()) {
        // Each row is put as reference, root and balance. The root is the first two digits of the
        // account, 41 for 411000001, and SetTab is later given the same value.
        vus << vb::CStr(core::ValeurChamp(rs, QStringLiteral("Reference"))) + u'/' + vb::CStr(core::ValeurChamp(rs, QStringLiteral("Rac")))
                + u'/' + QString::number(core::ValNum(core::ValeurChamp(rs, QStringLiteral("Solde"))));
        rs.MoveNext();
    }
    rs.Close();
    // One row is left: payment 11 has no reference, and entry 12 is on the accounts 413 and 403.
    // The customer's credit of 100 comes out positive.
    EXPECT_EQ(vus, QStringList { QStringLiteral("F1/41/100") });
}

// The share of a payment over its invoice and what the working table receives.
struct CasPart
{
    const char* nom;
    double paye;
    double ttcFacture; // 0: the invoice's customer line is 0
    // A percentage, paid over invoiced: 598 / 1196 gives 50.
    double prorata;
    // The invoice's VAT of 196 at that percentage, so 98 for half.
    double tva;
};

// EditionsTVA already derives from the googletest base class, so the parameter is added through
// the interface; TestWithParam would bring that base in twice.
class PartsEncaissement : public EditionsTVA, public ::testing::WithParamInterface<CasPart>
{
};

TEST_P(PartsEncaissement, LaTVADuMoisDuPaiement)
{
    const CasPart c = GetParam();
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10));
    // An invoice total of 0 cannot be divided by, and the share must then fall back to 100.
    if (c.ttcFacture == 0) execute(QStringLiteral("UPDATE Ecritures SET Montant = 0 WHERE Compte = '411000001'"));
    // SetTab answers the number of the invoice's entry, not the payment's.
    const long piece = edition.SetTab(QStringLiteral("F1"), QStringLiteral("41"), c.paye, vb::DateSerial(2008, 3, 1));
    EXPECT_EQ(piece, 1);
    EXPECT_DOUBLE_EQ(edition.prorata(), c.prorata);
    EXPECT_DOUBLE_EQ(edition.ttc(), c.ttcFacture);
    // The base stays whole at 1000, whatever share was paid.
    EXPECT_DOUBLE_EQ(edition.totalBases(), 1000);
    ASSERT_EQ(edition.tableau().size(), 1);
    // The VAT falls in the month of the payment, March, although the invoice is of February.
    EXPECT_EQ(edition.tableau()[0].mois, QStringLiteral("2008/03"));
    EXPECT_DOUBLE_EQ(edition.tableau()[0].taux, 19.6);
    EXPECT_DOUBLE_EQ(edition.tableau()[0].montants[0], c.tva);
}

// Paying 2392 on 1196 would be 200 percent; the share stops at 100, so the VAT does not exceed the
// 196 invoiced. The names become test names and must hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Parts, PartsEncaissement,
    ::testing::Values(CasPart { "moitie", 598, 1196, 50, 98 }, CasPart { "tout", 1196, 1196, 100, 196 },
        CasPart { "ttcNul", 598, 0, 100, 196 }, CasPart { "double", 2392, 1196, 100, 196 }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(EditionsTVA, DeuxPaiementsDUnMoisSAjoutentEtUnTauxPlusBasPasseDevant)
{
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10));
    vente(2, QStringLiteral("F2"), vb::DateSerial(2008, 2, 11));
    vente(3, QStringLiteral("F3"), vb::DateSerial(2008, 2, 12), 1000, 5.5, true, "445720");
    // The calls come out of order on purpose: March twice, then February, then a lower rate in
    // April. The table has to place each row itself.
    edition.SetTab(QStringLiteral("F1"), QStringLiteral("41"), 598, vb::DateSerial(2008, 3, 1));
    edition.SetTab(QStringLiteral("F2"), QStringLiteral("41"), 1196, vb::DateSerial(2008, 3, 1));
    edition.SetTab(QStringLiteral("F1"), QStringLiteral("41"), 598, vb::DateSerial(2008, 2, 1));
    edition.SetTab(QStringLiteral("F3"), QStringLiteral("41"), 1055, vb::DateSerial(2008, 4, 1));
    const QList<vat::LigneTvaMois>& t = edition.tableau();
    ASSERT_EQ(t.size(), 3);
    // Rate comes before month in the order, so 5.5 in April stands ahead of 19.6 in February.
    EXPECT_DOUBLE_EQ(t[0].taux, 5.5);
    EXPECT_DOUBLE_EQ(t[0].montants[0], 55);
    EXPECT_EQ(t[1].mois, QStringLiteral("2008/02"));
    EXPECT_DOUBLE_EQ(t[1].montants[0], 98);
    EXPECT_EQ(t[2].mois, QStringLiteral("2008/03"));
    // Half of F1 and the whole of F2 meet in one row: 98 + 196 = 294.
    EXPECT_DOUBLE_EQ(t[2].montants[0], 98 + 196);
}

TEST_F(EditionsTVA, UneReferenceSansTVAEncaissementNAjouteRien)
{
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10), 1000, 19.6, false);
    // A purchase journal line for a customer's root is not read either.
    ligne(2, "AC", "445660", 50, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10), true, 19.6);
    // 0 means that no encashment VAT was found under the reference, and the table is left
    // untouched.
    EXPECT_EQ(edition.SetTab(QStringLiteral("F1"), QStringLiteral("41"), 1196, vb::DateSerial(2008, 3, 1)), 0);
    EXPECT_TRUE(edition.TableauVide());
}

TEST_F(EditionsTVA, LesLignesDeLHistoriqueEtDeuxLignesIdentiquesLuesChacuneUneFois)
{
    // Written to the history table, where lines of the year before are found; a payment in January
    // 2008 may settle an invoice of December 2007.
    ligne(1, "VE", "411000001", 1392, QStringLiteral("F1"), vb::DateSerial(2007, 12, 10), false, 0, "HEcritures");
    ligne(1, "VE", "706000", -1000, QStringLiteral("F1"), vb::DateSerial(2007, 12, 10), false, 19.6, "HEcritures");
    ligne(1, "VE", "445710", -196, QStringLiteral("F1"), vb::DateSerial(2007, 12, 10), true, 19.6, "HEcritures");
    ligne(1, "VE", "445710", -196, QStringLiteral("F1"), vb::DateSerial(2007, 12, 10), true, 19.6, "HEcritures");
    EXPECT_EQ(edition.SetTab(QStringLiteral("F1"), QStringLiteral("41"), 1392, vb::DateSerial(2008, 1, 1)), 1);
    // The two VAT lines agree in account, amount, rate and date. Merging equal rows would give 196
    // where 392 is due.
    EXPECT_DOUBLE_EQ(edition.tableau()[0].montants[0], 392);
    // The pièce's base once, whatever the number of its VAT lines of one rate and month.
    EXPECT_DOUBLE_EQ(edition.totalBases(), 1000);
}

// A sale whose VAT of one rate is split over two VAT accounts tied to the same root: its base
// counts once in the total of bases; a second sale of the month brings its own.
TEST_F(EditionsTVA, LaBaseDUnePieceAPlusieursComptesDeTVAComptaUneFois)
{
    ligne(1, "VE", "411000001", 1196, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10));
    ligne(1, "VE", "706000", -1000, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10), false, 19.6);
    // The VAT of 196 is split as 100 and 96. Both accounts lead to 706, so adding the base for
    // each account would give 2000.
    ligne(1, "VE", "445710", -100, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10), true, 19.6);
    ligne(1, "VE", "445790", -96, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10), true, 19.6);
    vente(2, QStringLiteral("F2"), vb::DateSerial(2008, 2, 11), 500);
    EXPECT_EQ(
        edition.SetTab(QStringLiteral("F1"), QStringLiteral("41"), 1196, vb::DateSerial(2008, 3, 1)), 1);
    EXPECT_DOUBLE_EQ(edition.totalBases(), 1000);
    EXPECT_DOUBLE_EQ(edition.tableau()[0].montants[0], 196);
    EXPECT_EQ(edition.SetTab(QStringLiteral("F2"), QStringLiteral("41"), 598, vb::DateSerial(2008, 3, 1)), 2);
    // The total of bases belongs to the last call: 500 for F2, not 1500 for the two sales.
    EXPECT_DOUBLE_EQ(edition.totalBases(), 500);
}

TEST_F(EditionsTVA, ExtractMontantParCompte)
{
    struct Cas
    {
        const char* compte;
        double montant;
        int sens;
        bool flEnc;
        // In these cases the result follows the flag: 1 when the line is flagged for encashment, 0
        // otherwise.
        int resultat;
        vat::MontantsTva attendu;
    };
    // Customer and supplier lines give a signed total, even unflagged. A VAT line counts when
    // flagged, in the place its account decides: a credit on 445710 is positive, as are debits on
    // the other three. Account 706000 fills nothing.
    const Cas cas[] = {
        { "411000", 1196, 1, false, 0, { 1196, 0, 0, 0, 0 } },
        { "401000", 1196, -1, true, 1, { -1196, 0, 0, 0, 0 } },
        { "445710", 196, -1, false, 0, { 0, 0, 0, 0, 0 } },
        { "445710", 196, -1, true, 1, { 0, 196, 0, 0, 0 } },
        { "445620", 50, 1, true, 1, { 0, 0, 50, 0, 0 } },
        { "445670", 30, 1, true, 1, { 0, 0, 0, 30, 0 } },
        { "445660", 20, 1, true, 1, { 0, 0, 0, 0, 20 } },
        { "706000", 1000, -1, true, 1, { 0, 0, 0, 0, 0 } },
    };
    for (const Cas& c : cas) {
        // A fresh set of amounts for each case, so nothing is left from the one before.
        vat::MontantsTva m;
        EXPECT_EQ(vat::ExtractMontant({ QString::fromLatin1(c.compte), c.montant, c.sens, c.flEnc }, m), c.resultat) << c.compte;
        EXPECT_DOUBLE_EQ(m.ttc, c.attendu.ttc) << c.compte;
        EXPECT_DOUBLE_EQ(m.collectee, c.attendu.collectee) << c.compte;
        EXPECT_DOUBLE_EQ(m.immo, c.attendu.immo) << c.compte;
        EXPECT_DOUBLE_EQ(m.credit, c.attendu.credit) << c.compte;
        EXPECT_DOUBLE_EQ(m.abs, c.attendu.abs) << c.compte;
    }
}

TEST_F(EditionsTVA, LeCreditReporteEnDebutDAnneeEtEnCoursDAnnee)
{
    core::dossier().NbDecimalesDossier = 2;
    // Opening balance of the account: 120.456 - 20 = 100.456, rounded to the file's two decimals
    // as 100.46.
    execute(QStringLiteral("UPDATE PlanCp SET DebitP1 = 120.456, CreditP1 = 20 WHERE Compte = '445670'"));
    ligne(1, "OD", "445670", 75.125, QStringLiteral("C"), vb::DateSerial(2008, 2, 15));
    ligne(2, "OD", "445670", 1000, QStringLiteral("C"), vb::DateSerial(2008, 3, 1));
    edition.CalculTvaCredit();
    // An edition from January takes the opening balance; the lines of February and March fall
    // inside its period and are not carried in.
    EXPECT_DOUBLE_EQ(edition.tvaCredit(), 100.46);
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.ValeurNumerotee(30)), 100.46);
    edition.moisDebut = QStringLiteral("03/08");
    edition.CalculTvaCredit();
    // From March on, the credit is the movement before the period: 75.125, rounded up to 75.13.
    // The 1000 dated 1 March belongs to the period, and the opening balance is not added.
    EXPECT_DOUBLE_EQ(edition.tvaCredit(), 75.13);
}

// Lines without Signe (older rows) count as Signe 1 in the débit table, the payments and the credit.
TEST_F(EditionsTVA, DesLignesSansSigneComptentCommeAuSigneUn)
{
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10));
    execute(QStringLiteral("UPDATE Ecritures SET FlEnc = False"));
    paiement(10, QStringLiteral("F1"), 100, vb::DateSerial(2008, 3, 5));
    ligne(20, "OD", "445670", 75, QStringLiteral("C"), vb::DateSerial(2008, 2, 15));
    // In SQL a product with Null is Null and drops out of a sum, so without a default these
    // amounts would vanish.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = Null"));

    edition.SetTableauDebit();
    const QList<vat::LigneTvaMois>& t = edition.tableau();
    ASSERT_EQ(t.size(), 1);
    EXPECT_DOUBLE_EQ(t[0].montants[0], 196);
    EXPECT_DOUBLE_EQ(t[0].montants[3], 1000);

    dao::Recordset rs = db().OpenRecordset(edition.CreeRequeteEncaissement(), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(core::ValNum(core::ValeurChamp(rs, QStringLiteral("Solde"))), 100);
    rs.Close();

    // The period has to start after February for the line of 75 to count as carried in.
    edition.moisDebut = QStringLiteral("03/08");
    edition.CalculTvaCredit();
    EXPECT_DOUBLE_EQ(edition.tvaCredit(), 75);
}

TEST_F(EditionsTVA, LesValeursNommeesEtNumerotees)
{
    vente(1, QStringLiteral("F1"), vb::DateSerial(2008, 2, 10), 1000, 19.6, false);
    vente(2, QStringLiteral("F2"), vb::DateSerial(2008, 2, 10));
    paiement(3, QStringLiteral("F2"), 1196, vb::DateSerial(2008, 3, 8));
    edition.type = vat::TypeEditionTvaDe(QStringLiteral("G"));
    EXPECT_EQ(edition.type.code, QStringLiteral("TVAGLO"));
    edition.codePeriode = QStringLiteral("Exercice N");
    const QString sql = vb::CStr(edition.Verbe(QStringLiteral("INITSQL"), {}));
    // INITSQL does two things: it fills the table with the débit rows and returns the query that
    // lists the payments.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT Ecritures.Reference")));
    ASSERT_EQ(edition.tableau().size(), 1); // the débit row of February
    // ESTOK passes its arguments to the same calculation as SetTab and answers the invoice's
    // entry, 2. The date given is in February, not that of the payment, so that the VAT lands in
    // the month of the débit row.
    EXPECT_EQ(vb::CLng(edition.Verbe(QStringLiteral("ESTOK"), args({ vb::Variant(QStringLiteral("F2")), vb::Variant(QStringLiteral("41")),
                  vb::Variant(1196.0), vb::Variant(vb::DateSerial(2008, 2, 20)) }))),
        2);
    // The débit and encashment rows of one rate and month end in one row.
    ASSERT_EQ(edition.tableau().size(), 1);
    // 196 from F1 on débits and 196 from F2 on encashments.
    EXPECT_DOUBLE_EQ(edition.tableau()[0].montants[0], 392);
    // A payment without reference is refused with 0, and the three values read next are still
    // those of F2.
    EXPECT_EQ(vb::CLng(edition.Verbe(QStringLiteral("ESTOK"), args({ vb::Variant(QString()), vb::Variant(QStringLiteral("41")),
                  vb::Variant(1.0), vb::Variant(vb::DateSerial(2008, 2, 20)) }))),
        0);
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.Verbe(QStringLiteral("GETBASE"), {})), 1000);
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.Verbe(QStringLiteral("GETTTC"), {})), 1196);
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.Verbe(QStringLiteral("GETPRORATA"), {})), 100);
    // The last day of the period is inside it, the day after is not, and an empty date counts as
    // outside.
    EXPECT_TRUE(vb::CBool(edition.Verbe(QStringLiteral("ESTDANSDATE"), args({ vb::Variant(vb::DateSerial(2008, 12, 31)) }))));
    EXPECT_FALSE(vb::CBool(edition.Verbe(QStringLiteral("ESTDANSDATE"), args({ vb::Variant(vb::DateSerial(2009, 1, 1)) }))));
    EXPECT_FALSE(vb::CBool(edition.Verbe(QStringLiteral("ESTDANSDATE"), args({ vb::Variant() }))));
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.Verbe(QStringLiteral("TAUX"), args({ vb::Variant(1) }))), 19.6);
    // Rows are numbered from 1; -1 tells the model that there is no such row.
    EXPECT_EQ(vb::CLng(edition.Verbe(QStringLiteral("TAUX"), args({ vb::Variant(2) }))), -1);
    EXPECT_TRUE(vb::CBool(edition.Verbe(QStringLiteral("CUMUL"), args({ vb::Variant(1) }))));
    // Past the last row: 0, the current row kept.
    EXPECT_EQ(vb::CLng(edition.Verbe(QStringLiteral("CUMUL"), args({ vb::Variant(2) }))), 0);
    // Values 25 to 27 read the row chosen by CUMUL(1): its rate, month and collected VAT. They
    // have to be asked after it.
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.ValeurNumerotee(25)), 19.6);
    EXPECT_EQ(vb::CStr(edition.ValeurNumerotee(26)), QStringLiteral("2008/02"));
    EXPECT_DOUBLE_EQ(vb::CDbl(edition.ValeurNumerotee(27)), 392);
    EXPECT_EQ(vb::CStr(edition.ValeurNumerotee(1)), QStringLiteral("Exercice N"));
    EXPECT_EQ(vb::Format(edition.ValeurNumerotee(2), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/2008"));
    // Value 3 is the first day of the last month, not the end of the period.
    EXPECT_EQ(vb::Format(edition.ValeurNumerotee(3), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/12/2008"));
    EXPECT_EQ(vb::CStr(edition.ValeurNumerotee(99)), QString());
    // The name is matched whatever its case; the spaces are part of the text compared.
    EXPECT_EQ(edition.Groupement(QStringLiteral("compte")),
        QStringLiteral("Ecritures.TxTva,  Format(Ecritures.date, 'YYYY/MM'), Ecritures.Compte , Ecritures.Date "));
    // An unknown name falls back to the default grouping, but an empty one gives none.
    EXPECT_EQ(edition.Groupement(QStringLiteral("AUTRE")), vat::GroupementTva);
    EXPECT_EQ(edition.Groupement(QString()), QString());
}

TEST_F(EditionsTVA, UnTableauVideArreteLEditionAuPremierTaux)
{
    // The stop flag lives in the shared print state, so it is cleared first; otherwise the check
    // before TAUX could see the stop of another test.
    print::etatNeuf();
    edition.VideTableau();
    EXPECT_FALSE(print::ImpressionArretee());
    // On an empty table the first rate answers -1 and also stops the print.
    EXPECT_EQ(vb::CLng(edition.Verbe(QStringLiteral("TAUX"), args({ vb::Variant(1) }))), -1);
    EXPECT_TRUE(print::ImpressionArretee());
    // Clears the stop again for the tests that follow.
    print::etatNeuf();
}

} // namespace
