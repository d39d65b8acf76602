#pragma once
// The pop-up menu of the telephone fields (session/telephonie.h): the company information window
// and the account window call MenuTelephone from their telephone, mobile and fax fields.

#include "platform/forms/controle.h"

namespace session {

// Shows the menu at the field's top-right corner for the number the field holds, and runs the
// item chosen.
void MenuTelephone(forms::Control& champ);

// The set-ups of the main window's tools menu ("ConfigurationTelephonie", "ConfigurationSMS"),
// registered with the shell's other windows.
void enregistreFenetresTelephonie();

} // namespace session
