// The calendar, period and progress windows driven as a user drives them.

#include "dialogs/calendrier.h"
#include "dialogs/fenetres/frmcalendrier.h"
#include "dialogs/fenetres/frmliste.h"
#include "dialogs/fenetres/frmperiode.h"
#include "dialogs/fenetres/frmprogression.h"
#include "dialogs/periodeformule.h"

#include "core/fenetres/periodes.h"
#include "core/fenetres/touches.h"
#include "core/processus.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/core/base_dossier.h"
#include "tests/support/horloge.h"

#include "core/ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// A criteria window with a pair of date fields.
class frmCriteres : public forms::Form
{
public:
    // The constructor gives no more than the name; the fields are members built after the Form
    // base, which is why they can take this window as their parent.
    frmCriteres()
        : Form(QStringLiteral("frmCriteres"))
    {
    }
    qorctl::StdSais Du { this, QStringLiteral("Du") };
    qorctl::StdSais Au { this, QStringLiteral("Au") };

protected:
    // The layout sits in a virtual method so that frmCriteresParametres can extend it; a virtual
    // call made during construction would not reach the derived version.
    void Construit() override
    {
        Caption(QStringLiteral("Critères"));
        Move(0, 0, 4800, 2400);
        // JMA shows a date as day, month and two-digit year, such as 20/03/08.
        Du.Format(QStringLiteral("JMA"));
        Au.Format(QStringLiteral("JMA"));
        Du.Move(240, 240, 1500, 330);
        Au.Move(2040, 240, 1500, 330);
    }
};

// The same pair described as the criteria windows describe theirs, by a parameter string.
class frmCriteresParametres : public frmCriteres
{
protected:
    void Construit() override
    {
        frmCriteres::Construit();
        // The formats set by the base are emptied again, so that the parameter string alone tells
        // the fields they hold days. Left in place, they would hide a failure to read it.
        Du.Format(QString());
        Au.Format(QString());
        Du.Param(QStringLiteral("D JMA RCH"));
        Au.Param(QStringLiteral("D JMA RCH "));
    }
};

// The program's main window, as the window chain knows it by name, carrying the program's icon.
class frmMenu : public forms::Form
{
public:
    frmMenu()
        : Form(QStringLiteral("frmMenu"))
    {
    }
};

class CalendrierFenetres : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        ecran.reset(); // the boxes go to the windows' script
        pilote = std::make_unique<forms::Pilote>();
    }
    // Undone in the reverse order of SetUp: the Pilote goes while what the base set up still
    // stands.
    void TearDown() override
    {
        pilote.reset();
        BaseDossierTest::TearDown();
    }
    // Gives the texts in the order in which the boxes came up, so a test can look for one message
    // among several.
    QStringList textesBoites() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites()) t << b.texte;
        return t;
    }
    std::unique_ptr<forms::Pilote> pilote;
};

// The path ends with a slash, ready for a file name. An empty result means VZ_IMAGES is not set,
// and the picture tests skip on it.
QString dossierImages()
{
    const QString d = qEnvironmentVariable("VZ_IMAGES");
    if (d.isEmpty()) return {};
    QDir().mkpath(d + QStringLiteral("/dialogues"));
    return d + QStringLiteral("/dialogues/");
}

} // namespace

// F4 on the pair: the calendar opens on the fields' dates, the keys move and extend the range, the
// fields follow, Enter closes with the earlier date first.
TEST_F(CalendrierFenetres, UnePeriodeChoisieAuClavierRemplitLesDeuxChamps)
{
    auto& f = forms::Instance<frmCriteres>();
    f.Show();
    // The pair is filled in the wrong order on purpose: opening the calendar must already put the
    // 10th in Du and the 20th in Au.
    f.Du.Text(QStringLiteral("20/03/08"));
    f.Au.Text(QStringLiteral("10/03/08"));
    auto& c = forms::Instance<frmCalendrier>();
    c.PopupCalendrier(&f, &f.Du, &f.Au);
    ASSERT_TRUE(c.Loaded());
    EXPECT_EQ(f.Du.Text(), QStringLiteral("10/03/08"));
    EXPECT_EQ(f.Au.Text(), QStringLiteral("20/03/08"));
    // The cursor stands on the later end of the range, from which the keys below start.
    EXPECT_EQ(c.selection().curseur(), QDate(2008, 3, 20));
    c.SetFocus();
    forms::DoEvents();
    // Left without Shift drops the old range and starts again on the 19th. With Shift that day is
    // the anchor: Right reaches the 20th and Down, a week further, the 27th.
    pilote->touche(forms::vbKeyLeft);
    EXPECT_EQ(f.Du.Text(), QStringLiteral("19/03/08"));
    pilote->touche(forms::vbKeyRight, forms::vbShiftMask);
    pilote->touche(forms::vbKeyDown, forms::vbShiftMask);
    EXPECT_EQ(f.Du.Text(), QStringLiteral("19/03/08"));
    EXPECT_EQ(f.Au.Text(), QStringLiteral("27/03/08"));
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    // The window is gone after Enter, and the fields must keep the dates they were given while it
    // was open.
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmCalendrier")), nullptr);
    EXPECT_EQ(f.Au.Text(), QStringLiteral("27/03/08"));
    forms::Unload(f);
}

TEST_F(CalendrierFenetres, InformationsDUnDimancheFerme)
{
    // Index 6 is Sunday, and 2 March 2008 is one: the single day chosen counts as one closed day
    // and no working day.
    etatCalendrier().hebdo[6] = true;
    auto& c = forms::Instance<frmCalendrier>();
    // With no fields to read, the range comes from the two dates.
    c.PopupCalendrier(nullptr, nullptr, nullptr, QDate(2008, 3, 2), QDate(2008, 3, 2));
    c.ExecuteCommande(QStringLiteral("C_MENU_INFO"));
    const QStringList textes = textesBoites();
    ASSERT_EQ(textes.size(), 1);
    EXPECT_TRUE(textes.at(0).contains(QStringLiteral("1 jour chômé")));
    EXPECT_TRUE(textes.at(0).contains(QStringLiteral("Aucun jour ouvré")));
    // Asking for the information must not disturb the selection.
    EXPECT_TRUE(c.selection().unJour());
    c.ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));
}

// A company alone in its data folder cannot export its calendar.
TEST_F(CalendrierFenetres, ExportSansAutreSocieteLeDit)
{
    auto& c = forms::Instance<frmCalendrier>();
    c.PopupCalendrier(nullptr, nullptr, nullptr);
    c.ExecuteCommande(QStringLiteral("C_MENU_COPIER"));
    // Asserted, since the next line reads the first box.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Copie"));
    // The refusal must leave modePanneau at 0.
    EXPECT_EQ(c.modePanneau(), 0);
    c.ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));
}

TEST_F(CalendrierFenetres, LeModeDesSemainesEstGardeDansLIniDesDonnees)
{
    auto& c = forms::Instance<frmCalendrier>();
    c.PopupCalendrier(nullptr, nullptr, nullptr);
    c.ChangeModeSemaine(2);
    // Read while the window is still open: the mode is written when it changes, not on closing.
    // Blanks around the digit do not count.
    EXPECT_EQ(core::LitIni(QStringLiteral("Général"), QStringLiteral("Mode première semaine")).trimmed(), QStringLiteral("2"));
    c.ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));
    // A new window reads it back.
    forms::Instance<frmCalendrier>().PopupCalendrier(nullptr, nullptr, nullptr);
    // The window is fetched again instead of going through c, which was taken from the one just
    // closed.
    EXPECT_EQ(forms::Instance<frmCalendrier>().modeSemaine(), 2);
    forms::Instance<frmCalendrier>().ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));
}

// A named period defined in the pop-up's set-up window, then applied to the pair.
TEST_F(CalendrierFenetres, UnePeriodeNommeeSeDefinitPuisSApplique)
{
    // Named periods are worked out from today's date, so the clock is held at 15 June 2024 for the
    // results to be known.
    vb::Horloge::fixe(vb::DateSerial(2024, 6, 15));
    auto& f = forms::Instance<frmCriteres>();
    f.Show();
    // The pair must be registered under a group and the period windows installed before
    // BasculePeriode, which opens the pop-up for the field that has the focus.
    core::EnregistrePeriode(QStringLiteral("BAL"), f.Du, &f.Au);
    installePeriodes();
    f.Du.SetFocus();
    forms::DoEvents();
    core::BasculePeriode(f);
    forms::Form* popup = pilote->fenetre(QStringLiteral("FrmPeriode"));
    ASSERT_NE(popup, nullptr);
    auto& p = dynamic_cast<FrmPeriode&>(*popup);
    // The list has one line before any period is named, so the named ones start at index 1.
    EXPECT_EQ(p.lstParam.ListCount(), 1);
    // The script is given before the call that opens the modal window, because that call returns
    // only once the window is closed. Saisie 0 is the name, Saisie 1 the formula, and Bouton 1
    // validates.
    pilote->pendantModal([&](forms::Form& param) {
        pilote->saisit(pilote->controle(param, QStringLiteral("Saisie"), 0), QStringLiteral("Mois dernier"));
        pilote->saisit(pilote->controle(param, QStringLiteral("Saisie"), 1), QStringLiteral("-1 MOIS,C"));
        pilote->clique(pilote->controle(param, QStringLiteral("Bouton"), 1));
    });
    p.ExecuteActionPeriode(1);
    ASSERT_EQ(p.lstParam.ListCount(), 2);
    EXPECT_EQ(p.lstParam.List(1), QStringLiteral("Mois dernier"));
    ASSERT_EQ(PeriodesDuGroupe(QStringLiteral("BAL")).size(), 1);
    // No line is chosen by hand: the period just created is the one applied.
    p.ChoisitPeriode();
    // "-1 MOIS,C" is the whole month before the current one: from 15 June 2024 it gives 1 to 31
    // May, not 15 May to 15 June.
    EXPECT_EQ(f.Du.Text(), QStringLiteral("01/05/24"));
    EXPECT_EQ(f.Au.Text(), QStringLiteral("31/05/24"));
    // The installed window is shared by the whole program and would otherwise still be there for
    // the next test.
    core::installeFenetrePeriode(nullptr);
    forms::Unload(f);
}

// Fields described by their parameter string take days from the calendar and from a named period,
// not months nor a day alone.
TEST_F(CalendrierFenetres, DesChampsDecritsParLeurParametreRecoiventDesJours)
{
    vb::Horloge::fixe(vb::DateSerial(2024, 6, 15));
    auto& f = forms::Instance<frmCriteresParametres>();
    f.Show();
    // Both fields hold the same day, so the calendar opens on a range of one day and one
    // Shift+Right makes it 3 to 4 June.
    f.Du.Text(QStringLiteral("03/06/24"));
    f.Au.Text(QStringLiteral("03/06/24"));
    auto& c = forms::Instance<frmCalendrier>();
    c.PopupCalendrier(&f, &f.Du, &f.Au);
    ASSERT_TRUE(c.Loaded());
    EXPECT_EQ(c.selection().curseur(), QDate(2024, 6, 3));
    c.SetFocus();
    forms::DoEvents();
    pilote->touche(forms::vbKeyRight, forms::vbShiftMask);
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(f.Du.Text(), QStringLiteral("03/06/24"));
    EXPECT_EQ(f.Au.Text(), QStringLiteral("04/06/24"));

    // Number 0 asks for a new period, and the value returned is the number it gets, 1 in an empty
    // group.
    ASSERT_EQ(EnregistrePeriodeNommee(QStringLiteral("BAL"), 0, QStringLiteral("Mois dernier"), QStringLiteral("-1 MOIS,C")), 1);
    core::EnregistrePeriode(QStringLiteral("BAL"), f.Du, &f.Au);
    installePeriodes();
    f.Du.SetFocus();
    forms::DoEvents();
    core::BasculePeriode(f);
    auto* p = dynamic_cast<FrmPeriode*>(pilote->fenetre(QStringLiteral("FrmPeriode")));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->lstParam.ListCount(), 2);
    p->lstParam.ListIndex(1);
    p->ChoisitPeriode();
    EXPECT_EQ(f.Du.Text(), QStringLiteral("01/05/24"));
    EXPECT_EQ(f.Au.Text(), QStringLiteral("31/05/24"));
    core::installeFenetrePeriode(nullptr);
    forms::Unload(f);
}

// The period pop-up is shown beside the field without taking the activation (as the window system
// allows: the offscreen one of the tests activates every window shown), and kept above the other
// windows; the period module gives it the focus afterwards.
TEST_F(CalendrierFenetres, LePopupDesPeriodesResteAuDessusSansPrendreLActivation)
{
    auto& f = forms::Instance<frmCriteres>();
    f.Show();
    core::EnregistrePeriode(QStringLiteral("BAL"), f.Du, &f.Au);
    f.Du.SetFocus();
    forms::DoEvents();
    // The pop-up takes the record made by EnregistrePeriode, and the pointer is null for a field
    // that is not registered.
    core::EnregistrementPeriode* e = core::ChampPeriodeEnregistre(f.Du);
    ASSERT_NE(e, nullptr);
    // The pop-up is built and shown directly, without BasculePeriode, so that its flags are seen
    // as Affiche leaves them.
    auto& p = forms::Nouvelle<FrmPeriode>();
    p.Affiche(*e);
    forms::DoEvents();
    EXPECT_TRUE(p.Visible());
    EXPECT_TRUE(p.widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    // The request is read on the widget, because which window ends up active depends on the window
    // system.
    EXPECT_TRUE(p.widget()->testAttribute(Qt::WA_ShowWithoutActivating));
    forms::Unload(p);
    forms::Unload(f);
}

// The set-up window of a period clears the main window's status text when it is activated and
// when it loses the activation.
TEST_F(CalendrierFenetres, LaDefinitionDuFiltreEffaceLeStatut)
{
    // The status module is given the address of this local object, so it must be detached before
    // the test returns.
    PanneauStatutScript statut;
    core::installePanneauStatut(&statut);
    auto& f = forms::Instance<frmCriteres>();
    f.Show();
    forms::DoEvents();
    // A text is put there first; without it the empty status checked below would prove nothing.
    core::AfficheStatut(QStringLiteral("Avant"));
    auto& param = forms::Nouvelle<FrmPeriodeParam>();
    param.setLocales(QStringLiteral("BAL"), 0);
    forms::Load(param);
    // Shown without vbModal, so that the test keeps control and can move the activation elsewhere.
    param.Show();
    forms::DoEvents();
    EXPECT_EQ(core::TexteStatut(), QString());
    core::AfficheStatut(QStringLiteral("Pendant"));
    f.SetFocus();
    forms::DoEvents();
    // Makes sure the activation has really left the set-up window, which is what should have
    // cleared the second text.
    EXPECT_EQ(forms::Screen::ActiveForm(), &f);
    EXPECT_EQ(core::TexteStatut(), QString());
    forms::Unload(param);
    forms::Unload(f);
    core::installePanneauStatut(nullptr);
}

// Whatever mode the arrows had before, in the set-up window of a period Down goes from the name
// to the formula and Up back.
TEST_F(CalendrierFenetres, LesFlechesPassentDuNomALaFormuleDansLaDefinitionDuFiltre)
{
    // The call sets a mode and returns the one before; it is put back at the end because the
    // setting outlives the test.
    const long avant = core::ModeFleches(0);
    QStringList focus;
    pilote->pendantModal([&](forms::Form& param) {
        // Gives the index of the control with the focus, or an empty text when there is none, so a
        // lost focus shows as a difference in the list instead of a null access.
        const auto actif = [&param] {
            return param.ActiveControl() ? QString::number(param.ActiveControl()->Index()) : QString();
        };
        pilote->focus(pilote->controle(param, QStringLiteral("Saisie"), 0));
        pilote->touche(forms::vbKeyDown);
        focus << actif();
        pilote->touche(forms::vbKeyUp);
        focus << actif();
        // Bouton 0 leaves without saving. Something in the script has to close the window, or the
        // modal Show would not return.
        pilote->clique(pilote->controle(param, QStringLiteral("Bouton"), 0));
    });
    auto& param = forms::Nouvelle<FrmPeriodeParam>();
    param.setLocales(QStringLiteral("BAL"), 0);
    forms::Load(param);
    param.Show(forms::vbModal);
    // Index 1 is the formula, reached by Down, and index 0 the name, reached again by Up.
    EXPECT_EQ(focus, QStringList({ "1", "0" }));
    core::ModeFleches(avant);
}

TEST_F(CalendrierFenetres, UnePeriodeRefuseeGardeLaFenetreOuverte)
{
    pilote->pendantModal([&](forms::Form& param) {
        pilote->saisit(pilote->controle(param, QStringLiteral("Saisie"), 0), QStringLiteral("Hier"));
        // The "C" asks for a complete period, which exists for months and years but not for days,
        // so validating must fail.
        pilote->saisit(pilote->controle(param, QStringLiteral("Saisie"), 1), QStringLiteral("-1 JOURS,C"));
        pilote->clique(pilote->controle(param, QStringLiteral("Bouton"), 1));
        // Checked inside the script, between the refused validation and the button that closes the
        // window.
        EXPECT_TRUE(param.Loaded());
        pilote->clique(pilote->controle(param, QStringLiteral("Bouton"), 0));
    });
    auto& param = forms::Nouvelle<FrmPeriodeParam>();
    param.setLocales(QStringLiteral("BAL"), 0);
    forms::Load(param);
    param.Show(forms::vbModal);
    // The outcome is kept in a static, so it can still be read once the window has closed.
    EXPECT_FALSE(FrmPeriodeParam::DerniereIssue().resultat);
    EXPECT_TRUE(textesBoites().contains(QStringLiteral("Seul le calcul en mois ou en année peut être déclaré comme 'complet'.")));
    EXPECT_TRUE(PeriodesDuGroupe(QStringLiteral("BAL")).isEmpty());
}

TEST_F(CalendrierFenetres, ProgressionTempsRestantEtInterruption)
{
    // A total of 0 means nothing to follow: the answer is to go on, and no window is opened.
    EXPECT_TRUE(Progression().SetProgress(QStringLiteral("Copie"), 0, 0));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmProgression")), nullptr);

    frmProgression& p = Progression();
    EXPECT_TRUE(p.SetProgress(QStringLiteral("Conversion Euro"), 100, 0, QStringLiteral("Conversion rapprochement")));
    // The second title given above is what brings up its panel.
    EXPECT_TRUE(p.PanelTitre.Visible());
    vztest::horloge().pause(60000);
    EXPECT_TRUE(p.DoProgress(30));
    // 30 steps in 60 seconds make 2 seconds each; the 70 left need 140 seconds, or 2.33 minutes,
    // which is shown rounded up to 3.
    EXPECT_EQ(p.TimeRest.Caption(), QStringLiteral("3 minutes restantes ..."));
    EXPECT_EQ(p.Progress.Value(), 30);
    // Escape: "Poursuivre" goes on.
    pilote->messages().reponds(QStringLiteral("Poursuivre"));
    // The key is posted, not sent: it waits in the queue until DoProgress handles events, as a key
    // pressed during a long task would. Qt takes over the event and deletes it.
    QCoreApplication::postEvent(p.widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(p.DoProgress(31));
    EXPECT_TRUE(p.Loaded());
    // A release on "&Interrompre", then the confirmation.
    pilote->messages().reponds(QStringLiteral("Interrompre"));
    QWidget* bouton = p.Bouton.widget();
    QCoreApplication::postEvent(bouton,
        new QMouseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), bouton->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier));
    // False is the signal for the caller to stop its work, and the window is already closed by
    // then.
    EXPECT_FALSE(p.DoProgress(32));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmProgression")), nullptr);
    // One question for Escape and one for the button, both under the title of the task in
    // progress.
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Conversion Euro"));
}

TEST_F(CalendrierFenetres, Images)
{
    const QString d = dossierImages();
    if (d.isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    // A fixed day keeps the pictures the same from one run to the next.
    vb::Horloge::fixe(vb::DateSerial(2008, 5, 14));
    EtatCalendrier& e = etatCalendrier();
    e.feriesFixes = FeriesFixesDefaut;
    // Each date follows an @ as eight digits, day first: @12052008 is 12 May 2008. The lists
    // filled here give the picture several kinds of marked days.
    e.feriesVariables = QStringLiteral("@12052008@01052008");
    e.feriesSociete = QStringLiteral("@02052008");
    e.alarmes = QStringLiteral("@20052008");
    e.hebdo[6] = true;
    auto& c = forms::Instance<frmCalendrier>();
    c.PopupCalendrier(nullptr, nullptr, nullptr, QDate(2008, 5, 14), QDate(2008, 5, 16));
    forms::DoEvents();
    EXPECT_TRUE(pilote->capture(c, d + QStringLiteral("calendrier.png")));
    c.ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));

    Progression().SetProgress(QStringLiteral("Copie des données d'une société"), 10, 0, QStringLiteral("Copie de données"),
        QStringLiteral("Plan comptable"));
    // Some time has to pass before the progress step, or there would be no pace from which to work
    // out the time left.
    vztest::horloge().pause(60000);
    Progression().DoProgress(3);
    EXPECT_TRUE(pilote->capture(Progression(), d + QStringLiteral("progression.png")));
    // The task stops at 3 out of 10, so the window has to be closed explicitly.
    Progression().FinProgress();

    auto& f = forms::Instance<frmCriteres>();
    f.Show();
    EnregistrePeriodeNommee(QStringLiteral("BAL"), 0, QStringLiteral("Mois dernier"), QStringLiteral("-1 MOIS,C"));
    EnregistrePeriodeNommee(QStringLiteral("BAL"), 0, QStringLiteral("Quinze jours"), QStringLiteral("-15 JOURS"));
    core::EnregistrePeriode(QStringLiteral("BAL"), f.Du, &f.Au);
    installePeriodes();
    f.Du.SetFocus();
    forms::DoEvents();
    core::BasculePeriode(f);
    forms::DoEvents();
    // A plain test instead of an assertion: without the pop-up two pictures are lost, but the
    // clean-up below and the last picture still follow.
    if (forms::Form* popup = pilote->fenetre(QStringLiteral("FrmPeriode"))) {
        EXPECT_TRUE(pilote->capture(*popup, d + QStringLiteral("periodes.png")));
        auto& param = forms::Nouvelle<FrmPeriodeParam>();
        // Number 1 opens the first period of the group for a change, where 0 would open an empty
        // one.
        param.setLocales(QStringLiteral("BAL"), 1);
        forms::Load(param);
        param.Show();
        forms::DoEvents();
        EXPECT_TRUE(pilote->capture(param, d + QStringLiteral("definition-du-filtre.png")));
        forms::Unload(param);
    }
    core::installeFenetrePeriode(nullptr);
    forms::Unload(f);

    auto& liste = forms::Nouvelle<frmListe>();
    for (const char* societe : { "SOC01   Boulangerie Martin", "SOC02   Garage du Port", "SOC03   Pharmacie Centrale" })
        liste.AddListe(QString::fromUtf8(societe));
    // The list is modal inside GetChoix, so the picture is taken by the script, and Escape then
    // lets the call return.
    pilote->pendantModal([&](forms::Form& l) {
        EXPECT_TRUE(pilote->capture(l, d + QStringLiteral("liste.png")));
        pilote->touche(forms::vbKeyEscape);
    });
    QString choix;
    liste.GetChoix(QStringLiteral("Sociétés"), choix);
}

// The calendar of a company on a day with an alarm: the day marked, then its alarm opened from
// the day's menu, for a person to look at.
TEST_F(CalendrierFenetres, ImageDUneAlarme)
{
    const QString d = dossierImages();
    if (d.isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    vb::Horloge::fixe(vb::DateSerial(2008, 5, 14));
    Ouvre();
    // The alarm is saved before the calendar opens, so that the day is already marked when it is
    // drawn.
    SauveAlarme(QDate(2008, 5, 20), QStringLiteral("Rendez-vous avec l'expert-comptable à 10 heures : apporter les relevés "
                                                   "de banque d'avril et les factures fournisseurs."));
    auto& c = forms::Instance<frmCalendrier>();
    c.PopupCalendrier(nullptr, nullptr, nullptr, QDate(2008, 5, 20), QDate(2008, 5, 20));
    forms::DoEvents();
    c.ExecuteCommande(QStringLiteral("C_MENU_ALARME"));
    forms::DoEvents();
    // The same window now shows the alarm: its caption carries the date and LstMemo the text.
    EXPECT_EQ(c.Caption(), QStringLiteral("Alarme du 20/05/2008"));
    EXPECT_TRUE(c.LstMemo.Text().startsWith(QStringLiteral("Rendez-vous"))) << c.LstMemo.Text().toStdString();
    EXPECT_TRUE(pilote->capture(c, d + QStringLiteral("calendrier-alarme.png")));
    forms::Unload(c);
    // The company is closed after the window that shows its alarm has been unloaded.
    Ferme();
}

TEST_F(CalendrierFenetres, LaFenetreDeTraitementEcritSesLignesEtSignaleAnnuler)
{
    auto& t = forms::Instance<frmTraitement>();
    forms::Load(t);
    t.Show();
    // Chooses the row on which the next ZoneTexte and ZoneAffiche write.
    t.indice(1);
    t.ZoneTexte(QStringLiteral("Compte :"));
    t.ZoneAffiche(QStringLiteral("411000000"));
    EXPECT_EQ(t.Texte(1).Caption(), QStringLiteral("Compte :"));
    EXPECT_EQ(t.Affiche(1).Caption(), QStringLiteral("411000000"));
    EXPECT_FALSE(t.Quitter());
    pilote->clique(t.Bouton(0));
    // The click does not close the window: it raises a flag for the running task to read and act
    // on.
    EXPECT_TRUE(t.Quitter());
    t.Deload();
    // Deload puts the flag and the row back to their starting values, so a cancelled task does not
    // cancel the next one.
    EXPECT_FALSE(t.Quitter());
    EXPECT_EQ(t.indice(), 0);
    forms::Unload(t);
}

// Both progress windows show the program's icon, the one its main window carries.
TEST_F(CalendrierFenetres, LesFenetresDAvancementPrennentLIconeDeLaFenetrePrincipale)
{
    QPixmap image(32, 32);
    image.fill(Qt::darkBlue);
    auto& principale = forms::Instance<frmMenu>();
    forms::Load(principale);
    // The icon must be in place before the two progress windows are loaded, because they take it
    // at that moment.
    principale.Icon(QIcon(image));
    // QIcon has no equality operator; its cache key identifies the content, and copies of one icon
    // share it.
    const qint64 icone = principale.Icon().cacheKey();
    auto& t = forms::Instance<frmTraitement>();
    forms::Load(t);
    EXPECT_EQ(t.Icon().cacheKey(), icone);
    auto& p = forms::Instance<frmProgression>();
    forms::Load(p);
    EXPECT_EQ(p.Icon().cacheKey(), icone);
    forms::Unload(p);
    forms::Unload(t);
    forms::Unload(principale);
}
