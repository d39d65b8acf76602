#include "tools/schema/structure.h"

#include "core/schema.h"

namespace structure {

namespace {

    // The display name of each table of the company database, as the users read it in the
    // statistics of the database, the printed structure, the list views' table chooser and the
    // users' search indexes. The work tables (names beginning with Sys or Tmp) and the tables of
    // the program's own upkeep stay undescribed: TablesNonDecrites.
    const struct
    {
        const char* table;
        const char* nomClair;
    } NomsClairs[] = {
        { "DefSte", "Société" },
        { "Exercices", "Exercices" },
        { "Clotures", "Clôtures" },
        { "Journaux", "Journaux" },
        { "JournauxEtebac", "Journaux des relevés bancaires" },
        { "PlanCP", "Plan comptable" },
        { "PlanTiers", "Tiers" },
        { "PlanRib", "Coordonnées bancaires" },
        { "Collectifs", "Comptes collectifs" },
        { "Civilite", "Civilités" },
        { "PlanTva", "Codes de TVA" },
        { "DeviseE", "Devises" },
        { "DeviseL", "Cours des devises" },
        { "Modereglement", "Modes de règlement" },
        { "ModereglementL", "Échéances des modes de règlement" },
        { "LibAuto", "Libellés automatiques" },
        { "PieceE", "Pièces types" },
        { "PieceL", "Lignes des pièces types" },
        { "PieceA", "Répartitions analytiques des pièces types" },
        { "EcrEnt", "Pièces" },
        { "Ecritures", "Écritures" },
        { "EcrEntModif", "Pièces en modification" },
        { "EcrituresModif", "Écritures en modification" },
        { "HEcrEnt", "Pièces historiques" },
        { "HEcritures", "Écritures historiques" },
        { "EcrSimple", "Écritures différées" },
        { "PlanAna", "Plan analytique" },
        { "PosteAna", "Postes analytiques" },
        { "EcrAna", "Écritures analytiques" },
        { "Budget", "Budgets" },
        { "BudgLig", "Lignes des budgets" },
        { "Releve", "Relevés bancaires" },
        { "MontantRap", "Montants rapprochés" },
        { "TVAEncaissement", "Registre de TVA sur encaissements" },
        { "EnteteTVA", "Déclarations de TVA" },
        { "LigneTVA", "Lignes des déclarations de TVA" },
        { "EnteteRubrique", "Rubriques de TVA" },
        { "LigneRubriqueTVA", "Lignes des rubriques de TVA" },
        { "DependanceRubrique", "Dépendances des rubriques de TVA" },
        { "MouvementsTVA", "Mouvements de TVA" },
    };

} // namespace

const QStringList& TablesNonDecrites()
{
    // The users and their journal (never offered to the list views), the statements' work table of
    // the accounts taken, the transaction probe.
    static const QStringList tables { QStringLiteral("Utilisateur"), QStringLiteral("HUtil"),
        QStringLiteral("VerifCompte"), QStringLiteral("VerifTransaction") };
    return tables;
}

void declareNomsClairs(core::schema::Registre& r)
{
    for (const auto& n : NomsClairs)
        r.ajoutePropriete(core::schema::BaseDossier, QString::fromLatin1(n.table),
            { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QString::fromUtf8(n.nomClair)) });
}

} // namespace structure
