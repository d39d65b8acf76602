// The entry field on a window, typed into with the keyboard as a user does.

#include "platform/qorctl/stdsais.h"

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "tests/platform/qorctl/fenetre_test.h"

#include "tests/support/noms.h"
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qorctl;

namespace {

// A card with an account, an amount, a date and a choice, in this tab order.
class FrmFiche : public forms::Form
{
public:
    FrmFiche()
        : Form(QStringLiteral("frmFiche"))
    {
    }

    StdSais Compte { this, QStringLiteral("Compte") };
    StdSais Montant { this, QStringLiteral("Montant") };
    StdSais Jour { this, QStringLiteral("Jour") };
    StdSais Monnaie { this, QStringLiteral("Monnaie") };
    StdSais Fichier { this, QStringLiteral("Fichier") };

    QStringList journal;
    bool remetValeur = true;
    bool avaleF4 = false;

protected:
    void Construit() override
    {
        KeyPreview(true);
        Compte.Move(120, 120, 1800, 300);
        Compte.TypeChamp(4);
        Compte.Format(QStringLiteral("R;F"));
        Compte.Param(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* "));
        Montant.Move(120, 540, 1800, 300);
        Montant.TypeChamp(1);
        Montant.Format(QStringLiteral("15.2;B"));
        Montant.Param(QStringLiteral("N15.2 AFF=0: Plg=0->"));
        Jour.Move(120, 960, 1800, 300);
        Jour.TypeChamp(2);
        Jour.Format(QStringLiteral("JMA;F;R"));
        Monnaie.Move(120, 1380, 1800, 300);
        Monnaie.TypeChamp(3);
        Monnaie.Format(QStringLiteral("&Euro;&Franc;#F"));
        Fichier.Move(120, 1800, 4000, 300);
        Fichier.Param(QStringLiteral("A255"));
        Fichier.Chemin(true);

        // As the windows do: a refused input takes back the value the field had on entry.
        for (StdSais* s : { &Compte, &Montant, &Jour, &Monnaie }) {
            s->Sortie = [this, s] {
                journal << QStringLiteral("Sortie %1 %2 %3")
                               .arg(s->Name())
                               .arg(ErreurSaisie())
                               .arg(KeyLostFocus());
                if (ErreurSaisie() && remetValeur) s->Text(s->ValeurGotFocus());
            };
            s->Recherche
                = [this, s](int v) { journal << QStringLiteral("Recherche %1 %2").arg(s->Name()).arg(v); };
            s->Deplacement = [this, s](int code) {
                journal << QStringLiteral("Deplacement %1 %2").arg(s->Name()).arg(code);
            };
        }
    }

    void Form_KeyDown(int& KeyCode, int) override
    {
        if (avaleF4 && KeyCode == forms::vbKeyF4) KeyCode = 0;
    }
};

class SaisieSurFenetre : public FenetreSousTest<FrmFiche>
{
protected:
    void SetUp() override
    {
        vb::Horloge::fixe(vb::DateSerial(2024, 3, 10));
        FenetreSousTest::SetUp();
    }
    void TearDown() override
    {
        FenetreSousTest::TearDown();
        vb::Horloge::libere();
    }

    void focus(StdSais& s) { pilote->focus(s); }
    void touche(int code, int shift = 0) { pilote->touche(code, shift); }
    void tape(const QString& texte) { pilote->tape(texte); }
    static QString affiche(StdSais& s) { return s.widget()->findChild<QLineEdit*>()->text(); }
};

TEST_F(SaisieSurFenetre, UnCompteTapeEstMisEnMajusculesPuisCompleteAEntree)
{
    focus(f->Compte);
    tape(QStringLiteral("401a-b"));
    EXPECT_EQ(affiche(f->Compte), QStringLiteral("401AB"));
    touche(forms::vbKeyReturn);
    EXPECT_EQ(f->Compte.Text(), QStringLiteral("401AB0000"));
    EXPECT_TRUE(f->Montant.widget()->findChild<QLineEdit*>()->hasFocus());
    EXPECT_EQ(f->journal, QStringList { "Sortie Compte 0 13" });
}

// Change comes once for each change of the text, typed or set by the program, and never for a
// key the field refuses nor for a text set to what it already is.
TEST_F(SaisieSurFenetre, ChangeAChaqueModificationDuTexte)
{
    int changements = 0;
    f->Compte.Change = [&] { ++changements; };
    focus(f->Compte);
    tape(QStringLiteral("401a-b"));
    EXPECT_EQ(changements, 5);
    touche(forms::vbKeyReturn); // completed to nine characters
    EXPECT_EQ(changements, 6);
    f->Compte.Text(QStringLiteral("512000000"));
    EXPECT_EQ(changements, 7);
    f->Compte.Text(QStringLiteral("512000000"));
    EXPECT_EQ(changements, 7);
    f->Compte.LectureSeule(1);
    focus(f->Compte);
    tape(QStringLiteral("6"));
    EXPECT_EQ(changements, 7);
}

// "Sel=-1": entering the field selects its whole text, so that typing replaces it; without it
// the caret goes to the end and typing adds to the text.
TEST_F(SaisieSurFenetre, SelMoinsUnSelectionneToutALEntree)
{
    f->Compte.Text(QStringLiteral("512000000"));
    f->Montant.Text(QStringLiteral("12,5"));
    focus(f->Jour);
    focus(f->Compte);
    EXPECT_EQ(f->Compte.SelStart(), 0);
    EXPECT_EQ(f->Compte.SelLength(), 9);
    tape(QStringLiteral("401"));
    EXPECT_EQ(affiche(f->Compte), QStringLiteral("401"));
    focus(f->Montant);
    EXPECT_EQ(f->Montant.SelLength(), 0);
    EXPECT_EQ(f->Montant.SelStart(), affiche(f->Montant).size());
}

TEST_F(SaisieSurFenetre, UneSaisieRefuseeLeSignaleALaSortieEtGardeSonMessage)
{
    f->Compte.Text(QStringLiteral("512000000"));
    focus(f->Montant);
    focus(f->Compte);
    f->journal.clear();
    f->Compte.SelStart(0);
    f->Compte.SelLength(9);
    tape(QStringLiteral("A1"));
    f->remetValeur = false;
    touche(forms::vbKeyTab);
    EXPECT_EQ(f->journal, QStringList { "Sortie Compte 1 9" });
    EXPECT_EQ(f->Compte.Text(), QStringLiteral("A1"));
    EXPECT_FALSE(f->Compte.GetMessageErreur().isEmpty());
    EXPECT_EQ(f->Compte.ValeurGotFocus(), QStringLiteral("512000000"));
    // Given the focus back after its message, the field still knows the value to put back.
    f->Compte.GardeFocus();
    focus(f->Compte);
    EXPECT_EQ(f->Compte.ValeurGotFocus(), QStringLiteral("512000000"));
}

// The field that takes the focus as its window first shows is entered like any other: refused, it
// gets back the value it showed then; a window coming back to the front does not enter it again.
TEST_F(SaisieSurFenetre, LePremierChampDUneFenetreQuiSOuvreGardeSaValeurDEntree)
{
    forms::Unload(*f);
    forms::DoEvents();
    auto& g = forms::Nouvelle<FrmFiche>();
    forms::Load(g);
    g.Compte.Text(QStringLiteral("512000000"));
    g.Show();
    forms::DoEvents();
    ASSERT_TRUE(g.Compte.widget()->findChild<QLineEdit*>()->hasFocus());
    EXPECT_EQ(g.Compte.ValeurGotFocus(), QStringLiteral("512000000"));
    g.Compte.SelStart(0);
    g.Compte.SelLength(9);
    tape(QStringLiteral("A1"));
    touche(forms::vbKeyTab);
    EXPECT_EQ(g.journal, QStringList { "Sortie Compte 1 9" });
    EXPECT_EQ(g.Compte.Text(), QStringLiteral("512000000"));
    forms::Unload(g);
    forms::DoEvents();
}

// As MsgErreurSaisie does: the refused field takes the focus back (GardeFocus, then SetFocus)
// from the next field, a mandatory date still empty, which must not report its own error.
TEST_F(SaisieSurFenetre, RendreLeFocusAUnChampRefuseNeFaitPasSortirLeSuivant)
{
    f->Montant.TabStop(false);
    f->Jour.Format(QStringLiteral("JMA;R"));
    f->Compte.Sortie = [this] {
        f->journal << QStringLiteral("Sortie Compte %1").arg(ErreurSaisie());
        if (ErreurSaisie()) {
            f->Compte.Text(f->Compte.ValeurGotFocus());
            f->Compte.GardeFocus();
            f->Compte.SetFocus();
        }
    };
    focus(f->Compte);
    f->journal.clear();
    tape(QStringLiteral("A1"));
    touche(forms::vbKeyTab);
    EXPECT_EQ(f->journal, QStringList { "Sortie Compte 1" });
    EXPECT_TRUE(f->Compte.widget()->findChild<QLineEdit*>()->hasFocus());
    // The user then leaves the date empty: now it says so.
    touche(forms::vbKeyTab);
    touche(forms::vbKeyTab);
    EXPECT_EQ(f->journal.last(), QStringLiteral("Sortie Jour 1 9"));
}

// The next field had been typed in on an earlier visit, so its text is no longer the one it had
// on that entry: the focus taken back before reaching it does not make it leave (and act on it).
TEST_F(SaisieSurFenetre, RendreLeFocusAvantDAtteindreUnChampDejaTapeNeLeFaitPasSortir)
{
    f->Montant.TabStop(false);
    focus(f->Jour);
    tape(QStringLiteral("150324"));
    focus(f->Compte);
    f->Compte.Sortie = [this] {
        f->journal << QStringLiteral("Sortie Compte %1").arg(ErreurSaisie());
        if (ErreurSaisie()) {
            f->Compte.GardeFocus();
            f->Compte.SetFocus();
        }
    };
    f->journal.clear();
    tape(QStringLiteral("A1"));
    touche(forms::vbKeyTab);
    EXPECT_EQ(f->journal, QStringList { "Sortie Compte 1" });
    EXPECT_TRUE(f->Compte.widget()->findChild<QLineEdit*>()->hasFocus());
}

TEST_F(SaisieSurFenetre, LeGestionnaireRemetLaValeurDEntree)
{
    f->Compte.Text(QStringLiteral("512000000"));
    focus(f->Montant);
    focus(f->Compte);
    tape(QStringLiteral("ZZ"));
    touche(forms::vbKeyTab);
    EXPECT_EQ(f->Compte.Text(), QStringLiteral("512000000"));
}

TEST_F(SaisieSurFenetre, UnMontantSeTapeAvecLePointDuPaveEtSAfficheEnFrancais)
{
    focus(f->Montant);
    tape(QStringLiteral("1234.5"));
    EXPECT_EQ(affiche(f->Montant), QStringLiteral("1234,5"));
    tape(QStringLiteral("67")); // a third decimal is refused as it is typed
    EXPECT_EQ(affiche(f->Montant), QStringLiteral("1234,56"));
    touche(forms::vbKeyTab);
    EXPECT_EQ(affiche(f->Montant), QStringLiteral("1 234,56"));
    EXPECT_DOUBLE_EQ(f->Montant.ValeurNum(), 1234.56);
    EXPECT_EQ(f->Montant.Valeur().kind(), vb::Kind::Double);
    f->Montant.ValeurNum(0);
    EXPECT_EQ(affiche(f->Montant), QString());
    EXPECT_TRUE(f->Montant.Valeur().isNumber());
}

TEST_F(SaisieSurFenetre, QuitterALaSourisNeDonneAucuneTouche)
{
    focus(f->Compte);
    f->journal.clear();
    // The handler knows where the focus goes (the windows skip their checks for "&Quitter").
    QString suivant;
    f->Compte.Sortie = [&] { suivant = forms::Screen::ActiveControl()->Name(); };
    pilote->cliqueEn(f->Montant, 5, 5);
    EXPECT_EQ(suivant, QStringLiteral("Montant"));
    EXPECT_EQ(KeyLostFocus(), 0);
    EXPECT_TRUE(f->Montant.widget()->findChild<QLineEdit*>()->hasFocus());
}

TEST_F(SaisieSurFenetre, TabPasseUnChampHorsTabulation)
{
    f->Montant.TabStop(false);
    focus(f->Compte);
    touche(forms::vbKeyTab);
    EXPECT_TRUE(f->Jour.widget()->findChild<QLineEdit*>()->hasFocus());
    touche(forms::vbKeyTab, forms::vbShiftMask);
    EXPECT_TRUE(f->Compte.widget()->findChild<QLineEdit*>()->hasFocus());
    // Enter moves on the same way.
    touche(forms::vbKeyReturn);
    EXPECT_TRUE(f->Jour.widget()->findChild<QLineEdit*>()->hasFocus());
}

TEST_F(SaisieSurFenetre, UneDateADeuxChiffresDAnnee)
{
    focus(f->Jour);
    tape(QStringLiteral("010230"));
    touche(forms::vbKeyTab);
    EXPECT_EQ(f->Jour.Text(), QStringLiteral("01/02/30"));
    EXPECT_EQ(vb::CDate(f->Jour.Valeur()), vb::DateSerial(2030, 2, 1));
    int j = 0, m = 0, a = 0;
    f->Jour.DateSaisie(j, m, a);
    EXPECT_EQ(a, 2030);
    f->Jour.Valeur(vb::Variant(vb::DateSerial(2024, 12, 25)));
    EXPECT_EQ(f->Jour.Text(), QStringLiteral("25/12/24"));
}

TEST_F(SaisieSurFenetre, UnChoixSeFaitParSaLettre)
{
    f->Monnaie.Text(QStringLiteral("E"));
    focus(f->Monnaie);
    EXPECT_EQ(affiche(f->Monnaie), QStringLiteral("Euro"));
    tape(QStringLiteral("f"));
    EXPECT_EQ(f->Monnaie.Text(), QStringLiteral("F"));
    EXPECT_EQ(affiche(f->Monnaie), QStringLiteral("Franc"));
    tape(QStringLiteral("x"));
    EXPECT_EQ(f->Monnaie.Text(), QStringLiteral("F"));
    tape(QStringLiteral(" "));
    EXPECT_EQ(f->Monnaie.Text(), QStringLiteral("E"));
    // Its button drops the list of the captions, starting on the current one.
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    f->Monnaie.widget()->findChild<QToolButton*>()->click();
    EXPECT_EQ(f->Monnaie.Text(), QStringLiteral("F"));
}

TEST_F(SaisieSurFenetre, F4EtLeBoutonDeRechercheDemandentLaRecherche)
{
    focus(f->Compte);
    touche(forms::vbKeyF4);
    // The search button holds the right end of the field.
    QWidget* zone = f->Compte.widget();
    pilote->cliqueEn(f->Compte, zone->width() - 4, zone->height() / 2);
    EXPECT_EQ(f->journal, (QStringList { "Recherche Compte 0", "Recherche Compte 1" }));
    // A key the window takes never reaches the field.
    f->avaleF4 = true;
    touche(forms::vbKeyF4);
    EXPECT_EQ(f->journal.size(), 2);
    // Only fields with "RCH" have a search button.
    EXPECT_FALSE(f->Montant.widget()->findChild<QToolButton*>()->isVisibleTo(f->Montant.widget()));
}

TEST_F(SaisieSurFenetre, LesFlechesDeplacentLeFocusEnModeFleches)
{
    focus(f->Montant);
    touche(forms::vbKeyDown);
    EXPECT_TRUE(f->Montant.widget()->findChild<QLineEdit*>()->hasFocus());
    GestFleches(-1);
    touche(forms::vbKeyDown);
    EXPECT_TRUE(f->Jour.widget()->findChild<QLineEdit*>()->hasFocus());
    touche(forms::vbKeyUp);
    EXPECT_TRUE(f->Montant.widget()->findChild<QLineEdit*>()->hasFocus());
    EXPECT_EQ(KeyLostFocus(), forms::vbKeyUp);
}

struct CasDeplacement
{
    int touche;
    int shift;
    int code;
};

void PrintTo(const CasDeplacement& c, std::ostream* os)
{
    vztest::imprime(os, c.touche, c.shift);
}

class DeplacementsDeGrille : public SaisieSurFenetre, public ::testing::WithParamInterface<CasDeplacement>
{
};

// The grid's editor reports its navigation keys as move codes and keeps the focus.
TEST_P(DeplacementsDeGrille, DonnentLeurCode)
{
    f->Compte.GereDeplacements(true);
    focus(f->Compte);
    touche(GetParam().touche, GetParam().shift);
    EXPECT_EQ(f->journal, QStringList { QStringLiteral("Deplacement Compte %1").arg(GetParam().code) });
    EXPECT_TRUE(f->Compte.widget()->findChild<QLineEdit*>()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Touches, DeplacementsDeGrille,
    ::testing::Values(CasDeplacement { forms::vbKeyReturn, 0, -1 }, CasDeplacement { forms::vbKeyTab, 0, -1 },
        CasDeplacement { forms::vbKeyTab, forms::vbShiftMask, -2 }, CasDeplacement { forms::vbKeyUp, 0, -3 },
        CasDeplacement { forms::vbKeyDown, 0, -4 }, CasDeplacement { forms::vbKeyPageUp, 0, -5 },
        CasDeplacement { forms::vbKeyPageDown, 0, -6 },
        CasDeplacement { forms::vbKeyHome, forms::vbCtrlMask, -7 },
        CasDeplacement { forms::vbKeyEnd, forms::vbCtrlMask, -8 },
        CasDeplacement { forms::vbKeyLeft, 0, -2 }),
    vztest::NomLisible());

TEST_F(SaisieSurFenetre, LesMessagesDeLaGrille)
{
    f->Montant.Text(QStringLiteral("12"));
    f->Montant.Message(MsgSaisieMaintenue);
    EXPECT_EQ(f->Montant.ValeurGotFocus(), QStringLiteral("12"));
    f->Montant.Text(QStringLiteral("1234,5"));
    f->Montant.Message(MsgSaisieTerminee);
    EXPECT_FALSE(ErreurSaisie());
    EXPECT_EQ(f->Montant.Text(), QStringLiteral("1 234,50"));
    f->Montant.Text(QStringLiteral("-3"));
    f->Montant.Message(MsgSaisieTerminee);
    EXPECT_TRUE(ErreurSaisie());
}

// The grid hands each cell's kind, format and, only when the column has one, parameter string.
TEST_F(SaisieSurFenetre, UneColonneSansParametreNeGardePasCeluiDeLaPrecedente)
{
    StdSais& editeur = f->Compte;
    editeur.TypeChamp(0);
    editeur.Format(QString());
    editeur.Param(QStringLiteral("A4@CODE Car=M RCH"));
    editeur.Text(QStringLiteral("eur"));
    EXPECT_TRUE(editeur.ValideSaisie());
    EXPECT_EQ(editeur.Text(), QStringLiteral("EUR"));
    editeur.TypeChamp(3);
    editeur.Format(QStringLiteral("&Euro;&Franc;#F"));
    editeur.Text(QStringLiteral("F"));
    EXPECT_EQ(affiche(editeur), QStringLiteral("Franc"));
    EXPECT_TRUE(editeur.Param().isEmpty());
}

class FrmFiltres : public forms::Form
{
public:
    FrmFiltres()
        : Form(QStringLiteral("frmFiltres"))
    {
    }
    forms::ControlArray<StdSais> saiAutoFiltre { this, QStringLiteral("saiAutoFiltre") };

protected:
    void Construit() override
    {
        StdSais& premier = saiAutoFiltre.cree(0);
        premier.TypeChamp(1);
        premier.Format(QStringLiteral("15.2;B"));
        premier.Text(QStringLiteral("12"));
    }
};

TEST(TableauDeSaisies, UnElementChargeCopieLePremier)
{
    forms::Pilote pilote;
    auto& f = forms::Instance<FrmFiltres>();
    f.Show();
    StdSais& nouveau = f.saiAutoFiltre.Load(3);
    EXPECT_EQ(nouveau.TypeChamp(), 1);
    EXPECT_EQ(nouveau.Format(), QStringLiteral("15.2;B"));
    EXPECT_EQ(nouveau.Text(), QStringLiteral("12"));
    nouveau.Text(QStringLiteral("1234,5"));
    EXPECT_TRUE(nouveau.ValideSaisie());
    EXPECT_EQ(nouveau.Text(), QStringLiteral("1 234,50"));
    EXPECT_EQ(f.saiAutoFiltre(0).Text(), QStringLiteral("12"));
}

TEST_F(SaisieSurFenetre, EnLectureSeuleRienNeSeTape)
{
    f->Compte.Text(QStringLiteral("401"));
    f->Compte.LectureSeule(1);
    focus(f->Compte);
    tape(QStringLiteral("7"));
    EXPECT_EQ(f->Compte.Text(), QStringLiteral("401"));
}

TEST_F(SaisieSurFenetre, UnMotDePasseNeSeMontrePas)
{
    f->Compte.Param(QStringLiteral("A20 Car=*"));
    focus(f->Compte);
    tape(QStringLiteral("secret"));
    EXPECT_EQ(f->Compte.Text(), QStringLiteral("secret"));
    const QString montre = f->Compte.widget()->findChild<QLineEdit*>()->displayText();
    EXPECT_EQ(montre.size(), 6);
    EXPECT_FALSE(montre.contains(u's'));
    f->Compte.Hint(QStringLiteral("Mot de passe"));
    EXPECT_EQ(f->Compte.widget()->findChild<QLineEdit*>()->toolTip(), QStringLiteral("Mot de passe"));
}

TEST_F(SaisieSurFenetre, UnMontantAuTauxDuConvertisseur)
{
    f->Montant.ValeurNum(100);
    f->Montant.Taux(6.55957);
    EXPECT_EQ(affiche(f->Montant), QStringLiteral("655,96"));
    EXPECT_NEAR(f->Montant.ValeurNum(), 100, 0.001);
    f->Montant.Taux(0);
    EXPECT_EQ(affiche(f->Montant), QStringLiteral("100,00"));
}

} // namespace

// A path field: what the code sets in the program's form shows as its Linux path, and the Linux
// path the user types reads in the program's form.
TEST_F(SaisieSurFenetre, UnChampDeCheminMontreLeCheminLinuxEtRendLaFormeDuProgramme)
{
    f->Fichier.Text(QStringLiteral("Z:\\srv\\compta\\export.ecx"));
    EXPECT_EQ(affiche(f->Fichier), QStringLiteral("/srv/compta/export.ecx"));
    EXPECT_EQ(f->Fichier.Text(), QStringLiteral("Z:\\srv\\compta\\export.ecx"));
    f->Fichier.Text(QString());
    focus(f->Fichier);
    tape(QStringLiteral("/srv/compta/mars.ecx"));
    EXPECT_EQ(affiche(f->Fichier), QStringLiteral("/srv/compta/mars.ecx"));
    EXPECT_EQ(f->Fichier.Text(), QStringLiteral("Z:\\srv\\compta\\mars.ecx"));
}
