#pragma once
// The recordset XML document: a table of values as an XML tree that first describes its columns
// (DOCUMENT, SOURCE, COLUMNS/COLUMN) and then lists its rows as cell texts (DATA/ROWS/ROW/C).
// The documents are written in UTF-8.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "platform/xml/document.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QSaveFile;

namespace print {

// The rows of the recordset, from its first record (the recordset is left after its last one),
// SOURCE TYPE "Recordset". `champs` chooses the fields written, in that order (all when empty).
qorxml::Document DocumentXMLRecordset(dao::Recordset& rs, const QList<int>& champs = {});
// An array of rows, SOURCE TYPE "Values": with `noms`, the first row names the columns.
qorxml::Document DocumentXMLTableau(const QList<QList<vb::Variant>>& lignes, bool noms);

// The same two documents written to their file as the rows come, for exports of any length: only
// the row being written stays in memory. The bytes are those Save writes of the document built
// in memory (UTF-8, no indentation), and the file is replaced only once the document is whole
// (error 75 otherwise, the file left as it was).
// EcritDocumentXMLRecordset gives the number of rows written.
long EcritDocumentXMLRecordset(dao::Recordset& rs, const QString& chemin, const QList<int>& champs = {});
class DocumentXMLTableauEnFlux
{
public:
    // Opens the file (error 75 when it cannot be) and writes the columns named by `noms`.
    DocumentXMLTableauEnFlux(const QString& chemin, const QList<vb::Variant>& noms);
    ~DocumentXMLTableauEnFlux(); // unfinished: nothing replaces the file
    void AjouteLigne(const QList<vb::Variant>& cellules);
    void Termine();

    struct Flux; // the writer, shared with EcritDocumentXMLRecordset

private:
    std::unique_ptr<Flux> m_flux;
};

// The description of a recordset column: TYPE and SIZE by the field's type, or a value list's.
void DescriptionChampXML(const dao::Field& champ, const QString& format, QString& type, QString& taille);

// The content kind handed with a document to the program it is sent to: a table of values, or a
// single rich text.
inline constexpr int GenreDocumentTableau = 13;
inline constexpr int GenreDocumentTexteRiche = 15;

// A single value, SOURCE TYPE "Values": one COLUMN "Value" and one ROW carrying the value as its
// attribute C. `genre` is 15 for a rich text, else 13.
qorxml::Document DocumentXMLValeur(const vb::Variant& valeur, int& genre);
// The description of a value column: NAME "Value", TYPE and SIZE by the value's type (a text is
// 255 long, or its length from 256 on), SCALE 0, an empty LABEL.
void DescriptionValeurXML(const vb::Variant& valeur, QString& nom, QString& type, int& taille, int& echelle, QString& libelle);
// Whether the text begins with the rich-text marker "{\rtf" (case counting).
bool EstTexteRTF(const QString& texte);

// Whether the desktop can open what the send-to menus offer: 0 a word processor, 1 a
// spreadsheet, 2 a map program. Only the spreadsheet is sent (the export opens it with the
// desktop's handler for its type); any other code is false without asking.
bool ApplicationInstallee(int code);

} // namespace print
