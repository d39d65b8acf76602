/*
 * Builds the telephone menu from the number in a field and runs the choice, and registers the two
 * set-up commands under the names by which they are opened.
 */
#include "session/fenetres/telephonie.h"

#include "core/fenetres/tableaux.h"
#include "platform/forms/controles.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/qorctl/stdsais.h"
#include "session/commandes.h"
#include "session/telephonie.h"

namespace session {

namespace {

    // Typed text is read from the two known entry controls; other controls fall back on their
    // visible text.
    QString texteDuChamp(forms::Control& champ)
    {
        if (auto* s = dynamic_cast<qorctl::StdSais*>(&champ)) return s->Text();
        if (auto* t = dynamic_cast<forms::TextBox*>(&champ)) return t->Text();
        return champ.texteVisible();
    }

} // namespace

void MenuTelephone(forms::Control& champ)
{
    // Read once, before the menu shows, so the items and the action chosen work on the same
    // number.
    const QString numero = texteDuChamp(champ);
    qorcmn::QorPopupMenu menu;
    for (const ElementMenuTelephone& e : ElementsMenuTelephone(numero, TelephonieDisponible()))
        menu.AddItem(e.caption, e.cle, {}, false, e.actif);
    ExecuteChoixTelephone(core::AffichePopupMenu(menu, champ.hWnd()), numero);
}

void enregistreFenetresTelephonie()
{
    EnregistreOuvreur(QStringLiteral("ConfigurationTelephonie"), [](const QVariantList&) { ConfigureTelephonie(); });
    EnregistreOuvreur(QStringLiteral("ConfigurationSMS"), [](const QVariantList&) { ConfigureSMS(); });
}

} // namespace session
