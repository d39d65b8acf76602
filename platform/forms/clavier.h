#pragma once
// Keys as VB gives them to event procedures (KeyCode, Shift mask, KeyAscii), SendKeys and the
// simulated click.

#include "platform/vb/touches.h"

#include <QString>

namespace forms {

class Control;
class Form;

// The codes themselves live in platform/vb, so that logic libraries can name them too.
using namespace vb::touches;

// VB key code of a Qt key (0 when VB has none); the Qt key of a VB key code.
int codeTouche(int qtKey, bool paveNumerique);
int toucheQt(int codeVb);
int masqueShift(int qtModifiers);
int modificateursQt(int masque);

// Plays a key string of VB's SendKeys into the focused control: "{TAB}", "+{TAB}", "%c",
// "{F2}", "{ENTER}", "~", "{DOWN 3}", "%(G)", "^{INSERT}", "{{}". Error 5 on a bad string,
// before any key is played. As in VB, the keys are queued and played when events run, unless
// attendre asks to play them at once.
void SendKeys(const QString& touches, bool attendre = false);
// Presses and releases one key (VB code and Shift mask) in the focused control.
void appuieTouche(int codeVb, int shift = 0, const QString& texte = {});
// Types text into the focused control, character by character.
void tape(const QString& texte);

// Posts a left-button press and release at point (1, 1) of the control; the click happens
// when pending events run.
void SimuleClic(Control& c);

// Lets the pending input run while swallowing it (mouse and keys): true when it held a key
// press of that key, or a left-button release on the window or control whose handle is given.
// Long runs call it between steps to see whether the user asked to stop.
bool ToucheEnAttente(int codeVb, long hwnd);

// Whether a key is held down right now (GetAsyncKeyState); keys played by SendKeys count
// while they are down.
bool ToucheEnfoncee(int codeVb);

} // namespace forms
