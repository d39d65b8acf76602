#pragma once
// The export of a list's rows (its pop-up menu's group "Export"): to the clipboard, to a text
// file with fixed-width columns or delimited values, to a new table of a database of the data
// engine, to the XML "Recordset" document ("Excel Standard") or to a workbook (.xlsx). The rows
// are the marked ones when some are marked, else all; the columns those of the current view that
// have a width. What needs the screen (the file dialogs, the table's name, the clipboard) is
// asked through DemandesExport, which the list window implements; tests answer it by script.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lists {

class Liste;

enum class FormeExport { PressePapiers, Ascii, AsciiDelimite, Access97, ExcelStandard, Excel5, Excel97 };

// "CLIPBOARD", "ASCII", "ASCIIDEL", "ACCESS97", "EXCELSTD", "EXCEL5", "EXCEL97".
std::optional<FormeExport> FormeDuCode(const QString& code);

// ---- the cells and rows of the text forms

// The text of a cell: the value formatted with the column's format (a rich text as its plain
// text), each line break replaced by one blank.
QString TexteCellule(const vb::Variant& valeur, const QString& format);
// The width of a fixed-width column by the field's engine type and size.
int LargeurFixe(int type, long taille);
// A row: values separated by tabs; between double quotes (inner quotes doubled) separated by
// ";"; or each in its fixed width. Each ends with CR LF.
QString LignePressePapiers(const QStringList& valeurs);
// A text a spreadsheet would run as a formula (starting with "=", "+", "-", "@", a tab or a
// carriage return) gets a leading apostrophe, which keeps it text; a signed number stays as is.
// The clipboard and delimited rows write each value in this form.
QString TexteNeutre(const QString& texte);
QString LigneDelimitee(const QStringList& valeurs);
QString LigneLargeurFixe(const QStringList& valeurs, const QList<int>& largeurs);
// A field's name in the exported table: every "." becomes "_".
QString NomChampExporte(const QString& nom);

// The clipboard text stops growing past this many characters.
inline constexpr int LimitePressePapiers = 60000;
// The rows written to a table are committed each time more than this many were saved.
inline constexpr int LignesParValidation = 50;

// What the export asks of the screen. Each question returns false when the user cancelled.
class DemandesExport
{
public:
    virtual ~DemandesExport() = default;
    // The open box for a database, filter "Bases Access|*.MDB|Tous|*.*".
    virtual bool ChoisitBase(QString& fichier)
    {
        (void)fichier;
        return false;
    }
    // The save-as box with its default extension ("TXT", "XLS", "XLSX").
    virtual bool ChoisitFichier(QString& fichier, const QString& extension)
    {
        (void)fichier;
        (void)extension;
        return false;
    }
    // The name of the table to create (input window "Export", "Nom de la table à générer").
    virtual bool DemandeNomTable(QString& nom);
    // Puts the text on the clipboard (cleared first).
    virtual void MetPressePapiers(const QString& texte) { (void)texte; }
};

// What an export did (the user was told everything already).
struct ResultatExport
{
    bool termine = false; // the destination was written whole
    long lignes = 0;
    QString fichier; // the file written (a Linux path), or the database
    QString texte; // the clipboard's text
    QList<long> validations; // table export: the rows after which a commit was made (the last one at the end)
};

// Exports the list's rows in the form of the code. Every outcome is told to the user.
ResultatExport ExporteListe(Liste& liste, const QString& code, DemandesExport& demandes);

} // namespace lists
