#pragma once
// The edition export: an edition produced again with the output kind "X" is written into an XML
// document of its pages, blocks and controls (root "Edition", then Page, Bloc, Control), which the
// end of the job writes out as an XML file, a text file of comma-separated values or a
// spreadsheet.

#include "platform/xml/document.h"

#include <QList>
#include <QString>

#include <memory>

class QSaveFile;

namespace print {

struct TravailImpression;
struct ControleModele;
class TableurExport;

enum ModeExportEdition : int {
    ExportXml = 0,
    ExportTableur = 1,
    ExportTexte = 2,
};

// What the export keeps between its start, the run that fills the document and its end.
struct EtatExport
{
    int ModeExport = ExportXml;
    QString CheminExport; // modes 0 and 2: the file written
    qorxml::Document Document; // the document of the running "X" job
    qorxml::Element Page; // the current page element
    qorxml::Element Bloc; // the current block element
    // Mode 2: the file being written. Each finished page's lines go out as the next page opens,
    // and the document keeps only the current page: memory does not grow with the edition.
    std::shared_ptr<QSaveFile> Flux;
    QByteArray Tampon; // mode 2: lines of the blocks not yet written to the file
    // Mode 1: the rows of the blocks so far, waiting in a temporary file until the extent of
    // every cell is known and places them into columns.
    std::shared_ptr<TableurExport> Tableur;
};

// A text control of a block as the comma-separated text and the spreadsheet read it: its place
// in device units, its text and its alignment, as the document's Control element would hold them.
struct ControleTexteExport
{
    int x = 0;
    int y = 0;
    int h = 0;
    QString texte;
    int w = 0;
    int cadrage = 0;
};

// Records the mode and clears the file; modes 0 and 2 ask for the file (false when none was
// chosen), mode 1 needs none; any other mode is false.
bool DebutExportEdition(int mode);
// The Save-as dialog of the mode's extension ("xml", "xls", "txt"); false when cancelled.
bool DemandeFichierExport();
void FixeCheminExport(const QString& fichier);
QString DonneCheminExport();
int DonneModeExport();

// The run's side: the document is made when an "X" job starts, a page element opens with each
// page, and the renderer adds the blocks and controls. In mode 2 the file is opened at the start
// and the pages before the new one are written out and leave the document; in mode 1 the rows
// go to a temporary file as they come.
void CommenceDocumentExport(const TravailImpression& travail);
void NouvellePageExport();
qorxml::Element NouveauBlocExport(const QString& nom, const QString& nomCourt, double y);
// Mode 2 with its file open, or mode 1 once started: the renderer gives each block's text
// controls to AjouteBlocTexteExport, whose rows go to the file as they come, instead of building
// elements.
bool ExportTexteDirect();
void AjouteBlocTexteExport(const QList<ControleTexteExport>& controles);

// Writes the document out in the recorded mode, then sets the mode back to 0. In modes 1 and 2,
// once the job started, the document's pages are the last ones after the rows already written.
// Mode 1 writes the workbook into the private temporary folder and has it opened. Any error is
// shown ("!#Une erreur est survenue lors de l'export : ...").
void FinExportEdition(const qorxml::Document& document);

// The Control types that carry a text (RTF, CHAMP, RUBR, FORMULE, LABEL, DATA).
bool EstControleTexte(const QString& type);
QString DoubleGuillemets(const QString& texte);
// The rows of a block: its text controls by X, gathered into rows of controls that meet
// vertically, top to bottom, each row's controls in the order they joined.
QList<QList<qorxml::Element>> LignesBloc(const qorxml::Element& bloc);
// The comma-separated text of the document: one line per row of every block of every page.
QStringList LignesTexteExport(const qorxml::Document& document);
// The spreadsheet's table: a "Document" of ROWS whose cells are placed into columns by their
// position (at least 10 columns), texts cut to 255 characters.
qorxml::Document DocumentTableurExport(const qorxml::Document& document);
// The same table written as a workbook at chemin (a Linux path), its rows read once from a
// temporary file: memory does not grow with the document. False with the reason otherwise, and
// no file left behind.
bool EcritTableurExport(const qorxml::Document& document, const QString& chemin, QString& erreur);

} // namespace print
