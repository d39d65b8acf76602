#pragma once
// The keystroke player's language (ModTouches): a text turned into the key-down and key-up
// events a user would make. "%", "+" and "^" hold Alt, Shift and Ctrl for the next key item,
// "{NAME}" or "{NAME n}" presses a named key (n times), "(abc)" presses each character in turn,
// and any other character presses the key of its upper-case code:
//
//     "%(Q){DOWN 3}"   Alt down, Q down, Q up, Alt up, then Down three times
//
// A "{" without "}" or a "(" without ")" is taken literally with the rest of the text, so that
// no text can keep the player from ending.

#include <QList>
#include <QString>

namespace shell {

// Virtual key codes of the modifiers.
constexpr int ToucheShift = 16;
constexpr int ToucheCtrl = 17;
constexpr int ToucheAlt = 18;

struct Frappe
{
    int touche = 0; // virtual key code
    bool enfoncee = true; // key down; false: key up
    bool operator==(const Frappe&) const = default;
};

// The events of a keystroke text, in order; every modifier pressed is released.
QList<Frappe> AnalyseFrappes(const QString& texte);

// The virtual key of a key name ("DOWN", "F2", "ESC"...), 0 when unknown.
int ToucheNommee(const QString& nom);

} // namespace shell
