#include "lists/tables.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"

namespace lists {

QStringList TablesProposees(const dao::Database& db)
{
    QStringList noms;
    const dao::TableDefs tables = db.tableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        const dao::TableDef t = tables(i);
        if (t.Attributes() & dao::dbSystemObject) continue;
        const QString nom = t.Name().toUpper();
        if (nom.startsWith(QLatin1String("SYS")) || nom.startsWith(QLatin1String("TMP"))) continue;
        // A table without a display name (or without the property at all) is not offered.
        const vb::Variant clair = core::LitPropriete(t.properties(), QStringLiteral("NomClair"));
        if (clair.isNull() || clair.isEmpty() || vb::CStr(clair).trimmed().isEmpty()) continue;
        noms << nom;
    }
    return noms;
}

} // namespace lists
