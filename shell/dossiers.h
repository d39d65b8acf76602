#pragma once
// Making, renaming and removing company folders in the data folder. A new folder is named after
// the company code and receives the master databases Vurezo.mdb and PrmEdt.mdb and the program's
// version file VUREZO.dat as Ste.Dat; a creation under a provisional code takes "SOC01",
// "SOC02"... ("SOC100" from 100 on). Creation and deletion hold an exclusive option on the company
// in the task registry for their whole run (4 and 5), renaming registers the company in use and
// option 7 under the new code first.

#include <QString>

namespace shell {

// "SOC" and n: two digits up to 99, the plain number from 100 on.
QString CodeProvisoire(int n);

// Creates a folder under the first free provisional code; CodeDossier then holds it. Nothing is
// done while a company is open.
bool DossierNouveau();
// Creates the folder of `code` with its master files. A failure after the folder was made
// removes it again and releases what the creation took; with `silencieux` nothing is shown.
bool DossierCreer(const QString& code, bool silencieux = false);
// Whether a code typed for the open company may name its folder; the refusal is shown.
bool DossierTestOk(const QString& code);
// Moves the open company's folder to the new code, closing and reopening the company around it.
// `fermeBase`/`rouvreBase` let the caller close and reopen what it holds on the company record.
bool RenommeDossier(const QString& nouveauCode);
// Deletes the folder of a company (the open one or another); true when it was deleted.
bool DossierEffacer(const QString& code);

} // namespace shell
