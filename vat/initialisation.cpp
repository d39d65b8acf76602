/*
 * Stamps the undeclared voucher headers and register rows dated before a given day with the
 * initial declaration's reference, which takes them out of any selection asking for an empty
 * DeclarationTVA. One function turns a typed month into its first day, another words the
 * confirmation from that day's text, and the marking takes the day as a date.
 */
#include "vat/initialisation.h"

#include "company/transaction.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "vat/codes.h"

namespace vat {

QString QuestionMouvementsAnterieurs(const QString& premierJour)
{
    return QStringLiteral("?#Vous allez considérer tous les mouvements antérieurs au ") + premierJour
        + QStringLiteral(" comme déjà déclarés en TVA.") + QStringLiteral("Confirmez vous cette opération ?");
}

MouvementsMarques MarqueMouvementsAnterieurs(const vb::DateVB& premierJour)
{
    dao::Database& db = core::base().DbDossier;
    const QString date = jetsql::sqlDate(premierJour);
    const QString init = jetsql::sqlTexte(DeclarationInitiale);
    MouvementsMarques m;
    // Both updates stand together or not at all.
    company::TransactionPoste transaction;
    if (!transaction.debutee()) throw vb::Erreur(3034, QStringLiteral("Transaction refusée"));
    // The comparison is strict: with 01/03/2008, a voucher of 29 February is marked and one of 1
    // March stays undeclared.
    db.Execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = ") + init + QStringLiteral(" WHERE EcrEnt.Date < ")
            + date + QStringLiteral(" AND DeclarationTVA = ''"),
        dao::dbFailOnError);
    // Read before the next Execute, which replaces the count.
    m.pieces = db.RecordsAffected();
    db.Execute(QStringLiteral("UPDATE TVAEncaissement SET DeclarationTVA = ") + init
            + QStringLiteral(" WHERE TVAEncaissement.DateTVA < ") + date
            + QStringLiteral(" AND TVAEncaissement.DeclarationTVA = ''"),
        dao::dbFailOnError);
    m.registres = db.RecordsAffected();
    if (!transaction.valide(true))
        throw vb::Erreur(3034, QStringLiteral("Les mouvements antérieurs n'ont pu être mis à jour"));
    return m;
}

vb::Variant PremierJourMoisSaisi(const QString& mois)
{
    const QString t = mois.trimmed();
    if (t.isEmpty()) return {};
    try {
        // "03/08" becomes "01/03/08" before the century is settled; a conversion error or a result
        // that is no date gives Empty, like a blank text.
        const vb::Variant d = core::DateSiecle(vb::Variant(QStringLiteral("01/") + t));
        return vb::IsDate(d) ? d : vb::Variant();
    } catch (const vb::Erreur&) {
        return {};
    }
}

} // namespace vat
