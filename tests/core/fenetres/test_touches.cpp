// The keys of every window: a button of the array `Bouton` is pressed by the key its caption
// names, as a user would press it; F1 opens the help; the grid shortcuts, the wheel and the
// pending-key test.

#include "tests/core/fenetres/test_chaine_fenetres.h"

#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/communs.h"

#include "tests/support/noms.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace chainetest;

namespace {

// Gives the tests a window built from a list of captions and a way to type into it. The result of
// a key is read in f.journal, where the handler of a pressed button leaves its text, so a test
// compares that list with the buttons it expects, in order.
class Touches : public AvecChaine
{
protected:
    // The captions go in before Show, just as the subclasses below fill legendes before they call
    // FrmTest::Construit, because the buttons are made from them while the window is being built.
    // A caption is the button's text, a semicolon, then the key's name.
    FrmTest& fenetre(const QStringList& legendes)
    {
        FrmTest& f = nouvelle(QStringLiteral("FrmTouches"));
        f.legendes = legendes;
        f.Show();
        forms::DoEvents();
        // The focus is asked for once the pending events of Show have run, and the events run
        // again after it, so that the key sent by appuie finds Champ focused.
        f.Champ.SetFocus();
        forms::DoEvents();
        return f;
    }
    // Presses the key into the focused field, then lets the posted click arrive.
    void appuie(FrmTest& f, int code, int shift = 0)
    {
        pilote->touche(code, shift);
        // The click is posted, not made during the key press, hence the wait. It ends at the first
        // journal entry; when no button answers it runs to its limit, and an empty journal
        // afterwards means that no click came. A journal that already holds an entry ends the wait
        // at once, so a second call in the same test needs an empty one.
        pilote->attend([&] { return !f.journal.isEmpty(); }, 300);
    }
};

struct CasTouche
{
    // Becomes the end of the test's name, where gtest accepts ASCII letters, digits and
    // underscores, and must differ from one case to the next: hence "Entree" without its accent.
    const char* nom;
    int code;
    const char* presse; // the button's text, or "" for none
};
class ToucheBouton : public Touches, public ::testing::WithParamInterface<CasTouche>
{
};

TEST_P(ToucheBouton, LaToucheDeLaLegendePresseLeBouton)
{
    // The order of the captions matters, since the first one that matches wins. "&Aide;F1" stands
    // before "&Liste;f12 ", so F12 stops at Aide and doesn't get as far as Liste. "Sans touche"
    // has no semicolon and names no key; no case expects it.
    FrmTest& f = fenetre({ QStringLiteral("&Valider;F2"), QStringLiteral("&Quitter;Echap"),
        QStringLiteral("&Ok;Entrée"), QStringLiteral("&Aide;F1"), QStringLiteral("Plus;+"),
        QStringLiteral("Moins;-"), QStringLiteral("&Liste;f12 "), QStringLiteral("Sans touche") });
    appuie(f, GetParam().code);
    const QString attendu = QString::fromUtf8(GetParam().presse);
    // An empty text has to become an empty list: a list holding one empty string has size 1 and
    // would never equal the journal of a key that presses nothing.
    EXPECT_EQ(f.journal, attendu.isEmpty() ? QStringList() : QStringList { attendu });
}
// F3 and F9 are named by no caption and contain none of the captions' key names, so they are the
// cases where the journal stays empty.
INSTANTIATE_TEST_SUITE_P(Touches, ToucheBouton,
    ::testing::Values(CasTouche { "F2", forms::vbKeyF2, "Valider" },
        CasTouche { "Echap", forms::vbKeyEscape, "Quitter" },
        CasTouche { "Entree", forms::vbKeyReturn, "Ok" },
        CasTouche { "PlusNumerique", forms::vbKeyAdd, "Plus" },
        CasTouche { "MoinsNumerique", forms::vbKeySubtract, "Moins" },
        // F1 only opens the help; F10 and F12 contain "F1" and press it first.
        CasTouche { "F10", forms::vbKeyF10, "Aide" }, CasTouche { "F12", forms::vbKeyF12, "Aide" },
        CasTouche { "F3", forms::vbKeyF3, "" }, CasTouche { "F9", forms::vbKeyF9, "" }),
    [](const auto& info) { return std::string(info.param.nom); });

// The name a caption gives each function key: the key table's codes are consecutive from F1.
TEST(NomsTouche, ChaqueToucheDeFonctionPorteSonNumero)
{
    const int codes[] = { forms::vbKeyF2, forms::vbKeyF3, forms::vbKeyF4, forms::vbKeyF5, forms::vbKeyF6,
        forms::vbKeyF7, forms::vbKeyF8, forms::vbKeyF9, forms::vbKeyF10, forms::vbKeyF11, forms::vbKeyF12 };
    // Starts at 2 because the array starts at F2, and goes up by one with each code: the eleventh
    // and last, F12, must give "F12". F1 is left out of the loop since its name is empty, which is
    // also why a caption ending in ";F1" is not pressed by F1 itself.
    int numero = 2;
    for (const int code : codes)
        EXPECT_EQ(core::NomsTouche(code), QStringLiteral("F%1").arg(numero++)) << code;
    EXPECT_EQ(core::NomsTouche(forms::vbKeyF1), QString()) << "F1 opens the help, it presses no button";
}

TEST_F(Touches, LaLegendeSeComparePaSousChaineSansRegardALaCasse)
{
    // The spaces around "esc" and its lower case must not prevent the match. With "Echap" and
    // "Ech" in the other tests, this makes three spellings that the Escape key answers to. The
    // journal gets the bare text, without the ampersand or the key part.
    FrmTest& f = fenetre({ QStringLiteral("&Annuler; esc ") });
    appuie(f, forms::vbKeyEscape);
    EXPECT_EQ(f.journal, QStringList { QStringLiteral("Annuler") });
}

TEST_F(Touches, UnBoutonDesactiveEstPasseAuProfitDuSuivant)
{
    FrmTest& f = fenetre({ QStringLiteral("&Quitter;Echap"), QStringLiteral("&Annuler;Echap") });
    // Both captions name Escape, so button 0 would win if it were enabled. Disabling it must send
    // the search on to button 1, not end it.
    f.Bouton(0).Enabled(false);
    appuie(f, forms::vbKeyEscape);
    EXPECT_EQ(f.journal, QStringList { QStringLiteral("Annuler") });
}

TEST_F(Touches, SeulLePremierBoutonQuiConvientEstPresse)
{
    FrmTest& f = fenetre({ QStringLiteral("&Valider;F2"), QStringLiteral("&Encore;F2") });
    appuie(f, forms::vbKeyF2);
    // appuie stops waiting at the first click. A second click, posted for "Encore", could still be
    // in the queue, and running the events here lets it reach the journal and fail the comparison.
    forms::DoEvents();
    EXPECT_EQ(f.journal, QStringList { QStringLiteral("Valider") });
}

// A window with a button that names F2 in its caption but stands outside the array Bouton.
class FrmAutresBoutons : public FrmTest
{
public:
    FrmAutresBoutons()
        : FrmTest(QStringLiteral("FrmAutres"))
    {
        // Without this handler the journal would stay empty even if the button were pressed, and
        // the test would prove nothing.
        Autre.Click = [this] { journal << QStringLiteral("Autre"); };
    }
    qorctl::StdBout Autre { this, QStringLiteral("Autre") };

protected:
    void Construit() override
    {
        // The array gets one button that names no key, so nothing in it can answer F2 and any
        // entry in the journal would have to come from Autre.
        legendes = { QStringLiteral("Sans touche") };
        FrmTest::Construit();
        Autre.Caption(QStringLiteral("&Valider;F2"));
        Autre.Move(240, 1800, 1500, 420);
    }
};

TEST_F(Touches, UnBoutonQuiNeSAppellePasBoutonNEstJamaisPresse)
{
    // fenetre makes a plain FrmTest, so its steps are repeated here for the subclass: show, focus
    // the field, run the events.
    auto& f = forms::Nouvelle<FrmAutresBoutons>();
    f.Show();
    f.Champ.SetFocus();
    forms::DoEvents();
    appuie(f, forms::vbKeyF2);
    EXPECT_TRUE(f.journal.isEmpty());
}

// The key's first button sits in a panel the user cannot reach (the print dialog's progress
// panel while it asks its parameters): it is passed over, without error, for the next one.
class FrmPanneau : public FrmTest
{
public:
    // With cache true the panel is hidden, with false it is visible but disabled. Both must put
    // its button out of reach.
    explicit FrmPanneau(bool cache)
        : FrmTest(QStringLiteral("FrmPanneau"))
        , m_cache(cache)
    {
    }
    forms::Panel Panneau { this, QStringLiteral("Panneau") };

protected:
    void Construit() override
    {
        legendes = { QStringLiteral("&Interrompre;Ech"), QStringLiteral("&Annuler;Ech") };
        FrmTest::Construit();
        Panneau.Move(0, 1800, 5400, 600);
        // Bouton(0) exists only once FrmTest::Construit has run. Its own Visible and Enabled are
        // left alone, so the state of the panel is the one thing that can disqualify it. The new
        // position is given after the change of container and fits in the panel: 60 + 420 = 480,
        // for a height of 600.
        Bouton(0).Container(Panneau);
        Bouton(0).Move(240, 60, 1500, 420);
        if (m_cache)
            Panneau.Visible(false);
        else
            Panneau.Enabled(false);
    }

private:
    bool m_cache;
};

TEST_F(Touches, UnBoutonDansUnPanneauHorsDePorteeEstPasse)
{
    for (const bool cache : { true, false }) {
        auto& f = forms::Nouvelle<FrmPanneau>(cache);
        f.Show();
        f.Champ.SetFocus();
        forms::DoEvents();
        appuie(f, forms::vbKeyEscape);
        EXPECT_EQ(f.journal, QStringList { QStringLiteral("Annuler") }) << (cache ? "caché" : "désactivé");
        // Passing over the button must be silent: pressing a control that can't take the focus
        // must not end in a message box.
        EXPECT_TRUE(pilote->messages().boites().isEmpty()) << (cache ? "caché" : "désactivé");
        // The window is unloaded before the next turn, so that the second case types into its own
        // window with no other left open.
        forms::Unload(f);
    }
}

TEST_F(Touches, UneToucheAvecModificateurNePresseRien)
{
    FrmTest& f = fenetre({ QStringLiteral("&Valider;F2") });
    // Two modifiers are tried in a row and the journal is read once: a click caused by either
    // would show. Each call waits to its limit, as no click is expected.
    appuie(f, forms::vbKeyF2, forms::vbShiftMask);
    appuie(f, forms::vbKeyF2, forms::vbCtrlMask);
    EXPECT_TRUE(f.journal.isEmpty());
}

TEST_F(Touches, UnChampQuiGardeLeFocusEmpecheLeClic)
{
    FrmTest& f = fenetre({ QStringLiteral("&Ok;Entrée") });
    // The field refuses to lose the focus. The button can be clicked only if the focus leaves the
    // field, so Return must press nothing and Champ must still be the active control.
    f.Champ.Validate = [](bool& Cancel) { Cancel = true; };
    appuie(f, forms::vbKeyReturn);
    EXPECT_TRUE(f.journal.isEmpty());
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Champ);

    // Same window, same key, but no refusal any more: the button is now pressed, which shows that
    // the validation alone held the click back.
    f.Champ.Validate = nullptr;
    appuie(f, forms::vbKeyReturn);
    EXPECT_EQ(f.journal, QStringList { QStringLiteral("Ok") });
}

// Stands in for the help window and notes the topics asked for. The summary is noted as 0, so
// opening it by mistake can't be taken for the topic 4242.
struct Aide : core::VisionneurAide
{
    QList<long> rubriques;
    bool afficheRubrique(const QString&, long rubrique) override
    {
        rubriques << rubrique;
        return true;
    }
    bool afficheSommaire(const QString&) override
    {
        rubriques << 0;
        return true;
    }
};

TEST_F(Touches, F1OuvreLAideEtF10NAtteintJamaisLeMenu)
{
    Aide aide;
    core::installeVisionneurAide(&aide);
    core::programme().FichierAide = QStringLiteral("C:\\vurezo.chm");
    FrmTest& f = fenetre({ QStringLiteral("&Aide;F1") });
    f.HelpContextID(4242);
    int code = forms::vbKeyF1;
    // Called directly, not through pilote, because the test needs the key code that comes back by
    // reference: 0 means that the key has been used up and goes no further.
    core::GereTouches(f, code, 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(aide.rubriques, QList<long> { 4242 });
    // Runs a click that might have been posted, so that the empty journal means something: F1
    // opens the help without also pressing the button whose caption names it.
    forms::DoEvents();
    EXPECT_TRUE(f.journal.isEmpty());

    // F10 never reaches the menu bar, and presses "F1" since its name contains it.
    code = forms::vbKeyF10;
    core::GereTouches(f, code, 0);
    EXPECT_EQ(code, 0);
    pilote->attend([&] { return !f.journal.isEmpty(); }, 300);
    EXPECT_EQ(f.journal, QStringList { QStringLiteral("Aide") });
    // No caption names F2, so the code must come back unchanged and the key stays available to the
    // focused control.
    code = forms::vbKeyF2;
    core::GereTouches(f, code, 0);
    EXPECT_EQ(code, forms::vbKeyF2);
    // The viewer was installed by address and lives on this test's stack, so it is removed before
    // it disappears. The checks above are EXPECT and not ASSERT: a failed one doesn't leave the
    // function before this line.
    core::installeVisionneurAide(nullptr);
}

// A window with one scroll bar, from 0 to 10 in steps of 3. The expected values of the wheel cases
// follow from these three numbers.
class FrmBarre : public forms::Form
{
public:
    FrmBarre()
        : Form(QStringLiteral("FrmBarre"))
    {
    }
    forms::VScrollBar Barre { this, QStringLiteral("Barre") };

protected:
    void Construit() override
    {
        Barre.Move(0, 0, 255, 2000);
        Barre.Min(0);
        Barre.Max(10);
        Barre.SmallChange(3);
    }
};

struct CasMolette
{
    int valeur;
    int delta;
    int attendu;
};

void PrintTo(const CasMolette& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur, c.delta);
}
class Molette : public AvecChaine, public ::testing::WithParamInterface<CasMolette>
{
};

TEST_P(Molette, UnMessageDeplaceDUnPetitPasAuPlus)
{
    auto& f = forms::Nouvelle<FrmBarre>();
    f.Show();
    f.Barre.Value(GetParam().valeur);
    // Builds the wheel message's wParam, which carries the signed movement in its high word. Going
    // through quint16 keeps the sign bits within 16 bits: -120 becomes 0xFF88, then 0xFF880000
    // after the shift.
    const long wParam = static_cast<long>(static_cast<quint16>(static_cast<qint16>(GetParam().delta))) << 16;
    core::Molette(f.Barre, wParam);
    EXPECT_EQ(f.Barre.Value(), GetParam().attendu);
}
// A negative movement raises the value and a positive one lowers it. -240 is two notches but moves
// 4 to 7, one step of 3, like -120. Half a notch, 60 either way, leaves 4 alone. The ends hold: 9
// + 3 stops at 10 and 2 - 3 stops at 0.
INSTANTIATE_TEST_SUITE_P(Cas, Molette,
    ::testing::Values(CasMolette { 4, -240, 7 }, CasMolette { 4, -120, 7 }, CasMolette { 9, -120, 10 },
        CasMolette { 4, -60, 4 }, CasMolette { 4, 60, 4 }, CasMolette { 4, 240, 1 }, CasMolette { 2, 120, 0 },
        CasMolette { 0, 120, 0 }, CasMolette { 10, -120, 10 }),
    vztest::NomLisible());

// Replaces the grid by a recorder: its methods do nothing but note their name, so the order of the
// calls can be checked, and style is set by the case.
struct Grille : core::GrilleTouches
{
    long style = 0;
    QStringList appels;
    long Style() const override { return style; }
    void Insere() override { appels << QStringLiteral("Insere"); }
    void Supprime() override { appels << QStringLiteral("Supprime"); }
    void RestitutionEnvironnementOrigine() override { appels << QStringLiteral("Restitution"); }
    void MajEcran(bool) override { appels << QStringLiteral("MajEcran"); }
};

struct CasGrille
{
    const char* nom;
    int code;
    int shift;
    long style;
    bool agit;
    bool resultat;
    const char* appels;
    // 0 when the shortcut has used the key up, otherwise the code as it was given.
    int codeApres;
};
class ToucheGrille : public ::testing::TestWithParam<CasGrille>
{
};

TEST_P(ToucheGrille, RaccourcisDeLaGrille)
{
    const CasGrille& c = GetParam();
    Grille g;
    g.style = c.style;
    int code = c.code;
    EXPECT_EQ(core::GereTouchesGrille(g, code, c.shift, c.agit), c.resultat);
    // The names are joined by spaces in the order of the calls, and no call at all gives "", the
    // same as an empty appels.
    EXPECT_EQ(g.appels.join(u' '), QString::fromUtf8(c.appels));
    EXPECT_EQ(code, c.codeApres);
}
constexpr int Ctrl = forms::vbCtrlMask;
constexpr int CtrlAlt = forms::vbCtrlMask | forms::vbAltMask;
// The result and the calls are separate matters. Ctrl+Insert with agit false still returns true
// but inserts nothing, and Ctrl+P returns true without a call once the style is 1024. The style
// 256 stops deletion: Ctrl+Delete and F10 then return false and keep their code, while a deletion
// that takes place sets it to 0. Insertion leaves its code as it was.
INSTANTIATE_TEST_SUITE_P(Cas, ToucheGrille,
    ::testing::Values(CasGrille { "CtrlAltO", 'O', CtrlAlt, 0, true, true, "Restitution MajEcran", 'O' },
        CasGrille { "CtrlAltSuppr", forms::vbKeyDelete, CtrlAlt, 0, true, true, "", forms::vbKeyDelete },
        CasGrille { "CtrlAltX", 'X', CtrlAlt, 0, true, false, "", 'X' },
        CasGrille { "CtrlPInterdite", 'P', Ctrl, 1024, true, true, "", 'P' },
        CasGrille { "CtrlPPermise", 'P', Ctrl, 0, true, false, "", 'P' },
        CasGrille { "CtrlInser", forms::vbKeyInsert, Ctrl, 0, true, true, "Insere", forms::vbKeyInsert },
        CasGrille { "CtrlInserSansAgir", forms::vbKeyInsert, Ctrl, 0, false, true, "", forms::vbKeyInsert },
        CasGrille { "CtrlSuppr", forms::vbKeyDelete, Ctrl, 0, true, true, "Supprime", 0 },
        CasGrille { "CtrlSupprFigee", forms::vbKeyDelete, Ctrl, 256, true, false, "", forms::vbKeyDelete },
        CasGrille { "CtrlEchap", forms::vbKeyEscape, Ctrl, 256, true, true, "", forms::vbKeyEscape },
        CasGrille { "F9", forms::vbKeyF9, 0, 0, true, true, "Insere", forms::vbKeyF9 },
        CasGrille { "F10", forms::vbKeyF10, 0, 0, true, true, "Supprime", 0 },
        CasGrille { "F10Figee", forms::vbKeyF10, 0, 256, true, false, "", forms::vbKeyF10 },
        CasGrille { "Autre", forms::vbKeyF2, 0, 0, true, false, "", forms::vbKeyF2 }),
    [](const auto& info) { return std::string(info.param.nom); });

// Notes the flag of each report asked for, in order, in place of making the report.
struct Rapport : core::RapportFormulaire
{
    QList<int> drapeaux;
    void ReportInit(forms::Form&, int drapeau) override { drapeaux << drapeau; }
};

TEST_F(Touches, CtrlMajEtUnMotDeCodeLancentLeRapport)
{
    Rapport rapport;
    core::installeRapportFormulaire(&rapport);
    FrmTest& f = fenetre({});
    const int cm = forms::vbCtrlMask | forms::vbShiftMask;
    // The letters arrive one key at a time, so the word has to be remembered between the calls.
    // This complete one accounts for the first expected flag, 1.
    for (QChar c : QStringLiteral("ZUMO"))
        core::TouchesRapportForm(f, c.unicode(), cm);
    for (QChar c : QStringLiteral("VOR"))
        core::TouchesRapportForm(f, c.unicode(), cm);
    core::TouchesRapportForm(f, 'X', 0); // a key without modifier starts over
    core::TouchesRapportForm(f, 'K', cm);
    for (QChar c : QStringLiteral("VORK"))
        core::TouchesRapportForm(f, c.unicode(), forms::vbCtrlMask); // Ctrl alone adds nothing
    core::TouchesRapportForm(f, 'W', cm);
    core::programme().LigneCommande = QStringLiteral("vurezo autotest");
    // The same key is sent before and after the command line receives "autotest", and a single 3
    // is expected: the W counts only with that word present.
    core::TouchesRapportForm(f, 'W', cm);
    // The parentheses around the list keep the macro from taking its comma as a separator between
    // arguments.
    EXPECT_EQ(rapport.drapeaux, (QList<int> { 1, 3 }));
    core::installeRapportFormulaire(nullptr);
}

TEST_F(Touches, ToucheEnAttenteVideLesEntreesEnAttente)
{
    FrmTest& f = fenetre({ QStringLiteral("&Arrêter;Echap") });
    QWidget* champ = f.Champ.widget();
    // Posted and not sent, so the events stay in the queue for ToucheEnAttente to find. The queue
    // owns them from here on, which is why nothing deletes them.
    QCoreApplication::postEvent(
        champ, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(champ, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(core::ToucheEnAttente(forms::vbKeyEscape, f.hWnd()));
    EXPECT_EQ(f.Champ.Text(), QString()); // the letter was swallowed too
    // The first call took Escape out of the queue, so asking again must find nothing. One key
    // press can't interrupt twice.
    EXPECT_FALSE(core::ToucheEnAttente(forms::vbKeyEscape, f.hWnd()));

    QWidget* bouton = f.Bouton(0).widget();
    // Releasing the mouse over the button whose handle is passed counts as the key: the next call
    // returns true with no Escape in the queue.
    QCoreApplication::postEvent(bouton,
        new QMouseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), bouton->mapToGlobal(QPointF(2, 2)),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_TRUE(core::ToucheEnAttente(forms::vbKeyEscape, f.Bouton(0).hWnd()));
    QCoreApplication::postEvent(champ, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    EXPECT_FALSE(core::ToucheEnAttente(forms::vbKeyEscape, f.Bouton(0).hWnd()));
    // Lets through whatever the calls might have left behind. The empty journal shows that neither
    // the release nor the F2 turned into a click on the button.
    forms::DoEvents();
    EXPECT_TRUE(f.journal.isEmpty());
}

} // namespace
