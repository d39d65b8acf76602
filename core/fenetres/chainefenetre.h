#pragma once
// The window chain: a window opens as the child of the window that asked for it. The caller is
// disabled (its buttons drawn grey) until the child closes, then gets back its focus, its
// arrow-key mode and the control to refocus; a window in use cannot be opened a second time.
//
//     if (core::OuvreFenetre(this, forms::Instance<FrmPlanCp>(), &Saisie(2), 0)) ...
//     void FrmPlanCp::Form_Unload(int&) { core::FermeFenetre(*this); }
//
// A child opened from the main window (frmMenu) takes no entry: the main window stays enabled.

#include <QString>
#include <array>

namespace forms {
class Control;
class Form;
} // namespace forms

namespace core {

// OuvreFenetre's mode bits.
constexpr int ModeModal = 1;
constexpr int ModeLaisseAffichee = 4;

// One entry of the chain; free while hWndAppelant is 0.
struct TypeChaineFenetre
{
    long hWndAppelant = 0;
    long hWndFille = 0;
    int modeFleches = 0; // the arrow-key mode before the child opened, given back at its close
    forms::Form* listeAppelant = nullptr; // the caller's list window disabled for the child
};

constexpr int TailleChaine = 101;

struct EtatChaine
{
    std::array<TypeChaineFenetre, TailleChaine> chaine {};
    // Per entry, the control that gets the focus back when the child closes.
    std::array<forms::Control*, TailleChaine> controles {};
    // The windows behind the handles, so that an unloaded window is still found by its entry.
    std::array<forms::Form*, TailleChaine> appelants {};
    std::array<forms::Form*, TailleChaine> filles {};
};
EtatChaine& etatChaine();

// What the chain asks of the subsystems above it: the menus and icon bar, the main menu, the
// tooltip window and the list windows. Until they install theirs, each call does nothing and no
// window is a list window.
class ServicesChaine
{
public:
    virtual ~ServicesChaine() = default;
    // The menus and the icon bar follow the window that opens (true) or closes (false).
    virtual void MajMenusFenetre(forms::Form& fenetre, bool ouverture)
    {
        (void)fenetre;
        (void)ouverture;
    }
    // The main window drops its last menu down again.
    virtual void OuvreMenu() { }
    // The tooltip window forgets its control and hides.
    virtual void CacheInfoBulle() { }
    // The main window's icon bar: no button is under the mouse any more.
    virtual void RazSurvolIcones() { }
    // For a list window: the window that owns it (its GetFeuille); null for any other window.
    virtual forms::Form* ProprietaireListe(forms::Form& fenetre)
    {
        (void)fenetre;
        return nullptr;
    }
};
ServicesChaine& servicesChaine();
// nullptr goes back to the absent services. The caller keeps ownership.
void installeServicesChaine(ServicesChaine* services);

// Whether a window of that name (without regard to case) is loaded; never loads it.
bool FenetreOuverte(const QString& nom);
// Tells the main window's icon bar that no button is under the mouse.
void RazSurvolIcones();

// The main window of the program (the loaded window named "frmMenu"), or null.
forms::Form* FenetrePrincipale();

// Opens `fenetre` as a child of `appelant` (null: as from the main window). `controle` gets the
// focus back when the child closes. True when the window was opened or brought forward.
bool OuvreFenetre(forms::Form* appelant, forms::Form& fenetre, forms::Control* controle = nullptr,
    int mode = 0, bool listesVisibles = false);
// From the unload event of every window of the chain; never raises.
void FermeFenetre(forms::Form& fenetre);

bool EstDansChaine(forms::Form& fenetre);
bool ChaineOccupee();
// False while the main window is minimised or another window than the main window, the
// tooltip window, the windows tagged "NO FOCUS MENU AUTO" and `ignoree` is visible.
bool AucuneFenetreOuverte(forms::Form* ignoree = nullptr);

// Lets events run until the window, once seen visible, is hidden, or until it is unloaded.
void AttendFermeture(forms::Form& fenetre);
// Lets events run while a loaded window of that name (without regard to case) is visible.
void AttendFermetureForm(const QString& nom);
// The same for the window of that handle.
void AttendFermetureHwnd(long hwnd);
// Lets events run until the window with that handle has been seen visible and is hidden again,
// or is no longer loaded (a window loaded but never shown keeps the wait going).
void AttendFenetre(long hwnd);

// Centres the window in the main window's inner area (MDI child) or on the screen, after giving
// it the main window's icon unless told not to.
void CentreFenetre(forms::Form& fenetre, bool sansIcone = false);
// Centres the window over the reference window (never left of or above the screen's corner); over
// an MDI child a plain window goes 57 pixels lower, past the main window's caption and menu.
void CentreSur(const forms::Form& reference, forms::Form& fenetre);

// The loaded window of that handle, or null; never loads anything.
forms::Form* FenetreParHandle(long hwnd);

// Back to an empty chain (tests).
void reinitialiseChaine();

} // namespace core
