#pragma once
// The standard database of the data folder, STANDARD.MDB: the structure of a company database
// with a ready chart of accounts (the French general chart, accounts of six significant digits)
// and the usual journals. A new company copies from it ("Copie des données d'une société",
// standard mode).

#include "core/schema.h"

#include <QString>

namespace dao {
class Database;
}

namespace structure {

inline const QString BaseStandard = QStringLiteral("STANDARD.MDB");

// One account of the standard chart. `options` holds letters: "L" lettering, "E" due dates,
// "A" analytic split, "C" cumulable, "N" unlettered entries carried forward in detail, "P"
// unreconciled entries carried forward in detail, "Q" quantities. `taux` is the rate of a VAT
// account and `tauxReduit` marks a reduced rate. The VAT kind and rate type the return sorts an
// account's amounts by, and the roots of a VAT account's bases, are the delivered rubric set's
// (vat::ComptesTvaLivres, vat::RacinesTvaLivrees).
struct CompteStandard
{
    const char* compte;
    const char* nom;
    const char* options = "";
    double taux = 0;
    bool tauxReduit = false;
};

struct JournalStandard
{
    const char* code;
    const char* nom;
    char type; // A purchases, V sales, T treasury, D miscellaneous
    const char* tresorerie = ""; // the treasury account of a "T" journal
    bool caisse = false;
};

// The content, in the order it is written.
const QList<CompteStandard>& PlanStandard();
const QList<JournalStandard>& JournauxStandard();

// The declared structure with the rows a new company starts with: the standard journals in the
// company database's Journaux. The company master Vurezo.mdb of the data folder is made from it,
// so that a new company keeps its purchases, sales, bank, cash, miscellaneous and opening
// entries from the start; STANDARD.MDB holds the same journals.
core::schema::Registre AvecContenuStandard(const core::schema::Registre& registre);

// Makes `chemin` (replaced when it exists) from the company database's declared structure and
// its standard content, and fills it with the standard chart. Errors reach the caller (vb::Erreur).
void CreeBaseStandard(const QString& chemin, const core::schema::Registre& registre);
// Writes the standard chart (PlanCP, PlanTiers, PlanTva) into an open company database that holds
// none of its accounts.
void EcritPlanStandard(dao::Database& db);
// Makes STANDARD.MDB in `dossier` (a Linux folder) aside and puts it in place whole, so that nobody
// opens a half-made base; unless `remplace`, an existing one is kept. True when it made it.
bool CreeBaseStandardEnPlace(const QString& dossier, const core::schema::Registre& registre, bool remplace);

} // namespace structure
