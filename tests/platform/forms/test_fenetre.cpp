// Life cycle of windows: load, show, modal display, unload and its refusals, default instances,
// creation by name, activation and the MDI frame.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/mdi.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/vb/erreur.h"
#include "platform/win/processus.h"
#include "tests/support/noms.h"

using namespace forms;

namespace {

// Log shared by the journaling windows and the MDI frame below. Handlers append to it in the order
// they run, so tests compare it to check the order of events as well as their presence. It
// outlives a single test, which is why the fixture clears it.
QStringList journal;

class frmJournal : public Form
{
public:
    explicit frmJournal(const QString& name = "frmJournal")
        : Form(name)
    {
    }
    // Number of unload queries still to refuse. With 1, the first Unload is refused and the second
    // goes through, so a test can check the refusal and then unload the same window.
    int refuse = 0;
    int refuseUnload = 0;
    // ScaleWidth as Form_Resize saw it, at each call.
    QList<double> largeursVues;
    // Makes the window unload itself from inside its own Load event, before Show can display it.
    bool dechargeAuChargement = false;
    int valeur = 0;
    Label lbl { this, "lbl" };

protected:
    // The caption takes the instance's name, so windows of one class made under different names
    // can be told apart by title. At 15 twips per pixel, 4800 by 3600 is 320 by 240 pixels.
    void Construit() override
    {
        Caption(Name());
        Move(0, 0, 4800, 3600);
    }
    void Form_Load() override
    {
        journal << Name() + " Load";
        if (dechargeAuChargement) Unload(*this);
    }
    void Form_Activate() override { journal << Name() + " Activate"; }
    void Form_Deactivate() override { journal << Name() + " Deactivate"; }
    // The entry is written before the decision, so a refused query appears in the journal too. It
    // carries the mode, which is how the tests tell a close from the system box (0) from an Unload
    // by the code (1), the end of a session (2 or 3) or the closing of the MDI frame (4).
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        journal << QStringLiteral("%1 QueryUnload %2").arg(Name()).arg(UnloadMode);
        if (refuse > 0) {
            --refuse;
            Cancel = 1;
        }
    }
    // Second chance to refuse, once the query has been accepted. It has its own counter so that a
    // test can choose which of the two events cancels.
    void Form_Unload(int& Cancel) override
    {
        journal << Name() + " Unload";
        if (refuseUnload > 0) {
            --refuseUnload;
            Cancel = 1;
        }
    }
    // Reads the width during the event: a size applied only after the handler would leave the old
    // width here.
    void Form_Resize() override { largeursVues << ScaleWidth(); }
};

// A separate type gives a second default instance, since Instance<> is keyed by class; the events
// are logged in the same way under the other name.
class frmAutre : public frmJournal
{
public:
    frmAutre()
        : frmJournal("frmAutre")
    {
    }
};

class Fenetre : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so the pilot starts afresh, but the journal is
    // global and would still hold the previous test's entries.
    void SetUp() override { journal.clear(); }
    Pilote pilote;
};

TEST_F(Fenetre, ShowChargeActiveEtUnloadDemandeAvantDeDecharger)
{
    auto& f = Instance<frmJournal>();
    f.Show();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Forms(), QList<Form*>({ &f }));
    EXPECT_EQ(Screen::ActiveForm(), &f);
    EXPECT_TRUE(Unload(f));
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_EQ(journal,
        QStringList(
            { "frmJournal Load", "frmJournal Activate", "frmJournal QueryUnload 1", "frmJournal Unload" }));
}

TEST_F(Fenetre, QueryUnloadQuiRefuseGardeLaFenetre)
{
    auto& f = Instance<frmJournal>();
    f.refuse = 1;
    f.Show();
    EXPECT_FALSE(Unload(f));
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(Unload(f));
}

TEST_F(Fenetre, UnloadQuiAnnuleGardeLaFenetre)
{
    auto& f = Instance<frmJournal>();
    f.refuseUnload = 1;
    f.Show();
    EXPECT_FALSE(Unload(f));
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Forms(), QList<Form*>({ &f }));
    // mid(2) skips the Load and Activate entries. Both unload events are present because the
    // refusal comes from the second one.
    EXPECT_EQ(journal.mid(2), QStringList({ "frmJournal QueryUnload 1", "frmJournal Unload" }));
    EXPECT_TRUE(Unload(f));
    EXPECT_FALSE(f.Loaded());
}

TEST_F(Fenetre, ResizeVoitLaNouvelleTaille)
{
    auto& f = Instance<frmJournal>();
    f.Show();
    ASSERT_FALSE(f.largeursVues.isEmpty()) << "Resize vient au premier affichage";
    // Taken after Show, once the window has its first size. 1500 twips are exactly 100 pixels, so
    // the new width can be compared without a rounding margin.
    const double avant = f.ScaleWidth();
    f.Width(f.Width() + 1500);
    DoEvents();
    ASSERT_FALSE(f.largeursVues.isEmpty());
    EXPECT_DOUBLE_EQ(f.largeursVues.last(), avant + 1500);
}

TEST_F(Fenetre, UneFenetreAfficheeMontreeModaleDonne400)
{
    auto& f = Instance<frmJournal>();
    f.Show();
    try {
        f.Show(vbModal);
        // FAIL leaves the test at once, so this line is reached only when no error was raised.
        FAIL() << "400 attendue";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 400);
    }
    // Error 400 must come before any modal loop starts: no wait was cut short by the pilot, and no
    // window is left registered as modal.
    EXPECT_EQ(pilote.modalesBloquees(), 0);
    EXPECT_EQ(fenetreModale(), nullptr);
}

TEST_F(Fenetre, UnloadDansSonPropreUnloadEstSansEffet)
{
    // Both handlers unload the window that is already being unloaded. The inner calls must do
    // nothing, otherwise they would recurse; one call of Form_Unload shows that the outer Unload
    // alone did the work.
    class frmRecursive : public Form
    {
    public:
        frmRecursive()
            : Form("frmRecursive")
        {
        }
        int appels = 0;

    protected:
        void Form_QueryUnload(int&, int) override { Unload(*this); }
        void Form_Unload(int&) override
        {
            ++appels;
            Unload(*this);
        }
    };
    auto& f = Nouvelle<frmRecursive>();
    f.Show();
    EXPECT_TRUE(Unload(f));
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.appels, 1);
}

TEST_F(Fenetre, LaCaseSystemeDemandeAvecLeMode0)
{
    auto& f = Instance<frmJournal>();
    f.Show();
    pilote.fermeParCaseSysteme(f);
    EXPECT_TRUE(journal.contains("frmJournal QueryUnload 0"));
    EXPECT_TRUE(Forms().isEmpty());
}

TEST_F(Fenetre, LInstanceParDefautRepartNeuveApresUnload)
{
    // valeur is a plain member that no event resets. It keeps 7 through repeated Instance calls
    // while the window lives, so reading 0 after the unload shows that a new object was built.
    Instance<frmJournal>().valeur = 7;
    Instance<frmJournal>().Show();
    EXPECT_EQ(Instance<frmJournal>().valeur, 7);
    Unload(Instance<frmJournal>());
    DoEvents();
    EXPECT_EQ(Instance<frmJournal>().valeur, 0);
}

TEST_F(Fenetre, ToucherUnControleChargeLaFenetre)
{
    auto& f = Instance<frmJournal>();
    EXPECT_FALSE(f.Loaded());
    // Getting the instance does not load it; setting a property of one of its controls does. Load
    // runs, but the window stays hidden and no Activate is logged.
    f.lbl.Caption("x");
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(journal, QStringList({ "frmJournal Load" }));
}

TEST_F(Fenetre, UneFenetreDechargeeDansSonLoadDonneLErreur364)
{
    auto& f = Instance<frmJournal>();
    f.dechargeAuChargement = true;
    try {
        f.Show();
        FAIL() << "364 attendue";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 364);
    }
    EXPECT_FALSE(f.Loaded());
}

TEST_F(Fenetre, UneModaleDechargeeDansSonLoadDonneAussiLErreur364)
{
    auto& f = Instance<frmJournal>();
    f.dechargeAuChargement = true;
    // Limits the wait to 50 ms: if the modal loop were entered by mistake, the pilot would end it
    // and count it as blocked instead of hanging the test.
    pilote.delaiModal = 50;
    int erreur = 0;
    try {
        f.Show(vbModal);
    } catch (const vb::Erreur& e) {
        erreur = e.numero();
    }
    EXPECT_EQ(erreur, 364);
    EXPECT_EQ(pilote.modalesBloquees(), 0) << "aucune attente sur une fenêtre déjà partie";
    EXPECT_EQ(fenetreModale(), nullptr);
}

TEST_F(Fenetre, DoEventsRendLeNombreDeFenetresChargees)
{
    EXPECT_EQ(DoEvents(), 0);
    Instance<frmJournal>().Show();
    // Loaded but never shown: it still counts, hence 2 from DoEvents below.
    Load(Instance<frmAutre>());
    EXPECT_EQ(DoEvents(), 2);
}

TEST_F(Fenetre, ShowModalAttendQueLaFenetreSoitCachee)
{
    auto& f = Instance<frmJournal>();
    bool vueModale = false;
    // The action must be registered before Show(vbModal), which does not return until the modal
    // display ends. Hiding the window is enough to end it, and leaves the window loaded with its
    // state readable by the caller.
    pilote.pendantModal([&](Form& m) {
        vueModale = (&m == &f) && fenetreModale() == &f;
        m.Hide();
    });
    f.Show(vbModal);
    EXPECT_TRUE(vueModale);
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(fenetreModale(), nullptr);
}

TEST_F(Fenetre, UneModaleOuverteDepuisUneModaleRendLaMainASonAppelante)
{
    auto& a = Instance<frmJournal>();
    auto& b = Instance<frmAutre>();
    QStringList etapes;
    // Registered actions are used one per modal display, in order: this one serves A, the next one
    // serves B. B's whole display is nested inside this action, so "B rendue" is written only
    // after B's loop ends, when A must be the modal window again.
    pilote.pendantModal([&](Form& m) {
        etapes << "A affichée " + m.Name();
        b.Show(vbModal);
        etapes << QStringLiteral("B rendue, modale %1")
                      .arg(fenetreModale() ? fenetreModale()->Name() : "aucune");
        Unload(m);
    });
    pilote.pendantModal([&](Form& m) {
        etapes << QStringLiteral("B affichée, modale %1").arg(fenetreModale()->Name());
        Unload(m);
    });
    a.Show(vbModal);
    etapes << "A rendue";
    EXPECT_EQ(etapes,
        QStringList({ "A affichée frmJournal", "B affichée, modale frmAutre", "B rendue, modale frmJournal",
            "A rendue" }));
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_EQ(pilote.modalesBloquees(), 0);
}

TEST_F(Fenetre, UneFenetreNonModaleMontreePendantUneModaleDonne401)
{
    auto& modale = Instance<frmJournal>();
    int erreur = 0;
    pilote.pendantModal([&](Form& m) {
        // Caught inside the action so that Unload(m) below still runs; without it the modal loop
        // would have nothing to end it but the pilot's delay.
        try {
            Instance<frmAutre>().Show();
        } catch (const vb::Erreur& e) {
            erreur = e.numero();
        }
        Unload(m);
    });
    modale.Show(vbModal);
    EXPECT_EQ(erreur, 401);
    EXPECT_FALSE(modale.Loaded());
}

// A default instance unloaded from inside its own modal loop: the run time frees window objects
// it owns once they are unloaded, but not while the loop still runs in them. These cases keep no
// unloaded window aside, so that the freeing happens at once.
class frmTemoin : public Form
{
public:
    frmTemoin()
        : Form("frmTemoin")
    {
    }
    // Writes through the pointer without testing it, so a test sets detruite as soon as it has the
    // window, to a bool that outlives the window.
    ~frmTemoin() override { *detruite = true; }
    bool* detruite = nullptr;
};

// A window whose first activation runs a modal display, as the main window's start does.
class frmDemarrage : public Form
{
public:
    frmDemarrage()
        : Form("frmDemarrage")
    {
    }
    // Belongs to the test and doubles as a guard: null or already true, activation opens nothing.
    bool* modaleVue = nullptr;

protected:
    void Form_Activate() override
    {
        if (modaleVue && !*modaleVue) {
            *modaleVue = true;
            Instance<frmAutre>().Show(vbModal);
        }
    }
};

// The window active before (a splash window) is unloaded just before the next one shows; the
// modal display of the new window's activation frees it. The activation dispatch must not come
// back to it afterwards.
TEST_F(Fenetre, UneActivationQuiOuvreUneModaleSurvitALaFenetreLibereeAvant)
{
    gardeFenetresDechargees(0);
    bool detruite = false;
    auto& splash = Instance<frmTemoin>();
    splash.detruite = &detruite;
    splash.Show();
    ASSERT_EQ(Screen::ActiveForm(), &splash);
    Unload(splash);
    bool modaleVue = false;
    // Runs inside the modal display opened by Form_Activate, itself still inside f.Show(). The
    // splash window therefore disappears while the activation that replaced it is still on the
    // call stack.
    pilote.pendantModal([&](Form& m) {
        for (int i = 0; i < 5; ++i)
            DoEvents(); // the splash window is freed here
        Unload(m);
    });
    auto& f = Instance<frmDemarrage>();
    f.modaleVue = &modaleVue;
    f.Show();
    EXPECT_TRUE(modaleVue);
    EXPECT_TRUE(detruite);
    EXPECT_EQ(Screen::ActiveForm(), &f);
    Unload(f);
}

TEST_F(Fenetre, UneModaleDechargeeDansSaBoucleSurvitJusquALaFinDeLaBoucle)
{
    gardeFenetresDechargees(0);
    bool detruite = false;
    // Starts at true so that the check below fails if the action never runs.
    bool detruiteDansLaBoucle = true;
    auto& modale = Instance<frmTemoin>();
    modale.detruite = &detruite;
    pilote.pendantModal([&](Form& m) {
        Unload(m);
        for (int i = 0; i < 5; ++i)
            DoEvents(); // the freeing would run here
        detruiteDansLaBoucle = detruite;
    });
    modale.Show(vbModal);
    EXPECT_FALSE(detruiteDansLaBoucle);
    for (int i = 0; i < 5; ++i)
        DoEvents();
    EXPECT_TRUE(detruite) << "freed once the loop has ended";
}

TEST_F(Fenetre, UneFenetreAttendueDansUneBoucleDoEventsEstPiloteeQuandElleSAffiche)
{
    // The name is matched without regard to case. The action waits for the event loop instead of
    // running inside Show, so code that shows a window and then loops on DoEvents is driven as if
    // by a user.
    pilote.quandAffichee("FRMAUTRE", [](Form& f) { Unload(f); });
    auto& f = Instance<frmAutre>();
    f.Show();
    EXPECT_TRUE(f.Loaded()) << "l'action vient après que le code a repris la main";
    int tours = 0;
    // The list is searched first: once unloaded, the window may be freed, and f.Loaded() must then
    // not be called. The limit of 1000 turns makes a missing action fail the test instead of
    // looping forever.
    while (Forms().contains(&f) && f.Loaded() && tours++ < 1000)
        DoEvents();
    EXPECT_LT(tours, 1000);
}

TEST_F(Fenetre, UneFenetreDetruiteAvantLeTourDuPiloteNEstPasPilotee)
{
    bool agi = false;
    pilote.quandAffichee("FRMAUTRE", [&agi](Form&) { agi = true; });
    auto f = std::make_unique<frmAutre>();
    f->Show();
    // Destroys the window between its display and the pilot's turn. DoEvents then gives the
    // pending action its chance to run, and it must be dropped, since its window no longer exists.
    f.reset();
    DoEvents();
    EXPECT_FALSE(agi);
}

TEST_F(Fenetre, LePiloteAttendLOuvertureEtLaFermeture)
{
    EXPECT_FALSE(pilote.attendOuverture("frmAutre", 30)) << "rien ne s'ouvre : le délai passe";
    // The timer fires while attendOuverture is processing events, so the window opens during the
    // wait and not before it.
    QTimer::singleShot(20, [] { Instance<frmAutre>().Show(); });
    EXPECT_TRUE(pilote.attendOuverture("FRMAUTRE"));
    EXPECT_FALSE(pilote.attendFermeture("frmAutre", 30));
    QTimer::singleShot(20, [] { Unload(Instance<frmAutre>()); });
    EXPECT_TRUE(pilote.attendFermeture("frmAutre"));
    EXPECT_EQ(pilote.fenetre("frmAutre"), nullptr);
}

TEST_F(Fenetre, UneModaleSansReponseNeBloquePasLeTest)
{
    pilote.delaiModal = 50;
    Instance<frmJournal>().Show(vbModal);
    EXPECT_EQ(pilote.modalesBloquees(), 1);
}

TEST_F(Fenetre, ActivationEtDesactivationEntreDeuxFenetres)
{
    Instance<frmJournal>().Show();
    Instance<frmAutre>().Show();
    EXPECT_EQ(Screen::ActiveForm(), &Instance<frmAutre>());
    Instance<frmJournal>().SetFocus();
    // mid(2) skips the first window's own Load and Activate. The new window loads before the old
    // one loses activation, and each Deactivate comes before the matching Activate.
    EXPECT_EQ(journal.mid(2),
        QStringList({ "frmAutre Load", "frmJournal Deactivate", "frmAutre Activate", "frmAutre Deactivate",
            "frmJournal Activate" }));
    // Unloading the active window hands activation back to the one that remains.
    Unload(Instance<frmJournal>());
    EXPECT_EQ(Screen::ActiveForm(), &Instance<frmAutre>());
}

TEST_F(Fenetre, WindowStateSuitLaFenetreALEcran)
{
    auto& f = Instance<frmJournal>();
    f.WindowState(vbMaximized);
    EXPECT_EQ(f.WindowState(), vbMaximized) << "retenu avant l'affichage";
    f.Show();
    EXPECT_EQ(f.WindowState(), vbMaximized);
    // The user restores it from the title bar.
    f.widget()->showNormal();
    EXPECT_EQ(f.WindowState(), vbNormal);
    f.WindowState(vbMinimized);
    EXPECT_EQ(f.WindowState(), vbMinimized);
}

TEST_F(Fenetre, PlusieursInstancesDUneMemeClasse)
{
    auto& a = Nouvelle<frmJournal>();
    auto& b = Nouvelle<frmJournal>();
    a.Show();
    b.Show();
    EXPECT_NE(a.hWnd(), b.hWnd());
    EXPECT_EQ(Forms().size(), 2);
    // The handle is kept by value because the same object is loaded again below. Show comes
    // straight after Unload, with no event processed in between.
    const long avant = a.hWnd();
    Unload(a);
    a.Show();
    EXPECT_NE(a.hWnd(), avant) << "un nouveau chargement donne un nouveau handle";
}

TEST_F(Fenetre, CreationParNomSansEgardALaCasse)
{
    // The class must be registered before it can be found by name. InstanceParNom returns the same
    // object as Instance<>, NouvelleParNom makes another one, and an unknown name gives null, not
    // an error.
    enregistreFenetre<frmJournal>("frmJournal");
    EXPECT_TRUE(fenetreConnue("FRMJOURNAL"));
    EXPECT_EQ(InstanceParNom("FrmJournal"), &Instance<frmJournal>());
    Form* nouvelle = NouvelleParNom("frmjournal");
    ASSERT_NE(nouvelle, nullptr);
    EXPECT_NE(nouvelle, &Instance<frmJournal>());
    EXPECT_EQ(InstanceParNom("frmInconnue"), nullptr);
}

TEST_F(Fenetre, TwipsEtEchelle)
{
    auto& f = Instance<frmJournal>();
    f.Move(150, 300, 6000, 4500);
    EXPECT_EQ(f.Width(), 6000);
    // 400 pixels less the two 4-pixel borders of a sizable window.
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), (400 - 8) * 15.0);
    f.ScaleMode(vbPixels);
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 392);
    // Under vbPixels the control's coordinates are pixels too. Back in twips, the same 10-pixel
    // position reads 150: the control has not moved, only the unit has changed.
    f.lbl.Move(10, 20, 100, 30);
    EXPECT_EQ(f.lbl.widget()->geometry(), QRect(10, 20, 100, 30));
    f.ScaleMode(vbTwips);
    EXPECT_DOUBLE_EQ(f.lbl.Left(), 150);
    EXPECT_DOUBLE_EQ(f.ScaleX(1, vbInches, vbPixels), 96);
    // A size the window system gives is read back, in whole pixels.
    f.Show();
    f.widget()->resize(500, 300);
    EXPECT_DOUBLE_EQ(f.Width(), (500 + 8) * 15.0);
    EXPECT_DOUBLE_EQ(f.Height(), (300 + 8 + 19) * 15.0);
    // 6007 is not a multiple of 15, so a width read back from whole pixels would differ. The value
    // set by the code is kept exactly, unlike the size set through the widget above, which reads
    // 508 × 15 = 7620.
    f.Width(6007);
    EXPECT_DOUBLE_EQ(f.Width(), 6007) << "la taille donnée par le code reste telle quelle";
}

struct CasConversion
{
    double valeur;
    int de, vers;
    // Chooses ScaleX or ScaleY. It matters for vbCharacters, which is 120 twips wide but 240 high.
    bool horizontal;
    double attendu;
};

// gtest finds this function by the type's namespace when it prints a parameter, so it must stay
// beside the struct. The expected value is left out of the text.
void PrintTo(const CasConversion& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur, c.de, c.vers, c.horizontal);
}

class Conversion : public Fenetre, public ::testing::WithParamInterface<CasConversion>
{
};

TEST_P(Conversion, ScaleXEtScaleYConvertissentEntreLesUnites)
{
    const auto& c = GetParam();
    auto& f = Instance<frmJournal>();
    const double v = c.horizontal ? f.ScaleX(c.valeur, c.de, c.vers) : f.ScaleY(c.valeur, c.de, c.vers);
    // The margin absorbs floating-point error in quotients such as 1440 / 2.54, which has no exact
    // binary value.
    EXPECT_NEAR(v, c.attendu, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Unites, Conversion,
    ::testing::Values(CasConversion { 1, vbInches, vbTwips, true, 1440 },
        CasConversion { 1, vbCentimeters, vbTwips, true, 1440 / 2.54 },
        CasConversion { 10, vbMillimeters, vbCentimeters, false, 1 },
        CasConversion { 1, vbPoints, vbTwips, true, 20 }, CasConversion { 2, vbPixels, vbTwips, false, 30 },
        CasConversion { 1, vbCharacters, vbTwips, true, 120 },
        CasConversion { 1, vbCharacters, vbTwips, false, 240 },
        CasConversion { 96, vbPixels, vbInches, true, 1 }),
    vztest::NomLisible());

TEST_F(Fenetre, UneEchelleDuProgrammeRepartitLaZoneInterieure)
{
    auto& f = Instance<frmJournal>();
    f.Move(0, 0, 6000, 4500);
    const double largeur = f.ScaleWidth();
    const double hauteur = f.ScaleHeight();
    // Only the horizontal axis is redefined. The 6000-twip window has 5880 twips inside, or 392
    // pixels, now worth 100 units: a left of 50 falls at pixel 196 and a width of 25 covers 98.
    // The label's height of 300 is still in twips.
    f.ScaleWidth(100);
    EXPECT_EQ(f.ScaleMode(), vbUser);
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 100);
    EXPECT_DOUBLE_EQ(f.ScaleHeight(), hauteur) << "l'autre axe garde son unité";
    f.lbl.Move(50, 0, 25, 300);
    EXPECT_NEAR(f.lbl.widget()->x(), largeur / 15 / 2, 1);
    EXPECT_NEAR(f.lbl.widget()->width(), largeur / 15 / 4, 1);
    EXPECT_DOUBLE_EQ(f.ScaleX(100, vbUser, vbTwips), largeur);
}

class frmCadre : public MDIForm
{
public:
    frmCadre()
        : MDIForm("frmCadre")
    {
    }
    int refuse = 0;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        journal << QStringLiteral("frmCadre QueryUnload %1").arg(UnloadMode);
        Cancel = refuse;
    }
};

class frmEnfant : public frmJournal
{
public:
    explicit frmEnfant(const QString& n = "frmEnfant")
        : frmJournal(n)
    {
    }

protected:
    void Construit() override
    {
        // The base sets the caption and size first; the window is then marked as an MDI child
        // while it is being built, before any display.
        frmJournal::Construit();
        MDIChild(true);
    }
};

TEST_F(Fenetre, LeCadreMdiDemandeASesEnfantsAvecLeMode4)
{
    auto& cadre = Instance<frmCadre>();
    cadre.Show();
    auto& a = Nouvelle<frmEnfant>("frmA");
    auto& b = Nouvelle<frmEnfant>("frmB");
    a.Show();
    b.Show();
    EXPECT_EQ(cadre.enfants().size(), 2);
    EXPECT_EQ(Screen::ActiveForm(), &b);
    EXPECT_EQ(cadre.ActiveForm(), &b);
    cadre.SetFocus();
    EXPECT_EQ(Screen::ActiveForm(), &b) << "le cadre activé laisse active sa fenêtre fille";
    // Tiling vertically puts the windows side by side, so their tops match; tiling horizontally
    // stacks them, so their left edges match. The position is read on the parent widget, the frame
    // around each child inside the MDI area.
    cadre.Arrange(vbTileVertical);
    EXPECT_EQ(a.widget()->parentWidget()->y(), b.widget()->parentWidget()->y());
    cadre.Arrange(vbTileHorizontal);
    EXPECT_EQ(a.widget()->parentWidget()->x(), b.widget()->parentWidget()->x());
    // b refuses once. a must still be loaded although it did not refuse, so no child is unloaded
    // until all have been asked. The second attempt finds the counter at zero and closes
    // everything.
    b.refuse = 1;
    EXPECT_FALSE(Unload(cadre));
    EXPECT_TRUE(a.Loaded());
    EXPECT_TRUE(Unload(cadre));
    EXPECT_FALSE(a.Loaded());
    EXPECT_FALSE(b.Loaded());
    EXPECT_TRUE(journal.contains("frmA QueryUnload 4"));
    // indexOf gives the first occurrence, so this looks at the refused attempt: the frame is asked
    // first, and its first child immediately after.
    EXPECT_EQ(journal.indexOf("frmCadre QueryUnload 1"), journal.indexOf("frmA QueryUnload 4") - 1);
}

// AppActivate of the Windows services reaches the program's shown top-level windows by title,
// without regard to case; hidden windows and MDI children have no title of their own on the desktop.
TEST_F(Fenetre, AppActivateTrouveLesFenetresDuProgramme)
{
    auto& cadre = Instance<frmCadre>();
    cadre.Show();
    auto& fille = Nouvelle<frmEnfant>("frmFille");
    fille.Show();
    auto& f = Instance<frmJournal>();
    f.Show();
    // Shown and then hidden, so that it has a real window but must be missing from the titles.
    Instance<frmAutre>().Show();
    Instance<frmAutre>().Hide();
    EXPECT_EQ(win::titresFenetres(), (QStringList { "frmCadre", "frmJournal" }));
    EXPECT_TRUE(win::AppActivate("FRMCADRE"));
    EXPECT_EQ(Screen::ActiveForm(), &fille) << "le cadre activé laisse active sa fenêtre fille";
    EXPECT_TRUE(win::AppActivate("frmjournal"));
    EXPECT_EQ(Screen::ActiveForm(), &f);
    EXPECT_FALSE(win::AppActivate("frmAutre"));
    EXPECT_FALSE(win::AppActivate("frmFille"));
}

TEST_F(Fenetre, FinDeSessionDemandeAChaqueFenetreEtSArreteAuRefus)
{
    Instance<frmJournal>().Show();
    auto& autre = Instance<frmAutre>();
    autre.Show();
    autre.refuse = 1;
    // frmAutre is asked before frmJournal although it was shown later. Its refusal ends the round,
    // so frmJournal never sees mode 2 and both windows stay. The refusal is then used up, and the
    // second call, with mode 3, unloads both.
    EXPECT_FALSE(DechargeTout(vbAppWindows));
    EXPECT_EQ(Forms().size(), 2);
    EXPECT_TRUE(DechargeTout(vbAppTaskManager));
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_TRUE(journal.contains("frmAutre QueryUnload 2"));
    EXPECT_TRUE(journal.contains("frmJournal QueryUnload 3"));
    EXPECT_FALSE(journal.contains("frmJournal QueryUnload 2")) << "le refus arrête la fin de session";
}

TEST_F(Fenetre, AppEtEcran)
{
    App::Title("Vurezo");
    App::StartMode(vbSModeAutomation);
    EXPECT_EQ(App::Title(), "Vurezo");
    EXPECT_EQ(App::StartMode(), vbSModeAutomation);
    Screen::MousePointer(vbHourglass);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::MousePointer(vbDefault);
    // A null override cursor means that nothing is left on Qt's cursor stack, not merely that an
    // arrow was put on top.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen::TwipsPerPixelX, 15);
    Clipboard::SetText("a\tb\r\n");
    EXPECT_EQ(Clipboard::GetText(), "a\tb\r\n");
}

TEST_F(Fenetre, UneFenetreDetruiteChargeeQuitteLaListe)
{
    {
        class frmLocale : public Form
        {
        public:
            frmLocale()
                : Form("frmLocale")
            {
            }
            Label lbl { this, "lbl" };
            ControlArray<TextBox> Texte { this, "Texte" };

        protected:
            // Creates element 0 of the control array; the test then adds element 1 with Load.
            void Construit() override { Texte.cree(0); }
        } f;
        // The window is never unloaded: it is destroyed at the end of the block while loaded and
        // active. Its destruction must remove it from Forms and from Screen::ActiveForm, and the
        // last DoEvents gives any event still queued for it a chance to run.
        f.Show();
        Load(f.Texte, 1);
        EXPECT_EQ(Forms().size(), 1);
    }
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_EQ(Screen::ActiveForm(), nullptr);
    DoEvents();
}

TEST_F(Fenetre, LesControlesAlignesBordentLaZoneMdi)
{
    class frmPrincipale : public MDIForm
    {
    public:
        frmPrincipale()
            : MDIForm("frmPrincipale")
        {
        }
        PictureBox IconePanel { this, "IconePanel" };
        StatusBar Statut { this, "Statut" };

    protected:
        void Construit() override
        {
            Move(0, 0, 9000, 6000);
            // 600 twips make the 40 pixels expected below. Align(1) docks the picture at the top;
            // the status bar goes to the bottom with no setting here.
            IconePanel.Height(600);
            IconePanel.Align(1);
        }
    };
    auto& f = Nouvelle<frmPrincipale>();
    EXPECT_FALSE(f.Loaded()) << "créer le cadre ne le charge pas";
    f.Show();
    const QRect client = f.zoneClient()->rect();
    EXPECT_EQ(f.IconePanel.widget()->geometry(), QRect(0, 0, client.width(), 40));
    EXPECT_EQ(f.Statut.widget()->geometry().bottom(), client.bottom());
    // The MDI area gets what the bars leave: it starts under the 40-pixel panel and stops above
    // the status bar, whose height is read from the widget and not assumed.
    EXPECT_EQ(f.zoneMdi()->geometry(),
        QRect(0, 40, client.width(), client.height() - 40 - f.Statut.widget()->height()));
    f.IconePanel.Visible(false);
    EXPECT_EQ(f.zoneMdi()->geometry().top(), 0) << "une barre cachée rend sa place";
    f.widget()->resize(700, 500);
    EXPECT_EQ(f.Statut.widget()->width(), 700);
}

TEST_F(Fenetre, UneErreurNonTraiteeDansUnEvenementVaAuGestionnaire)
{
    class frmErreur : public Form
    {
    public:
        frmErreur()
            : Form("frmErreur")
        {
        }
        CommandButton cmd { this, "cmd" };

    protected:
        void Construit() override
        {
            cmd.Move(0, 0, 1200, 400);
            cmd.Click = [] { vb::leveErreur(13); };
        }
    };
    auto& f = Nouvelle<frmErreur>();
    f.Show();
    // A click by the user has no program code above it to catch the error, so it goes to the
    // handler, where the pilot records it. Setting Value from code runs the same Click inside the
    // caller, which receives the exception.
    pilote.clique(f.cmd);
    EXPECT_EQ(pilote.erreurs(), QList<int>({ 13 }));
    EXPECT_THROW(f.cmd.Value(true), vb::Erreur)
        << "un événement déclenché par le code propage l'erreur à l'appelant";
}

} // namespace
