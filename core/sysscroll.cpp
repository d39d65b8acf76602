/*
 * Declares the core structure in a registry local to the call, then creates SysScroll from that
 * declaration if the company database lacks it, ignoring any vb::Erreur.
 */
#include "core/sysscroll.h"

#include "core/modbase.h"
#include "core/schema.h"
#include "platform/vb/erreur.h"

namespace core {

void CreeSysScroll()
{
    try {
        dao::Database& db = base().DbDossier;
        if (db.tableDefs().contains(QStringLiteral("SysScroll"))) return;
        schema::Registre local;
        schema::declareStructureCore(local);
        const schema::Table* t = local.table(schema::BaseDossier, QStringLiteral("SysScroll"));
        if (t) schema::CreeTable(db, *t);
    } catch (const vb::Erreur&) {
    }
}

} // namespace core
