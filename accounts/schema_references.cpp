/*
 * Builds the definitions of the accounting reference tables and hands them to the schema registry.
 * Each static builder fills a Table with its fields, then its index, and returns it by value;
 * declareTablesReferences passes the results to the registry with the database each belongs to.
 * The two field helpers at the top give text and integer columns a default, so a row inserted
 * without them holds an empty text or 0 rather than Null.
 */
#include "accounts/schema_comptes.h"

#include "accounts/cedex.h"

namespace accounts {

using namespace core::schema;

Champ ChampTexteVide(const QString& nom, int taille)
{
    // The default is an expression the database engine evaluates, so it is the two quote
    // characters and not an empty C++ string.
    return texte(nom, taille).videPermis().parDefaut(QStringLiteral("\"\""));
}

Champ ChampEntier(const QString& nom)
{
    return champ(nom, dao::dbInteger).parDefaut(QStringLiteral("0"));
}

namespace {

    // The VAT roots of a VAT account: the beginnings of the accounts whose amounts are its bases.
    Table tablePlanTva()
    {
        Table t(QStringLiteral("PlanTva"), ProprietaireComptes);
        t.champs = {
            texte(QStringLiteral("Compte"), 9).obligatoire(),
            ChampTexteVide(QStringLiteral("Racine"), 9),
            ChampTexteVide(QStringLiteral("Libelle"), 30),
        };
        // Compte alone is indexed, without the two flags the other tables pass: an account can
        // have several roots, one row for each.
        t.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte")) };
        return t;
    }

    // Payment terms: a header and up to five lines.
    Table tableModeReglement()
    {
        Table t(QStringLiteral("Modereglement"), ProprietaireComptes);
        t.champs = {
            texte(QStringLiteral("Code"), 4).obligatoire(),
            ChampTexteVide(QStringLiteral("Nom"), 30),
            champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
        };
        t.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        return t;
    }

    // Code has the same 4 characters as in Modereglement, which ties the lines to their header.
    // The index covers Code and Lig together, since Code repeats from one line to the next.
    Table tableLignesReglement()
    {
        Table t(QStringLiteral("ModereglementL"), ProprietaireComptes);
        t.champs = {
            texte(QStringLiteral("Code"), 4).obligatoire(),
            ChampEntier(QStringLiteral("Lig")),
            champ(QStringLiteral("Pour"), dao::dbSingle).parDefaut(QStringLiteral("0")),
            ChampEntier(QStringLiteral("Nj")),
            ChampTexteVide(QStringLiteral("Typep"), 1),
            ChampTexteVide(QStringLiteral("ModeP"), 1),
            ChampEntier(QStringLiteral("Jour")),
            champ(QStringLiteral("MoisEntier"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
        };
        t.index = { indexSur(QStringLiteral("CodeLig"), QStringLiteral("Code;Lig"), true, true) };
        return t;
    }

    // The automatic labels offered by the label fields of the entry windows.
    Table tableLibAuto()
    {
        Table t(QStringLiteral("LibAuto"), ProprietaireComptes);
        t.champs = {
            texte(QStringLiteral("Code"), 2).obligatoire(),
            ChampTexteVide(QStringLiteral("Nom"), 30),
        };
        t.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        return t;
    }

    // The collective accounts: named groupings of accounts by roots, for the editions.
    Table tableCollectifs()
    {
        Table t(QStringLiteral("Collectifs"), ProprietaireComptes);
        // Nom, Racines and DateDerModif have no default here, so a row inserted without them holds
        // Null, unlike the ChampTexteVide columns.
        t.champs = {
            texte(QStringLiteral("Code"), 5).obligatoire(),
            texte(QStringLiteral("Nom"), 30).videPermis(),
            champ(QStringLiteral("Racines"), dao::dbMemo).videPermis(),
            champ(QStringLiteral("DateDerModif"), dao::dbDate),
        };
        t.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        return t;
    }

} // namespace

void declareTablesReferences(Registre& r)
{
    r.declare(BaseDossier, tablePlanTva());
    r.declare(BaseDossier, tableModeReglement());
    r.declare(BaseDossier, tableLignesReglement());
    r.declare(BaseDossier, tableLibAuto());
    r.declare(BaseDossier, tableCollectifs());
    // The Cedex table goes to its own database, not to the company's like the five above.
    r.declare(BaseCedex, tableCedex());
}

} // namespace accounts
