#pragma once
// Sending an export by e-mail (`ModEnvoi`): the export files put into one zip archive, the
// recipients the user types in a recipients field kept track of and resolved over the address
// book of the company's third parties (print/carnetadresses.h), and one message with the files
// attached handed to the user's own mail program (print/courriel.h, xdg-email).
//
// The recipient state is the process's (one caller at a time): the resolved recipients in a table
// whose last entry is always a spare, their names ("a;b", no trailing ";"), their addresses and the
// typed names that match none ("b;", each followed by ";").
//
// The mail program reads its attachments after the call returns: they are copied into the user's
// private mail folder, kept seven days, so the caller may delete its archive at once.

#include <QList>
#include <QString>
#include <QStringList>

namespace exchange {

// The mail program's answers, as the callers know them.
inline constexpr int ErrEnvoiAnnule = 32001;
inline constexpr int ErrEnvoiSansMessagerie = 32003;
inline constexpr int ErrEnvoiInconnu = 32014;

struct Destinataire
{
    int Index = 0; // the recipient's number in the message
    QString Adresse;
    QString Nom;
    int Debut = 0; // the length of the names before this one was added
    int Fin = 0; // the length after its name and ";", less 1
};

struct EtatDestinataires
{
    QList<Destinataire> TableDestinataires { Destinataire {} }; // the last entry is the spare
    QString NomsDestinataires;
    QString AdressesDestinataires;
    QString AutresDestinataires;
};
EtatDestinataires& destinataires();

// The archive name of an export: its file's own name cut at its first "." (never a "." of the
// folder part) + ".zip", in the file's folder; a folder (ending with "\" or "/") gives "ecr.zip"
// in it. A pattern ("…\ecr*.dat") is named after its folder's "ecr.zip".
QString NomArchive(const QString& fichiers);

// Puts the file, or the files of the folder matching the pattern, into a zip archive named by
// NomArchive (written back into `zip`), without folder entries and without paths. An existing
// file of that name is replaced only when it is an archive this process made. False, after
// "!#Les données n'ont pu être compressées. L'envoi est annulé.", when nothing could be written.
bool CompresseFichiers(const QString& fichiers, QString& zip);

// The recipients field analysed: each item before a ";" (untrimmed) matched exactly against the
// resolved names; matched, its address and name are kept; otherwise the item + ";" goes to the
// others. An empty text empties the table.
void AnalyseDestinataires(const QString& texte);
// The addresses kept and the items of `texte` (trimmed, empty ones skipped) resolved over the
// address book: each resolved one takes its entry in the table and adds its name and address; an
// item the book does not know is dropped. The trailing ";" of the names is removed.
void ChoixDestinataires(const QString& texte);
void RAZDestinataires();

// The files an attachment text names: the file itself when it exists, else every file of its
// folder matching its pattern, in name order (workstation paths).
QStringList PiecesJointes(const QString& pieces);

// Hands one message to the mail program: the subject cut to 64 characters, the recipients (items
// between ";", trimmed), the attachments. False with the user told when there is no attachment,
// no recipient ("i#Aucun destinataire n'a été trouvé, choisissez un destinataire."), no mail
// program, or the program refuses.
bool EnvoiMail(const QString& sujet, const QString& destinatairesTexte, const QString& pieces);

} // namespace exchange
