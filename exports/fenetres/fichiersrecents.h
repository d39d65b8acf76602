#pragma once
// The search key of the balance wizards' file fields: the recent files of a section of the
// company's Ste.ini ("EXPORTBALANCE", "INTEGREBALANCE") in a pop-up list under the field, whose
// last entry ("Autre fichier ... ", or "Choisir un fichier ... " when none is kept) opens the file
// dialog on the field's text.

#include "platform/qorctl/stdsais.h"

#include <QString>
#include <functional>

namespace exports {

// The field takes the entry chosen, or the name the dialog gave (`dialogue` answers true with the
// name in its argument); its text then heads the recent files of `section`. A list closed without
// a choice, or a dialog cancelled, leaves the field as it was. The rights are not checked while
// the dialog is open.
void ChoisitFichierRecent(qorctl::StdSais& champ, const QString& section, const std::function<bool(QString&)>& dialogue);

} // namespace exports
