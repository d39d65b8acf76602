#pragma once
// The removable media mounted for this user (USB keys, cards): what the desktop mounts under
// /media/<user>/ and /run/media/<user>/, one folder each, named by the medium's label.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace win {

struct SupportAmovible
{
    QString libelle; // the medium's label (its mount folder's name)
    QString dossier; // its mount folder (a Linux path)
    // The stated capacity of a medium that stands for a small one (see supports.ini below), or -1:
    // the file system's own.
    qint64 taille = -1;
};

// The media mounted now, by mount folder then label. The folders searched are the setting
// VZ_SUPPORTS (folders separated by ":"), else /media/<user> and /run/media/<user>.
QList<SupportAmovible> supportsAmovibles();
// Tests and journeys may name other folders to search; an empty list goes back to the setting.
void definitRacinesSupports(const QStringList& racines);

// The mounted medium that holds a path (Linux or Windows form), nothing when none does.
std::optional<SupportAmovible> supportDe(const QString& chemin);
// The label of the medium whose mount folder holds the path, mounted now or not (a medium taken
// out keeps its place); "" for a path that is no medium's.
QString libelleSupport(const QString& chemin);
// The mount folder (Linux path) of the medium of that label, mounted or not; "" when none was.
QString dossierSupport(const QString& chemin);

// Free bytes and capacity of a medium. A medium of a stated capacity (tests stand a small medium
// for one with "supports.ini" of the machine root: a section per label, key `Taille`) has that
// capacity less what it holds; the others, their file system's. False when it is no longer mounted.
bool espaceSupport(const SupportAmovible& support, std::uint64_t& libres, std::uint64_t& total);

} // namespace win
