#pragma once
// The trial balance sent to the accountant: the settings of its definitions (stored in the table
// Export like the data exports', the file name written into both FichierExporte and NomAccess),
// the default file "expbal" of each kind, its four columns, the statement over the entry lines of
// the period and accounts asked, and the run through the data export's writers; then the file
// zipped and mailed on request, and the result text of the wizard's last page.
//
//     exports::ExecutionBalance b;
//     b.definition = exports::DefinitionBalance();
//     b.definition.fichier = exports::NomFichierBalance(u"D"_s, QString(), rep, code);
//     b.du = u"01/01/2008"_s;
//     const exports::ResultatExportDonnees r = exports::LanceExportBalance(db, b);

#include "exports/execution.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace exports {

// ---- settings

// The extension of the kind's default file: "dat" ("P", "F"), "xls", "txt", "mdb".
QString ExtensionBalance(const QString& type);
// The file name of the kind: empty, the file "expbal" of the company folder (repDonnees, with its
// trailing "\", + codeDossier + "\expbal." + extension); with a "." in the file's own name, the
// text up to and including its first "." followed by the extension; without, unchanged.
QString NomFichierBalance(const QString& type, const QString& fichier, const QString& repDonnees, const QString& codeDossier);
// The destination table given to kind "A" whenever its default file name is applied.
inline const QString TableBalance = QStringLiteral("Balance");
// Whether the columns' page is left out for the kind (all but "P" and "F").
bool SansPageColonnes(const QString& type);
// A separator holding "TAB" in any case is "TAB".
QString SeparateurBalance(const QString& separateur);
// The separator the delimited file is written with: one reading "TAB" (any case, blanks
// around) stands for the tab character.
QString SeparateurEcrit(const QString& separateur);
// The four default columns: "Compte" (9), "Nom" (30), "Débit N" (15), "Crédit N" (15).
QStringList ColonnesBalance();
// The refusal of a typed column length ("" when accepted).
QString RefusLongueur(const QString& longueur);

// A new definition: table "PLANCP", kind "D", header and blank suppression on, the default columns.
DefinitionExport DefinitionBalance();
// Loads the definition of that name, its file taken from NomAccess (or from FichierExporte when it
// holds more of the same name, the table's fields being of 40 and 50 characters); nothing when
// there is none.
std::optional<DefinitionExport> LitDefinitionBalance(dao::Database& db, const QString& nom);
// Saves it (added, or replacing the one of that name), its file also as NomAccess.
void EcritDefinitionBalance(dao::Database& db, DefinitionExport definition);

// ---- the run

struct ExecutionBalance
{
    // As the wizard shows it: `fichier` is the file, or the database of kind "A"; the run
    // completes it as it is used (".MDB", ".xlsx").
    DefinitionExport definition;
    QString tableAccess = TableBalance; // the destination table of kind "A"
    QString du, au; // the period, dates as typed ("" for no bound)
    QString comptes; // the account criterion ("" or "Tout" for every account)
    QString dossierSociete; // where a name without folder is written
    std::function<void(long, long)> progression;
};

// The condition of the statement: the date condition and the account condition joined by " AND "
// when both are there, either alone, "" without any.
QString CritereBalance(const QString& conditionDates, const QString& conditionComptes);
// The conditions of the period and accounts asked, joined as CritereBalance does.
QString CritereBalance(const ExecutionBalance& execution);
// The balance statement: one row per account and name with lines in the selection, the sums of
// its debit and credit amounts (Sens x Signe x Montant); " WHERE " only with a condition.
QString InstructionBalance(const QString& condition);

// The checks, the statement and the writing; every outcome told through the screen's boxes.
ResultatExportDonnees LanceExportBalance(dao::Database& db, ExecutionBalance& execution);

// ---- the delivery

struct EnvoiBalance
{
    bool envoyer = false; // "Envoyer par Email"
    bool compresser = false; // "Compresser les données"
    QString destinataires; // the recipients field
    QString nom; // the definition's name, in the subject
};
struct IssueBalance
{
    bool reussi = false; // false: the wizard goes back to the destination page
    QString texte; // the result page's text
    QString fichier; // the file written or sent (a Linux path)
};
// After a run: its result text, or the file (the archive named after it when asked) sent by
// e-mail with the subject "Balance : " + name; a failed mail says "!#Le fichier d'export n'a pas
// pu être envoyé.". The archive is deleted once handed over (the mail program reads its own copy);
// the export file stays.
IssueBalance LivreBalance(const ResultatExportDonnees& run, const QString& fichierSaisi, const EnvoiBalance& envoi);
// The wizard's older mail method, which the run no longer calls: the same mail path as the run's
// (EnvoiMail), with a subject, ";"-separated recipients and a file. Nothing happens for an empty
// file name; true when the message was handed to the mail program.
bool GenereMail_OLD(const QString& sujet, const QString& destinataires, const QString& fichier);
// The text of a run not confirmed, or whose mail failed.
QString TexteErreurBalance();

} // namespace exports
