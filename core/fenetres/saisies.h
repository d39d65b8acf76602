#pragma once
// What every window does around its entry fields: say why a field refused its input, give the
// focus to a field, empty a window's fields, enable them according to another field.

#include <QString>

namespace forms {
class Control;
class Form;
}
namespace qorctl {
class StdSais;
}

namespace core {

// The title of the messages that refuse an entry.
inline const QString TitreErreurSaisie = QStringLiteral("Erreur saisie");

// The message that explains the refusal of an entry field by its declared type; empty for a
// control that is no entry field and for the other types.
QString ControleSaisie(forms::Control& controle);

// Shows an input error under "Erreur de saisie", the field's own message when the text is
// empty; the field gets the focus back first.
void MsgErreurSaisie(qorctl::StdSais& champ, QString& texte);

// The letter of a choice field, empty while none is chosen.
QString LettreChoisie(const qorctl::StdSais& champ);

// Gives the focus to a visible and enabled control; an entry field keeps it. A hidden or
// disabled control is left alone.
void DonneFocus(forms::Control& controle);

// Entry fields empty (0 for a number field), check boxes unchecked, text boxes empty.
void VideSaisies(forms::Form& fenetre);

// Enables the window's input controls when the reference's text is not empty, disables them
// otherwise; the reference itself stays as it is. Nothing changes while the witness is
// enabled and the reference is not empty.
void ActiveSaisies(forms::Form& fenetre, forms::Control& reference, forms::Control& temoin);

} // namespace core
