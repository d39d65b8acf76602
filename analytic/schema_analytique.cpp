/*
 * Builds the description of the EcrAna table, columns then indexes, and hands it to the registry
 * under the company database, so both lists are filled before the final declare call.
 */
#include "analytic/schema_analytique.h"

#include "platform/dao/dao.h"

namespace analytic {

void declareStructureVentilation(core::schema::Registre& r)
{
    using namespace core::schema;

    // The analytic split of the entry lines, one row per post of a line.
    Table ventilation(QStringLiteral("EcrAna"), QStringLiteral("analytic"));
    // NumEcr holds the number of the entry line in Ecritures, or 0 for a free line tied to no
    // entry; the deletion by criteria tells the two kinds apart by that zero.
    ventilation.champs = {
        compteur(QStringLiteral("Numero")),
        champ(QStringLiteral("NumEcr"), dao::dbLong),
        champ(QStringLiteral("Lig"), dao::dbInteger),
        texte(QStringLiteral("Code"), 10).videPermis(),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Sens"), dao::dbInteger),
        champ(QStringLiteral("Signe"), dao::dbInteger),
        champ(QStringLiteral("Date"), dao::dbDate),
        texte(QStringLiteral("Journal"), 5).videPermis(),
        texte(QStringLiteral("LibManu"), 50).videPermis(),
        texte(QStringLiteral("Reference"), 15).videPermis(),
        texte(QStringLiteral("Compte"), 9).videPermis(),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
    // The deletion by criteria filters on journal and date, and matches lines by NumEcr and by
    // Numero.
    ventilation.index = {
        indexSur(QStringLiteral("NumEcr"), QStringLiteral("NumEcr;Lig"), true, true),
        indexSur(QStringLiteral("JournalDate"), QStringLiteral("Journal;Date")),
        indexSur(QStringLiteral("Numero"), QStringLiteral("Numero"), false, true),
    };
    r.declare(BaseDossier, ventilation);
}

} // namespace analytic
