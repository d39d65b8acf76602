/*
 * Refuses a dynamic edition whose period begins before fiscal year N, and fills the workstation's
 * temporary table from a query. The filling drops the old table, runs the caller's SQL, then
 * indexes the new table and gives its fields their clear names. The two functions share no state:
 * the filling does not check the period, so a caller has to ask for the refusal first.
 */
#include "consult/edition.h"

#include "consult/requete.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

namespace consult {

QString RefusEditionDynamique(const QString& dateDebut, const vb::Variant& debutN, const vb::Variant& finN1)
{
    // An empty date, or no known start of N, lets the edition through, and so does a text that
    // gives no date. With N starting on 01/01/24, 31/12/23 is refused and 01/01/24 accepted.
    if (dateDebut.trimmed().isEmpty() || debutN.isEmpty()) return {};
    const vb::Variant du = core::DateSiecle(vb::Variant(dateDebut.trimmed()));
    if (du.isEmpty() || vb::CDate(du).serie >= vb::CDate(debutN).serie) return {};
    const QString format = QStringLiteral("dd/mm/yy");
    return QStringLiteral("!#L'édition dynamique n'est pas réalisable sur @une période antérieure à l'exercice courant.@"
                          "Veuillez sélectionner une période comprise sur @la période de saisie (")
        + vb::Format(debutN, format) + QStringLiteral(" - ") + vb::Format(finN1, format) + u')';
}

long RemplitTableConsultation(dao::Database& db, const QString& requeteVersTable)
{
    const QString table = TableTemporaire();
    // The query creates the table itself, so a former one of the same name has to go first.
    core::SupprimeTable(db, table, true);
    db.Execute(requeteVersTable, dao::dbFailOnError);
    // The table was made by SQL: the collection must be refreshed before its TableDef can be found
    // by name.
    db.tableDefs().Refresh();
    core::AjouteIndex(db, table, QStringLiteral("Codes"), QStringLiteral("Numero"), true, true);
    dao::TableDef td = db.tableDefs()(table);
    core::EcritProprieteTable(td, QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Consultation Comptable")));
    const struct
    {
        const char* champ;
        const char* nom;
    } noms[] = { { "Debit", "Débit" }, { "Credit", "Crédit" }, { "Solde", "Solde" }, { "DevDeb", "DevDeb" }, { "DevCre", "DevCre" } };
    for (const auto& n : noms)
        core::EcritProprieteChamp(td.fields()(QString::fromLatin1(n.champ)), QStringLiteral("NomClair"), dao::dbText,
            vb::Variant(QString::fromUtf8(n.nom)));
    // The other fields take the clear names of the entry lines' own fields.
    const dao::TableDef lignes = db.tableDefs()(QStringLiteral("Ecritures"));
    for (int i = 0; i < lignes.fields().Count(); ++i) {
        const dao::Field f = lignes.fields()(i);
        const vb::Variant nom = core::LitPropriete(f.properties(), QStringLiteral("NomClair"));
        // Fields the query did not select are skipped. Where Ecritures shares a field named above,
        // its own name is written last and wins.
        if (nom.isEmpty() || !core::ChampExiste(db, table, f.Name())) continue;
        core::EcritProprieteChamp(td.fields()(f.Name()), QStringLiteral("NomClair"), dao::dbText, nom);
    }
    return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + table));
}

} // namespace consult
