// The cell of the return form: the characters each kind takes, the text rewritten when the cell
// is left or set by the program, limits, colours and alignments, the keys that move or step.

#include "vatreturn/fenetres/crossedit.h"

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace vatreturn;

namespace {

// A form with three stacked cells: A is the cell under test in most cases, B and C give the focus
// somewhere to go. The handlers of A write into journal, so a test can read afterwards which
// events fired and what text the cell held at that moment.
class FrmCellules : public forms::Form
{
public:
    FrmCellules()
        : Form(QStringLiteral("frmCellules"))
    {
    }
    TCrossEdit A { this, QStringLiteral("A") };
    TCrossEdit B { this, QStringLiteral("B") };
    TCrossEdit C { this, QStringLiteral("C") };
    QStringList journal;

protected:
    // Tops come out at 120, 570 and 1020, a step of 450 for cells 300 high, so they never overlap.
    // The cells start as etInteger; a test that needs another kind changes A itself.
    void Construit() override
    {
        Move(0, 0, 6000, 3000);
        int y = 120;
        for (TCrossEdit* c : { &A, &B, &C }) {
            c->Move(120, y, 2400, 300);
            y += 450;
            c->EditType(etInteger);
            c->Loaded();
        }
        A.OnLimitMin = [this] { journal << QStringLiteral("min"); };
        A.OnLimitMax = [this] { journal << QStringLiteral("max"); };
        A.OnInvalidValue = [this] { journal << QStringLiteral("invalide"); };
        // The text is read when the event fires, not when the test looks, which lets a test tell
        // the typed text from the rewritten one.
        A.OnExit = [this] { journal << QStringLiteral("sortie ") + A.Text(); };
    }
};

class Cellule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pilote exists before the form is created and shown, and TearDown fails the test if
        // it has recorded any error, even when the test's own checks passed.
        pilote = std::make_unique<forms::Pilote>();
        f = &forms::Nouvelle<FrmCellules>();
        f->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
    }
    // Focus on A with the caret (or a selection, -1 for the whole text) placed, then the
    // characters typed one by one.
    QString tapeDans(const QString& depart, int debut, int longueur, const QString& touches)
    {
        // Setting the text comes first because a program-set text is rewritten to suit the kind,
        // and the caret comes after the focus so that it is the last thing placed before typing.
        f->A.Text(depart);
        forms::Pilote::focus(f->A);
        f->A.SelStart(debut);
        // The length is read back from the cell rather than from depart, since the rewriting may
        // have changed it. The etFloat cases start from "" with -1, so whatever the cell shows by
        // then is replaced by what is typed.
        f->A.SelLength(longueur < 0 ? static_cast<int>(f->A.Text().size()) : longueur);
        if (!touches.isEmpty()) forms::Pilote::tape(touches);
        return f->A.Text();
    }
    // The focus goes to B, and the pending events are run so that work posted on leaving is done
    // before the test checks the cell.
    void quitteA()
    {
        forms::Pilote::focus(f->B);
        forms::DoEvents();
    }
    std::unique_ptr<forms::Pilote> pilote;
    FrmCellules* f = nullptr;
};

// One row of the typing table. debut and selection are handed to tapeDans as they are, so a
// selection of -1 means the whole text and 0 a bare caret.
struct CasFrappe
{
    const char* nom;
    TEditType type;
    TStringCharSet jeu;
    int longueurMax;
    const char* depart;
    int debut, selection;
    const char* touches;
    const char* attendu;
};

class FrappeCellule : public Cellule, public ::testing::WithParamInterface<CasFrappe>
{
};

TEST_P(FrappeCellule, CaracteresRetenus)
{
    const CasFrappe& c = GetParam();
    // Kind, character set and length are set before the starting text, so that both this text and
    // the typed characters meet the rules of the row.
    f->A.EditType(c.type);
    f->A.StringCharSet(c.jeu);
    f->A.MaxLength(c.longueurMax);
    EXPECT_EQ(tapeDans(QString::fromUtf8(c.depart), c.debut, c.selection, QString::fromUtf8(c.touches)),
        QString::fromUtf8(c.attendu));
}

// Refused characters are dropped one by one and the rest goes on: "a,2" typed after "1" gives
// "12". In UnSeulChiffre the refused "a" takes no room, "5" fills the length of 1 and "6" is
// dropped. In MoinsSurSelectionEfface the three selected characters of "-12" give way to the new
// sign.
INSTANTIATE_TEST_SUITE_P(Cellule, FrappeCellule,
    ::testing::Values(CasFrappe { "MoinsEnTete", etInteger, scFull, 0, "12", 0, 0, "-", "-12" },
        CasFrappe { "MoinsApresUnChiffreRefuse", etInteger, scFull, 0, "12", 1, 0, "-", "12" },
        CasFrappe { "MoinsSurSelectionEfface", etInteger, scFull, 0, "-12", 0, 3, "-", "-" },
        CasFrappe { "SecondMoinsRefuse", etInteger, scFull, 0, "-12", 0, 0, "-", "-12" },
        CasFrappe { "LettresRefuseesEnEntier", etInteger, scFull, 0, "1", 1, 0, "a,2", "12" },
        CasFrappe { "SecondeVirguleRefusee", etFloat, scFull, 0, "", 0, -1, "3,5,1", "3,51" },
        CasFrappe { "ExposantEnMajuscule", etFloat, scFull, 0, "", 0, -1, "2e3", "2E3" },
        CasFrappe { "PointRefuseEnDecimal", etFloat, scFull, 0, "", 0, -1, "2.5", "25" },
        CasFrappe { "HexadecimalEnMajuscules", etHex, scFull, 0, "", 0, -1, "a1fg", "A1F" },
        CasFrappe { "BinaireZeroEtUn", etBinary, scFull, 0, "", 0, -1, "1021", "101" },
        CasFrappe { "UnSeulChiffre", etString, scDigit, 1, "", 0, 0, "a56", "5" },
        CasFrappe { "DateChiffresEtBarres", etString, scDate, 0, "", 0, 0, "31-05/2008", "3105/2008" },
        CasFrappe { "TexteCompletGardeLaCasse", etString, scFull, 0, "", 0, 0, "a-B", "a-B" }),
    [](const ::testing::TestParamInfo<CasFrappe>& i) { return std::string(i.param.nom); });

struct CasSortie
{
    const char* nom;
    TEditType type;
    const char* saisi;
    const char* montre;
};

class SortieCellule : public Cellule, public ::testing::WithParamInterface<CasSortie>
{
};

TEST_P(SortieCellule, TexteRemisEnForme)
{
    const CasSortie& c = GetParam();
    f->A.EditType(c.type);
    // With no keys to type, tapeDans just focuses the cell and selects its whole text, so the next
    // key replaces it.
    tapeDans(f->A.Text(), 0, -1, QString());
    // An empty entry cannot be typed, so Backspace on the selection empties the cell instead.
    if (*c.saisi)
        forms::Pilote::tape(QString::fromUtf8(c.saisi));
    else
        forms::Pilote::touche(forms::vbKeyBack);
    EXPECT_EQ(f->A.Text(), QString::fromUtf8(c.saisi)) << "pas de mise en forme pendant la frappe";
    quitteA();
    EXPECT_EQ(f->A.Text(), QString::fromUtf8(c.montre));
    EXPECT_FALSE(f->A.Error());
}

// 3000000000 is above 2147483647, the largest signed 32-bit value, and must come back unchanged.
// Floats are shown with a comma, two decimals and no thousands separator, so 1E3 becomes 1000,00.
INSTANTIATE_TEST_SUITE_P(Cellule, SortieCellule,
    ::testing::Values(CasSortie { "MoinsSeulDonneZero", etInteger, "-", "0" },
        CasSortie { "VideDonneZero", etInteger, "", "0" },
        CasSortie { "ZerosDeTeteOtes", etInteger, "007", "7" },
        CasSortie { "NegatifGarde", etInteger, "-45", "-45" },
        CasSortie { "AuDelaDe32Bits", etInteger, "3000000000", "3000000000" },
        CasSortie { "DeuxDecimales", etFloat, "3", "3,00" },
        CasSortie { "DecimalesArrondies", etFloat, "2,345", "2,35" },
        CasSortie { "ExposantLu", etFloat, "1E3", "1000,00" }),
    [](const ::testing::TestParamInfo<CasSortie>& i) { return std::string(i.param.nom); });

TEST_F(Cellule, ValeurEcriteParLeProgrammeSelonLeGenre)
{
    f->A.EditType(etHex);
    // For hexadecimal the length sets the number of digits: -1 is cut to FF and 10 is padded to
    // 0A.
    f->A.MaxLength(2);
    f->A.SetInteger(-1);
    EXPECT_EQ(f->A.Text(), QStringLiteral("FF"));
    f->A.SetInteger(10);
    EXPECT_EQ(f->A.Text(), QStringLiteral("0A"));
    EXPECT_EQ(f->A.GetInteger(), 10);
    // The length of 2 must go before the change to binary, as 5 needs three digits there. With a
    // length of 0 the cell shows eight digits.
    f->A.MaxLength(0);
    f->A.EditType(etBinary);
    f->A.SetInteger(5);
    EXPECT_EQ(f->A.Text(), QStringLiteral("00000101"));
    EXPECT_EQ(f->A.GetInteger(), 5);
    f->A.EditType(etInteger);
    f->A.SetFloat(2.5);
    EXPECT_EQ(f->A.Text(), QStringLiteral("2")) << "la moitié va au pair";
    f->A.SetFloat(3.5);
    EXPECT_EQ(f->A.Text(), QStringLiteral("4"));
    // A text set by the program is rewritten at once.
    f->A.Text(QStringLiteral("0042"));
    EXPECT_EQ(f->A.Text(), QStringLiteral("42"));
    f->A.SetInteger(3000000000LL);
    EXPECT_EQ(f->A.GetInteger(), 3000000000LL);
    EXPECT_EQ(f->A.Text(), QStringLiteral("3000000000"));
}

// In "1x01" the bad character is not skipped, which would give 5. More than 32 digits gives 0, a
// width of 0 or 33 gives an empty text, and -0.001 rounded to two decimals loses its minus sign.
TEST(CelluleConversions, BinaireDansLesDeuxSens)
{
    EXPECT_EQ(TCrossEdit::BinToInt(QStringLiteral("101")), 5);
    EXPECT_EQ(TCrossEdit::BinToInt(QStringLiteral("1x01")), 1);
    EXPECT_EQ(TCrossEdit::BinToInt(QString()), 0);
    EXPECT_EQ(TCrossEdit::BinToInt(QString(33, QLatin1Char('1'))), 0);
    EXPECT_EQ(TCrossEdit::IntToBin(5, 4), QStringLiteral("0101"));
    EXPECT_EQ(TCrossEdit::IntToBin(5, 0), QString());
    EXPECT_EQ(TCrossEdit::IntToBin(5, 33), QString());
    EXPECT_EQ(TCrossEdit::TexteFixe(1234.5, 15, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(TCrossEdit::TexteFixe(-0.001, 15, 2), QStringLiteral("0,00"));
}

TEST_F(Cellule, HorsLimiteLaCouleurDErreurReste)
{
    f->A.LimitCheck(true);
    f->A.Min(0);
    f->A.Max(100);
    // The "5" is selected and replaced by "-1", one below Min. On leaving, the value is flagged
    // but the text stays as typed, so the user can see what to correct.
    tapeDans(QStringLiteral("5"), 0, 1, QStringLiteral("-1"));
    quitteA();
    EXPECT_TRUE(f->A.Error());
    EXPECT_EQ(f->A.CouleurPeinte(), f->A.ErrorColor());
    EXPECT_TRUE(f->journal.contains(QStringLiteral("min")));
    EXPECT_EQ(f->A.Text(), QStringLiteral("-1"));
    // Back into the cell, the error goes; 0 is inside the limits.
    tapeDans(f->A.Text(), 0, 2, QStringLiteral("0"));
    EXPECT_FALSE(f->A.Error());
    quitteA();
    EXPECT_FALSE(f->A.Error());
    EXPECT_EQ(f->A.CouleurPeinte(), f->A.NoFocusColor());
    // The journal is emptied so that "max" can only come from the next entry, 101, one above Max.
    f->journal.clear();
    tapeDans(QStringLiteral("5"), 0, 1, QStringLiteral("101"));
    quitteA();
    EXPECT_TRUE(f->A.Error());
    EXPECT_TRUE(f->journal.contains(QStringLiteral("max")));
}

// A lone minus is no number: OnInvalidValue fires, then the text becomes "0". As that is a valid
// value, no error remains, unlike a number outside the limits, which is kept and stays flagged.
TEST_F(Cellule, UnTexteInvalideEstReecritEtNeResteEnErreur)
{
    tapeDans(QStringLiteral("12"), 0, -1, QString());
    f->journal.clear();
    forms::Pilote::tape(QStringLiteral("-"));
    quitteA();
    EXPECT_TRUE(f->journal.contains(QStringLiteral("invalide")));
    // OnExit saw the text as typed, before it was rewritten.
    EXPECT_TRUE(f->journal.contains(QStringLiteral("sortie -")));
    EXPECT_EQ(f->A.Text(), QStringLiteral("0"));
    EXPECT_FALSE(f->A.Error());
}

TEST_F(Cellule, AlignementEtCouleurAvecEtSansFocus)
{
    auto* ligne = static_cast<QLineEdit*>(f->A.widget());
    // Leaving A first gives a known starting state, whichever control took the focus when the form
    // was shown.
    quitteA();
    EXPECT_EQ(f->A.CouleurPeinte(), couleurs::clSilver);
    EXPECT_TRUE(ligne->alignment() & Qt::AlignRight);
    forms::Pilote::focus(f->A);
    EXPECT_TRUE(ligne->alignment() & Qt::AlignLeft);
    EXPECT_EQ(f->A.CouleurPeinte(), couleurs::clWhite);
    EXPECT_EQ(f->A.BackColor(), couleurs::clWhite);
    quitteA();
    EXPECT_TRUE(ligne->alignment() & Qt::AlignRight);
    EXPECT_EQ(f->A.BackColor(), couleurs::clSilver);
    // Set while the cell is without focus, the alignment must show at once, with no need to enter
    // and leave.
    f->A.NoFocusAlignment(taCenter);
    EXPECT_TRUE(ligne->alignment() & Qt::AlignHCenter);
    // The width grows while focused.
    f->A.FocusWidthInc(20);
    const int largeur = f->A.widget()->width();
    forms::Pilote::focus(f->A);
    EXPECT_EQ(f->A.widget()->width(), largeur + 20);
    quitteA();
    EXPECT_EQ(f->A.widget()->width(), largeur);
}

// The limit is compared with the value before the step, not after it. At 5 with Max 5 nothing
// moves; with Max 6 and a step of 3, 5 is still below 6, so the whole step is taken and gives 8.
// Going down, 8 gives 5, and with Min 5 it stays there.
TEST_F(Cellule, PagesHautEtBasAvancentDuPasDansLesLimites)
{
    f->A.Max(5);
    tapeDans(QStringLiteral("5"), 1, 0, QString());
    forms::Pilote::touche(forms::vbKeyPageUp);
    EXPECT_EQ(f->A.Text(), QStringLiteral("5"));
    f->A.Max(6);
    f->A.NextPriorStep(3);
    forms::Pilote::touche(forms::vbKeyPageUp);
    EXPECT_EQ(f->A.Text(), QStringLiteral("8")) << "le pas n'est pas borné";
    forms::Pilote::touche(forms::vbKeyPageDown);
    EXPECT_EQ(f->A.Text(), QStringLiteral("5"));
    f->A.Min(5);
    forms::Pilote::touche(forms::vbKeyPageDown);
    EXPECT_EQ(f->A.Text(), QStringLiteral("5"));
}

// Enter and Down go forward, Up goes back: B to C, back to B, then C and round to A. With
// DialogOnCursorKeys off, Down leaves the focus on B.
TEST_F(Cellule, EntreeHautEtBasPassentAuxAutresControles)
{
    forms::Pilote::focus(f->B);
    forms::Pilote::touche(forms::vbKeyReturn);
    EXPECT_EQ(f->ActiveControl(), &f->C);
    forms::Pilote::touche(forms::vbKeyUp);
    EXPECT_EQ(f->ActiveControl(), &f->B);
    forms::Pilote::touche(forms::vbKeyDown);
    forms::Pilote::touche(forms::vbKeyDown);
    EXPECT_EQ(f->ActiveControl(), &f->A) << "le tour reprend au premier";
    f->B.DialogOnCursorKeys(false);
    forms::Pilote::focus(f->B);
    forms::Pilote::touche(forms::vbKeyDown);
    EXPECT_EQ(f->ActiveControl(), &f->B);
}

TEST_F(Cellule, ModifieSeulementParLUtilisateur)
{
    f->A.Text(QStringLiteral("12"));
    EXPECT_FALSE(f->A.Modified());
    // tapeDans first sets the text by program, which clears Modified, so the flag checked next can
    // only come from the typed "3".
    tapeDans(QStringLiteral("12"), 2, 0, QStringLiteral("3"));
    EXPECT_TRUE(f->A.Modified());
    f->A.Text(QStringLiteral("9"));
    EXPECT_FALSE(f->A.Modified());
}

} // namespace
