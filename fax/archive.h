#pragma once
// The archive files of the fax journal: the journal rows sent before a number of days ago moved
// into a new "Arch<n>.Arc" of the data folder's "Archive\" (one line a row, its 13 values
// separated by ";", Windows-1252, a final empty line), and one such file read back into the table
// Archive for the manager to show. The file is written aside and named only when whole; the rows
// leave the journal after, in one transaction. A file read back is outside input: bounded, and
// refused whole when a line is not a row.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fax {

constexpr int ValeursParLigneArchive = 13;
constexpr qsizetype TailleMaxArchive = 10 * 1024 * 1024;
constexpr int LignesMaxArchive = 100000;

// The clause of the rows sent before today less `jours` days: "DateHeureEnv < #mm/dd/yyyy#".
QString ClauseEnvoyesAvant(int jours);

// The folder "Archive" of the data folder (Linux path) and the first free "Arch<n>.Arc" in it.
QString DossierArchiveFax();
QString ProchainFichierArchiveFax();

// One line of an archive file (without its line break): a ";" inside a value is written ",", a
// line break a space.
QString LigneArchiveFax(const QStringList& valeurs);

struct ResultatArchiveFax
{
    bool ok = false;
    QString fichier; // the file written (Linux path); empty when no row was old enough
    int lignes = 0;
    QString erreur; // the message for MsgBoite when !ok
};
// The steps of a run, named as it passes them: "lu" (the rows read), "ecrit" (the file written
// aside, not named yet), "nomme" (the file whole under its name), "supprime" (the rows deleted in
// the transaction, not committed), "valide" (committed). For the tests that stop a run there.
using EtapeArchiveFax = std::function<void(const QString&)>;
// Moves the journal rows sent before today less `jours` days into a new archive file.
ResultatArchiveFax ArchiveJournalFax(int jours, const EtapeArchiveFax& etape = {});

struct LectureArchiveFax
{
    bool ok = false;
    QList<QStringList> lignes; // 13 values each
    QString erreur;
};
// The rows of an archive file's content, 13 values each: a line with fewer leaves its last
// values empty, the 13th value of a longer one takes the rest of the line. Refused whole when too
// big or too long. The final empty line ends the file; a last line without its line break is kept.
LectureArchiveFax LitArchiveFax(const QByteArray& contenu);

// The file a typed name stands for: a relative name under "Archive\", a full path as it is;
// empty when no such file exists.
QString FichierArchiveTape(const QString& saisie);

// Empties the table Archive and fills it from the file (Linux path); nothing changes on a
// refusal, whose message `erreur` then holds.
bool RestaureArchiveFax(const QString& fichier, QString& erreur, int* lignes = nullptr);

} // namespace fax
