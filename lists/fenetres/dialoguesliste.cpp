#include "lists/fenetres/dialoguesliste.h"

#include "core/fenetres/fichiers.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/dialogue.h"

namespace lists {

// A database that does not exist yet is created by the export, and the export asks itself
// before it replaces a file: neither box asks.
bool DemandesExportFenetre::ChoisitBase(QString& fichier)
{
    return core::DialogueFichier(false, fichier, QStringLiteral("MDB"), QStringLiteral("Export"),
        QStringLiteral("Bases Access|*.MDB|Tous|*.*"),
        forms::cdlOFNPathMustExist | forms::cdlOFNHideReadOnly);
}

bool DemandesExportFenetre::ChoisitFichier(QString& fichier, const QString& extension)
{
    return core::DialogueFichier(true, fichier, extension, QStringLiteral("Export"), QString(),
        forms::cdlOFNPathMustExist | forms::cdlOFNHideReadOnly);
}

void DemandesExportFenetre::MetPressePapiers(const QString& texte)
{
    desktop::videPressePapiers();
    desktop::metTexte(texte);
}

} // namespace lists
