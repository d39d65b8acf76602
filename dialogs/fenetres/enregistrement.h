#pragma once
// The windows of this folder that the logic opens through the screen (core::ecran()), registered
// with the windows' screen: the wait window "FrmWait" for a dialogs::AttenteReservation and the
// input window "frmInput" for a dialogs::DemandeSaisie; the period pop-up of the period fields
// (the shell registers the calendar's opener, dialogs::OuvreCalendrierParNom). The program calls it at
// start, after core::installeEcranFenetres; so do the tests of windows that let the logic open
// them. Calling it again changes nothing.

namespace dialogs {

void enregistreFenetres();

} // namespace dialogs
