#pragma once
// The lists' benchmarks' chart of accounts: the lists' own tables and "PlanCp" (Compte, Nom,
// Solde) keyed on the account, declared in a registry. Header-only.

#include "core/schema.h"
#include "lists/vues.h"
#include "platform/dao/constantes.h"

namespace vzbench {

inline void declarePlanBench(core::schema::Registre& r)
{
    using namespace core::schema;
    lists::declareStructureListes(r);
    Table plan(QStringLiteral("PlanCp"), QStringLiteral("bench"));
    plan.champs = { texte(QStringLiteral("Compte"), 9), texte(QStringLiteral("Nom"), 30),
        champ(QStringLiteral("Solde"), dao::dbDouble) };
    plan.index = { indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Compte"), true, true) };
    r.declare(BaseDossier, plan);
}

} // namespace vzbench
