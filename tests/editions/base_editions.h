#pragma once
// A company database for the criteria and the screen edition: the list browser's chart of
// accounts and third parties (related by account), with the tables of the saved criteria and of
// the saved contexts.

#include "editions/requeteecran.h"
#include "tests/lists/base_listes.h"

class BaseEditionsTest : public BaseListesTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        BaseListesTest::declare(r);
        editions::declareStructureEditions(r);
    }
};

// The tables a budget's chart reads: the entry lines (carried-forward flag included), the
// analytic lines, the budgets and their months.
inline void declareTablesBudget(core::schema::Registre& r)
{
    using namespace core::schema;
    Table e(QStringLiteral("Ecritures"), QStringLiteral("entry"));
    e.champs = { champ(QStringLiteral("Date"), dao::dbDate), texte(QStringLiteral("Compte"), 9).videPermis(),
        champ(QStringLiteral("Montant"), dao::dbCurrency), champ(QStringLiteral("Sens"), dao::dbInteger),
        champ(QStringLiteral("FlReport"), dao::dbInteger), champ(QStringLiteral("Signe"), dao::dbInteger) };
    r.declare(BaseDossier, e);
    Table a(QStringLiteral("EcrAna"), QStringLiteral("analytic"));
    a.champs = { champ(QStringLiteral("Date"), dao::dbDate), texte(QStringLiteral("Compte"), 9).videPermis(),
        texte(QStringLiteral("Code"), 10).videPermis(), champ(QStringLiteral("Montant"), dao::dbCurrency),
        champ(QStringLiteral("Sens"), dao::dbInteger), champ(QStringLiteral("Signe"), dao::dbInteger) };
    r.declare(BaseDossier, a);
    Table b(QStringLiteral("Budget"), QStringLiteral("accounts"));
    b.champs = { texte(QStringLiteral("Code"), 8), texte(QStringLiteral("Nom"), 30).videPermis(),
        texte(QStringLiteral("PosteAna"), 10).videPermis(), champ(QStringLiteral("Comptes"), dao::dbMemo).videPermis() };
    r.declare(BaseDossier, b);
    Table l(QStringLiteral("BudgLig"), QStringLiteral("accounts"));
    l.champs = { texte(QStringLiteral("Code"), 8), champ(QStringLiteral("Mois"), dao::dbDate), champ(QStringLiteral("Prevu"), dao::dbDouble) };
    r.declare(BaseDossier, l);
}
