#pragma once
// Zip archives of a company folder: the backup writes the folder's files into one archive, the
// restore extracts an archive into a folder. An archive comes from outside (a removable unit, a
// network folder): before anything is written, every entry is checked, and an archive holding an
// absolute name, a name that climbs out of the folder ("..") or a link is refused whole.
//
// Paths are Windows paths of the program (see platform/win/chemins.h).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace company {

// What a zip operation gives: 0 success, otherwise one of the result codes the backup window
// turns into text (TexteErreurZip); `message` then names the cause when the code alone does not.
struct ResultatZip
{
    int code = 0;
    QString message;
    bool ok() const { return code == 0; }
};

// What an archive read from outside may hold; more, or sizes its data cannot hold (a zip bomb),
// and it is refused before anything is written. Extraction also needs that much free space.
inline constexpr qint64 kEntreesMaxArchive = 10000;
inline constexpr qint64 kTailleMaxArchive = qint64(16) << 30;

// The result codes the messages know.
enum CodeZip : int {
    ZipFichiersNonDecompresses = 40,
    ZipFichierIntrouvable = 100,
    ZipFichierCorrompu = 110,
    ZipDisquePlein = 150,
    ZipInterrompu = 190,
    ZipErreurLecture = 290,
    ZipErreurEcriture = 300,
    ZipCreationImpossible = 310,
    ZipNomRefuse = 320,
    ZipMauvaisDisque = 420,
};

// Progress of an operation: the file being processed and the percentage reached; false stops
// an extraction.
using ProgressionZip = std::function<bool(const QString& fichier, int pourcentage)>;

// Why a file was not taken into an archive or out of it.
enum RaisonIgnore : int {
    IgnoreIntrouvable = 0,
    IgnoreMethodeInconnue = 1,
    IgnoreMauvaisCrc = 2,
    IgnoreAJour = 3,
    IgnoreOuverture = 4,
    IgnoreMotDePasse = 5,
    IgnoreCorrompu = 6,
};
// Told of each file skipped, with its reason; the operation then fails (a backup or a restore
// without all its files is none).
using FichierIgnoreZip = std::function<void(const QString& fichier, int raison)>;
// The text of the box that tells it.
QString TexteFichierIgnore(const QString& fichier, int raison);

// Writes the files (names inside `dossier`) into the archive, replacing an earlier one only once
// the new one is whole.
ResultatZip EcritArchiveZip(const QString& dossier, const QStringList& fichiers, const QString& archive,
    const ProgressionZip& progression = {}, const FichierIgnoreZip& ignore = {});

// One file to write into an archive: its path on this computer and its entry name.
struct FichierZip
{
    QString chemin; // Linux path
    QString nom;
};
// The same from anywhere, each entry encrypted with AES-256 under `motDePasse` when it is not empty.
// A unit that cannot take the whole archive (no space left, a file size limit) gives ZipDisquePlein.
ResultatZip EcritArchiveZipChiffree(const QList<FichierZip>& fichiers, const QString& archive,
    const QString& motDePasse, const ProgressionZip& progression = {}, const FichierIgnoreZip& ignore = {});

// Every entry name of an archive, or the refusal of the first unsafe one (ZipNomRefuse: a name
// leaving the folder, a link, two names differing only by case; ZipFichierCorrompu: sizes).
ResultatZip ListeArchiveZip(const QString& archive, QStringList& noms);

// Extracts every entry of the archive into the folder (created when missing), replacing files
// of the same name. Nothing is written when an entry is refused.
ResultatZip ExtraitArchiveZip(const QString& archive, const QString& dossier,
    const ProgressionZip& progression = {}, const FichierIgnoreZip& ignore = {});

// Removes from the folder (Windows form) what writers of archives killed on the way left there
// (an archive "X.zip", or "X.vol" cut into volumes, is written as "X.zip.tmp", under the mark
// "X.zip.tmp.encours", and renamed once whole); the writings still running elsewhere are left alone. The
// number of archives whose leftovers went.
int RetireRestesArchives(const QString& dossier);

// The box text of a result code ("" for 0).
QString TexteErreurZip(int code);

} // namespace company
