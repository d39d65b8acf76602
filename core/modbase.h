#pragma once
// ModBase, the access layer every subsystem writes the company database through. Writes that
// another workstation can block are retried while the engine reports a lock, for at most the
// time-out (120 seconds unless told); update conflicts are told to the user as the work of
// another task; any other error goes to the central error handler. Results are statuses:
//
//     rs.Edit(); ...
//     if (core::MajEnregistrement(rs) != core::StatutOk)
//         return; // told to the user (or given up silently after the wait): nothing was written
//
// With `silencieux` true nothing is shown and only the status tells.

#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/attente.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace core {

// Results of the status operations.
inline constexpr int StatutOk = 0; // nothing was reported
inline constexpr int StatutErreur = 1; // a conflict or another error was reported (or would have been)
// The lock did not clear within the time-out: nothing was written and, in the default case, nothing
// was shown. Callers that test "<> 0" stop as after an error.
inline constexpr int StatutAbandon = 2;

// The databases and shared recordsets of the open company.
struct EtatBase
{
    dao::Database DbDossier; // the company's Vurezo.mdb; Nothing while no company is open
    // While true the layer begins and commits no workspace transaction of its own (batches).
    bool SansTransaction = false;
    // The transactions begun by AjouteEnregistrement and the edits, innermost last, each ended by
    // the ValideEnregistrement that follows (or by the failed edit itself).
    std::vector<dao::Transaction> TransactionsEnregistrement;
    // The company's edition-parameter database and the two shared recordsets on its table Param.
    dao::Database DbParam;
    dao::Recordset RsParam;
    dao::Recordset RsParam2;
    // The postcode database of the data folder and its shared recordset on Cedex.
    dao::Database DbCedex;
    dao::Recordset RsCedex;
};
EtatBase& base();
// Closes nothing: forgets the references (a record transaction still open is rolled back) and
// gives back the values of a new process.
void reinitialiseBase();

// The clock of the layer's waits (the lock wait, the pause after a close): the process's clock
// of waits unless one is installed here. Tests install one that runs faster.
using HorlogeAttente = vb::HorlogeAttente;
void installeHorlogeAttente(HorlogeAttente* horloge); // nullptr: vb::HorlogeAttente::courante()

// What the layer needs of the workstation-wide transactions kept by the company layer. The
// default stands for a program without them: depth 0, nothing to commit.
class TransactionsPoste
{
public:
    virtual ~TransactionsPoste() = default;
    virtual int profondeur() const { return 0; }
    virtual void valide() { }
    virtual void debute() { }
};
void installeTransactionsPoste(TransactionsPoste* transactions); // nullptr: the default
TransactionsPoste& transactionsPoste();

// ---------------------------------------------------------------- opening

// Opens a database through the lock wait: while another workstation keeps the file from being
// opened (an exclusive opening, a lock met while reading its design), the opening is tried again
// as a write is, for at most the time-out. The engine's error when it fails otherwise or when
// the wait is given up.
dao::Database OuvreBase(
    const QString& chemin, bool exclusif = false, bool lectureSeule = false, int delai = 0);

// ---------------------------------------------------------------- closing

void FermeRecordset(dao::Recordset& rs);
// Closes the database, then lets the engine free its locks for one second.
void FermeBase(dao::Database& db);
// The shared recordsets on Param and the edition-parameter database.
void FermeBasesAux();
// The shared recordset on Cedex and the postcode database.
void FermeBaseCedex();

// ---------------------------------------------------------------- statements on the company

// No error handling: errors reach the caller.
void ExecuteSQL(const QString& sql);
int ExecuteSQLTransaction(const QString& sql, bool silencieux = false, int delai = 0);
// The first column of the first row; Null when the query yields Null or no row.
vb::Variant ValeurRequete(const QString& sql);

// ---------------------------------------------------------------- records

void AjouteEnregistrement(dao::Recordset& rs);
void EditeEnregistrementSimple(dao::Recordset& rs);
int EditeEnregistrement(dao::Recordset& rs, bool silencieux = false, int delai = 0);
int MajEnregistrement(dao::Recordset& rs, bool silencieux = false, int delai = 0);
// MajEnregistrement with messages, then the commit of the transaction the add or the edit began,
// whatever the status. A commit that fails rolls that transaction back and is told as an error.
int ValideEnregistrement(dao::Recordset& rs, int delai = 0);
int SupprimeEnregistrement(dao::Recordset& rs, bool silencieux = false);

// ---------------------------------------------------------------- tables, fields, indexes

// An existing table of that name is emptied instead (errors of the emptying reach the caller).
int AjouteTable(dao::Database& db, const dao::TableDef& table, bool silencieux = false);
// A missing table counts as deleted.
int SupprimeTable(dao::Database& db, const QString& table, bool silencieux = false);
// Errors reach the caller.
void CreeTableChamp(dao::Database& db, const QString& table, const QString& champ, int type, int taille);
// Every error is ignored: a field that exists is left as it is.
void AjouteChamp(dao::Database& db, const QString& table, const QString& champ, int type, int taille,
    const QString& nomClair, const QString& format);
// Fields separated by ";". Errors reach the caller.
void AjouteIndex(dao::Database& db, const QString& table, const QString& index, const QString& champs,
    bool primaire, bool unique);
bool ChampExiste(const dao::Database& db, const QString& table, const QString& champ);
// The field a created field gets: Algorithms of the defaults (text allows zero length and
// defaults to "", numbers to 0, dates to the moment of creation).
dao::Field ChampParDefaut(const dao::TableDef& table, const QString& champ, int type, int taille);

// ---------------------------------------------------------------- custom properties

// True when the property holds the value afterwards; created with that type when missing.
bool EcritProprieteChamp(const dao::Field& champ, const QString& nom, int type, const vb::Variant& valeur);
bool EcritProprieteTable(const dao::TableDef& table, const QString& nom, int type, const vb::Variant& valeur);
bool EcritProprieteIndex(const dao::Index& index, const QString& nom, int type, const vb::Variant& valeur);
bool SupprimePropriete(const dao::Field& objet, const QString& nom);
bool SupprimePropriete(const dao::TableDef& objet, const QString& nom);
bool SupprimePropriete(const dao::Index& objet, const QString& nom);
// The value of a custom property; Empty when the object has none.
vb::Variant LitPropriete(const dao::Properties& proprietes, const QString& nom);

// ---------------------------------------------------------------- reading

// A Null becomes 0 for the numeric types (1 to 7), Empty for a date, "" for the others. With
// `pieges`, a read that fails gives Empty.
vb::Variant ValeurChamp(const dao::Recordset& rs, const QString& champ, bool pieges = false);
vb::Variant ValeurChamp(const dao::Recordset& rs, int champ, bool pieges = false);
vb::Variant ValeurNonNulle(const dao::Recordset& rs, const QString& champ);
vb::Variant ValeurNonNulle(const dao::Recordset& rs, int champ);
// The replacement of a Null by the field's engine type.
vb::Variant ValeurPourNull(int typeChamp);

bool EstVideDebut(dao::Recordset& rs);
bool EstVideFin(dao::Recordset& rs);
// With a title, an empty recordset is told to the user. A recordset with rows keeps its position.
bool VerifTableVide(dao::Recordset& rs, const std::optional<QString>& titre = std::nullopt);
void RafraichitEnregistrement(dao::Recordset& rs);
dao::Database BaseDuRecordset(const dao::Recordset& rs);

// A table-type recordset on the table (with `index` as current index when given); a SELECT
// statement opens a dynaset of its rows. The engine's error when the table cannot be opened.
dao::Recordset OuvreRecordsetTable(dao::Database& db, const QString& table,
    std::optional<int> type = std::nullopt, const QString& index = QString());
// Seek on the current index; true when a record was found (it is then the current one).
bool ChercheCle(dao::Recordset& rs, const QString& comparaison, const QList<vb::Variant>& cles);

// ---------------------------------------------------------------- the lock wait

// One step of the wait: true to try again, false to give up. `debut` is a time of the wait's
// clock; "Attendre" sets it back to now.
bool AttenteVerrou(double& debut, const QString& description = QString(), int delai = 0);
// Now, on the clock of AttenteVerrou.
double InstantAttente();
// A pause of the waits, on the same clock.
void PauseAttente(int millisecondes);
// The engine errors that mean "locked by another user" (opening included), retried by the loop.
bool EstErreurVerrou(int numero);

// The reserved words of the engine's SQL and object model, separated by ";".
QString MotsReservesSQL();

// ---------------------------------------------------------------- batches

// After each write of a long batch: every 200 writes, commits the engine's transaction (forced
// to disk) and begins a new one.
void ValideParPaquetMoteur(long& compteur);
// The same with the workstation-wide transaction.
void ValideParPaquet(long& compteur);

} // namespace core
