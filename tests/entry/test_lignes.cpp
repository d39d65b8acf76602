// The line side of the entry window as logic: when a line is empty, why a changed line is
// refused, a stored line put into the cells with the running totals kept, the cells read back
// into a line record, and the info letters.

#include "entry/colonnes.h"
#include "entry/lignes.h"
#include "platform/vb/dates.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"
#include "tests/entry/cellules_table.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace entry;

namespace {

// One case of the empty-line table. At most one cell is filled: an empty colonne means that none
// is, and valeur is then not used.
struct CasVide
{
    const char* nom;
    const char* colonne;
    const char* valeur;
    // Only the first character is read, P or N in the cases below, so the string must not be
    // empty.
    const char* modeLibelle;
    bool quantites;
    bool vide;
};
// GoogleTest finds this function through the parameter's type and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const CasVide& c, std::ostream* os) { *os << c.nom; }

class LigneVideTest : public ::testing::TestWithParam<CasVide>
{
};

TEST_P(LigneVideTest, SeuleUneLigneSansRienDeSaisiEstVide)
{
    const CasVide& c = GetParam();
    CellulesTable cellules;
    if (*c.colonne) cellules.fixe(QString::fromUtf8(c.colonne), QString::fromUtf8(c.valeur));
    OptionsSaisie o;
    o.modeLibelle = QChar::fromLatin1(*c.modeLibelle);
    // E91 decides whether QTE and UNI count as typed content.
    o.fixe(option::E91, c.quantites);
    EXPECT_EQ(LigneVide(cellules, o), c.vide);
}

// Some pairs of cases change a single input. The label Facture leaves the line empty in mode P but
// fills it in mode N, and a quantity of 3 counts only with E91 on. The credit of 0,01 shows that a
// very small amount is enough.
INSTANTIATE_TEST_SUITE_P(Cas, LigneVideTest,
    ::testing::Values(CasVide { "Rien", "", "", "P", false, true },
        CasVide { "Compte", "COMPTE", "411000", "P", false, false },
        CasVide { "Commentaire", "COM", "à revoir", "P", false, false },
        CasVide { "LibelleAutomatiqueSeul", "LIBMANU", "Facture", "P", false, true },
        CasVide { "LibelleEnModeN", "LIBMANU", "Facture", "N", false, false },
        CasVide { "Debit", "DEBIT", "100", "P", false, false },
        CasVide { "Credit", "CREDIT", "0,01", "P", false, false },
        CasVide { "QuantiteSansLesQuantites", "QTE", "3", "P", false, true },
        CasVide { "QuantiteAvecLesQuantites", "QTE", "3", "P", true, false },
        CasVide { "UniteAvecLesQuantites", "UNI", "kg", "P", true, false }),
    vztest::NomLisible());

// The checks run in a fixed order, account, amount, then required fields, and the first failure
// gives the message. The empty line lacks both account and amount yet is told only about the
// account, so each step below fills one cell to reach the next check. An empty string means that
// the line is accepted.
TEST(ControleLigneTest, UneLigneSansCompteOuSansMontantEstRefusee)
{
    CellulesTable c;
    ContexteLignes ctx;
    EXPECT_EQ(ControleLigne(c, ctx, true, false), QStringLiteral("!#Vous devez saisir le compte comptable."));
    c.fixe(colonne::Compte, QStringLiteral("411000"));
    EXPECT_EQ(ControleLigne(c, ctx, true, false), QStringLiteral("!#Vous devez saisir le montant de l'écriture."));
    c.fixe(colonne::Credit, 12.5);
    EXPECT_TRUE(ControleLigne(c, ctx, true, false).isEmpty());
    // The last argument lists required fields, each as a number and a label. Nothing was typed for
    // field 2, so the line is refused with that label although its account and amount are valid.
    EXPECT_EQ(ControleLigne(c, ctx, true, false, { { 2, QStringLiteral("Affaire") } }),
        QStringLiteral("!#Vous devez renseigner le champ Affaire"));
}

TEST(ControleLigneTest, UnePieceEnDeviseSansSesColonnesDitLesColonnesAAjouter)
{
    CellulesTable c;
    c.fixe(colonne::Compte, QStringLiteral("411000"));
    ContexteLignes ctx;
    // With E40 on and a voucher in another currency, the plain debit and credit cells are closed
    // to typing, so without the currency columns no amount could be entered.
    ctx.options.fixe(option::E40, true);
    ctx.devise = QStringLiteral("USD");
    ctx.deviseDossier = false;
    const QString debut = QStringLiteral("!#Vous devez saisir le montant de l'écriture.@@La pièce est libellée en devise "
                                         "(USD).@Pour pouvoir saisir le montant, vous devez@quitter la pièce, puis "
                                         "rajouter les colonnes");
    // The third argument tells whether the currency columns are present: false adds the advice,
    // true gives the plain message. The fourth picks the column names quoted in the advice, Devise
    // when true and Monnaie when false.
    EXPECT_EQ(ControleLigne(c, ctx, false, true), debut + QStringLiteral("@'Débit Devise' et 'Crédit Devise'."));
    EXPECT_EQ(ControleLigne(c, ctx, false, false), debut + QStringLiteral("@'Débit Monnaie' et 'Crédit Monnaie'."));
    EXPECT_EQ(ControleLigne(c, ctx, true, true), QStringLiteral("!#Vous devez saisir le montant de l'écriture."));
}

TEST(LigneVersCellulesTest, LesTotauxSuiventLeMontantQueLaLigneAvait)
{
    CellulesTable c;
    c.fixe(colonne::Debit, 100.0);
    TotauxLignes t;
    // The total must already include the 100 in the cell, since storing a line takes the old
    // amount out before adding the new one: 100 - 100 + 150 = 150.
    t.debit = 100;
    LigneEcriture l;
    InitLigneEcriture(l);
    l.Numero = 12;
    l.Compte = QStringLiteral("411000");
    l.Montant = vb::Variant(vb::Currency::fromDouble(150));
    // Sens carries the side, 1 for debit and -1 for credit, while Montant stays positive.
    l.Sens = 1;
    l.Date = vb::Variant(vb::DateSerial(2008, 3, 14));
    ContexteLignes ctx;
    // The voucher's month matches the line's date, so the date cell receives the day alone.
    ctx.mois = QStringLiteral("03/08");
    ctx.devise = QStringLiteral("E");
    LigneVersCellules(l, c, t, ctx, QStringLiteral("L"));
    EXPECT_EQ(t.debit, 150);
    EXPECT_EQ(c.nombre(colonne::Debit), 150);
    EXPECT_TRUE(c.texte(colonne::Credit).isEmpty());
    EXPECT_EQ(c.texte(colonne::Date), QStringLiteral("14"));
    EXPECT_EQ(c.texte(colonne::Ana), QStringLiteral("L"));
    EXPECT_EQ(c.nombre(colonne::Numero), 12);

    // Moved to the credit side: the credit total takes it, the debit total is left as it is.
    l.Sens = -1;
    l.Montant = vb::Variant(vb::Currency::fromDouble(40));
    LigneVersCellules(l, c, t, ctx, QString());
    EXPECT_EQ(t.credit, 40);
    EXPECT_EQ(t.debit, 150);
    EXPECT_TRUE(c.texte(colonne::Debit).isEmpty());
}

// Inside the voucher's month a date cell shows the day, for another month it shows 1, and with no
// month it shows the full date. Reading back completes a bare day with the month given, while a
// full date keeps its own month, April here.
TEST(CelluleDateTest, LeJourDuMoisOuLaDateComplete)
{
    const vb::Variant d(vb::DateSerial(2008, 3, 14));
    EXPECT_EQ(CelluleDate(d, QStringLiteral("03/08")), QStringLiteral("14"));
    EXPECT_EQ(CelluleDate(d, QStringLiteral("04/08")), QStringLiteral("1"));
    EXPECT_EQ(CelluleDate(d, QString()), QStringLiteral("14/03/08"));
    EXPECT_EQ(vb::Day(DateDeCellule(QStringLiteral("9"), QStringLiteral("03/08"))), 9);
    EXPECT_EQ(vb::Month(DateDeCellule(QStringLiteral("09/04/08"), QStringLiteral("03/08"))), 4);
}

TEST(CellulesVersLigneTest, LaLigneEstLueDesCellules)
{
    CellulesTable c;
    c.fixe(colonne::Numero, 7);
    c.fixe(colonne::Compte, QStringLiteral("411000"));
    c.fixe(colonne::Ref, QStringLiteral("FA0100"));
    c.fixe(colonne::LibManu, QStringLiteral("Facture Dupont"));
    c.fixe(colonne::Date, QStringLiteral("14"));
    c.fixe(colonne::Credit, 250.0);
    c.fixe(colonne::Ana, QStringLiteral("AE"));
    c.fixe(colonne::Rapp, QStringLiteral("R01"));
    c.fixe(colonne::RubSup(0), QStringLiteral("PAUL"));
    ContexteLignes ctx;
    ctx.mois = QStringLiteral("03/08");
    ctx.compteEcheances = true;
    // The context decides FlAna, not the cell: the cell holds AE, yet the flag comes out false.
    ctx.compteAnalytique = false;
    // A one-time request: the conversion drops the R01 of the cell, sets TypeRap to D, then
    // switches the flag off in the caller's context so that it does not act on the next line.
    ctx.raz_rapprochement = true;
    ctx.rubriques = { 0, 1 };
    // Both values are positions in Supplements, with the same numbering that RubSup uses for the
    // cells.
    ctx.rubriqueCreateur = 0;
    ctx.rubriqueModificateur = 1;
    ctx.utilisateur = QStringLiteral("JEAN");
    LigneEcriture l;
    InitLigneEcriture(l);
    CellulesVersLigne(c, l, ctx);
    EXPECT_EQ(l.Numero, 7);
    EXPECT_EQ(vb::CStr(l.Compte), QStringLiteral("411000"));
    EXPECT_EQ(vb::CStr(l.Reference), QStringLiteral("FA0100"));
    EXPECT_EQ(vb::CLng(l.Sens), -1);
    EXPECT_EQ(vb::CDbl(l.Montant), 250);
    EXPECT_EQ(vb::Day(l.Date), 14);
    // A set flag is -1, the value of True in VB, so a comparison with 1 would fail.
    EXPECT_EQ(vb::CLng(l.FlEch), -1);
    EXPECT_FALSE(vb::CBool(l.FlAna));
    EXPECT_EQ(vb::CStr(l.TypeRap), QStringLiteral("D"));
    EXPECT_TRUE(vb::CStr(l.CarRap).isEmpty());
    EXPECT_FALSE(ctx.raz_rapprochement);
    // The creator stays as typed, the modifier is the user.
    EXPECT_EQ(vb::CStr(l.Supplements[0]), QStringLiteral("PAUL"));
    EXPECT_EQ(vb::CStr(l.Supplements[1]), QStringLiteral("JEAN"));
}

// The line's own marks give ABELT. With the flag on and a header passed, TNS follows, which is why
// T appears twice. The second call passes false and no header and loses those three letters.
TEST(LettresInfoTest, UneLettreParMarqueDansLOrdre)
{
    LigneEcriture l;
    InitLigneEcriture(l);
    l.FlAna = true;
    l.CarRap = QStringLiteral("R1");
    // A mark may be stored as true or as -1; both count as set.
    l.FlEch = -1;
    l.CarLett = QStringLiteral("AAA");
    l.FlEnc = true;
    EntetePiece e;
    InitEntetePiece(e);
    e.Note = QStringLiteral("vu");
    e.Etat = 0;
    EXPECT_EQ(LettresInfo(l, true, &e), QStringLiteral("ABELTTNS"));
    EXPECT_EQ(LettresInfo(l, false), QStringLiteral("ABELT"));
}

} // namespace
