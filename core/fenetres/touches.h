#pragma once
// The keys of every window. A window's main buttons form the control array `Bouton`; a caption
// "&Valider;F2" names the key that presses it. The window sees keys first (KeyPreview) and its
// KeyDown calls GereTouches:
//
//     void Form_KeyDown(int& KeyCode, int Shift) override { core::GereTouches(*this, KeyCode, Shift); }
//
// The button is pressed as a user would: the focus moves onto it first, so that the field being
// left is validated, and it is clicked only when the focus really arrived there.

#include <QString>

namespace forms {
class Control;
class Form;
class ScrollBar;
} // namespace forms

namespace core {

// The indexes in `Bouton` of the two buttons most windows have: "&Quitter;Ech" and "&Valider;F2";
// then those of the record sheets' graph, preferences and note buttons.
constexpr int kQuitter = 0;
constexpr int kValider = 1;
constexpr int kGraphique = 7;
constexpr int kPreferences = 8;
constexpr int kNote = 9;

// The key names a key code matches ("ENTREE ENTRÉE" for Enter...); empty for a key that presses
// no button.
QString NomsTouche(int codeTouche);

// Presses the first visible and enabled button of the array `Bouton` whose caption names the
// key; F1 opens the context help, F10 never reaches the menu bar (the key code becomes 0).
void GereTouches(forms::Form& fenetre, int& codeTouche, int shift);

// Sets the arrow-key mode (-1: the arrows move between the entry fields; 0: left to the
// control); returns the mode in force before.
long ModeFleches(long mode);

// A left click at point (1, 1) of the control, handled when pending events run.
void SimuleClic(forms::Control& controle);

// Empties the pending mouse and keyboard input; true when it held a left-button release on
// the window or control of that handle or a press of that key. Long runs call it between
// steps with Escape and their stop button.
bool ToucheEnAttente(int codeTouche, long hwnd);
bool ToucheEnfoncee(int codeTouche);

// The mouse wheel over a vertical scroll bar: one small change per message, whatever the
// number of notches; less than a notch does nothing.
void Molette(forms::ScrollBar& barre, long wParam, long lParam = 0);

// What the grid shortcuts ask of a grid.
class GrilleTouches
{
public:
    virtual ~GrilleTouches() = default;
    virtual long Style() const = 0;
    virtual void Insere() = 0;
    virtual void Supprime() = 0;
    virtual void RestitutionEnvironnementOrigine() = 0;
    virtual void MajEcran(bool tout) = 0;
};

// Grid style bits the shortcuts read.
constexpr long StyleSansInsertionSuppression = 256;
constexpr long StyleImpressionInterdite = 1024;

// True when the key is a grid shortcut; with agit false, says so without acting.
bool GereTouchesGrille(GrilleTouches& grille, int& codeTouche, int shift, bool agit = true);

// What the developer report does: the system data module installs it. Flag 1, 2 or 3.
class RapportFormulaire
{
public:
    virtual ~RapportFormulaire() = default;
    virtual void ReportInit(forms::Form& fenetre, int drapeau) = 0;
};
void installeRapportFormulaire(RapportFormulaire* rapport);

// Ctrl+Shift and the letters "ZUMO" or "VORK" (and "W" under AUTOTEST) start the report.
void TouchesRapportForm(forms::Form& fenetre, int codeTouche, int shift);

// Back to the start state (tests).
void reinitialiseTouches();

} // namespace core
