/*
 * Describes the structure print's work table through the core::schema types and declares it in the
 * register under the company database; a caller that passes another name gets the same fields
 * under that name.
 */
#include "maintenance/schema_maintenance.h"

#include "core/schema.h"

namespace maintenance {

core::schema::Table TableStructure(const QString& nom)
{
    using namespace core::schema;
    Table structure(nom, QStringLiteral("maintenance"));
    const struct
    {
        const char* nom;
        int taille;
    } champs[] = { { "NomTable", 64 }, { "NomClairTable", 255 }, { "Type", 1 }, { "Nom", 64 }, { "NomClair", 255 }, { "COMPLEMENT", 50 } };
    for (const auto& c : champs)
        structure.champs << texte(QString::fromUtf8(c.nom), c.taille).videPermis();
    return structure;
}

void declareStructureMaintenance(core::schema::Registre& r)
{
    r.declare(core::schema::BaseDossier, TableStructure());
}

} // namespace maintenance
