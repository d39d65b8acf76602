/*
 * Builds a list of mail recipients from the company's database and turns typed text into
 * addresses. CarnetAdresses reads the book into memory; ElementsDestinataires cuts the typed text
 * into items, and ResoutDestinataire takes one item with the loaded book, so resolving never goes
 * back to the database. With an empty book only items holding "@" resolve.
 */
#include "print/carnetadresses.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

namespace print {

namespace {
    // Null is tested first because CStr cannot convert it; a Null field reads as an empty string.
    QString texteDe(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return vb::IsNull(v) ? QString() : vb::CStr(v).trimmed();
    }
} // namespace

QList<AdresseCarnet> CarnetAdresses()
{
    QList<AdresseCarnet> carnet;
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing() || !db.tableDefs().contains(QStringLiteral("PlanTiers"))) return carnet;
    dao::Recordset tiers = db.OpenRecordset(QStringLiteral("PlanTiers"), dao::dbOpenTable);
    tiers.setIndex(QStringLiteral("Compte"));
    dao::Recordset plan = db.OpenRecordset(QStringLiteral("PlanCP"), dao::dbOpenTable);
    // Seek works on the current index of a table-type recordset, so the index must be set before
    // the loop.
    plan.setIndex(QStringLiteral("Compte"));
    for (; !tiers.Eof() && carnet.size() < EntreesCarnetMax; tiers.MoveNext()) {
        const QString adresse = texteDe(tiers, QStringLiteral("internet")).left(LongueurAdresseCarnet);
        // A third party without an address does not count towards EntreesCarnetMax.
        if (adresse.isEmpty()) continue;
        AdresseCarnet a;
        a.compte = texteDe(tiers, QStringLiteral("Compte"));
        a.adresse = adresse;
        plan.Seek(QStringLiteral("="), a.compte);
        // An account absent from PlanCP takes its own number as its name.
        a.nom = plan.NoMatch() ? a.compte : texteDe(plan, QStringLiteral("Nom"));
        carnet << a;
    }
    plan.Close();
    tiers.Close();
    return carnet;
}

QStringList ElementsDestinataires(const QString& texte)
{
    QStringList elements;
    for (const QString& e : texte.split(u';')) {
        const QString t = e.trimmed();
        if (!t.isEmpty()) elements << t;
    }
    return elements;
}

std::optional<QString> ResoutDestinataire(const QString& element, const QList<AdresseCarnet>& carnet)
{
    const QString e = element.trimmed();
    if (e.contains(u'@')) return e.left(LongueurAdresseCarnet);
    // The first match in book order wins when two entries share a name.
    for (const AdresseCarnet& a : carnet)
        if (a.nom.compare(e, Qt::CaseInsensitive) == 0 || a.compte.compare(e, Qt::CaseInsensitive) == 0)
            return a.adresse;
    return std::nullopt;
}

QString MessageErreurCarnet(const QString& description, int numero)
{
    return QStringLiteral("!#L'erreur MAPI suivante s'est produite : @%1 (%2)@@Réinstallez votre client de messagerie "
                          "par défaut@afin de résoudre votre problème.")
        .arg(description)
        .arg(numero);
}

} // namespace print
