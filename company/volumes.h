#pragma once
// Sets of volumes in the PKZIP split format, for removable media too small for a whole archive.
// The archive is written whole aside first (archivezip.h); EcritVolumes then cuts it into volumes,
// each the file "<code>.zip" at the unit's folder of one medium: the first volume begins with the
// split signature, file data runs on from one volume into the next, no header is ever cut, the
// central directory gives each entry the volume (disk number) and the place in it of its local
// header, and the last volume ends with the end record, which names the last disk. An archive that
// fits the first medium is written as it is: a set of one.
//
// JointVolumes reads a set back from its last volume, asking for the others in order, into one
// plain archive aside, which the zip reader then checks and extracts. A set comes from outside:
// every size and count is bounded, and a volume missing, swapped or repeated, a disk number or
// offset that points anywhere but at the entry's own header, or anything after the end record is
// refused with its reason before anything is extracted.
//
// Paths are Windows paths of the program (see platform/win/chemins.h).

#include "company/archivezip.h"

#include <QString>
#include <functional>

namespace company {

// Asks for a volume: its number from 1, 0 for the last one of the set; false when the user
// cancels (the operation then ends with ZipInterrompu).
using DemandeVolume = std::function<bool(int numero)>;

// The 4 bytes that open the first volume of a set.
inline constexpr quint32 kSignatureJeu = 0x08074b50;
// A set read from outside holds no more volumes than that, and its central directory no more.
inline constexpr int kVolumesMax = 4096;
inline constexpr qint64 kRepertoireMax = qint64(64) << 20;

// Cuts the archive (a Linux path) into volumes named `nom` in the folder `unite` ("E:\"), each
// medium taking what its free space holds once the files of an earlier set of that name
// ("<code>.zip" and its split parts "<code>.z01"...) are erased; nothing else on a medium is
// touched. A medium absent, or still holding the volume just written, is asked for again.
// `volumes` gets how many were written.
ResultatZip EcritVolumes(const QString& archive, const QString& unite, const QString& nom,
    const DemandeVolume& demande, int* volumes = nullptr);

// Reads the set whose volume `fichier` (a Windows path, read again after each medium swap) is on
// the unit now. A set of one is its own archive: `joint` is then `fichier` in Linux form and
// nothing is copied. Otherwise the last volume is asked for when the medium holds another, then
// volumes 1 to n-1, and `joint` receives the plain archive (a Linux path given by the caller,
// `provisoire`; the caller removes it).
ResultatZip JointVolumes(const QString& fichier, const QString& provisoire, const DemandeVolume& demande,
    QString& joint);

// Erases, in the unit's folder, the files of an earlier set of the archive `nom` ("<code>.zip"
// and "<code>.z01"...); false when one could not be erased.
bool EffaceJeuPrecedent(const QString& unite, const QString& nom);

} // namespace company
