#pragma once
// The file dialogs of the common module, over the forms run time's common dialog.

#include "core/fichiers.h"

#include <QString>

namespace forms {
class Form;
}

namespace core {

// The folder-browse dialog; the chosen folder, empty when cancelled.
QString ChoixDossierWindows(forms::Form* proprietaire, const QString& titre);
// The open and save-as dialogs: true with the chosen name stored in `fichier`. Without a
// filter, one is made from the extension (FiltreDialogue).
bool DialogueOuvrir(QString& fichier, const QString& extension, const QString& titre = QString(),
    const QString& filtre = QString());
bool DialogueEnregistrerSous(QString& fichier, const QString& extension, const QString& titre = QString(),
    const QString& filtre = QString());

} // namespace core
