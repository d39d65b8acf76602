/*
 * Handles the entry fields of a window through the generic control type, using dynamic casts to
 * find what each control is. Refused input goes from RemetSaisieErronee to MsgErreurSaisie, which
 * uses DonneFocus before showing the message. The two routines that work on a whole window go
 * through its control list.
 */
#include "core/fenetres/saisies.h"
#include "core/fenetres/saisieerronee.h"

#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/exports.h"
#include "platform/qorctl/stdsais.h"

namespace core {

namespace {
    // A control of another kind reads as empty, so as a reference in ActiveSaisies it disables the
    // fields.
    QString texteDe(forms::Control& c)
    {
        if (auto* champ = dynamic_cast<qorctl::StdSais*>(&c)) return champ->Text();
        if (auto* zone = dynamic_cast<forms::TextBox*>(&c)) return zone->Text();
        if (auto* liste = dynamic_cast<forms::ComboBox*>(&c)) return liste->Text();
        return {};
    }

    // The type name must match exactly. A kind absent from the list, such as ComboBox, keeps its
    // state in ActiveSaisies.
    bool estSaisie(const forms::Control& c)
    {
        static const QStringList genres = { QStringLiteral("StdSais"), QStringLiteral("StdCoche"),
            QStringLiteral("CheckBox"), QStringLiteral("TextBox"), QStringLiteral("PictureBox"),
            QStringLiteral("HScrollBar"), QStringLiteral("VScrollBar"), QStringLiteral("ListBox") };
        return genres.contains(c.TypeName());
    }
} // namespace

QString ControleSaisie(forms::Control& controle)
{
    if (auto* champ = dynamic_cast<qorctl::StdSais*>(&controle))
        return MessageControleSaisie(champ->TypeChamp(), champ->Format());
    return {};
}

// ErreurSaisie takes no field: call this for the field just left, while its error is still the one
// reported.
bool RemetSaisieErronee(qorctl::StdSais& champ)
{
    if (!qorctl::ErreurSaisie()) return false;
    champ.Text(champ.ValeurGotFocus());
    QString texte;
    // The empty text makes MsgErreurSaisie use the field's own message.
    MsgErreurSaisie(champ, texte);
    return true;
}

// The default message, prefixed with "!#" for MsgBoite, is also written into the caller's text.
void MsgErreurSaisie(qorctl::StdSais& champ, QString& texte)
{
    if (texte.isEmpty()) texte = QStringLiteral("!#") + champ.GetMessageErreur();
    DonneFocus(champ);
    MsgBoite(texte, QStringLiteral("Erreur de saisie"));
}

QString LettreChoisie(const qorctl::StdSais& champ)
{
    return TexteOuVide(champ.Valeur());
}

// GardeFocus is called on an entry field before SetFocus.
void DonneFocus(forms::Control& controle)
{
    if (!controle.Visible() || !controle.Enabled()) return;
    if (auto* champ = dynamic_cast<qorctl::StdSais*>(&controle)) champ->GardeFocus();
    controle.SetFocus();
}

void VideSaisies(forms::Form& fenetre)
{
    for (forms::Control* c : fenetre.Controls()) {
        if (auto* champ = dynamic_cast<qorctl::StdSais*>(c)) {
            // A number field is reset through its numeric value, so it holds 0 rather than an
            // empty text.
            if (champ->TypeChamp() == ChampNombre)
                champ->ValeurNum(0);
            else
                champ->Text(QString());
        } else if (auto* coche = dynamic_cast<forms::CheckBox*>(c)) {
            coche->Value(0);
        } else if (auto* zone = dynamic_cast<forms::TextBox*>(c)) {
            zone->Text(QString());
        }
    }
}

// With "12" in the reference and the witness disabled, the other fields are enabled. Once the
// reference is emptied they are disabled, whatever the witness's state. The reference is
// recognised by its TabIndex.
void ActiveSaisies(forms::Form& fenetre, forms::Control& reference, forms::Control& temoin)
{
    const bool actif = !texteDe(reference).isEmpty();
    // An enabled witness stands for fields already enabled, which avoids going through the
    // controls at each change of the reference.
    if (temoin.Enabled() && actif) return;
    for (forms::Control* c : fenetre.Controls()) {
        if (estSaisie(*c) && c->TabIndex() != reference.TabIndex()) c->Enabled(actif);
    }
}

} // namespace core
