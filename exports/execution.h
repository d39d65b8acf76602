#pragma once
// The run of an export definition: its checks, the statement made of its zones and of the
// filter window's condition and sort, the rows read from the company database and written zone
// by zone in the definition's kind, the progress, and the count told to the user. Every outcome
// is told through the screen's boxes. A file is written aside and takes its name only once
// whole; the rows of a table of another database are added in one transaction, taken back
// whole when one of them fails.
//
//     exports::ExecutionExport e;
//     e.definition = *exports::LitDefinition(db, QStringLiteral("PLAN"));
//     e.dossierSociete = core::dossier().RepDossier;
//     const exports::ResultatExportDonnees r = exports::LanceExport(db, e);

#include "exports/definitions.h"

#include <QString>
#include <functional>

namespace exports {

// The field of the window where the cursor goes back after a refusal.
enum class ChampExport { Aucun, Table, Fichier, Base, Zones };

struct ExecutionExport
{
    // As the window shows it. The run completes the names as they are used (".MDB" added to the
    // destination database, ".xlsx" to a workbook without extension), for the window to show.
    DefinitionExport definition;
    QString condition; // the filter window's condition (its values quoted), "" for none
    QString tri; // the filter window's sort, "" for none
    QString dossierSociete; // where a name without folder is written (Windows form)
    // (rows written, rows in all), from (0, n) to (n, n); (0, 0) once the run is over.
    std::function<void(long, long)> progression;
};

struct ResultatExportDonnees
{
    bool termine = false; // the destination was written whole
    long lignes = 0; // the rows written
    QString fichier; // the file written, or the destination database (a Linux path)
    QString instruction; // the statement read
    ChampExport champ = ChampExport::Aucun; // set when a check refused the definition
};

ResultatExportDonnees LanceExport(dao::Database& db, ExecutionExport& execution);

// ---- the steps of a run, for the exports of a statement of their own (the trial balance)

// A zone of the run: its item and the field behind it (of the source table, or of the statement
// when the source table lacks it), its type and size, its length and format; `entete` names the
// column in the header line and the workbook's first row ("" for the field's name).
struct ZoneExportee
{
    QString item;
    QString champ;
    int type = 0;
    int taille = 0;
    int longueur = 0;
    QString format;
    QString entete;
};

// The checks of the destination once the name passed VerifieNomFichier: kind "A", the database
// named (".MDB" added, created after a question); kind "E", ".xlsx" added to a name without
// extension; the other kinds, an existing file with content replaced only after a question.
// False when refused (the user was told, r.champ set).
bool PrepareSortie(ExecutionExport& execution, ResultatExportDonnees& r);

// Writes the rows of `instruction`, field i with zone i, in the definition's kind (a table of the
// destination database made from the zones' fields of `table` after a question), counting them
// first with `instructionCompte` for the progress (a bound: the progress never passes it); tells
// the outcome and fills r.
void EcritExport(dao::Database& db, ExecutionExport& execution, ResultatExportDonnees& r, const QList<ZoneExportee>& zones,
    const QString& table, const QString& instruction, const QString& instructionCompte);

// The output name's checks (also before a save): the name given, its folder offered for
// creation when missing, one "." at most; for kind "A" a table name without ".", ":" nor "\".
// Aucun when it passes, else the field to go back to (the user was told).
ChampExport VerifieNomFichier(const QString& type, const QString& nom, const QString& dossierSociete);

// The Linux path of an output name: a name without folder is in the company's folder.
QString CheminSortie(const QString& nom, const QString& dossierSociete);

// The line of the delimited kind: each value with its quotes doubled and, with a separator of
// the user's, between double quotes when it holds that separator or a double quote; with the
// default separator, between single quotes. A value a spreadsheet would run as a formula gets
// an apostrophe in front. The separator loses its blanks, not its tabs.
QString LigneDelimitee(const QStringList& valeurs, const QString& separateur);

} // namespace exports
