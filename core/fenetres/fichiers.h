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
// Either box with the common dialog's flags given (cdlOFN...): e.g. an open box for a name that
// need not exist yet, a save box that leaves the replacement question to the caller.
bool DialogueFichier(bool enregistrer, QString& fichier, const QString& extension, const QString& titre,
    const QString& filtre, long drapeaux);

} // namespace core
