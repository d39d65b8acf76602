#pragma once
// ModDivers: small shared rules that many subsystems consult. The default SQL of the standard
// lists by list code, the list code of a field, the predefined period codes, the nature of an
// account from its number, the checks of account numbers and roots, and one-line helpers. They
// read only the open company's database and its fiscal dates (core::dossier()).

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// The default SELECT of a list code; "" for a code it does not know. LECRENT also removes the
// saved views of that list written for its older SELECT. Inside the automation server some lists
// give their clients more columns, and the family lists (LFAMCLI, LFAMFOU, LFAMANA) have one.
QString SqlListe(const QString& code);
// The list code to choose a value of that field ("" when none).
QString TableDeVue(const QString& table, const QString& champ, bool parTable = false);

// What gives a REFAUTO period: the caller's object.
class SourcePeriode
{
public:
    virtual ~SourcePeriode() = default;
    virtual void GetPeriode(vb::Variant& debut, vb::Variant& fin) = 0;
};
// The window whose automatic reference REFAUTO gives when the caller names none (the period
// pop-up): set while that window is active, nullptr when it goes.
void SourcePeriodeActive(SourcePeriode* source);
inline const QString CodesPeriodes = QStringLiteral("EXEP1, EXEN, EXEN1, EXENN1, EXE, SEM1, SEM2, SEM3, SEM4");
// The dates of a period code from the fiscal dates. An unknown code becomes "J" (today to today,
// type 0); with `rapport` it is told under "Erreur" and the result is false.
bool DatesPeriode(QString& code, int& typePeriode, vb::Variant& debut, vb::Variant& fin,
    SourcePeriode* objet = nullptr, bool rapport = false);

// The nature of an account: 0 none, 65 bank, 2 charges and products, 64 other classes, 74
// supplier, 70 customer, 96 deductible VAT, 80 other class 4. Bit 8: supplier; bit 4: customer.
int NatureCompte(const QString& compte);
// Normalises in place (trimmed, upper case, padded with "0" to 9 characters); true when valid.
bool ControleNumeroCompte(QString& compte);
// Trims in place; true when every root of the list (separated by ",") is valid; the first fault
// is told under "Erreur".
bool ControleRacines(QString& racines);

// A row of root expressions ("401+411-4011") and its mark (1 once passed by an ascending scan).
struct LigneRacines
{
    QString expression;
    int marque = 0;
};
// True when the account falls under an included root of a row not yet passed; an excluded root
// that matches gives false at once.
bool CompteDansRacines(QList<LigneRacines>& lignes, const QString& compte, const QString& comparaison = QString());

// "FRF" gives "F", "EUR" "E", another symbol the first currency of DeviseE that has it, else
// the company's currency.
QString CodeDeviseDuSymbole(const QString& symbole);

bool TableExiste(const QString& table);
dao::Recordset OuvreTableSansVerrou(const QString& table);
// Copies every field of the source's current record into the destination's field of the same
// name; missing fields are skipped, errors ignored.
void CopieChamps(const dao::Recordset& source, dao::Recordset& destination);
// Adds to `nouvelle` (a table of `destination`, appended there after its first field when
// `ajoute`) the fields named that it lacks, as the source table has them: type, size,
// attributes, default value, required and zero-length flags, and every custom property but
// Priorite, which the list views set instead (installePrioriteChampVue). True at once for an
// empty list. A failure on the first field goes to the central handler ("Copie de champ") and
// gives false; a failure on a later field reaches the caller.
bool CopieStructureChamps(const dao::Database& source, dao::Database& destination, const QString& table,
    dao::TableDef& nouvelle, bool ajoute, const QStringList& champs);
// How the list views set a copied field's priority in its database (every level); nothing until
// the list views install it.
using PrioriteChampVue = std::function<void(dao::Database&, const QString& table, const QString& champ)>;
void installePrioriteChampVue(PrioriteChampVue routine);
// Deletes the saved grid layouts of a view code (the code matched as itself) and every saved
// record-sheet position. Errors reach the caller.
void RazVue(const QString& code);

// The last day of the month of a date or of an "mm/yy" text; Empty when the value is empty.
vb::Variant FinDeMois(const vb::Variant& valeur);
// Exchanges the two texts when the start is after the end; `format` is the start field's
// ("JMA" dates, "MA" months).
void OrdonneDates(const QString& format, QString& debut, QString& fin);

struct ParametresListe
{
    int nombre = 0;
    QString table;
    QString titre;
    int second = 9;
    int identifiant = 0;
};
ParametresListe ParametresListeCode(const QString& code);

double TauxEuroDefaut();
vb::Currency ConvertitMontantSaisie(double montant, const vb::Variant& date, const QString& source,
    const QString& cible, int decimales = -1);
inline bool RetourneVrai()
{
    return true;
}

} // namespace core
