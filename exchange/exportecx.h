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

// The steps of an export, each writing into the module's open writer (nothing without one, or
// without a database): the header `INFORMATION`; `DOSSIER` with the currencies and the analytic
// posts; the chart of accounts `PC` (false when there is no account); the entries (false when no
// line is selected). A step whose statement fails shows "Erreur <n>" and its description and
// answers false, as it does when the run is stopped through the progress object or the writer is
// released meanwhile; the entries step then closes its open PIECE and JOURNAL. `ExportECX` runs
// them in this order, and gives up its file when one of them cannot complete.
bool EcritInformationECX(dao::Database* societe);
bool EcritDossierECX(dao::Database* societe);
bool EcritComptesECX(
    dao::Database* societe, const OptionsExportECX& options, ProgressionEchange* progression);
bool EcritEcrituresECX(dao::Database* societe, dao::Database* finance, const OptionsExportECX& options,
    ProgressionEchange* progression, const QString& filtre = QString());

// One element of the ECX tree (JOURNAL, PIECE, DEVISE, LIGNEDEVISE, LIGNE, COMPTE, COMPTETVA,
// COMPTEADRESSE, COMPTERIB, VENTILANA, POSTEANA, ECHEANCE, REGLEMENT, INFORMATION) from the rows
// of `db` whose key column equals `cle` (a parameter of the statement; a numeric key that is no
// number raises 13), or that meet `condition` when one is given: a condition the program writes
// itself, never made of outside values. With `elementParLigne`, every row is an element of its
// own; without it, the attributes of the only row (none when there are several) go into the start
// tag the caller has written. ECHEANCE and REGLEMENT count in the progress's `vTxtEch`/`vTxtReg`.
// Nothing is written without an open writer or for another element name.
void EcritElementECX(dao::Database& db, const QString& element, const QString& cle,
    bool elementParLigne = false, ProgressionEchange* progression = nullptr,
    const QString& condition = QString());

// `OPTIONS` of an account of the open company: the sum of the bits of its option flags; 0 for an
// empty number or an account that does not exist.
int OptionsCompte(const QString& compte);

// A condition on one key of a table: " WHERE <champ> = '<valeur>' " for a text field (an
// apostrophe doubled, so the value stays a value), " WHERE <champ> = <number>" otherwise (13 when
// the value is no number); 3265 when the table has no such field.
QString CritereCle(dao::Database& db, const QString& valeur, const QString& champ, const QString& table);

// A new empty temporary file whose name begins with the first three characters of `prefixe`.
QString FichierTemporaire(const QString& prefixe);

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
