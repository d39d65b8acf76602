// Keys and focus: key preview, swallowed and changed characters, SendKeys strings, accelerators,
// the focus events and Validate, the simulated click.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/menu.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/vb/erreur.h"
#include "tests/support/noms.h"

using namespace forms;

namespace {

// Drives a small window as a user would and checks what its handlers see, in what order, and where
// the focus ends. The handlers of two fields, two buttons and a menu write to one journal. The
// Clavier fixture shows the window, puts the focus in Saisie1 and empties the journal, so a test
// reads what its own action caused. Tests flip a flag or replace a handler, then send keys, clicks
// or focus calls and compare the journal, a text or the active control. Later tests build their
// own dialog, check key codes directly, or show the window modally.
class frmSaisie : public Form
{
public:
    frmSaisie()
        : Form("frmSaisie")
    {
    }
    // Entries stay in the order the handlers ran, so comparing the whole list also checks the
    // order of the events.
    QStringList journal;
    // Takes effect only while KeyPreview is on, because Form_KeyDown does not see the field's keys
    // otherwise.
    bool avaleF2 = false;
    bool refuseSortie = false;
    // The tab tests rely on the order Saisie1, Saisie2, Bouton(0), Bouton(1). No TabIndex is set
    // here, so moving a declaration would change their results.
    TextBox Saisie1 { this, "Saisie1" };
    TextBox Saisie2 { this, "Saisie2" };
    ControlArray<CommandButton> Bouton { this, "Bouton" };
    Menu mnuFichier { this, "mnuFichier" };
    Menu mnuQuitter { this, "mnuQuitter" };

protected:
    void Construit() override
    {
        Move(0, 0, 6000, 3000);
        // Without this, Form_KeyDown and Form_KeyPress are not called for keys typed in a field,
        // and neither F2 nor the star could be swallowed.
        KeyPreview(true);
        Saisie1.Move(100, 100, 2000, 300);
        Saisie2.Move(100, 500, 2000, 300);
        Bouton.cree(0).Caption("&Créer");
        Bouton(0).Move(100, 900, 1200, 360);
        Bouton.cree(1).Caption("&Valider");
        Bouton(1).Move(1400, 900, 1200, 360);
        // One handler serves the whole array and Index tells the elements apart: pressing the
        // second button writes "Bouton 1".
        Bouton.lie(
            &CommandButton::Click, [this](int Index) { journal << QStringLiteral("Bouton %1").arg(Index); });
        mnuFichier.Caption("&Fichier");
        mnuQuitter.Sous(mnuFichier);
        mnuQuitter.Caption("&Quitter");
        mnuQuitter.Shortcut("Ctrl+Q");
        mnuQuitter.Click = [this] { journal << "Quitter"; };
        Saisie1.GotFocus = [this] { journal << "Saisie1 GotFocus"; };
        Saisie1.LostFocus = [this] {
            // By the time LostFocus runs, the active control is already the one receiving the
            // focus. The "?" covers the case where there is none.
            Control* vers = Screen::ActiveControl();
            journal << "Saisie1 LostFocus vers " + (vers ? vers->Name() : QString("?"));
        };
        // Cancel is passed by reference: true stops the move before LostFocus, false lets
        // LostFocus and then the receiver's GotFocus follow.
        Saisie1.Validate = [this](bool& Cancel) {
            journal << "Saisie1 Validate";
            Cancel = refuseSortie;
        };
        Saisie2.GotFocus = [this] { journal << "Saisie2 GotFocus"; };
        // The new value of KeyAscii is what gets typed: 'a' is 97 and becomes 65, 'A', while a
        // digit set to 0 is dropped. Tests that need the raw characters replace this handler.
        Saisie1.KeyPress = [](int& KeyAscii) {
            // The field takes capitals only and refuses digits.
            if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
            if (KeyAscii >= '0' && KeyAscii <= '9') KeyAscii = 0;
        };
    }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        // Written before the code may be zeroed, so a swallowed key still leaves its trace in the
        // journal.
        journal << QStringLiteral("Form_KeyDown %1 %2").arg(KeyCode).arg(Shift);
        if (KeyCode == vbKeyF2 && avaleF2) KeyCode = 0;
    }
    void Form_KeyPress(int& KeyAscii) override
    {
        // The window keeps stars out of every field.
        if (KeyAscii == '*') KeyAscii = 0;
    }
};

class Clavier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = &Instance<frmSaisie>();
        f->Show();
        // The focus is placed before the journal is emptied, so the GotFocus entry of this set-up
        // does not show up in the tests.
        pilote.focus(f->Saisie1);
        f->journal.clear();
    }
    Pilote pilote;
    frmSaisie* f = nullptr;
};

TEST_F(Clavier, LaFenetreVoitLesTouchesAvantLeControle)
{
    f->Saisie1.KeyDown
        = [&](int& KeyCode, int) { f->journal << QStringLiteral("Saisie1 KeyDown %1").arg(KeyCode); };
    pilote.touche(vbKeyF2, vbShiftMask);
    // 113 is the code of F2 and 1 the Shift mask. The form's entry comes first because of
    // KeyPreview.
    EXPECT_EQ(f->journal, QStringList({ "Form_KeyDown 113 1", "Saisie1 KeyDown 113" }));
}

TEST_F(Clavier, KeyUpSuitKeyDownAvecLeMemeCodeEtLeMasque)
{
    QStringList vus;
    f->Saisie1.KeyDown
        = [&](int& KeyCode, int Shift) { vus << QStringLiteral("down %1 %2").arg(KeyCode).arg(Shift); };
    f->Saisie1.KeyUp
        = [&](int& KeyCode, int Shift) { vus << QStringLiteral("up %1 %2").arg(KeyCode).arg(Shift); };
    pilote.touche(vbKeyF9, vbCtrlMask);
    // 120 is the code of F9 and 2 the Ctrl mask; the release must report the same pair as the
    // press.
    EXPECT_EQ(vus, QStringList({ "down 120 2", "up 120 2" }));
    EXPECT_FALSE(ToucheEnfoncee(vbKeyF9)) << "la touche relâchée n'est plus enfoncée";
}

TEST_F(Clavier, SansKeyPreviewLaFenetreNeVoitPasLesTouchesDuChamp)
{
    f->KeyPreview(false);
    // The flag is set on purpose: if the form still saw the key, F2 would be zeroed and the
    // field's handler would not run.
    f->avaleF2 = true;
    bool vu = false;
    f->Saisie1.KeyDown = [&](int&, int) { vu = true; };
    pilote.touche(vbKeyF2);
    // The field's own KeyPress leaves a star alone, so only the form's handler could remove it.
    pilote.tape("*");
    EXPECT_TRUE(vu);
    EXPECT_TRUE(f->journal.filter("Form_").isEmpty());
    EXPECT_EQ(f->Saisie1.Text(), "*") << "la fenêtre n'avale plus le caractère";
}

TEST_F(Clavier, UneToucheMiseAZeroParLaFenetreNAtteintPasLeControle)
{
    f->avaleF2 = true;
    bool vu = false;
    f->Saisie1.KeyDown = [&](int&, int) { vu = true; };
    pilote.touche(vbKeyF2);
    EXPECT_FALSE(vu);
}

TEST_F(Clavier, UnKeyCodeMisAZeroLaisseQuandMemeVenirLeCaractere)
{
    // As in VB, the key-down is kept from the field but its character still reaches KeyPress.
    QStringList vus;
    f->Saisie1.KeyDown = [&](int& KeyCode, int) {
        // vbKeyA + 1 is the B key, so of the three keys typed only the middle one is zeroed.
        if (KeyCode == vbKeyA + 1) KeyCode = 0;
    };
    // This replaces the handler that turns letters into capitals, which is why the text stays
    // "abc".
    f->Saisie1.KeyPress = [&](int& KeyAscii) { vus << QString(QChar(KeyAscii)); };
    pilote.tape("abc");
    EXPECT_EQ(vus, QStringList({ "a", "b", "c" }));
    EXPECT_EQ(f->Saisie1.Text(), "abc");
}

TEST_F(Clavier, UnCaractereMisAZeroParLaFenetreNAtteintPasLeControle)
{
    QStringList vus;
    // Records what is left after the form's turn: the star is already 0 and does not get here, so
    // two characters arrive out of three.
    f->Saisie1.KeyPress = [&](int& KeyAscii) { vus << QString(QChar(KeyAscii)); };
    pilote.tape("a*b");
    EXPECT_EQ(vus, QStringList({ "a", "b" }));
    EXPECT_EQ(f->Saisie1.Text(), "ab");
}

TEST_F(Clavier, EntreeSurUnBoutonLePresse)
{
    pilote.focus(f->Bouton(0));
    // filter() matches any entry containing "Bouton", and moving the focus has just written
    // "Saisie1 LostFocus vers Bouton". The journal is emptied so that the press alone remains.
    f->journal.clear();
    pilote.touche(vbKeyReturn);
    EXPECT_EQ(f->journal.filter("Bouton"), QStringList({ "Bouton 0" }));
}

TEST_F(Clavier, KeyPressChangeOuAvaleLeCaractere)
{
    pilote.tape("ab1c");
    EXPECT_EQ(f->Saisie1.Text(), "ABC");
}

struct CasSendKeys
{
    const char* touches;
    // The object name of the Qt widget, which carries the index, as in "Bouton(0)". Name() gives
    // plain "Bouton" for both elements and could not tell them apart.
    const char* focusAttendu;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct.
void PrintTo(const CasSendKeys& c, std::ostream* os)
{
    vztest::imprime(os, c.touches);
}

class SendKeysFocus : public Clavier, public ::testing::WithParamInterface<CasSendKeys>
{
};

TEST_P(SendKeysFocus, DeplaceLeFocus)
{
    pilote.envoie(GetParam().touches);
    // An ASSERT, so that the test stops here and does not dereference a null pointer on the next
    // line.
    ASSERT_NE(Screen::ActiveControl(), nullptr);
    EXPECT_EQ(Screen::ActiveControl()->widgetCree()->objectName(), GetParam().focusAttendu);
}

// The fixture starts each case in Saisie1. "{TAB 2}" passes Saisie2 and stops on Bouton(0),
// "{TAB}+{TAB}" goes forward and back, and "+{TAB}" wraps from the first control to the last.
INSTANTIATE_TEST_SUITE_P(Chaines, SendKeysFocus,
    ::testing::Values(CasSendKeys { "{TAB}", "Saisie2" }, CasSendKeys { "{TAB 2}", "Bouton(0)" },
        CasSendKeys { "{TAB}+{TAB}", "Saisie1" }, CasSendKeys { "+{TAB}", "Bouton(1)" }),
    vztest::NomLisible());

struct CasToucheJouee
{
    const char* touches;
    // One "code mask" pair for each key-down, joined by commas: two presses of Down give "40 0,40
    // 0".
    const char* vu;
};

void PrintTo(const CasToucheJouee& c, std::ostream* os)
{
    vztest::imprime(os, c.touches);
}

class SendKeysTouche : public Clavier, public ::testing::WithParamInterface<CasToucheJouee>
{
};

// What the focused field sees of a key string: the VB key code and the Shift mask.
TEST_P(SendKeysTouche, LeChampVoitLaToucheEtSesModificateurs)
{
    QStringList vus;
    f->Saisie1.KeyDown = [&](int& KeyCode, int Shift) {
        // Shift, Ctrl and Alt can raise a key-down of their own. They are left out, so "+{F2}"
        // yields the single entry "113 1".
        if (KeyCode != vbKeyShift && KeyCode != vbKeyControl && KeyCode != vbKeyMenu)
            vus << QStringLiteral("%1 %2").arg(KeyCode).arg(Shift);
    };
    pilote.envoie(GetParam().touches);
    EXPECT_EQ(vus.join(","), GetParam().vu) << GetParam().touches;
}

// "~" and "{ENTER}" must give the same code, 13. The prefixes show up in the mask: "+" as 1 and
// "^" as 2.
INSTANTIATE_TEST_SUITE_P(Chaines, SendKeysTouche,
    ::testing::Values(CasToucheJouee { "{F2}", "113 0" }, CasToucheJouee { "+{F2}", "113 1" },
        CasToucheJouee { "{ENTER}", "13 0" }, CasToucheJouee { "~", "13 0" },
        CasToucheJouee { "^{INSERT}", "45 2" }, CasToucheJouee { "{DOWN 2}", "40 0,40 0" },
        CasToucheJouee { "{ESC}", "27 0" }),
    vztest::NomLisible());

TEST_F(Clavier, AltCAppuieLeBoutonCreer)
{
    pilote.envoie("%c");
    // The filter also keeps the LostFocus entry, since it names the button: the accelerator moves
    // the focus first and presses afterwards.
    EXPECT_EQ(f->journal.filter("Bouton"), QStringList({ "Saisie1 LostFocus vers Bouton", "Bouton 0" }));
}

TEST_F(Clavier, SendKeysTapeDuTexteEtRefuseUneChaineMalFormee)
{
    // DEL is played with the caret after the "b", where there is nothing to delete, so both
    // letters stay, as capitals.
    pilote.envoie("ab{DEL}");
    EXPECT_EQ(f->Saisie1.Text(), "AB");
    // The string is checked during the call itself: an unclosed brace or an unknown key name
    // throws at once, without waiting for events to run.
    EXPECT_THROW(SendKeys("{TAB"), vb::Erreur);
    EXPECT_THROW(SendKeys("{NIMPORTE}"), vb::Erreur);
}

TEST_F(Clavier, SendKeysJoueLesTouchesQuandLesEvenementsPassent)
{
    // Without the second argument the keys are only queued. The focus stays in Saisie1 until
    // DoEvents() plays them.
    SendKeys("{TAB}");
    EXPECT_EQ(Screen::ActiveControl(), &f->Saisie1) << "les touches attendent leur tour";
    DoEvents();
    EXPECT_EQ(Screen::ActiveControl(), &f->Saisie2);
    // With true, the keys have been played when the call returns, so no DoEvents() is needed.
    SendKeys("+{TAB}", true);
    EXPECT_EQ(Screen::ActiveControl(), &f->Saisie1);
}

TEST_F(Clavier, AltEtUneLettreAppuieLeBoutonDeCetAccelerateur)
{
    pilote.envoie("%v");
    EXPECT_EQ(f->journal.filter("Bouton"), QStringList({ "Saisie1 LostFocus vers Bouton", "Bouton 1" }));
    EXPECT_TRUE(pilote.erreurs().isEmpty()) << pilote.descriptionsErreurs().join(",").toStdString();
}

TEST_F(Clavier, LeRaccourciDUnMenuLeChoisit)
{
    pilote.envoie("^q");
    EXPECT_TRUE(f->journal.contains("Quitter"));
    // The same command is reached twice, by shortcut and by menu path. Emptying the journal in
    // between keeps the first "Quitter" from standing in for the second.
    f->journal.clear();
    EXPECT_TRUE(pilote.choisitMenu(*f, { "Fichier", "Quitter" }));
    EXPECT_EQ(f->journal, QStringList({ "Quitter" }));
}

TEST_F(Clavier, LostFocusConnaitLeControleQuiRecoitLeFocus)
{
    pilote.clique(f->Saisie2);
    EXPECT_EQ(f->journal,
        QStringList({ "Saisie1 Validate", "Saisie1 LostFocus vers Saisie2", "Saisie2 GotFocus" }));
}

struct CasPassageFocus
{
    const char* comment;
    // Moves the focus from Saisie1 to Saisie2 in one particular way; the test body is the same for
    // all the ways.
    std::function<void(Pilote&, frmSaisie&)> action;
};

void PrintTo(const CasPassageFocus& c, std::ostream* os)
{
    vztest::imprime(os, c.comment);
}

class PassageFocus : public Clavier, public ::testing::WithParamInterface<CasPassageFocus>
{
};

// By keyboard or by code as by a click, the field that loses the focus knows which control
// receives it.
TEST_P(PassageFocus, LostFocusConnaitLeReceveur)
{
    GetParam().action(pilote, *f);
    DoEvents();
    // The Tab path also writes a Form_KeyDown entry while SetFocus() presses no key. Dropping
    // these entries lets both paths be compared with one list.
    f->journal.removeIf([](const QString& l) { return l.startsWith("Form_"); });
    EXPECT_EQ(
        f->journal, QStringList({ "Saisie1 Validate", "Saisie1 LostFocus vers Saisie2", "Saisie2 GotFocus" }))
        << GetParam().comment;
}

INSTANTIATE_TEST_SUITE_P(Chemins, PassageFocus,
    ::testing::Values(CasPassageFocus { "tabulation", [](Pilote& p, frmSaisie&) { p.envoie("{TAB}"); } },
        CasPassageFocus { "SetFocus", [](Pilote&, frmSaisie& f) { f.Saisie2.SetFocus(); } }),
    vztest::NomLisible());

TEST_F(Clavier, ValidateAnnuleGardeLeFocus)
{
    f->refuseSortie = true;
    pilote.clique(f->Saisie2);
    EXPECT_EQ(Screen::ActiveControl(), &f->Saisie1);
    // A refused Validate ends the move: neither LostFocus nor the other field's GotFocus may
    // follow.
    EXPECT_EQ(f->journal, QStringList({ "Saisie1 Validate" }));
}

TEST_F(Clavier, DechargerLaFenetreNeDonnePasLeFocusAuChampSuivant)
{
    // The fields are taken down one by one: the one holding the focus must not hand it on.
    Unload(*f);
    // The journal is read after Unload, so this test also needs the form object to outlive its
    // unloading.
    EXPECT_FALSE(f->journal.contains(QStringLiteral("Saisie2 GotFocus"))) << f->journal.join(", ").toStdString();
}

TEST_F(Clavier, SimuleClicCliqueQuandLesEvenementsPassent)
{
    SimuleClic(f->Bouton(0));
    EXPECT_TRUE(f->journal.isEmpty());
    DoEvents();
    // The button has no GotFocus handler, hence three entries and not four.
    EXPECT_EQ(f->journal, QStringList({ "Saisie1 Validate", "Saisie1 LostFocus vers Bouton", "Bouton 0" }))
        << "le clic donne le focus au bouton, comme sous Windows";
}

TEST_F(Clavier, ToucheEnAttenteVoitEtAvaleLesEntreesEnAttente)
{
    QWidget* bouton = f->Bouton(1).widget();
    // Posted straight to the field's queue, not played by the pilot, so the key is still pending
    // when ToucheEnAttente looks. Qt owns the event from here on.
    QCoreApplication::postEvent(
        f->Saisie1.widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    // An "a" is not the key asked for, so the answer is false, yet the keystroke is taken off the
    // queue and does not reach the field.
    EXPECT_FALSE(ToucheEnAttente(vbKeyEscape, f->Bouton(1).hWnd()));
    EXPECT_EQ(f->Saisie1.Text(), "") << "la frappe en attente est avalée";
    QCoreApplication::postEvent(
        f->Saisie1.widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(ToucheEnAttente(vbKeyEscape, f->Bouton(1).hWnd()));
    // No Escape is pending this time: a mouse release waiting on the button whose handle is passed
    // is enough for a true answer.
    QCoreApplication::postEvent(bouton,
        new QMouseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), bouton->mapToGlobal(QPointF(2, 2)),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_TRUE(ToucheEnAttente(vbKeyEscape, f->Bouton(1).hWnd()));
    EXPECT_TRUE(f->journal.filter("Bouton").isEmpty()) << "le relâchement en attente ne clique pas";
}

TEST(BoutonsParDefaut, EntreeEtEchapPressentLesBoutonsDefaultEtCancel)
{
    Pilote pilote;
    class frmDialogue : public Form
    {
    public:
        frmDialogue()
            : Form("frmDialogue")
        {
        }
        TextBox Nom { this, "Nom" };
        CommandButton cmdOk { this, "cmdOk" };
        CommandButton cmdAnnuler { this, "cmdAnnuler" };
        QStringList journal;

    protected:
        void Construit() override
        {
            // Lets Enter press cmdOk while the focus is in the text box; Cancel does the same for
            // Escape and cmdAnnuler.
            cmdOk.Default(true);
            cmdAnnuler.Cancel(true);
            cmdOk.Click = [this] { journal << "Ok"; };
            cmdAnnuler.Click = [this] { journal << "Annuler"; };
        }
    };
    auto& f = Nouvelle<frmDialogue>();
    f.Show();
    EXPECT_EQ(Screen::ActiveControl(), &f.Nom);
    pilote.touche(vbKeyReturn);
    // Puts the focus back in the field, so that Escape too is pressed from a text box and not from
    // a button.
    pilote.focus(f.Nom);
    pilote.touche(vbKeyEscape);
    EXPECT_EQ(f.journal, QStringList({ "Ok", "Annuler" }));
}

TEST(CodesTouches, CorrespondanceAvecQt)
{
    EXPECT_EQ(codeTouche(Qt::Key_F10, false), vbKeyF10);
    // The second argument says whether the key is on the numeric pad: with true, 5 gives
    // vbKeyNumpad0 + 5 and not the code of the digit row.
    EXPECT_EQ(codeTouche(Qt::Key_Plus, true), vbKeyAdd);
    EXPECT_EQ(codeTouche(Qt::Key_Return, false), vbKeyReturn);
    EXPECT_EQ(codeTouche(Qt::Key_Q, false), 81);
    EXPECT_EQ(codeTouche(Qt::Key_5, true), vbKeyNumpad0 + 5);
    // A round trip from VB to Qt and back: each code must survive both conversions.
    for (int vb : { vbKeyF2, vbKeyEscape, vbKeyInsert, vbKeyDelete, vbKeyDown, vbKeyA })
        EXPECT_EQ(codeTouche(toucheQt(vb), false), vb);
    EXPECT_EQ(masqueShift(Qt::ShiftModifier | Qt::AltModifier), vbShiftMask | vbAltMask);
}

TEST(CodesTouches, LaPonctuationNEstPasUneToucheDeDeplacement)
{
    // "(" has the character code of Down, "#" that of End: typed in a formula they stay text.
    EXPECT_EQ(codeTouche(Qt::Key_ParenLeft, false), 53);
    // 51 is the code of the 3 key, as 53 above is that of the 5 key: the sign is reported as the
    // digit key that carries it.
    EXPECT_EQ(codeTouche(Qt::Key_NumberSign, false), 51);
    // Walks the signs from "!" (33) to "/" (47). Left unconverted, their character codes would
    // fall among those of the arrows, Insert and Delete.
    for (int qt = Qt::Key_Exclam; qt <= Qt::Key_Slash; ++qt) {
        const int vb = codeTouche(qt, false);
        EXPECT_FALSE(vb >= vbKeySpace && vb <= 47) << QChar(qt).toLatin1() << " gives " << vb;
    }
}

} // namespace

namespace {

// A window of the toolkit's own (the help) that a modal window carries above itself, active.
QDialog& fenetreAuDessus(Form& modale)
{
    auto* aide = new QDialog(modale.widgetCree()->window());
    // Closing the window also deletes it, so callers must hold it through a QPointer, which turns
    // null at that moment.
    aide->setAttribute(Qt::WA_DeleteOnClose);
    aide->setWindowFlags(aide->windowFlags() | Qt::Window);
    aide->show();
    aide->activateWindow();
    // Lets the activation take effect before the caller checks which window is active.
    QCoreApplication::processEvents();
    return *aide;
}

} // namespace

// The keys go to the active window: the help a modal box carries above itself, once it is
// active, takes Escape (and closes), and the box does not see it.
TEST(ClavierModal, UneFenetrePorteeParLaFenetreModaleEtActivePrendLesTouches)
{
    Pilote pilote;
    frmSaisie& f = Instance<frmSaisie>();
    bool aideFermee = false;
    bool modaleOuverte = false;
    // Registered before Show(vbModal), because that call returns only once the modal window is
    // gone; the function runs while it is open.
    pilote.pendantModal([&](Form& modale) {
        QPointer<QDialog> aide(&fenetreAuDessus(modale));
        ASSERT_EQ(QApplication::activeWindow(), aide.data());
        Pilote::envoie(QStringLiteral("{ESC}"));
        // A closed help window may be already deleted or merely hidden; both count as closed.
        aideFermee = !aide || !aide->isVisible();
        // Read before Hide() below, which would make it false in any case.
        modaleOuverte = modale.Visible();
        if (aide) aide->close();
        // Ends the modal state, so that f.Show(vbModal) can return and the checks after it can
        // run.
        modale.Hide();
    });
    f.Show(vbModal);
    EXPECT_TRUE(aideFermee);
    EXPECT_TRUE(modaleOuverte);
    // 27 is Escape. With KeyPreview on, the form would have written this entry had the key come to
    // it.
    EXPECT_FALSE(f.journal.contains(QStringLiteral("Form_KeyDown 27 0")))
        << f.journal.join(u'|').toStdString();
}
