/*
 * Runs the application's main MDI window: its menus, icon bar, status panel and background, and
 * the start and stop of the program around it. Construit creates the controls, Form_Load runs
 * chargement, which installs the services and takes the workstation letter, and the first
 * Form_Activate runs premiereActivation, which connects the workstation and opens a company. The
 * small adapter classes pass requests from session and company code back to the window; chargement
 * installs them and chaineArret withdraws them. Menu and icon clicks meet in executeCommande,
 * while captions, ticks and visibility live in the menu model, whose callbacks update the
 * controls. CheminMenu is the shared pending menu path: OuvreMenu or ActivateMenu plays it as
 * keystrokes and then clears it.
 */
#include "shell/fenetres/frmmenu.h"

#include "print/fenetres/infobull.h"
#include "print/impression.h"

#include "shell/installation.h"

#include "company/fenetres/frmchoixsoc.h"
#include "company/fenetres/frmplanning.h"
#include "company/fenetres/frmpreference.h"
#include "company/fenetres/frmsauveresto2.h"
#include "company/fenetres/methodesauve.h"
#include "company/liencomptable.h"
#include "company/lienfinancier.h"
#include "company/poste.h"
#include "company/preferences.h"
#include "company/sauvegarde.h"
#include "core/ecran.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/fenetreliste.h"
#include "core/fenetres/html.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/registre.h"
#include "dialogs/calendrier.h"
#include "dialogs/fenetres/frmcalendrier.h"
#include "entry/ecrituresmaj.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/qorctl/images.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/win/fichiers.h"
#include "platform/win/instance.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/exercices.h"
#include "session/mailing.h"
#include "session/miseajour.h"
#include "shell/astuces.h"
#include "shell/barreicones.h"
#include "shell/calculatrice.h"
#include "shell/demarrage.h"
#include "shell/dossiers.h"
#include "shell/fenetres/frmboiteoutil.h"
#include "shell/fenetres/frmdroitsess.h"
#include "shell/fenetres/frmpassword.h"
#include "shell/fenetres/frmrensgen.h"
#include "shell/fenetres/icoparam.h"
#include "shell/fenetres/modulesysteme.h"
#include "shell/fenetres/ressource.h"
#include "shell/fond.h"
#include "shell/frappes.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QVariant>

namespace shell {

namespace {

// Sizes are in twips. At 15 twips to the pixel, the rate InitAppli uses for the logo, a bar of 480
// is 32 pixels high.
constexpr int kHauteurBarre = 480;
constexpr int kLargeurIcone = 420;
constexpr int kHauteurStatut = 345;
constexpr int kLargeurHeure = 900;
// The kIcone constants are indexes into BoutonIco and kImagesIcones. They are not picture numbers:
// icon 22 shows picture 23.
constexpr int kIconeAide = 22;
constexpr int kIconeFond = 20;
constexpr int kIconeImprimantes = 21;
constexpr int kIconeFinancier = 14;
// A picture number, unlike the indexes above; it is given straight to the separator's Image.
constexpr int kImageSeparateur = 26;
constexpr double kLargeurSeparateur = 120;

// The picture each icon of the bar shows (the button pictures of the control library).
constexpr int kImagesIcones[session::NombreIcones]
    = { 21, 16, 5, 14, 1, 3, 15, 4, 17, 3, 22, 22, 14, 22, 5, 17, 9, 20, 8, 18, 10, 3, 23 };

// The items drawn with the picture of an icon (the icon's index; -1: the web button).
struct MenuDessine
{
    // Name of the menu array as the model declares it; Element looks it up without regard to case.
    const char* tableau;
    int index;
    int icone;
};
// Each row is menu array, item index, icon index. For example { "InitPc", 1, 2 } gives item 1 of
// InitPc the picture kImagesIcones[2], which is 5. An icon index must stay below
// session::NombreIcones, because InitMenusDessines uses it as a subscript without a check.
constexpr MenuDessine kMenusDessines[] = {
    { "Dossiers", 2, 22 }, { "Dossiers", 5, -1 }, { "Dossiers", 0, 0 }, { "InitPc", 1, 2 }, { "InitPc", 2, 1 },
    { "Quot", 0, 3 }, { "QuotL", 0, 4 }, { "QuotR", 0, 5 }, { "QuotC", 0, 7 }, { "QuotJ", 0, 9 },
    { "QuotG", 4, 10 }, { "QuotB", 4, 11 }, { "ExtraA", 3, 12 }, { "ExtraB", 0, 13 }, { "ExtraE", 0, 14 },
    { "ExtraE", 6, 16 }, { "Util", 3, 21 }, { "UtilSauv", 0, 17 },
};

// The printer the icon of the printers names: the system's default one (the part of the entry
// "device" of section "Windows" of the system profile before its first ",").
QString ImprimanteParDefaut()
{
    // The entry has the form name,driver,port. Without a comma the whole text is taken as the
    // name, and an empty entry gives an empty name, which InfoBulleIcone treats as no printer.
    const QString device = core::LitWinIni(QStringLiteral("Windows"), QStringLiteral("device"));
    return device.section(QLatin1Char(','), 0, 0).trimmed();
}

// What a company preference is until the company's preference store answers.
QString preferenceParDefaut(const QString& code)
{
    // The clock (AFF01) and the icon bar (MNUICO) are on by default. Other codes give an empty
    // string, which callers that compare with "O", such as those for FINANCE and Q1, read as no.
    if (code == QLatin1String("AFF01") || code == QLatin1String("MNUICO")) return QStringLiteral("O");
    return {};
}

// Carries out for the main window what the opening of a company asks of it. It holds a plain
// reference to the window, so it must be withdrawn from the session before the window goes;
// chaineArret does that by installing a null service.
class OuvertureFenetre : public session::ServicesOuverture
{
public:
    explicit OuvertureFenetre(frmMenu& f)
        : m_f(f)
    {
    }
    void Titre() override { m_f.Titre(); }
    // A company with users asks for the login.
    bool GetPassWord() override { return frmPassWord::GetPassWord(); }
    void MinuterieTransaction(bool active, int intervalleMs) override
    {
        // The interval is set before the timer starts, so the first tick already follows the new
        // period. When the timer is being stopped, intervalleMs is ignored.
        if (active) m_f.TimerTransaction.Interval(intervalleMs);
        m_f.TimerTransaction.Enabled(active);
    }
    // The open company's preference store; its default when the store has no value for it.
    QString Preference(const QString& code) override
    {
        // The store is asked only while a company code and an open company database are both
        // present. An error and an empty stored value both fall through to the default, so the
        // caller cannot tell a missing preference from an empty one.
        if (!core::dossier().CodeDossier.isEmpty() && !core::base().DbDossier.isNothing()) {
            try {
                const QString valeur = company::GetPref(code);
                if (!valeur.isEmpty()) return valeur;
            } catch (const vb::Erreur&) {
            }
        }
        return preferenceParDefaut(code);
    }
    void ChargeDefSte() override
    {
        try {
            session::ChargeDefSte();
        } catch (const vb::Erreur&) {
            // A company record that cannot be read leaves the defaults; the loading says more.
        }
    }
    // The automation server opens the same company, with the user who logged in.
    bool LienComptable() override
    {
        // The user and password go into each link's state before that link is opened, because the
        // opening calls take no arguments and the state is where the login is handed over. The
        // financial link copies its pair from the accounting link, so both work under the same
        // login.
        company::EtatLien& lien = company::etatLien();
        lien.UtilisateurCourant = session::session().UtilisateurCourant;
        lien.MotDePasseCourant = session::session().MotDePasseCourant;
        company::OuvreLienComptable();
        company::EtatFinancier& financier = company::etatFinancier();
        financier.UtilisateurCourant = lien.UtilisateurCourant;
        financier.MotDePasseCourant = lien.MotDePasseCourant;
        company::OuvreLienFinancier();
        // Failure means only that a link was wanted and none exists. A company that wants no
        // accounting link gives true, and the result of the financial link is not taken into
        // account.
        return !lien.LienVoulu || !lien.LienComptable.IsNothing();
    }
    void FermeLiens() override
    {
        // The reverse of the order in LienComptable: the financial company is closed before the
        // accounting link.
        company::FermeDossierFinancier();
        company::FermeLienComptable();
    }
    // The company's calendar: opened with it, closed with it (its window first).
    void OuvreCalendrier() override
    {
        try {
            dialogs::Ouvre();
        } catch (const vb::Erreur&) {
            // A calendar that cannot be opened leaves empty day lists; the company opens.
            core::GereErreur(QStringLiteral("Calendrier (Ouvre)"));
        }
    }
    void FermeCalendrier() override
    {
        // The window is unloaded only if it is loaded, and before the calendar itself is closed,
        // so that it never shows a calendar that has gone.
        auto& calendrier = forms::Instance<dialogs::frmCalendrier>();
        if (calendrier.Loaded()) forms::Unload(calendrier);
        dialogs::Ferme();
    }

private:
    frmMenu& m_f;
};

// What the company loading asks of the main window.
class ChargementFenetre : public session::ServicesChargement
{
public:
    explicit ChargementFenetre(frmMenu& f)
        : m_f(f)
    {
    }
    // The loading starts from the reduced menus but leaves no path pending: once open, the
    // company drops "Quotidien", not the "Utilitaires" of a failed opening.
    void MenusReduits() override
    {
        // frmMenu::MenusReduits ends by setting CheminMenu to "%(U)", so the clearing has to come
        // after the call.
        m_f.MenusReduits();
        m_f.CheminMenu.clear();
    }
    void AfficheAlarmes() override { dialogs::AfficheAlarmes(); }
    void MajBarreIcones() override { m_f.Etat().MajBarreIcones(); }
    void DesactiveBulles() override { print::infoBull().Desactive(true); }
    void RepriseFinancier() override { entry::RejoueSuppressionsFinancieres(); }
    // The due subscription entries, in automatic mode: their window shows itself only when
    // something is due.
    void AfficheAbonnements() override
    {
        // Without a registered opener nothing happens and no error is raised. The argument true
        // asks for the automatic mode.
        if (session::OuvreurEnregistre(QStringLiteral("FrmEcrAuto"))) session::OuvreFenetreParNom(QStringLiteral("FrmEcrAuto"), { true });
    }
    void MontreArreteEuro(bool visible) override
    {
        session::ModeleMenus& m = m_f.Modele();
        // Model positions start at 1, as the loop in Construit shows, so a position of 0 means the
        // item is not declared and is skipped.
        if (const int p = m.position(QStringLiteral("Clot"), 1)) m.visible(p, visible);
    }
    void AppliqueMenus(const session::MenusChargement& menus) override
    {
        session::ModeleMenus& m = m_f.Modele();
        // The lock is the inverse of the right: 0 when option 2 is allowed, 1 when it is refused.
        m_f.Etat().InterfaceVerrouillee = session::OptionAutorisee(2) ? 0 : 1;
        for (int i : { 13, 14 })
            if (const int p = m.position(QStringLiteral("Init"), i)) m.visible(p, false);
        if (const int p = m.position(QStringLiteral("Extra"), 3)) m.visible(p, menus.tva);
        MontreArreteEuro(menus.arreteEuro);
        // The value of edifact picks the items. At 0 both are hidden, at 1 the first shows as
        // "Export &EDIFICAS", and at 2 the first shows as "Export EDIFACT &Ecritures" with the
        // second beside it.
        const int e1 = m.position(QStringLiteral("UtilE"), 1);
        const int e2 = m.position(QStringLiteral("UtilE"), 2);
        if (e1) {
            // The caption first, then shown: the menu item takes both at once, whether or not
            // its visibility changes.
            m.element(e1).legende = menus.edifact == 2 ? QStringLiteral("Export EDIFACT &Ecritures") : QStringLiteral("Export &EDIFICAS");
            m.visible(e1, menus.edifact > 0);
            // Assigning legende directly tells no one, so the callback is called by hand. It is
            // empty when no window listens to the model, hence the test.
            if (m.elementChange) m.elementChange(e1);
        }
        if (e2) m.visible(e2, menus.edifact == 2);
    }

private:
    frmMenu& m_f;
};

// The company list's neighbours, as the shell runs them.
// A workstation registered from the main window receives the program's default background.
class PosteFenetre : public company::ServicesPoste
{
public:
    void InitImageFond(const QString& numero) override { shell::InitImageFond(numero, forms::App::EXEName()); }
};

// Lets the company windows open, close, create and delete companies through the session and shell
// functions. It keeps no state of its own; chargement installs it and chaineArret withdraws it.
class SocieteFenetre : public company::ServicesSociete
{
public:
    void FermeDossier() override { session::FermeDossier(); }
    // resultatConnexion is accepted to match the interface and goes no further; the opening itself
    // is left to session::OuvreSte.
    void OuvreSte(bool connexion, bool sansFiche, const QVariant& resultatConnexion) override
    {
        (void)resultatConnexion;
        session::OuvreSte(connexion, QString(), std::nullopt, sansFiche);
    }
    void VideDroits() override { session::VideDroits(); }
    void QuitteApplication() override { core::QuitteApplication(); }
    bool VerifAccesPoste(int option, const QString& conflits) override
    {
        return session::VerifAccesPoste(option, conflits);
    }
    void LibereOption(int option) override { session::LibereOption(option); }
    void TraitementChargement() override { session::TraitementChargement(); }
    bool DossierNouveau() override { return shell::DossierNouveau(); }
    bool DossierEffacer(const QString& code) override { return shell::DossierEffacer(code); }
    // The general information of the new company, modal over the company list.
    void OuvreRensGen() override { OuvreRenseignementsGenerauxCreation(); }
};

// Played for `destinataire`, the keys stop as soon as another window comes forward: a key that
// drops a menu turns the event loop, in which a command may open a window, and the rest of the
// path would then be typed into that window's fields.
void joue(const QList<Frappe>& frappes, const forms::Form* destinataire = nullptr)
{
    // Modifiers held so far, one bit each. A modifier press sets its bit and its release clears
    // it, without sending a key. Alt down, U down, U up, Alt up therefore makes one call:
    // appuieTouche with U and vbAltMask.
    int masque = 0;
    for (const Frappe& f : frappes) {
        const forms::Form* active = forms::Screen::ActiveForm();
        // Checked before every keystroke, since the previous one may have opened a window. With no
        // recipient given, or no active form at that moment, the keys go on.
        if (destinataire && active && active != destinataire) return;
        const int bit = f.touche == ToucheShift ? forms::vbShiftMask
            : f.touche == ToucheCtrl            ? forms::vbCtrlMask
            : f.touche == ToucheAlt             ? forms::vbAltMask
                                                : 0;
        if (bit) {
            masque = f.enfoncee ? (masque | bit) : (masque & ~bit);
            continue;
        }
        // Releases of ordinary keys are skipped: appuieTouche stands for the whole stroke.
        if (f.enfoncee) forms::appuieTouche(f.touche, masque);
    }
}

} // namespace

// Plays a key sequence in one of two ways. With attendre the keys are played at once, to whichever
// window is active, and pending events are handled before the return. Otherwise they wait for the
// next turn of the event loop and are played only while destinataire stays in front. Errors of
// type vb::Erreur raised by a key are dropped in both cases.
void EnvoieTouches(const QString& texte, bool attendre, const forms::Form* destinataire)
{
    // Parsed here, not when played, so a caller may clear its text straight after the call, as
    // OuvreMenu does with CheminMenu.
    const QList<Frappe> frappes = AnalyseFrappes(texte);
    // The lock keys are never pressed on the system's keyboard: their state stays as it was.
    if (attendre) {
        try {
            joue(frappes);
        } catch (const vb::Erreur&) {
        }
        forms::DoEvents();
        return;
    }
    // By the time they are played another window may have come forward (a list opened by the
    // command that set the menu path), whose buttons the accelerators would press.
    QTimer::singleShot(0, [frappes, destinataire] {
        try {
            joue(frappes, destinataire);
        } catch (const vb::Erreur&) {
        }
    });
}

// Makes one control array for each distinct array name in the model; the items themselves come
// later, in Construit. Keys are in upper case so that lookups ignore the case of the name. A model
// change that arrives before Construit is harmless to the controls, because montreElement and
// montreIcone return when the item does not exist.
frmMenu::frmMenu()
    : MDIForm(QStringLiteral("frmMenu"))
    , m_modele(session::ModeleMenus::principal())
{
    for (const session::ElementMenu& e : std::as_const(m_modele.elements)) {
        const QString cle = e.tableau.toUpper();
        if (!m_menus.count(cle)) m_menus[cle] = std::make_unique<forms::ControlArray<forms::Menu>>(this, e.tableau);
    }
    m_modele.elementChange = [this](int p) { montreElement(p); };
    m_modele.iconeChange = [this](int i) { montreIcone(i); };
}

frmMenu::~frmMenu()
{
    // chaineArret removes the panel when the window unloads. This covers a window destroyed while
    // still loaded, which would otherwise leave core holding a pointer to it.
    if (Loaded()) core::installePanneauStatut(nullptr);
}

// Returns the control of a declared menu item. An array name that the model does not contain makes
// at() throw std::out_of_range, so names must match the model, apart from their case.
forms::Menu& frmMenu::Element(const QString& tableau, int index)
{
    return (*m_menus.at(tableau.toUpper()))(index);
}

void frmMenu::Construit()
{
    Width(12000);
    Height(8400);
    // F1 opens the main window's help whichever of its buttons has the focus.
    KeyPreview(true);
    // The menus as declared; each array's clicks go to one handler.
    for (int p = 1; p <= m_modele.elements.size(); ++p) {
        const session::ElementMenu& e = m_modele.element(p);
        forms::Menu& m = m_menus.at(e.tableau.toUpper())->cree(e.index);
        if (e.parent) m.Sous(Element(m_modele.element(e.parent).tableau, m_modele.element(e.parent).index));
        m.Caption(e.legende);
        if (!e.raccourci.isEmpty()) m.Shortcut(e.raccourci);
        m.Visible(e.visible);
        m.Enabled(e.actif);
        // Only the items that take a tick are made checkable.
        if (e.coche) m.Checked(true);
    }
    for (auto& [cle, tableau] : m_menus) {
        // The lambda captures the array's own name, not the upper-case map key, and holds a copy
        // because it outlives this loop.
        const QString nom = tableau->Name();
        tableau->lie(&forms::Menu::Click, [this, nom](int Index) { MenuClick(nom, Index); });
    }

    SSPanel1.Align(1);
    SSPanel1.Height(kHauteurBarre);
    IconePanel.Container(SSPanel1);
    IconePanel.Move(0, 0, Width(), kHauteurBarre);
    // First positions, side by side: the icon of index 2 starts at 60 + 2 * 420 = 900.
    // ConstruitBarreIcones later moves the buttons that the saved layout contains.
    for (int i = 0; i < session::NombreIcones; ++i) {
        qorctl::StdBout& b = BoutonIco.cree(i);
        b.Container(IconePanel);
        b.Move(60 + i * kLargeurIcone, 30, kLargeurIcone - 30, kHauteurBarre - 60);
        b.Image(kImagesIcones[i]);
        b.Caption(QString());
    }
    for (const session::CommandeIcone& c : session::CommandesIcones()) {
        if (!BoutonIco.existe(c.icone)) continue;
        // The tag does two jobs: it is the text of the tool tip, and it is the key by which
        // ConstruitBarreIcones finds the button for a place in the layout. Two buttons with the
        // same tag could not be told apart there.
        BoutonIco(c.icone).Tag(c.tag);
        BoutonIco(c.icone).ToolTipText(c.tag);
        // The buttons without a label are not on the bar; the layouts never show them.
        if (c.tag.isEmpty()) m_modele.iconeVisible(c.icone, false);
    }
    // While the bar's editor is open, the mouse events go to it with a code: 0 for press, 1 for
    // move, 2 for release. Otherwise the press is noted by SourisIcone, and the Click that follows
    // uses what was noted.
    BoutonIco.lie(&forms::CommandButton::MouseDown, [this](int Index, int Button, int Shift, double X, double Y) {
        if (EditeurBarre) EditeurBarre->SourisBarre(0, Index, Button, X, Y);
        else SourisIcone(Index, Button, Shift);
    });
    BoutonIco.lie(&forms::CommandButton::Click, [this](int Index) {
        // Clicks are dropped during editing, so that dragging a button does not run its command.
        if (!EditeurBarre) ClicIcone(Index);
    });
    BoutonIco.lie(&forms::CommandButton::MouseMove, [this](int Index, int Button, int, double X, double Y) {
        if (EditeurBarre) {
            EditeurBarre->SourisBarre(1, Index, Button, X, Y);
            return;
        }
        // The printer button's tool tip is worked out again on each move, because the default
        // printer can change while the program runs.
        if (Index == kIconeImprimantes && BoutonIco.existe(Index)) BoutonIco(Index).ToolTipText(InfoBulleIcone(Index));
        GestionIcone(BoutonIco.existe(Index) ? &BoutonIco(Index) : nullptr, Index);
    });
    BoutonIco.lie(&forms::CommandButton::MouseUp, [this](int Index, int Button, int, double X, double Y) {
        if (EditeurBarre) EditeurBarre->SourisBarre(2, Index, Button, X, Y);
    });
    IconePanel.MouseUp = [this](int Button, int, double X, double Y) {
        // Concerns the bare surface of the panel, as the buttons have their own handlers. The menu
        // is refused while the editor is open.
        if (Button == forms::vbRightButton && !EditeurBarre) MenuBarreIcones(X, Y);
    };
    BoutonWeb.Container(IconePanel);
    BoutonWeb.Move(60 + session::NombreIcones * kLargeurIcone + 120, 30, kLargeurIcone - 30, kHauteurBarre - 60);
    BoutonWeb.Image(4);
    // Runs the same command as the menu item, so the button and the menu cannot drift apart.
    BoutonWeb.Click = [this] { MenuClick(QStringLiteral("Dossiers"), 5); };

    PicDecor.Align(2);
    PicDecor.Height(kHauteurStatut);
    PanLogo.Container(PicDecor);
    PanLogo.Move(0, 0, 900, kHauteurStatut);
    PanLogo.BevelOuter(1);
    BtLogo.Container(PanLogo);
    BtLogo.Move(30, 15, 840, kHauteurStatut - 30);
    PanMessage.Container(PicDecor);
    PanMessage.Move(910, 0, 8000, kHauteurStatut);
    PanMessage.BevelOuter(1);
    PanMes.Container(PanMessage);
    PanMes.Move(60, 60, 7800, kHauteurStatut - 90);
    PanMes1.Container(PanMessage);
    PanMes1.Move(60, 60, 0, kHauteurStatut - 90);
    PanMes1.Visible(false);
    PanHeure.Container(PicDecor);
    PanHeure.Move(9000, 0, kLargeurHeure, kHauteurStatut);
    PanHeure.BevelOuter(1);
    PanHeure.Alignment(2);
    // Stays hidden until SetPanelMenu decides whether the clock is wanted.
    PanHeure.Visible(false);

    TimerTransaction.Interval(5000);
    // Off at the start; OuvertureFenetre::MinuterieTransaction switches it on and off and gives
    // the interval.
    TimerTransaction.Enabled(false);
    TimerTransaction.Tick = [] { session::VerifieTransaction(); };
    InfoMinuterie.Interval(60000);
    InfoMinuterie.Enabled(true);
    // One tick a minute, so the displayed time can be almost a minute behind. The timer keeps
    // running while the clock is hidden, and the test then skips the update.
    InfoMinuterie.Tick = [this] {
        if (AfficheHeure) PanHeure.Caption(vb::Format(vb::Now(), QStringLiteral("hh:nn")));
    };
}

// Closes the window when the environment is not usable or when chargement raises a vb::Erreur. In
// the second case the user is told why first.
void frmMenu::Form_Load()
{
    if (!core::InitEnvironnement()) {
        forms::Unload(*this);
        return;
    }
    try {
        chargement();
    } catch (const vb::Erreur& e) {
        core::MsgBoite(QStringLiteral("Erreur Menu (FL) : ") + e.description());
        forms::Unload(*this);
    }
}


// The windows the main window opens by name for the rest of the program, each reaching the main
// window when it runs: the program registers them at start with the others, and the main window
// again when it loads.
void frmMenu::enregistreOuvreurs()
{
    session::EnregistreOuvreur(QStringLiteral("frmChoixSoc"), [](const QVariantList&) { forms::Instance<frmMenu>().ouvreListeSocietes(); });
    // The calendar: F4 on every date field, icon 18.
    session::EnregistreOuvreur(QStringLiteral("frmCalendrier"), dialogs::OuvreCalendrierParNom);
    // A trigger script's Quit: the menu's own closing, its questions included.
    session::EnregistreOuvreur(QStringLiteral("QuitteProgramme"), [](const QVariantList&) { forms::Instance<frmMenu>().quitte(); });
    session::EnregistreOuvreur(QStringLiteral("frmDroitsEss"), [](const QVariantList&) { OuvreGestionDroits(); });
    session::EnregistreOuvreur(QStringLiteral("FrmRensGen"), [](const QVariantList&) { OuvreRenseignementsGeneraux(); });
    // The separate financial module, brought forward or started.
    session::EnregistreOuvreur(QStringLiteral("ModuleFinancier"), [](const QVariantList&) { company::LanceFinancier(-1); });
    // The company's own preferences: an empty parameter name and parameter.
    session::EnregistreOuvreur(QStringLiteral("FrmPreference"), [](const QVariantList& arguments) {
        // Missing arguments are allowed: value() on a list that is too short gives an empty
        // variant, hence an empty string. Opening by name with no arguments thus shows the
        // company's own preferences.
        auto& f = forms::Instance<company::FrmPreference>();
        f.ParametreName(arguments.value(0).toString());
        f.Parametre(arguments.value(1).toString());
        f.Affiche(&forms::Instance<frmMenu>());
    });
    session::EnregistreOuvreur(QStringLiteral("FrmSauveResto2"),
        [](const QVariantList& arguments) { forms::Instance<frmMenu>().ouvreSauvegarde(arguments.value(0).toString()); });
    session::EnregistreOuvreur(QStringLiteral("FrmPlanning"),
        [](const QVariantList&) { core::OuvreFenetre(&forms::Instance<frmMenu>(), forms::Instance<company::FrmPlanning>()); });
    session::EnregistreOuvreur(QStringLiteral("MethodeSauve"),
        [](const QVariantList&) { core::OuvreFenetre(&forms::Instance<frmMenu>(), forms::Instance<company::MethodeSauve>()); });
}

// Prepares the program in an order that matters: identity, then the services the session and
// company code call back, then the openers, the menus, and last the workstation. Each failure
// after the services are installed unloads the window and returns at once, so that nothing more
// runs on a closed window.
void frmMenu::chargement()
{
    InitAppli();
    SortieEnCours = false;
    forms::Screen::MousePointer(forms::vbHourglass);
    // From here on, status messages from the rest of the program arrive in montre and
    // montreAlerte.
    core::installePanneauStatut(this);
    core::installeServicesChaine(this);
    // The window owns the four service objects and the other modules receive bare pointers. They
    // must therefore stay alive until chaineArret has installed null in their place.
    m_ouverture = std::make_unique<OuvertureFenetre>(*this);
    session::installeServicesOuverture(m_ouverture.get());
    m_societe = std::make_unique<SocieteFenetre>();
    company::installeServicesSociete(m_societe.get());
    m_chargement = std::make_unique<ChargementFenetre>(*this);
    session::installeServicesChargement(m_chargement.get());
    m_poste = std::make_unique<PosteFenetre>();
    company::installeServicesPoste(m_poste.get());
    // Ctrl+Shift and the code word give the developer report from any window of the program.
    installeRapportFormulaire();
    // A message number of 0 means there is nothing to listen for. Otherwise, receiving the message
    // brings this window forward, except once the exit has begun. chaineArret ends the listening
    // under the same condition.
    if (const std::uint32_t message = demarrage().MessageInstance; message != 0)
        win::ecouteMessage(message, [this] {
            if (!SortieEnCours) AuPremierPlan();
        });
    enregistreOuvreurs();
    // The program losing the focus to another program tidies its floating pop-ups.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &m_contexteApplication,
        [this](Qt::ApplicationState etat) {
            if (etat == Qt::ApplicationInactive) ApplicationDesactivee();
        });
    // Makes the next Form_Activate run premiereActivation; later ones only give the focus back.
    PremiereActivation = true;
    InitMenusDessines();
    // Hidden until the start: the advanced configuration, whose search optimisation users reach.
    m_modele.visible(m_modele.position(QStringLiteral("Util"), 7), true);
    m_modele.visible(m_modele.position(QStringLiteral("ExtraE"), 1), false);
    // Two items of "Util" are left visible in debug mode only.
    if (!core::programme().ModeDebug) {
        m_modele.visible(m_modele.position(QStringLiteral("Util"), 22), false);
        m_modele.visible(m_modele.position(QStringLiteral("Util"), 23), false);
    }
    // The environment once more, with the menus in place: a data folder or package that went
    // away meanwhile ends the program here rather than under the first company.
    if (!core::InitEnvironnement()) {
        forms::Unload(*this);
        return;
    }
    session::ChargeCatalogueDroits();
    // The letter in the task registry first: the login records the identifier under it, so that
    // another workstation cannot take the same one while this one runs.
    if (!company::PrendLettrePoste()) {
        forms::Unload(*this);
        return;
    }
    company::ConnectePoste(false);
    session::AspectImageDefaut();
    ImageFond();
    IconeArmee = false;
    // The argument is a string of one character whose code is 22, the index of the help icon, and
    // not the text "22".
    m_etat.DesactiveMenus(QString(QChar(kIconeAide)));
}

// Reads the program's identity first, since the title, the welcome caption, the colours and the
// SansFinancier test below all come from it.
void frmMenu::InitAppli()
{
    session::LitIdentiteApplication();
    core::Programme& p = core::programme();
    p.TitreApplication = p.NomEditeur + QStringLiteral(" - ") + p.NomApplication;
    EnregistreCheminProduit(p.NomEditeur, p.TypeGamme, p.RepProgramme);
    Caption(p.TitreApplication);
    BoutonWeb.ToolTipText(QStringLiteral("Bienvenue chez ") + p.NomEditeur);
    const int bienvenue = m_modele.position(QStringLiteral("Dossiers"), 5);
    m_modele.element(bienvenue).legende = QStringLiteral("&Bienvenue chez ") + p.NomEditeur;
    // Needed because legende was assigned directly: the model's change callback has not run, so
    // the control would keep its old caption.
    montreElement(bienvenue);
    // 0 means that no colour is defined, so black cannot be asked for in this way.
    if (p.CouleurFond != 0) BackColor(p.CouleurFond);
    const QString cleLogo = session::LitCleRessource(QStringLiteral("COMPANY_LOGO"), vb::Variant(QString()));
    const QPixmap logo = cleLogo.isEmpty() ? QPixmap() : ImageRessource(cleLogo);
    if (!logo.isNull()) {
        BtLogo.Picture(logo);
        // Pixels to twips with a margin of 4 pixels: a logo 100 pixels wide gives (100 + 4) * 15 =
        // 1560 twips, and its panel 60 more, 1620. SetPanelMenu then places the message panel from
        // that width.
        BtLogo.Width((logo.width() + 4) * 15);
        PanLogo.Width(BtLogo.Width() + 60);
    }
    // Removes the icon and the two menu items of the financial module. ConstruitBarreIcones
    // repeats the test, because a saved layout that names this icon would otherwise show it again.
    if (p.SansFinancier) {
        m_modele.iconeVisible(14, false);
        m_modele.visible(m_modele.position(QStringLiteral("ExtraE"), 0), false);
        m_modele.visible(m_modele.position(QStringLiteral("ExtraE"), 2), false);
    }
}

void frmMenu::InitMenusDessines()
{
    // Qt draws an item's picture, mnemonic, tick and grey state itself: each registered item
    // gets the picture of the icon that runs the same command.
    for (const MenuDessine& d : kMenusDessines) {
        if (d.icone == 14 && core::programme().SansFinancier) continue;
        // Element gives the control, and the picture goes on its Qt action, which may be null; the
        // item then simply has no picture.
        QAction* a = Element(QString::fromLatin1(d.tableau), d.index).action();
        // An icon index of -1 selects picture 4, the one BoutonWeb carries too.
        if (a) a->setIcon(QIcon(qorctl::imageBouton(d.icone < 0 ? 4 : kImagesIcones[d.icone], 20)));
    }
}

// Copies one model entry to its control; the model calls it through elementChange. A property is
// written only when it differs, which also avoids touching Checked on an item that never takes a
// tick, in keeping with Construit. It does nothing for an item not created yet.
void frmMenu::montreElement(int p)
{
    if (!Loaded() && !m_menus.count(m_modele.element(p).tableau.toUpper())) return;
    const session::ElementMenu& e = m_modele.element(p);
    forms::ControlArray<forms::Menu>& tableau = *m_menus.at(e.tableau.toUpper());
    if (!tableau.existe(e.index)) return;
    forms::Menu& m = tableau(e.index);
    if (m.Caption() != e.legende) m.Caption(e.legende);
    if (m.Visible() != e.visible) m.Visible(e.visible);
    if (m.Enabled() != e.actif) m.Enabled(e.actif);
    if (m.Checked() != e.coche) m.Checked(e.coche);
}

// The model's iconeChange callback. It rewrites both flags together, so a state set directly on a
// button, as DroitGestionIcone does, lasts only until the model next changes that icon.
void frmMenu::montreIcone(int i)
{
    if (!BoutonIco.existe(i)) return;
    const session::BoutonIcone& b = m_modele.icones.at(i);
    BoutonIco(i).Enabled(b.actif);
    BoutonIco(i).Visible(b.visible);
}

void frmMenu::Form_Activate()
{
    placeBoutonWeb();
    if (!PremiereActivation) {
        CadreActive();
        return;
    }
    // Cleared before the call: premiereActivation opens other windows, and when they close this
    // window is activated again. With the flag still set, the start would run a second time inside
    // itself.
    PremiereActivation = false;
    try {
        premiereActivation();
    } catch (...) {
        // Catches everything, not only vb::Erreur: a start that fails halfway ends in a report and
        // a closed window.
        core::GereErreur(Caption() + QStringLiteral(" (DS)"));
        forms::Unload(*this);
    }
}

// Connects the workstation, restores its appearance, then reopens the last company or asks for
// one. Several steps show windows in which the user can end the program, so Loaded() is tested
// after them before anything else is touched.
void frmMenu::premiereActivation()
{
    core::DossierOuvert& d = core::dossier();
    // The explicit false hides the clock without asking for the preference, which belongs to a
    // company that is not open yet.
    SetPanelMenu(false);
    if (!company::ConnectePoste()) {
        forms::Unload(*this);
        return;
    }
    session::AspectImageDefaut();
    ImageFond();
    // A bar that cannot be loaded is reported but does not stop the start.
    try {
        ChargeBarreIcones(true);
    } catch (...) {
        core::GereErreur(Caption() + QStringLiteral(" (BI)"));
    }
    if (core::LitIni(core::SectionPoste(), QStringLiteral("Financier")) == QLatin1String("Oui"))
        m_modele.coche(m_modele.position(QStringLiteral("ExtraE"), 1), true);
    // The tip of the day once the workstation is logged in, before the company reopens.
    AfficheAstuce(true);
    if (!Loaded()) return;
    forms::Screen::MousePointer(forms::vbHourglass);
    // Interrupted work is dealt with before the last company is reopened.
    RepriseTravauxInterrompus();
    const session::ReouvertureSociete r = session::OuvreDerniereSociete();
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    if (r == session::ReouvertureSociete::Reduite) MenusReduits();
    // Called again, this time without an argument, so that the clock follows the preference of the
    // company now open.
    SetPanelMenu();
    // d refers to the live state of the program, so the second test sees what the list has just
    // changed. Leaving the list without opening a company ends the program.
    if (d.CodeDossier.isEmpty()) {
        ouvreListeSocietes();
        if (!Loaded()) return;
        if (d.CodeDossier.isEmpty()) {
            forms::Unload(*this);
            return;
        }
    }
    // Only an explicit "N" hides the bar; a missing or unexpected value shows it.
    const bool barre = session::servicesOuverture().Preference(QStringLiteral("MNUICO")) != QLatin1String("N");
    m_modele.coche(m_modele.position(QStringLiteral("Affi"), 0), barre);
    SSPanel1.Visible(barre);
    m_modele.visible(m_modele.position(QStringLiteral("Util"), 4), true);
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QSize taille = ecran->size();
        // Either dimension is enough to warn: 1024x576 gets the message, 800x600 does not.
        if (taille.width() < 800 || taille.height() < 600)
            core::MsgBoite(QStringLiteral("i#Pour une utilisation optimale du logiciel nous vous conseillons@de "
                                          "paramétrer votre écran avec une résolution minimale@de 800x600 pixels.@Avec "
                                          "votre résolution actuelle (")
                    + QString::number(taille.width()) + QLatin1Char('x') + QString::number(taille.height())
                    + QStringLiteral(") certains affichages pourront être tronqués."),
                QStringLiteral("VANTELIS - Paramétrage écran"), QStringLiteral("-+&OK"));
    }
    company::servicesSociete().TraitementChargement();
    // Given no default key, it only plays a path already pending, for instance "%(U)" left by
    // MenusReduits.
    OuvreMenu(std::nullopt);
    if (d.EtatDossier == 0) m_etat.MajBarreIcones();
    core::ChargeDeclencheursSiOuvert();
    // The financial module started hidden when the company asks it; without a linked module
    // nothing starts and nothing is said.
    if (session::servicesOuverture().Preference(QStringLiteral("FINANCE")) == QLatin1String("O"))
        company::LanceFinancier(0);
}

// The backup ("1") or restore ("2") window; `LanceOption` checks the option on the workstations
// before and waits for the window's close.
void frmMenu::ouvreSauvegarde(const QString& typeSR)
{
    // There is nothing to back up or restore into without an open company, so the request is
    // dropped silently.
    if (core::dossier().CodeDossier.isEmpty()) return;
    auto& fenetre = forms::Instance<company::FrmSauveResto2>();
    // Anything other than "2" means backup, including the empty string that the opener passes when
    // it is called without arguments.
    fenetre.TypeSR = typeSR == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    core::OuvreFenetre(this, fenetre);
}

// Shows the company list, waits for it to close and then brings the menus in line with the result.
// Refusing to interrupt a pending mailing leaves the open company as it is.
void frmMenu::ouvreListeSocietes()
{
    // A pending fax mailing belongs to the open company.
    if (!core::dossier().CodeDossier.isEmpty() && !session::ConfirmeInterruptionMailing()) return;
    // The list is opened over the active window, which need not be this one.
    core::OuvreFenetre(forms::Screen::ActiveForm(), forms::Instance<company::frmChoixSoc>());
    // The state read below is the outcome of the list, hence the wait. The event loop turns
    // meanwhile, so this window may have been unloaded when the wait ends.
    core::AttendFermetureForm(QStringLiteral("frmChoixSoc"));
    if (!Loaded()) return;
    const core::DossierOuvert& d = core::dossier();
    if (d.CodeDossier.isEmpty()) return;
    // State 2 is a company that could not be opened, as the message in OuvreMenu says, and gets
    // the reduced menus. States 0 and 3 refresh the icons; other states change nothing.
    if (d.EtatDossier == 2) {
        MenusReduits();
    } else if (d.EtatDossier == 0 || d.EtatDossier == 3) {
        m_etat.MajBarreIcones();
    }
}

// Drops the pending menu again. The path serves once: it is cleared after being sent, so that the
// next activation does not open a menu by itself.
void frmMenu::ActivateMenu()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    if (!CheminMenu.isEmpty()) EnvoieTouches(CheminMenu, false, this);
    CheminMenu.clear();
}

// Plays the pending path, or a default one. A pending path wins over toucheDef. With no pending
// path, std::nullopt does nothing, an empty string means Alt+Q, and any other text is played as
// given.
void frmMenu::OuvreMenu(const std::optional<QString>& toucheDef)
{
    const core::DossierOuvert& d = core::dossier();
    core::AfficheStatut(QString());
    if (d.EtatDossier == 2) {
        core::AfficheStatut(QStringLiteral("La société  ") + d.CodeDossier + QStringLiteral(" n'a pas pû être ouverte."));
        // MenusReduits sets the path to "%(U)". The return leaves it pending, so it is not played
        // here.
        MenusReduits();
        return;
    }
    if (d.EtatDossier == 3) m_etat.MajBarreIcones();
    forms::Screen::MousePointer(forms::vbDefault);
    if (CheminMenu.isEmpty()) {
        if (!toucheDef) return;
        CheminMenu = toucheDef->isEmpty() ? QStringLiteral("%(Q)") : *toucheDef;
    }
    EnvoieTouches(CheminMenu, false, this);
    CheminMenu.clear();
}

// Replaces only what stands in the brackets, so it can be called for one company after another. "A
// - B" becomes "A - B [X]", and the next call keeps "A - B [" and adds "Y]".
void frmMenu::Titre()
{
    QString titre = Caption();
    const int crochet = titre.indexOf(QLatin1Char('['));
    titre = crochet >= 0 ? titre.left(crochet + 1) : titre + QStringLiteral(" [");
    Caption(titre + core::dossier().RaisonSocialeDossier + QLatin1Char(']'));
}

// Leaves only what makes sense when a company could not be opened. It works from the general to
// the particular: everything is disabled, then chosen entries are enabled again, so the order of
// the loops must be kept.
void frmMenu::MenusReduits()
{
    m_etat.DesactiveMenus();
    for (int t = 1001; t <= 1006; ++t)
        m_modele.actif(m_modele.position(QStringLiteral("Main"), t), false);
    for (int t : { 1000, 1007, 1008 })
        m_modele.actif(m_modele.position(QStringLiteral("Main"), t), true);
    for (int p : m_modele.positionsTableau(QStringLiteral("Dossiers")))
        m_modele.actif(p, true);
    // The indexes 0 to 20 may have gaps, hence the test on the position. The next loop then gives
    // back five of these items and must come after this one.
    for (int i = 0; i <= 20; ++i)
        if (const int p = m_modele.position(QStringLiteral("Util"), i)) m_modele.actif(p, false);
    for (int i : { 5, 6, 9, 10, 11 })
        m_modele.actif(m_modele.position(QStringLiteral("Util"), i), true);
    // The path to "Util" becomes the pending one, replacing whatever was there.
    CheminMenu = QStringLiteral("%(U)");
    forms::Screen::MousePointer(forms::vbDefault);
}

// Shares the width of the status bar between logo, message and clock. Without an argument the
// AFF01 preference decides on the clock; with one, the argument does. The choice is kept in
// AfficheHeure for the minute timer and for resizing.
void frmMenu::SetPanelMenu(std::optional<bool> horloge)
{
    AfficheHeure = horloge ? *horloge : session::servicesOuverture().Preference(QStringLiteral("AFF01")) == QLatin1String("O");
    PanLogo.Left(0);
    PanMessage.Left(PanLogo.Left() + PanLogo.Width() + 10);
    // With a bar of 12000, a logo of 900 and the clock shown, the message panel starts at 910 and
    // gets 12000 - 900 - 30 - 900 = 10170; its text is 10050 wide and the clock starts at 910 +
    // 10170 + 30 = 11110. The lower bound of 0 below covers a window narrower than its logo and
    // clock.
    double largeur = PicDecor.Width() - PanLogo.Left() - PanLogo.Width() - 30;
    if (AfficheHeure) largeur -= PanHeure.Width();
    PanMessage.Width(std::max(0.0, largeur));
    PanMes.Width(std::max(0.0, PanMessage.Width() - 120));
    PanHeure.Left(PanMessage.Left() + PanMessage.Width() + 2 * 15);
    // Set here as well as in the timer, so that a clock just switched on does not wait up to a
    // minute for its first time.
    PanHeure.Caption(vb::Format(vb::Now(), QStringLiteral("hh:nn")));
    PanHeure.Tag(vb::Format(vb::Date(), QStringLiteral("dddd dd mmmm yyyy")));
    PanHeure.ToolTipText(PanHeure.Tag());
    PanHeure.Visible(AfficheHeure);
}

void frmMenu::placeBoutonWeb()
{
    // Puts the web button at the right end with the margin that the first icon has on the left.
    // For a panel 12000 wide placed at 0, a first icon at 60 and a button 390 wide, x is 12000 -
    // 60 - 390 - 15 = 11535.
    const double x = IconePanel.Width() - (BoutonIco(0).Left() - IconePanel.Left()) - BoutonWeb.Width() - 15;
    // Moved only if it stays clear of the button with the last index; on a narrow window it keeps
    // its place.
    if (x > BoutonIco(session::NombreIcones - 1).Left() + BoutonIco(session::NombreIcones - 1).Width() + 15) BoutonWeb.Left(x);
}

void frmMenu::Form_Resize()
{
    // Minimised, the period pop-ups would float alone over the desktop.
    core::MasquePeriodes();
    // Must follow the hiding of the pop-ups, which is wanted when minimising too. The layout below
    // has no meaning for a minimised window.
    if (WindowState() == forms::vbMinimized) return;
    // A stretched picture is made again at the frame's new size.
    if (Loaded() && ImageFondEtiree()) {
        try {
            appliqueFond(FichierImageFond(), false);
        } catch (const vb::Erreur&) {
        }
    }
    IconePanel.Width(std::max(0.0, ScaleWidth() + 8 * 15 - 60));
    placeBoutonWeb();
    // Passing the current choice keeps the clock as it is and saves reading the preference each
    // time the window is resized.
    if (Loaded()) SetPanelMenu(AfficheHeure);
}

// Clears the wait pointer and the status text, so that neither lingers when another window takes
// over.
void frmMenu::Form_Deactivate()
{
    try {
        forms::Screen::MousePointer(forms::vbDefault);
        core::AfficheStatut(QString());
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FDA)"));
        forms::Unload(*this);
    }
}

namespace {
    // The loaded windows of that name.
    QList<forms::Form*> fenetresChargees(const QString& nom)
    {
        // Builds a separate list, so that a caller can unload the windows it walks through without
        // disturbing the walk over forms::Forms().
        QList<forms::Form*> fenetres;
        for (forms::Form* f : forms::Forms())
            if (f->Loaded() && f->Name().compare(nom, Qt::CaseInsensitive) == 0) fenetres << f;
        return fenetres;
    }
    forms::Form* fenetreVisible(const QString& nom)
    {
        for (forms::Form* f : fenetresChargees(nom))
            if (f->Visible()) return f;
        return nullptr;
    }
} // namespace

// Runs when the whole program loses the focus, not when one of its windows gives way to another.
void frmMenu::ApplicationDesactivee()
{
    if (SortieEnCours) return;
    try {
        // The period definition closes without a result; the floating pop-ups hide, unless a
        // message or the screen edition stands over them (they come back with it).
        for (forms::Form* definition : fenetresChargees(QStringLiteral("FrmPeriodeParam")))
            forms::Unload(*definition);
        if (fenetreVisible(QStringLiteral("frmMessage")) || fenetreVisible(QStringLiteral("FrmEdEcran")))
            return;
        for (const QString& nom : { QStringLiteral("FrmPeriode"), QStringLiteral("FrmEcriGrille") })
            for (forms::Form* f : fenetresChargees(nom))
                f->Visible(false);
    } catch (const vb::Erreur&) {
    }
}

// Gives the focus back after an activation other than the first. A visible "frmVisu" or
// "FrmEdEcran" takes it before anything else; failing these, it returns to the control last active
// in the active child window.
void frmMenu::CadreActive()
{
    if (SortieEnCours) return;
    try {
        for (const QString& nom : { QStringLiteral("frmVisu"), QStringLiteral("FrmEdEcran") }) {
            if (forms::Form* f = fenetreVisible(nom)) {
                f->SetFocus();
                return;
            }
        }
        if (forms::Form* enfant = ActiveForm()) {
            if (forms::Control* c = enfant->ActiveControl()) c->SetFocus();
        }
    } catch (const vb::Erreur&) {
    }
}

void frmMenu::AideDemandee()
{
    // Help belongs to the window in front, so a request that arrives while another one is active
    // is ignored here.
    if (SortieEnCours || forms::Screen::ActiveForm() != this) return;
    core::AideContexte(this);
}

void frmMenu::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode != forms::vbKeyF1 || Shift != 0) return;
    if (forms::Screen::ActiveForm() != this) return;
    // Zeroing the code marks the key as handled, so that the control with the focus does not
    // receive it as well. Form_KeyDown sees the key first because Construit sets KeyPreview. F1
    // with Shift, Ctrl or Alt is let through.
    KeyCode = 0;
    AideDemandee();
}

void frmMenu::AuPremierPlan()
{
    if (!Loaded()) return;
    // A minimised window comes back maximised, whatever size it had before. This has to precede
    // ZOrder and SetFocus, which would have nothing to show otherwise.
    if (WindowState() == forms::vbMinimized) WindowState(forms::vbMaximized);
    Visible(true);
    ZOrder(0);
    SetFocus();
}

QString frmMenu::texte() const
{
    return PanMes.Caption();
}

void frmMenu::montre(const QString& texte)
{
    // Set every time, because montreAlerte leaves the text red.
    PanMes.ForeColor(forms::couleurs::vbBlack);
    PanMes.Caption(texte);
    // Painted at once: callers often go on with long work before the event loop turns again.
    PanMes.Refresh();
}

void frmMenu::montreAlerte(const QString& texte)
{
    // Colours are written 0xBBGGRR here, with red in the lowest byte.
    PanMes.ForeColor(0x0000FF); // red
    PanMes.Caption(texte);
    PanMes.Refresh();
}

// Called when a window opens or closes, to bring the menus in line with it. On opening it also
// disables the window's buttons that the user's rights refuse. It never enables one, so a button
// the window itself has disabled stays disabled.
void frmMenu::MajMenusFenetre(forms::Form& fenetre, bool ouverture)
{
    if (&fenetre == this) return;
    try {
        // The modal window of the moment is not counted as a child window.
        const bool enfant = forms::fenetreModale() != &fenetre;
        const auto* liste = dynamic_cast<const core::FenetreListe*>(&fenetre);
        // List windows share one form class, so their rights depend on the list type as well as on
        // the name.
        const QString type = session::TypeFenetreDroits(fenetre.Name(), liste ? liste->GetType() : QString());
        m_etat.MajMenusFenetre(type, enfant, ouverture);
        if (!ouverture) return;
        // The buttons of the window whose option the user is refused.
        for (forms::Control* c : fenetre.Controls()) {
            // Only members of a control array named "Bouton" are concerned; a negative index marks
            // a control outside any array.
            if (c->Name().compare(QLatin1String("Bouton"), Qt::CaseInsensitive) != 0 || c->Index() < 0) continue;
            if (!session::BoutonAutorise(type, c->Index())) c->Enabled(false);
        }
    } catch (const vb::Erreur&) {
    }
}

// Notes the path to the item before running it, so that the same menu can be dropped again once
// the command's window closes. executeCommande clears the path for commands that want none.
void frmMenu::MenuClick(const QString& tableau, int index)
{
    CheminMenu = session::CheminMenuElement(m_modele, tableau, index);
    IconeArmee = false;
    executeCommande(tableau, index);
}

void frmMenu::SourisIcone(int index, int bouton, int shift)
{
    // A right press arms only the background icon, whose command opens a pop-up menu.
    if (bouton == forms::vbLeftButton || (bouton == forms::vbRightButton && index == kIconeFond)) IconeArmee = true;
    // The Click event carries neither button nor modifier keys, so they are kept here for
    // ClicIcone.
    ShiftSouris = shift;
    BoutonSouris = bouton;
}

void frmMenu::ClicIcone(int index)
{
    // A click that no mouse press has armed, such as one from the keyboard, is ignored.
    if (!IconeArmee) return;
    // Arming is not undone by a later press, so the button is tested again: a left press followed
    // by a right press on an ordinary icon ends here.
    if (!(BoutonSouris == forms::vbLeftButton || (BoutonSouris == forms::vbRightButton && index == kIconeFond))) {
        IconeArmee = false;
        return;
    }
    // Unlike a menu click, an icon leaves no menu to drop again afterwards.
    CheminMenu.clear();
    try {
        forms::Screen::MousePointer(forms::vbHourglass);
        const session::CommandeIcone* c = session::CommandeDIcone(index);
        // An icon without a command gives a null pointer, which the conditional turns into Aucune
        // so that the switch never follows it.
        switch (c ? c->genre : session::CommandeIconeGenre::Aucune) {
        case session::CommandeIconeGenre::Menu:
            executeCommande(c->tableau, c->index);
            break;
        case session::CommandeIconeGenre::AideOuBoiteOutil:
            // Held with Shift, Ctrl or Alt, the help button opens the toolbox.
            if (ShiftSouris & (forms::vbShiftMask | forms::vbCtrlMask | forms::vbAltMask)) OuvreBoiteOutil();
            else executeCommande(c->tableau, c->index);
            break;
        case session::CommandeIconeGenre::Calendrier:
            session::OuvreFenetreParNom(QStringLiteral("frmCalendrier"));
            break;
        case session::CommandeIconeGenre::Calculatrice:
            // The wait pointer goes before the calculator opens, since the one set above would
            // otherwise stay while it is in use.
            forms::Screen::MousePointer(forms::vbDefault);
            Calculatrice();
            break;
        case session::CommandeIconeGenre::Fond:
            ImageFond(ModeFondMenu, BoutonIco.existe(index) ? &BoutonIco(index) : nullptr);
            break;
        case session::CommandeIconeGenre::Aucune:
            break;
        }
    } catch (...) {
        core::GereErreur(Caption() + QStringLiteral(" (BIC)"));
    }
    // The command may have closed the main window, so nothing more is touched in that case.
    if (!Loaded()) return;
    forms::Screen::MousePointer(forms::vbDefault);
    IconeArmee = false;
    // Cleared a second time because the command itself may have set a path, as MenusReduits does.
    CheminMenu.clear();
}

void frmMenu::GestionIcone(forms::Control* controle, int index)
{
    (void)index;
    const long survolee = forms::Screen::ActiveForm() ? forms::Screen::ActiveForm()->hWnd() : 0;
    if (survolee == FenetreSurvolee && controle) return;
    FenetreSurvolee = survolee;
    if (!controle) IconeSurvolee = -1;
}

// Acts on the button without telling the model, and always returns false, whether or not the
// button exists.
bool frmMenu::DroitGestionIcone(int icone, bool actif)
{
    if (BoutonIco.existe(icone)) BoutonIco(icone).Enabled(actif);
    return false;
}

void frmMenu::CacheInfoBulle()
{
    print::CacheInfoBull();
}

QString frmMenu::InfoBulleIcone(int index) const
{
    const session::CommandeIcone* c = session::CommandeDIcone(index);
    QString texte = c ? c->tag : QString();
    // The printer icon shows the name of the default printer, and keeps its ordinary label when
    // there is none.
    if (index == kIconeImprimantes) {
        const QString imprimante = ImprimanteParDefaut();
        if (!imprimante.isEmpty()) texte = imprimante;
    }
    return texte;
}

void frmMenu::Calculatrice()
{
    shell::Calculatrice();
}

bool frmMenu::AccesInternet(const QString& adresse)
{
    try {
        QString cible = adresse.trimmed();
        if (cible.isEmpty()) return false;
        // A domain name goes to its World Wide Web host.
        if (!cible.contains(QStringLiteral("://")) && !cible.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            cible = QStringLiteral("www.") + cible;
        if (!cible.contains(QStringLiteral("://"))) cible = QStringLiteral("http://") + cible;
        // ShellExecute reports success with a value above 32; lower values are error codes.
        return desktop::ShellExecute(QStringLiteral("open"), cible) > 32;
    } catch (const vb::Erreur&) {
        return false;
    }
}

// Loads the saved layout and builds the bar from it. creation is true at the program's start and
// false when the user asks for a reload.
void frmMenu::ChargeBarreIcones(bool creation)
{
    QStringList tags;
    // The position in the list must equal the icon's index, so a missing button adds an empty
    // string instead of being skipped.
    for (int i = 0; i < session::NombreIcones; ++i)
        tags << (BoutonIco.existe(i) ? BoutonIco(i).Tag() : QString());
    BarreIcones& barre = barreIcones();
    // Lets the layout code have the bar rebuilt later. The callback refers to this window, so
    // chaineArret removes it.
    barre.Reconstruit = [this] { ConstruitBarreIcones(); };
    barre.ChargeBarreIcones(BoutonIco.Name(), tags, creation, CleBarrePrincipale);
    ConstruitBarreIcones();
}

void frmMenu::ConstruitBarreIcones()
{
    const std::optional<QList<PlaceBarre>> places = barreIcones().Places();
    // No layout means the bar keeps its present state, which differs from an empty list: that one
    // hides every labelled button.
    if (!places) return;
    // The managed buttons are hidden, the separators of the last layout unloaded.
    for (int i = 0; i < session::NombreIcones; ++i)
        if (BoutonIco.existe(i) && !BoutonIco(i).Tag().isEmpty()) m_modele.iconeVisible(i, false);
    // Separators take the indexes from NombreIcones upwards. Going down from UBound keeps the loop
    // valid while entries disappear.
    for (int i = BoutonIco.UBound(); i >= session::NombreIcones; --i)
        if (BoutonIco.existe(i)) BoutonIco.Unload(i);
    const double hauteur = 360;
    const double haut = (IconePanel.Height() - hauteur) / 2;
    // x is the left edge of the next place. Starting at 30 twips (2 pixels of 15), a button 390
    // wide, a separator of 120 and another button stand at 30, 420 and 540.
    double x = 2 * forms::Screen::TwipsPerPixelX;
    int suivant = session::NombreIcones;
    for (const PlaceBarre& p : *places) {
        if (p.separateur) {
            qorctl::StdBout& s = BoutonIco.Load(suivant++);
            s.Container(IconePanel);
            // The empty tag keeps the separator from being matched with a place or taken for a
            // command button.
            s.Tag(QString());
            s.ToolTipText(QString());
            s.Image(kImageSeparateur);
            s.Move(x, haut, kLargeurSeparateur, hauteur);
            s.Enabled(false);
            s.Visible(true);
            x += kLargeurSeparateur;
            continue;
        }
        for (int i = 0; i < session::NombreIcones; ++i) {
            if (!BoutonIco.existe(i) || BoutonIco(i).Tag() != p.tag) continue;
            // Leaves before x has moved, so the financial icon leaves no gap in the bar. A tag
            // that no button carries takes no room either.
            if (i == kIconeFinancier && core::programme().SansFinancier) break;
            qorctl::StdBout& b = BoutonIco(i);
            b.Move(x, haut, b.Width(), hauteur);
            // Shown through the model and not on the control, so that the model stays in step with
            // what is on screen.
            m_modele.iconeVisible(i, true);
            x += b.Width();
            break;
        }
    }
}

void frmMenu::MenuBarreIcones(double x, double y)
{
    qorcmn::QorPopupMenu menu;
    menu.AddItem(QStringLiteral("Paramétrer la barre d'icônes"), QStringLiteral("ICO_PARAM"));
    menu.AddItem(QStringLiteral("Recharger la barre d'icônes"), QStringLiteral("ICO_CHARGER"));
    QWidget* w = IconePanel.widgetCree() ? IconePanel.widgetCree() : widget();
    // The mouse position is in twips and Qt wants pixels: at 15 twips to the pixel, 300 becomes
    // 20. If the panel has no widget yet, the point is taken relative to the main window.
    const QPoint ecranPos = w->mapToGlobal(
        QPoint(static_cast<int>(x / forms::Screen::TwipsPerPixelX), static_cast<int>(y / forms::Screen::TwipsPerPixelY)));
    CommandeBarreIcones(menu.Execute(ecranPos.x(), ecranPos.y(), widget()));
}

void frmMenu::CommandeBarreIcones(const QString& cle)
{
    // A key other than these two, as when the menu is left without a choice, does nothing.
    try {
        if (cle == QLatin1String("ICO_CHARGER")) {
            ChargeBarreIcones(false);
        } else if (cle == QLatin1String("ICO_PARAM")) {
            forms::Form& editeur = forms::Instance<IcoParam>();
            core::OuvreFenetre(this, editeur);
        }
    } catch (...) {
        core::GereErreur(Caption() + QStringLiteral(" (BIM)"));
    }
}

// The meeting point of menu items and icons. Two commands need special handling and are taken
// first, then session::ExecuteCommande gets its chance, and what it does not handle is done here
// because it needs the main window itself. A command missing from the table is ignored.
void frmMenu::executeCommande(const QString& tableau, int index)
{
    const session::CommandeMenu* c = session::CommandeDeMenu(tableau, index);
    if (!c) return;
    if (c->sansChemin) CheminMenu.clear();
    const QString t = tableau.toUpper();
    if (t == QLatin1String("DOSSIERS") && index == 0) {
        // The company list; then the menu is dropped again.
        session::OuvreFenetreParNom(c->fenetre);
        // The list may have ended the program, hence the test. Without a default key, a menu drops
        // only if a path is pending.
        if (Loaded()) OuvreMenu(std::nullopt);
        return;
    }
    if (t == QLatin1String("UTIL") && index == 0) {
        // The edition designer gets the icon bar's panel when the bar shows, for its own icons.
        QVariantList arguments;
        // The panel travels as a forms::Control pointer inside the variant, so the receiver has to
        // extract exactly that type. With the bar hidden, the list is empty.
        if (SSPanel1.Visible()) arguments << QVariant::fromValue(static_cast<forms::Control*>(&SSPanel1));
        session::OuvreFenetreParNom(c->fenetre, arguments);
        return;
    }
    if (session::ExecuteCommande(*this, tableau, index)) return;
    if (t == QLatin1String("DOSSIERS")) {
        switch (index) {
        case 2:
            forms::Screen::MousePointer(forms::vbDefault);
            core::AideContexte(forms::Screen::ActiveForm());
            return;
        case 5:
            if (!AccesInternet(core::programme().SiteWebEditeur))
                core::MsgBoite(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
            forms::Screen::MousePointer(forms::vbDefault);
            return;
        case 9:
            // May unload this window, so nothing that uses it should follow.
            quitte();
            return;
        }
    } else if (t == QLatin1String("AFFI")) {
        switch (index) {
        case 0:
            basculeBarreIcones();
            return;
        case 2:
            Arrange(forms::vbCascade);
            return;
        case 3:
            Arrange(forms::vbTileVertical);
            return;
        case 4:
            Arrange(forms::vbTileHorizontal);
            return;
        }
    }
}

// Flips the tick of the model's item and makes both panels follow it, so the tick is the reference
// for whether the bar shows.
void frmMenu::basculeBarreIcones()
{
    const int p = m_modele.position(QStringLiteral("Affi"), 0);
    const bool montre = !m_modele.element(p).coche;
    m_modele.coche(p, montre);
    SSPanel1.Visible(montre);
    IconePanel.Visible(montre);
    ImageFond();
    try {
        // Read again by premiereActivation at the next start, where anything but "N" shows the
        // bar.
        company::PutPref(QStringLiteral("MNUICO"), montre ? QStringLiteral("O") : QStringLiteral("N"));
    } catch (const vb::Erreur&) {
        // Without a company the choice lasts for the session.
    }
}

// Leaves the program from the menu or from a script. The questions are asked here, before the
// unload: Form_QueryUnload asks nothing for vbFormCode, so the user is not asked twice.
void frmMenu::quitte()
{
    if (!ConfirmeSortie()) return;
    if (!session::servicesCommandes().ConfirmeArretMailing()) {
        // ConfirmeSortie left the flag set. Without this reset the window would go on ignoring
        // activations and help requests as if it were closing.
        SortieEnCours = false;
        return;
    }
    // Covers the case where Unload returns false although no window is open any more: the stop
    // sequence is then started directly. m_arretFait keeps it from running twice.
    if (!forms::Unload(*this, forms::vbFormCode) && core::AucuneFenetreOuverte()) chaineArret();
}

bool frmMenu::MailingInterrompu()
{
    if (session::servicesCommandes().ConfirmeArretMailing()) return true;
    SortieEnCours = false;
    return false;
}

// Decides whether the user may leave, asking only if a company is open, its Q1 preference is "O"
// and no backup was made today. SortieEnCours is set at the start and stays set when the answer is
// yes, which silences the window's other reactions during the closing.
bool frmMenu::ConfirmeSortie()
{
    SortieEnCours = true;
    if (core::dossier().CodeDossier.isEmpty()) return true;
    // Runs before the check for today's backup, and whatever the Q1 preference says.
    company::SauvegardeProgrammee(company::OptionSauvegarde);
    if (session::servicesOuverture().Preference(QStringLiteral("Q1")) != QLatin1String("O")) return true;
    if (company::SauvegardeDuJour(vb::Date())) return true;
    if (core::MsgBoite(QStringLiteral("?#Nous vous rappelons que par mesure de sécurité,@vous devez effectuer une "
                                      "sauvegarde de vos données.@@Confirmez-vous la sortie du logiciel ?"),
            core::programme().TitreApplication, QStringLiteral("&Quitter;+-&Annuler"))
        == 1)
        return true;
    SortieEnCours = false;
    return false;
}

// Asks the questions that fit the reason for closing. The window's own close box gets the full
// confirmation; the end of the Windows session or the task manager gets only the mailing question,
// provided no other window is open. Other reasons, such as the vbFormCode of quitte, pass without
// a question.
void frmMenu::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    CheminMenu.clear();
    // A mailing being sent is interrupted only when the user confirms it.
    if (UnloadMode == forms::vbFormControlMenu) {
        // Brought back first, so that the questions are not asked over a minimised window.
        if (WindowState() == forms::vbMinimized) WindowState(forms::vbMaximized);
        // The mailing is mentioned only once leaving is confirmed. Either refusal resets
        // SortieEnCours before the closing is cancelled.
        if (!ConfirmeSortie() || !MailingInterrompu()) Cancel = 1;
    } else if (UnloadMode == forms::vbAppWindows || UnloadMode == forms::vbAppTaskManager) {
        if (!core::AucuneFenetreOuverte()) {
            core::MsgBoite(QStringLiteral("!#Application encore active..."), core::programme().TitreApplication);
            Cancel = 1;
        } else if (!MailingInterrompu()) {
            Cancel = 1;
        }
    }
}

void frmMenu::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The point of no return: refusals belong to Form_QueryUnload, so Cancel is left alone.
    chaineArret();
}

// Shuts the program down once. The company closes first, while the services it calls are still
// installed; rights and workstation follow, and the services are withdrawn only then.
void frmMenu::chaineArret()
{
    if (m_arretFait) return;
    // Closed while an edition is produced (from its preview's loop): the job stops, and the
    // company closes once it has ended, never under it.
    if (print::DiffereApresImpression([this] { chaineArret(); })) return;
    // Set after the deferral above, not before: otherwise the postponed call would find the flag
    // set and the company would never be closed.
    m_arretFait = true;
    // Each step runs in its own try block, so a vb::Erreur in one does not keep the workstation
    // from being released or the services from being withdrawn.
    auto etape = [](auto&& f) {
        try {
            f();
        } catch (const vb::Erreur&) {
        }
    };
    etape([&] {
        forms::Screen::MousePointer(forms::vbHourglass);
        core::AfficheStatut(QStringLiteral("Quitter ") + core::programme().TitreApplication + QStringLiteral(" ..."));
    });
    etape([] { session::FermeDossier(); });
    etape([] { company::LibereFinancier(); });
    etape([] { session::VideDroits(); });
    etape([] { company::EffaceLogUtil(); });
    etape([] { company::LiberePoste(); });
    etape([&] {
        session::RetireOuvreur(QStringLiteral("frmChoixSoc"));
        session::RetireOuvreur(QStringLiteral("FrmPreference"));
        session::RetireOuvreur(QStringLiteral("FrmSauveResto2"));
        session::RetireOuvreur(QStringLiteral("FrmPlanning"));
        session::RetireOuvreur(QStringLiteral("MethodeSauve"));
        barreIcones().Reconstruit = nullptr;
        // Undoes what chargement installed. The service objects belong to this window and
        // disappear with it, so no other module may keep a pointer to them.
        session::installeServicesOuverture(nullptr);
        company::installeServicesSociete(nullptr);
        session::installeServicesChargement(nullptr);
        company::installeServicesPoste(nullptr);
        core::installeServicesChaine(nullptr);
        core::installePanneauStatut(nullptr);
        core::installeRapportFormulaire(nullptr);
        if (const std::uint32_t message = demarrage().MessageInstance; message != 0) win::arreteEcoute(message);
    });
    forms::Screen::MousePointer(forms::vbDefault);
    // Last of all, and outside the protected steps, since it ends the program.
    core::QuitteApplication();
}

// Applies the saved colour, then the picture unless sansImage is set. A missing file is not an
// error: the colour is applied and the picture is left as it stands.
void frmMenu::appliqueFond(const QString& fichier, bool sansImage)
{
    try {
        if (const std::optional<long> couleur = CouleurFond()) BackColor(*couleur);
        if (!sansImage && core::FichierExiste(fichier)) core::ImageFormulaireFichier(*this, fichier, ImageFondEtiree());
    } catch (const vb::Erreur&) {
        // A picture that cannot be read leaves the background as it was.
    }
}

// Either applies the saved background or offers the pop-up menu that changes it, depending on
// mode. In both cases it ends by playing a pending menu path.
void frmMenu::ImageFond(int mode, forms::Control* source, bool sansImage)
{
    QString fichier;
    try {
        // On failure the name stays empty and the work goes on without a file.
        fichier = FichierImageFond();
    } catch (const vb::Erreur&) {
    }
    if (mode == ModeFondApplique) {
        appliqueFond(fichier, sansImage);
    } else if (mode == ModeFondMenu) {
        try {
            // Plays the pending path before the pop-up is shown, so that it does not wait behind
            // it.
            OuvreMenu(std::nullopt);
            qorcmn::QorPopupMenu menu;
            for (const ElementMenuFond& e : MenuFond(!Picture().isNull(), AspectImageFond()))
                menu.AddItem(e.legende, e.cle, e.parent, e.coche);
            // Under the button: a height above 30 is in twips.
            double y = source ? source->Height() : 0;
            // A button 360 twips high gives 360 / 15 = 24 pixels, while a height of 24 is taken as
            // pixels already. Without a source the menu opens at the top left corner of the
            // window.
            if (y > 30) y /= forms::Screen::TwipsPerPixelY;
            QWidget* w = source && source->widgetCree() ? source->widgetCree() : widget();
            const QPoint ecranPos = w->mapToGlobal(QPoint(0, static_cast<int>(y)));
            const QString cle = menu.Execute(ecranPos.x(), ecranPos.y(), widget());
            if (cle == QLatin1String("COULEUR")) {
                // With this set, cancelling raises a vb::Erreur, which jumps over the lines that
                // apply and save the colour.
                Dialogue.CancelError = true;
                Dialogue.Color = BackColor();
                try {
                    Dialogue.ShowColor();
                    BackColor(Dialogue.Color);
                    EcritCouleurFond(Dialogue.Color);
                    // A picture would cover the chosen colour. This empties the window's picture
                    // and does not touch the file.
                    Picture(QPixmap());
                } catch (const vb::Erreur&) {
                    // Cancelled: nothing changes.
                }
            } else if (cle == QLatin1String("IMG_LOAD")) {
                // Here cancelling raises nothing, so an empty FileName is the only sign of it.
                // That is why the name is cleared before the dialog opens.
                Dialogue.CancelError = false;
                Dialogue.DialogTitle = QStringLiteral("Image du Fond");
                Dialogue.Filter = QStringLiteral("Fichiers Images | *.cmp;*.jpg;*.jpeg;*.jff;*.jtf;*.bmp;*.tif;*.tga;"
                                                 "*.pcx;*.ico;*.cur;*.cal;*.mac;*.img;*.msp;*.wpg;*.ras;*.pct;*.pcd;*.eps;*.wmf;*.png");
                Dialogue.FileName.clear();
                Dialogue.ShowOpen();
                if (!Dialogue.FileName.isEmpty()) {
                    const int pointeur = forms::Screen::MousePointer();
                    forms::Screen::MousePointer(forms::vbHourglass);
                    // The chosen picture is copied over the program's own background file and
                    // shown from there, so the original can be moved or deleted afterwards. A
                    // failed copy leaves the background unchanged.
                    if (core::CopieFichier(Dialogue.FileName, fichier)) appliqueFond(fichier, false);
                    // Puts back the pointer found on entry and not the default one, because
                    // ClicIcone calls this with the wait pointer on.
                    forms::Screen::MousePointer(pointeur);
                }
            } else if (cle == QLatin1String("IMG_DELETE")) {
                if (core::FichierExiste(fichier)) win::DeleteFile(fichier);
                Picture(QPixmap());
            } else if (ChoisitAspectFond(cle)) {
                // Calls itself once to redraw with the new aspect. The apply mode opens no menu,
                // so this goes no deeper.
                ImageFond(ModeFondApplique);
            }
        } catch (const vb::Erreur&) {
        }
    }
    try {
        // The apply mode has not played the path yet. After the menu mode, this finds one only if
        // something has set it since.
        OuvreMenu(std::nullopt);
    } catch (const vb::Erreur&) {
    }
}

} // namespace shell
