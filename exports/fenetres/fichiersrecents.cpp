/*
 * Offers the recent files of a section under a field and stores the name the field ends with back
 * into that list.
 */
#include "exports/fenetres/fichiersrecents.h"

#include "company/droitsleves.h"
#include "company/reservations.h"
#include "platform/qorcmn/qorcmn.h"
#include "session/utilitaires.h"

namespace exports {

void ChoisitFichierRecent(qorctl::StdSais& champ, const QString& section, const std::function<bool(QString&)>& dialogue)
{
    const QStringList liste = session::ListeFichiersRecents(section).split(u';', Qt::SkipEmptyParts);
    const QString choix = qorcmn::PopupListBox(champ, liste, nullptr, -1, champ.Text().trimmed());
    if (choix.isEmpty()) return;
    if (choix == liste.last()) {
        // The dialog works on a copy, so a refusal leaves the field alone, and the lifted rights
        // end with the inner block, before the field is written.
        QString fichier = champ.Text().trimmed();
        bool choisi = false;
        {
            const company::DroitsLeves leves;
            choisi = dialogue(fichier);
        }
        if (!choisi || fichier.trimmed().isEmpty()) return;
        champ.Text(fichier);
    } else {
        champ.Text(choix);
    }
    if (!champ.Text().trimmed().isEmpty()) session::AjouteFichierRecent(section, champ.Text().trimmed());
}

} // namespace exports
