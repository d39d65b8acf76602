#pragma once
// The removable media mounted for this user (USB keys, cards): what the desktop mounts under
// /media/<user>/ and /run/media/<user>/, one folder each, named by the medium's label.

#include <QList>
#include <QString>
#include <QStringList>

namespace win {

struct SupportAmovible
{
    QString libelle; // the medium's label (its mount folder's name)
    QString dossier; // its mount folder (a Linux path)
};

// The media mounted now, by mount folder then label. The folders searched are the setting
// VZ_SUPPORTS (folders separated by ":"), else /media/<user> and /run/media/<user>.
QList<SupportAmovible> supportsAmovibles();
// Tests and journeys may name other folders to search; an empty list goes back to the setting.
void definitRacinesSupports(const QStringList& racines);

} // namespace win
