/*
 * Exercises manual lettering from the code filter to the booking of a difference. The first suites
 * work on plain values with no company open: filter codes become SQL conditions, and a Selection
 * adds up debits, credits and currency lines from which the balance label and the kind of
 * difference are drawn. The suites built on SocieteLettrage then need a company, because limits,
 * accounts, closing dates and entries are read from it. Functions that control input answer with a
 * message, and an empty string means accepted.
 */
#include "lettering/manuel.h"
#include "tests/lettering/societe_lettrage.h"

namespace {

vb::Currency euros(double m)
{
    return vb::Currency::fromDouble(m);
}

// condition is read only when accepte is true, so the refused cases leave it empty.
struct CasFiltre
{
    const char* nom;
    const char* valeur;
    bool accepte;
    const char* condition;
};

class FiltreCode : public ::testing::TestWithParam<CasFiltre>
{
};

// A filter passes when it is blank, N, L or exactly three capitals; one or two letters, small
// letters, a quote or a digit are refused.
TEST_P(FiltreCode, AccepteVideNLOuTroisCapitales)
{
    const CasFiltre& c = GetParam();
    const QString message = lettering::LettrageTestCaraLet(QString::fromLatin1(c.valeur));
    EXPECT_EQ(message.isEmpty(), c.accepte) << message.toStdString();
    if (!c.accepte) {
        // The refusal is checked by its opening and by its four list items, so the wording of an
        // item can change without failing here.
        EXPECT_TRUE(message.startsWith(QStringLiteral("!#Le caractère de lettrage est incorrect, vous devez saisir :@")));
        EXPECT_EQ(message.count(QStringLiteral("@  - ")), 4);
    } else {
        // The condition starts with AND because it is added to an existing WHERE clause. A blank
        // filter must give an empty string, which leaves the query as it is, and a three-letter
        // code goes between quotes.
        EXPECT_EQ(lettering::ConditionCode(QString::fromLatin1(c.valeur)), QString::fromLatin1(c.condition));
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, FiltreCode,
    ::testing::Values(CasFiltre { "Blanc", "   ", true, "" },
        CasFiltre { "NonLettrees", "N", true, " AND Ecritures.CarLett = ''" },
        CasFiltre { "Lettrees", "L", true, " AND Ecritures.CarLett <> ''" },
        CasFiltre { "UnCode", "ABC", true, " AND Ecritures.CarLett = 'ABC'" },
        CasFiltre { "DeuxLettres", "AB", false, "" }, CasFiltre { "UneLettre", "X", false, "" },
        CasFiltre { "Minuscules", "abc", false, "" }, CasFiltre { "Guillemet", "A'B", false, "" },
        CasFiltre { "Chiffres", "A1B", false, "" }),
    [](const ::testing::TestParamInfo<CasFiltre>& i) { return std::string(i.param.nom); });

// nombre is needed beside the amounts: 0 against 0 with no line gives no label, while 100 against
// 100 on two lines gives " soldé".
struct CasSolde
{
    const char* nom;
    double debit, credit;
    int nombre;
    const char* libelle;
};

class SoldeSelection : public ::testing::TestWithParam<CasSolde>
{
};

TEST_P(SoldeSelection, DitSonSens)
{
    const CasSolde& c = GetParam();
    lettering::Selection s;
    s.debit = euros(c.debit);
    s.credit = euros(c.credit);
    s.nombre = c.nombre;
    // The balance is debit minus credit, rounded to two decimals before its sign is looked at:
    // 100.004 - 100 leaves 0.004, which rounds to 0.00 and reads as settled, not as a debit.
    EXPECT_EQ(lettering::LibelleSolde(s.solde(2), s.nombre), QString::fromUtf8(c.libelle));
}

INSTANTIATE_TEST_SUITE_P(Sens, SoldeSelection,
    ::testing::Values(CasSolde { "Debiteur", 100, 90, 2, " au débit" }, CasSolde { "Crediteur", 90, 100, 2, " au crédit" },
        CasSolde { "Solde", 100, 100, 2, " soldé" }, CasSolde { "RienDeSelectionne", 0, 0, 0, "" },
        CasSolde { "ArrondiAuxDecimalesDuDossier", 100.004, 100, 2, " soldé" }),
    [](const ::testing::TestParamInfo<CasSolde>& i) { return std::string(i.param.nom); });

// The last argument of compte is the direction, 1 to add a line and -1 to take it out. Taking out
// must undo exactly what adding did, or the totals drift as the user clicks.
TEST(SelectionManuelle, DeselectionnerRendLesSommesEtLesCompteurs)
{
    lettering::Selection s;
    // Both lines are in a currency other than the E passed to compte. The closing flag decides the
    // counter: false goes to lignesDevise, true to lignesDeviseIn.
    lettering::LigneSelection usd { euros(100), {}, euros(120), {}, QStringLiteral("USD"), false };
    lettering::LigneSelection frf { {}, euros(50), {}, euros(327.98), QStringLiteral("F"), true };
    s.compte(usd, QStringLiteral("E"), 1);
    s.compte(frf, QStringLiteral("E"), 1);
    EXPECT_EQ(s.nombre, 2);
    EXPECT_EQ(s.lignesDevise, 1);
    EXPECT_EQ(s.lignesDeviseIn, 1);
    s.compte(usd, QStringLiteral("E"), -1);
    EXPECT_EQ(s.nombre, 1);
    EXPECT_EQ(s.lignesDevise, 0);
    // Only the franc line is left, so the debit of 100 is back to zero and the credit stays at 50.
    EXPECT_EQ(s.debit, vb::Currency());
    EXPECT_EQ(s.credit, euros(50));
}

struct CasEcart
{
    const char* nom;
    double debitDevise, creditDevise;
    int lignesDevise, lignesDeviseIn;
    lettering::GenreEcart genre;
};

class GenreDeLEcart : public ::testing::TestWithParam<CasEcart>
{
};

// The difference is the same 2 (100 - 98) in every case; only the currency totals and the two line
// counters decide its kind.
TEST_P(GenreDeLEcart, SuitLesDevisesDeLaSelection)
{
    const CasEcart& c = GetParam();
    lettering::Selection s;
    s.debit = euros(100);
    s.credit = euros(98);
    s.debitDevise = euros(c.debitDevise);
    s.creditDevise = euros(c.creditDevise);
    s.lignesDevise = c.lignesDevise;
    s.lignesDeviseIn = c.lignesDeviseIn;
    s.nombre = 2;
    EXPECT_EQ(lettering::ClasseEcart(s), c.genre);
}

// Equal currency totals are what separate the kinds: 120 against 120 on two currency lines is an
// exchange difference, but 120 against 110 falls back to a settlement one. Equal totals on lines
// counted in lignesDeviseIn give a conversion difference.
INSTANTIATE_TEST_SUITE_P(Genres, GenreDeLEcart,
    ::testing::Values(CasEcart { "Reglement", 100, 98, 0, 0, lettering::GenreEcart::Reglement },
        CasEcart { "ChangeSoldeEnDevise", 120, 120, 2, 0, lettering::GenreEcart::Change },
        CasEcart { "DeviseNonSoldeeEstUnReglement", 120, 110, 2, 0, lettering::GenreEcart::Reglement },
        CasEcart { "ConversionSoldeeEnFrancs", 655.96, 655.96, 0, 2, lettering::GenreEcart::Conversion }),
    [](const ::testing::TestParamInfo<CasEcart>& i) { return std::string(i.param.nom); });

using ValidationManuelle = SocieteLettrage;

TEST_F(ValidationManuelle, RienDeSelectionneOuUnEcartTropGrandEstRefuse)
{
    company::PutPref(QStringLiteral("L17"), QStringLiteral("5"));
    company::PutPref(QStringLiteral("L20"), QStringLiteral("1"));
    // Read after both PutPref calls, because the limits reach RefusValidation through r.
    const lettering::ReglesValidation r = lettering::LitReglesValidation();
    lettering::Selection s;
    EXPECT_EQ(lettering::RefusValidation(s, r), QStringLiteral("i#Vous n'avez pas sélectionné d'écriture,@Validation impossible."));
    s.debit = euros(100);
    s.credit = euros(90);
    s.nombre = 2;
    EXPECT_EQ(lettering::RefusValidation(s, r),
        QStringLiteral("!#Le solde est supérieur au montant maximum (5,00) de régularisation.@ Validation impossible."));
    // The difference falls from 10 to 4, which is within the limit of 5 set in L17.
    s.credit = euros(96);
    EXPECT_EQ(lettering::RefusValidation(s, r), QString());
    // A conversion difference is held to L20.
    s.debitDevise = s.creditDevise = euros(600);
    // The same 4 now counts as a conversion difference, since the currency totals are equal and
    // both lines are of the lignesDeviseIn kind. It passes 5 but not 1, so it is refused again.
    s.lignesDeviseIn = 2;
    EXPECT_TRUE(lettering::RefusValidation(s, r).contains(QStringLiteral("(1,00)")));
}

// typeEcart is 0 for a settlement, 1 for a conversion and 2 for an exchange difference; typeCompte
// is 1 for a charge and -1 for a product.
struct CasCompteEcart
{
    const char* nom;
    int typeEcart, typeCompte;
    const char* format;
    const char* compte;
};

// SocieteLettrage is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CompteDeLEcart : public SocieteLettrage, public ::testing::WithParamInterface<CasCompteEcart>
{
};

TEST_P(CompteDeLEcart, ProposeLaPreferenceOuLeCompteStandard)
{
    const CasCompteEcart& c = GetParam();
    // Only the two settlement accounts are given as preferences here; the conversion and exchange
    // cases expect standard accounts. The expected format begins with the leading digits of the
    // account, such as 6 for 658000000 or 47 for 471EURO00.
    company::PutPref(QStringLiteral("L11"), QStringLiteral("658000000"));
    company::PutPref(QStringLiteral("L12"), QStringLiteral("758000000"));
    const lettering::CompteEcart e = lettering::CompteParDefaut(c.typeEcart, c.typeCompte);
    EXPECT_EQ(e.format, QString::fromLatin1(c.format));
    EXPECT_EQ(e.compte, QString::fromLatin1(c.compte));
}

INSTANTIATE_TEST_SUITE_P(Genres, CompteDeLEcart,
    ::testing::Values(CasCompteEcart { "ReglementCharge", 0, 1, "6;R", "658000000" },
        CasCompteEcart { "ReglementProduit", 0, -1, "7;R", "758000000" },
        CasCompteEcart { "ConversionSansEUROA", 1, 1, "47;R", "471EURO00" },
        CasCompteEcart { "ChangeCharge", 2, 1, "6;R", "665000000" },
        CasCompteEcart { "ChangeProduit", 2, -1, "7;R", "765000000" }),
    [](const ::testing::TestParamInfo<CasCompteEcart>& i) { return std::string(i.param.nom); });

TEST_F(ValidationManuelle, LaPieceDEcartDemandeUnCompteExistantEtUneDateOuverte)
{
    // The date literal is month first: journal OD is closed up to 31 March 2007, so 1 February is
    // refused below and 15 May is accepted.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #03/31/2007# WHERE Code = 'OD'"));
    const vb::Variant mai(vb::DateSerial(2007, 5, 15));
    EXPECT_EQ(lettering::ControleEcart(QStringLiteral("OD"), QString(), mai),
        QStringLiteral("!#Vous devez renseigner le compte à mouvementer."));
    EXPECT_EQ(lettering::ControleEcart(QStringLiteral("OD"), QStringLiteral("658999999"), mai),
        QStringLiteral("!#Le compte '658999999' n'existe pas vous devez le créer."));
    // One day past the end of the period, with an account that exists, so that only the date can
    // be at fault.
    EXPECT_EQ(lettering::ControleEcart(QStringLiteral("OD"), QStringLiteral("658000000"), vb::Variant(vb::DateSerial(2009, 1, 1))),
        QStringLiteral("!#La date saisie doit être comprise entre le 01/01/07 et le 31/12/08."));
    EXPECT_TRUE(lettering::ControleEcart(QStringLiteral("OD"), QStringLiteral("658000000"), vb::Variant(vb::DateSerial(2007, 2, 1)))
                    .startsWith(QStringLiteral("!#Le journal est clôturé")));
    EXPECT_EQ(lettering::ControleEcart(QStringLiteral("OD"), QStringLiteral("658000000"), mai), QString());
}

TEST_F(ValidationManuelle, LaRequeteNeMontreQueLeCompteEtLeFiltre)
{
    const long d = ecriture(QStringLiteral("411000001"), 100);
    ecriture(QStringLiteral("411000001"), -40);
    ecriture(QStringLiteral("411000002"), 70);
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro) VALUES ('E', 'Euro', 1)"));
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'ABC' WHERE Numero = ") + QString::number(d));
    // Gives debit minus credit of the rows as one string, in the order the query returns them, so
    // a change in the sort order fails as well as a missing row.
    const auto lignes = [&](const QString& filtre) {
        dao::Recordset rs = db().OpenRecordset(lettering::RequeteManuel(QStringLiteral("411000001"),
            vb::Variant(vb::DateSerial(2007, 1, 1)), vb::Variant(vb::DateSerial(2008, 12, 31)), filtre), dao::dbOpenSnapshot);
        QStringList l;
        for (; !rs.Eof(); rs.MoveNext())
            l << QString::number(core::ValNum(rs(QStringLiteral("Debit")).Value()) - core::ValNum(rs(QStringLiteral("Credit")).Value()));
        return l.join(u' ');
    };
    EXPECT_EQ(lignes(QStringLiteral("N")), QStringLiteral("-40"));
    EXPECT_EQ(lignes(QStringLiteral("L")), QStringLiteral("100"));
    // Without a filter both lines of the account come back, -40 first although 100 was entered
    // before it. The 70 of 411000002 must not appear under any filter.
    EXPECT_EQ(lignes(QString()), QStringLiteral("-40 100"));
    EXPECT_EQ(lignes(QStringLiteral("ABC")), QStringLiteral("100"));
}

} // namespace
