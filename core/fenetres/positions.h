#pragma once
// The record sheets and dialogs take back their place: RestaurePositionFiche at their loading
// puts the window where it was when it last closed on this workstation (within the screen; a
// window of fixed border keeps its designed size), MemorisePositionFiche at their unloading
// stores its place. A window with nothing stored keeps the place it has.

#include <QString>

namespace forms {
class Form;
}

namespace core {

// `cle`: the name the place is kept under, the window's name when empty (a shared dialog keeps
// one place per use, under its title).
void RestaurePositionFiche(forms::Form& fenetre, const QString& cle = {});
// A minimised or maximised window keeps the place stored before.
void MemorisePositionFiche(forms::Form& fenetre, const QString& cle = {});

} // namespace core
