/*
 * Gives list tests a filled company database whose contents they can assert against exactly. The
 * schema goes in through the declare hook and must exist by the time BaseDossierTest::SetUp
 * returns, because the rows are inserted right after it. The view from vueComptes is only built in
 * memory, so a derived fixture stores it with EnregistreVue before opening a list. Row values and
 * their order are shared by the tests, so changing one here changes expected counts, totals and
 * positions elsewhere.
 */
#pragma once
// A small company database for the list browser: a chart of accounts (PlanCp) with display
// names and its third parties (PlanTiers) related by account, over the core's company fixture.

#include "core/schema.h"
#include "lists/vues.h"
#include "tests/core/base_dossier.h"

inline void declarePlanComptable(core::schema::Registre& r)
{
    using namespace core::schema;
    Table plan(QStringLiteral("PlanCp"), QStringLiteral("accounts"));
    // The INSERT statements in SetUp name no columns, so this order must match their values:
    // '411000', 'Clients', 4, 100.5, then the date.
    plan.champs = {
        texte(QStringLiteral("Compte"), 9).nomClair(QStringLiteral("N° de compte")),
        texte(QStringLiteral("Intitule"), 30).videPermis().nomClair(QStringLiteral("Intitulé")),
        champ(QStringLiteral("Classe"), dao::dbInteger),
        champ(QStringLiteral("Solde"), dao::dbDouble),
        champ(QStringLiteral("Creation"), dao::dbDate),
    };
    plan.index = { indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Compte"), true, true) };
    plan.proprietes
        = { { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Plan comptable")) } };
    r.declare(BaseDossier, plan);
    Table tiers(QStringLiteral("PlanTiers"), QStringLiteral("accounts"));
    tiers.champs = {
        texte(QStringLiteral("Compte"), 9),
        texte(QStringLiteral("Nom"), 30).videPermis().nomClair(QStringLiteral("Nom")),
        texte(QStringLiteral("Ville"), 30).videPermis().nomClair(QStringLiteral("Ville")),
    };
    tiers.index = { indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Compte"), true, true) };
    tiers.proprietes = { { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Tiers")) } };
    r.declare(BaseDossier, tiers);
    Relation rel;
    rel.nom = QStringLiteral("PlanCpPlanTiers");
    rel.table = QStringLiteral("PlanCp");
    rel.tableEtrangere = QStringLiteral("PlanTiers");
    // Compte is the primary key on both sides, so an account has at most one third party.
    rel.champs = { { QStringLiteral("Compte"), QStringLiteral("Compte") } };
    r.declare(BaseDossier, rel);
}

class BaseListesTest : public BaseDossierTest
{
protected:
    void declare(core::schema::Registre& r) override { declarePlanComptable(r); }

    void SetUp() override
    {
        BaseDossierTest::SetUp();
        // Accounts come before the third parties that refer to them, so the relation holds at each
        // insert. The balances add up to 117 (0 + 100.5 + 12.5 - 3 + 7), and two accounts start
        // with 411. Dates between # signs are month first.
        const char* lignes[] = {
            "INSERT INTO PlanCp VALUES ('401000', 'Fournisseurs', 4, 0, #01/15/2008#)",
            "INSERT INTO PlanCp VALUES ('411000', 'Clients', 4, 100.5, #02/15/2008#)",
            "INSERT INTO PlanCp VALUES ('411DUP', 'Dupont', 4, 12.5, #03/01/2008#)",
            "INSERT INTO PlanCp VALUES ('512000', 'Banque', 5, -3, #12/31/2008#)",
            "INSERT INTO PlanCp VALUES ('607000', 'Achats', 6, 7, #12/31/2008#)",
            "INSERT INTO PlanTiers VALUES ('411DUP', 'Dupont', 'Paris')",
            "INSERT INTO PlanTiers VALUES ('401000', 'Martin', 'Lyon')",
        };
        for (const char* l : lignes) execute(QString::fromUtf8(l));
    }
    // The initial view of "LPC": account, name and balance, in account order (not written yet).
    static lists::Vue vueComptes()
    {
        // The name stays unset; the views window shows such a view as "Standard".
        lists::Vue v;
        v.typeVue = QStringLiteral("LPC");
        v.table = QStringLiteral("PlanCp");
        v.sql = QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte");
        v.defaut = true;
        return v;
    }
};
