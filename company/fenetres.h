#pragma once
// The little this subsystem needs of the window chain and of the common key handling until
// the core services provide them: a child window shown from the active one, the wait for a
// window to close, and the press of the button a key names.

#include <QString>

namespace forms {
class Form;
}

namespace company {

// Shows the child over the active window: modal (returns once it is closed) or not, the
// caller then disabled until it closes.
bool OuvreFenetreEnfant(forms::Form& enfant, bool modal);
// Lets pending events run until no loaded window of that name (without regard to case) is
// visible.
void AttendFermetureForm(const QString& nom);
// For Enter, Escape, the numeric + and -, and F2 to F12: presses the visible and enabled
// button of the array "Bouton" whose caption names that key after ";".
void GereTouches(forms::Form& fenetre, int& KeyCode, int Shift);

} // namespace company
