#pragma once
// The ECX writer of the program (`ModExportECX`): a company's reference data and entries written
// into an ECX file through the exchange engine's XML writer (`exchange::moteur()`), one element at
// a time, while a progress object shows the run and may stop it.
//
// Every element's rows come from one statement of the data engine whose values are parameters,
// never pasted into the text; the values are written in the forms of formesecx.h. The entries are
// read in one pass (the voucher, its journal and its lines from one statement, their analytic
// lines from a second one walked alongside), so that memory stays flat whatever the books hold.
//
// A run that is stopped, or whose step fails, leaves no file: the document is given up, the
// partial file deleted, and the export answers false with the reason; only a complete file is
// reported as made.

#include <QString>

namespace dao {
class Database;
}

namespace exchange {

class ProgressionEchange;

// What an export writes besides the header, the currencies and the analytic posts. `Echeances`
// and `Reglements` read the financial module's database, and only while the company is linked to
// it (company::etatFinancier().LienFinancierDefini); `Reserve` is never read.
struct OptionsExportECX
{
    bool Comptes = false; // the chart of accounts (PC)
    bool Adresses = false; // the addresses of the accounts (COMPTEADRESSE)
    bool RIB = false; // their bank details (COMPTERIB)
    bool Analytique = false; // the analytic lines of the entry lines (VENTILANA)
    bool Reserve = false;
    bool Echeances = false; // the due dates (ECHEANCE)
    bool Reglements = false; // the payments (REGLEMENT)
};

// The sender written in `INFORMATION`: the program's product name and its version
// ("major.minor Rrevision").
QString ProduitEmetteurECX();
QString VersionEmetteurECX();

// Writes the ECX file: the header, the currencies and analytic posts, the accounts when asked,
// then every entry line of the current tables that has a journal, a voucher and an account, as
// the filter (a condition beginning with " AND ", on the aliases PIECE, LIGNE and JOURNAL)
// restricts them. False with the reason (in `raison` when given) when the file could not be
// made, a statement failed (also shown as "Erreur <n>" and its description) or the run was
// stopped through the progress object (or the writer released meanwhile); the file is then gone.
bool ExportECX(dao::Database* societe, dao::Database* finance, const QString& fichier,
    const OptionsExportECX& options, ProgressionEchange* progression, const QString& filtre = QString(),
    QString* raison = nullptr);

// The one writer of the module (0: none). Creating one while one is open does nothing; the
// release completes the document, errors ignored. The window that hosts an export releases it
// when it unloads, which ends the export under way.
int EcrivainExportECX();
void CreeEcrivainXML(const QString& fichier);
void LibereEcrivainXML();
// When a writer exists: the end tags PIECE then JOURNAL.
void FermeJournalPiece();

// The ECR files of an ECX file, written by the engine into the sub-folder "ecr" of the target
// folder (by default the ECX file's own); false when the engine could not write them.
bool ConvertitEcxEnEcr(const QString& fichierEcx, const QString& dossier = QString());

// The ECX text of one voucher of the company database (its journal, the voucher, its lines and
// their analytic lines): the whole document, which holds no element when the voucher has no line;
// "" when no document could be made.
QString PieceEnECX(long piece);

} // namespace exchange
