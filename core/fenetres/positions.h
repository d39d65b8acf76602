#pragma once
// The record sheets and dialogs take back their place: RestaurePositionFiche at their loading
// puts the window where it was when it last closed on this workstation (within the screen; a
// window of fixed border keeps its designed size), MemorisePositionFiche at their unloading
// stores its place. A window with nothing stored keeps the place it has.

namespace forms {
class Form;
}

namespace core {

void RestaurePositionFiche(forms::Form& fenetre);
// A minimised or maximised window keeps the place stored before.
void MemorisePositionFiche(forms::Form& fenetre);

} // namespace core
