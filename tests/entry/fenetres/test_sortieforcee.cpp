// Option E32: the line whose save balances the voucher, left forward from the grid, ends the
// voucher as "&Valider;F2" does; an unbalanced voucher, or E32 off, stays open.

#include "company/preferences.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

struct CasFin
{
    const char* nom;
    const char* e32;
    double credit; // the second line's credit, against a debit of 120
    bool finie;
};

class FinAutomatique : public SocieteSaisieFenetres, public ::testing::WithParamInterface<CasFin>
{
};

TEST_P(FinAutomatique, LaPieceSoldeeSeTermineSelonE32)
{
    const CasFin& c = GetParam();
    company::PutPref(QStringLiteral("E32"), QString::fromUtf8(c.e32));
    // A missing balance is left as it is when the voucher ends.
    company::PutPref(QStringLiteral("E20"), QStringLiteral("N"));
    company::PutPref(QStringLiteral("E21"), QStringLiteral("N"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("120"));
    ligneSuivante(f);
    ASSERT_NE(f.etat().entete.Piece, 0);
    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::Credit, QString::number(c.credit));
    ligneSuivante(f);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    if (c.finie) {
        EXPECT_EQ(f.etat().entete.Piece, 0);
        EXPECT_EQ(f.etat().reference, QStringLiteral("FA0101"));
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QString());
    } else {
        EXPECT_NE(f.etat().entete.Piece, 0);
        EXPECT_EQ(f.grille().CurLig(), 3);
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Compte)), QStringLiteral("706000"));
    }
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

const CasFin kCasFin[] = {
    { "SoldeeAvecE32", "O", 120, true },
    { "NonSoldeeAvecE32", "O", 100, false },
    { "SoldeeSansE32", "N", 120, false },
};

INSTANTIATE_TEST_SUITE_P(E32, FinAutomatique, ::testing::ValuesIn(kCasFin),
    [](const ::testing::TestParamInfo<CasFin>& i) { return std::string(i.param.nom); });

// A stored line changed again so that the voucher balances ends it only when no stored line
// follows it.
using FinAutomatiqueLigneStockee = SocieteSaisieFenetres;

TEST_F(FinAutomatiqueLigneStockee, UneLigneRecorrigeeNeTerminePasAvantUneLigneStockee)
{
    company::PutPref(QStringLiteral("E32"), QStringLiteral("O"));
    company::PutPref(QStringLiteral("E20"), QStringLiteral("N"));
    company::PutPref(QStringLiteral("E21"), QStringLiteral("N"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("100"));
    ligneSuivante(f);
    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::Credit, QStringLiteral("120"));
    ligneSuivante(f);
    ASSERT_NE(f.etat().entete.Piece, 0);
    // The first line corrected to 120: the sales line follows it, stored; the voucher stays.
    f.grille().MoveCellule(1, colonne::Debit);
    forms::DoEvents();
    pilote->saisit(f.Saisie1, QStringLiteral("120"));
    ligneSuivante(f);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Debit FROM EcrEnt"))), 120);
    EXPECT_NE(f.etat().entete.Piece, 0);
    EXPECT_EQ(f.grille().CurLig(), 2);
}

} // namespace
