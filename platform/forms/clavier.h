#pragma once
// Keys as VB gives them to event procedures (KeyCode, Shift mask, KeyAscii), SendKeys and the
// simulated click.

#include <QString>

namespace forms {

class Control;
class Form;

constexpr int vbKeyLButton = 1;
constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyPause = 19;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;
constexpr int vbKeyA = 65;
constexpr int vbKeyNumpad0 = 96;
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyDecimal = 110;
constexpr int vbKeyDivide = 111;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;

constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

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
