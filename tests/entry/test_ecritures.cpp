// The voucher records: codes, the state filter, amounts by kind, the readers of a row.

#include "entry/ecritures.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- codes

struct CasCode
{
    // Becomes the end of the test's name through the lambda below; GoogleTest accepts only
    // letters, digits and underscores there, and no duplicate within the suite.
    const char* nom;
    const char* code;
    // An empty string here means that no code is left.
    const char* suivant;
};

class CodeSuivantTest : public ::testing::TestWithParam<CasCode>
{
};

TEST_P(CodeSuivantTest, DonneLeSuivant)
{
    EXPECT_EQ(entry::CodeSuivant(QString::fromUtf8(GetParam().code)), QString::fromUtf8(GetParam().suivant));
}

// Codes count in base 36 on three characters, digits before letters. A Z falls back to 0 and
// carries one to its left: in Z9Z the last Z gives 0 and the 9 becomes A, hence ZA0. Empty or
// blank input starts the series at 000, ZZZ has no successor, and lower case is taken as upper
// case (00a gives 00B).
INSTANTIATE_TEST_SUITE_P(Ecritures, CodeSuivantTest,
    ::testing::Values(CasCode { "Vide", "", "000" }, CasCode { "Blancs", "   ", "000" },
        CasCode { "Premier", "000", "001" }, CasCode { "NeufPuisA", "009", "00A" },
        CasCode { "ZPuisDizaine", "00Z", "010" }, CasCode { "DeuxRetenues", "0ZZ", "100" },
        CasCode { "RetenueMilieu", "Z9Z", "ZA0" }, CasCode { "PlusRien", "ZZZ", "" },
        CasCode { "Minuscules", "00a", "00B" }),
    [](const ::testing::TestParamInfo<CasCode>& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- state filter

struct CasFiltre
{
    const char* nom;
    const char* table;
    bool valides, brouillards, simulations;
    // Compared character by character, so the two spaces before each AND are part of the expected
    // text.
    const char* filtre;
};

class FiltreEtatTest : public ::testing::TestWithParam<CasFiltre>
{
};

TEST_P(FiltreEtatTest, DonneLaCondition)
{
    const CasFiltre& c = GetParam();
    EXPECT_EQ(entry::FiltreEtat(QString::fromUtf8(c.table), c.valides, c.brouillards, c.simulations),
        QString::fromUtf8(c.filtre));
}

// Each state left out adds one "<>" term; with none left out the condition is empty, without
// parentheses. The terms come in the order 2, 0, 1, which is not the order of the flags: valides
// off excludes 2, simulations off excludes 0, brouillards off excludes 1. BrouillardSeul turns off
// the first and the third flag, so it gets the terms for 2 and 0.
INSTANTIATE_TEST_SUITE_P(Ecritures, FiltreEtatTest,
    ::testing::Values(CasFiltre { "Tous", "EcrEnt", true, true, true, "" },
        CasFiltre { "SansSimulation", "EcrEnt", true, true, false, "( EcrEnt.Etat <> 0 )" },
        CasFiltre { "BrouillardSeul", "Ecritures", false, true, false,
            "( Ecritures.Etat <> 2  AND Ecritures.Etat <> 0 )" },
        CasFiltre { "Aucun", "EcrEnt", false, false, false,
            "( EcrEnt.Etat <> 2  AND EcrEnt.Etat <> 0  AND EcrEnt.Etat <> 1 )" }),
    [](const ::testing::TestParamInfo<CasFiltre>& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- records

using Ecritures = SocieteEcritures;

TEST_F(Ecritures, InitialiseUneNouvellePieceEtUneNouvelleLigne)
{
    core::dossier().MonnaieDossier = QStringLiteral("F");
    entry::EntetePiece e;
    // A number left over from another voucher, which the initialisation must clear: 0 marks a
    // voucher not yet numbered.
    e.Piece = 12;
    entry::InitEntetePiece(e);
    EXPECT_EQ(e.Piece, 0);
    EXPECT_EQ(vb::CStr(e.Devise), QStringLiteral("F"));
    EXPECT_EQ(vb::CLng(e.Etat), entry::EtatBrouillard);
    EXPECT_TRUE(e.Date.isEmpty());
    entry::LigneEcriture l;
    // The supplements are left alone by InitLigneEcriture, so a caller that reuses a line keeps
    // the former values unless it clears them itself.
    l.Supplements[0] = QStringLiteral("gardé");
    entry::InitLigneEcriture(l);
    EXPECT_EQ(vb::CLng(l.Sens), 1);
    EXPECT_EQ(vb::CLng(l.Signe), 1);
    EXPECT_EQ(vb::CStr(l.Reference), QString());
    EXPECT_EQ(vb::CStr(l.Supplements[0]), QStringLiteral("gardé"));
}

// A credit of 100 typed negative, in both stored forms: the signed amount (Montant -100,
// Signe 1) that the writers write, and Montant 100 with Signe -1 of older rows.
struct CasMontant
{
    const char* nom;
    double montant;
    int signe;
};

class MontantLigneTest : public SocieteEcritures, public ::testing::WithParamInterface<CasMontant>
{
};

TEST_P(MontantLigneTest, DonneLesMontantsParGenre)
{
    plan();
    // Sens -1 makes the row a credit. The currency amount is half the company amount, so reading
    // the wrong column would show in the results. Numero is left to the database and read back
    // just after.
    execute(QStringLiteral(
        "INSERT INTO Ecritures (Piece, Ligne, Journal, Compte, Montant, devMontant, Sens, Signe) "
        "VALUES (1, '000', 'VE', '706000', %1, %2, -1, %3)")
                .arg(GetParam().montant)
                .arg(GetParam().montant / 2)
                .arg(GetParam().signe));
    const long numero = vb::CLng(valeur(QStringLiteral("SELECT Max(Numero) FROM Ecritures")));
    const auto m = [&](int genre) { return entry::MontantLigne(lignes(), numero, genre).toDouble(); };
    // Only the side given by Sens receives an amount, Montant * Signe; the other side gives 0. The
    // signed amount is Montant * Sens * Signe: -100 * -1 * 1 and 100 * -1 * -1 both give 100,
    // which is why the two stored forms share one set of expected values.
    EXPECT_EQ(m(entry::MontantDebit), 0);
    EXPECT_EQ(m(entry::MontantCredit), -100);
    EXPECT_EQ(m(entry::MontantSigne), 100);
    EXPECT_EQ(m(entry::MontantDebitDevise), 0);
    EXPECT_EQ(m(entry::MontantCreditDevise), -50);
    EXPECT_EQ(m(entry::MontantSigneDevise), 50);
    // An unknown kind, a zero number and a number without a row all give 0 rather than an error.
    EXPECT_EQ(m(99), 0);
    EXPECT_EQ(entry::MontantLigne(lignes(), 0, entry::MontantSigne).toDouble(), 0);
    EXPECT_EQ(entry::MontantLigne(lignes(), numero + 1, entry::MontantSigne).toDouble(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ecritures, MontantLigneTest,
    ::testing::Values(CasMontant { "MontantSigne", -100, 1 }, CasMontant { "SigneMoins", 100, -1 }),
    [](const ::testing::TestParamInfo<CasMontant>& info) { return std::string(info.param.nom); });

TEST_F(Ecritures, LitUneLigneCommeElleEstEcrite)
{
    plan();
    entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2007, 5, 3));
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 10.5, QStringLiteral("R1")),
        ligne(QStringLiteral("706000"), -10.5, QStringLiteral("R1")) };
    // The digits beyond 19.6 do not survive the write and the read back.
    l[0].TxTVA = 19.600049;
    // Both kinds of quote in one text: neither may end the value early or come back doubled.
    l[0].Commentaire = QStringLiteral("L'avoir \"n°1\"");
    ASSERT_TRUE(entry::EcritPiece(e, l));
    dao::Recordset& rs = lignes();
    // Seek searches the recordset's current index, so the index is chosen first. NoMatch is tested
    // before reading, because a failed Seek leaves no valid current record.
    rs.setIndex(QStringLiteral("Numero"));
    rs.Seek(QStringLiteral("="), static_cast<int>(l[0].Numero));
    ASSERT_FALSE(rs.NoMatch());
    entry::LigneEcriture lu;
    entry::LitLigneEcriture(rs, lu);
    EXPECT_EQ(lu.Numero, l[0].Numero);
    EXPECT_EQ(lu.Piece, e.Piece);
    EXPECT_EQ(vb::CStr(lu.Ligne), QStringLiteral("000"));
    EXPECT_EQ(vb::CStr(lu.Journal), QStringLiteral("VE"));
    EXPECT_EQ(vb::CDbl(lu.Montant), 10.5);
    EXPECT_EQ(vb::CDbl(lu.TxTVA), 19.6);
    EXPECT_EQ(vb::CStr(lu.Commentaire), QStringLiteral("L'avoir \"n°1\""));
    EXPECT_EQ(vb::CDate(lu.Date).serie, vb::DateSerial(2007, 5, 3).serie);
    // A lettering date that was not filled in comes back as Null, not as a zero date.
    EXPECT_TRUE(lu.DateLett.isNull());

    dao::Recordset ent = core::OuvreRecordsetTable(db(), QStringLiteral("EcrEnt"), dao::dbOpenTable);
    ent.setIndex(QStringLiteral("Piece"));
    ent.Seek(QStringLiteral("="), static_cast<int>(e.Piece));
    entry::EntetePiece h;
    entry::LitEntetePiece(ent, h);
    EXPECT_EQ(h.Piece, e.Piece);
    // The header keeps the two sides apart, each as a positive total: the line built with -10.5
    // counts as 10.5 of credit.
    EXPECT_EQ(vb::CDbl(h.Debit), 10.5);
    EXPECT_EQ(vb::CDbl(h.Credit), 10.5);
    EXPECT_EQ(vb::CStr(h.Devise), QStringLiteral("E"));
    ent.Close();
}

TEST_F(Ecritures, DonneLesCodesDeLignesDUnePiece)
{
    plan();
    EXPECT_FALSE(entry::PieceALignes(1, lignes()));
    EXPECT_EQ(entry::LigneSuivante(1, lignes()), QStringLiteral("000"));
    QList<entry::LigneEcriture> l;
    const entry::EntetePiece e = facture(vb::DateSerial(2007, 5, 3), &l);
    EXPECT_TRUE(entry::PieceALignes(e.Piece, lignes()));
    // The invoice's three lines hold 000 to 002, so the next free code is 003.
    EXPECT_EQ(entry::LigneSuivante(e.Piece, lignes()), QStringLiteral("003"));
    EXPECT_EQ(vb::CStr(l[1].Ligne), QStringLiteral("001"));
    EXPECT_FALSE(entry::PieceALignes(e.Piece + 1, lignes()));
}

TEST_F(Ecritures, SaitDansQuelExerciceTombeUneDate)
{
    EXPECT_TRUE(entry::DateDansExerciceN(vb::DateSerial(2007, 1, 1)));
    // Noon on the last day of the year: the time part must not push the date out of the year.
    EXPECT_TRUE(entry::DateDansExerciceN(vb::Variant(vb::DateVB(vb::DateSerial(2007, 12, 31).serie + 0.5))));
    EXPECT_FALSE(entry::DateDansExerciceN(vb::DateSerial(2008, 1, 1)));
    // An empty Variant belongs to no year and is refused without an error.
    EXPECT_FALSE(entry::DateDansExerciceN(vb::Variant()));
    EXPECT_EQ(entry::IndiceExercice(vb::DateSerial(2008, 6, 1)), 1);
}

TEST_F(Ecritures, FiltreDesEtatsSurLesPiecesDUneEcriture)
{
    plan();
    const entry::EntetePiece e = facture(vb::DateSerial(2007, 5, 3));
    const long numero = vb::CLng(valeur(QStringLiteral("SELECT Min(Numero) FROM Ecritures")));
    // The invoice's entry passes with the second flag alone, and fails when only the two others
    // are set.
    EXPECT_TRUE(entry::EtatEcriture(false, true, false, lignes(), QStringLiteral("Ecritures"), numero));
    EXPECT_FALSE(entry::EtatEcriture(true, false, true, lignes(), QStringLiteral("Ecritures"), numero));
    // With every state accepted, only the absence of the row can give false.
    EXPECT_FALSE(entry::EtatEcriture(true, true, true, lignes(), QStringLiteral("Ecritures"), numero + 100));
    (void)e;
}

} // namespace
