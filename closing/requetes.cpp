/*
 * Runs SQL on the open company database through a query whose values are bound by name. The
 * constructor prepares it, valeur fills the parameters, and execute or ouvre comes last.
 */
#include "closing/requetes.h"

#include "core/modbase.h"

#include <QStringList>

namespace closing {

Requete::Requete(const QString& sql, const QList<QPair<QString, QString>>& parametres)
{
    QStringList declarations;
    for (const auto& [nom, type] : parametres)
        declarations << nom + QLatin1Char(' ') + type;
    // The declarations must precede the statement: "PARAMETERS pD Currency, pC Text; UPDATE ...".
    const QString texte = declarations.isEmpty()
        ? sql
        : QStringLiteral("PARAMETERS ") + declarations.join(QStringLiteral(", ")) + QStringLiteral("; ") + sql;
    // With an empty name, DAO keeps the query temporary and saves nothing in the database.
    m_q = core::base().DbDossier.CreateQueryDef(QString(), texte);
}

Requete& Requete::valeur(const QString& nom, const vb::Variant& v)
{
    m_q.setParameter(nom, v);
    return *this;
}

long Requete::execute()
{
    m_q.Execute(dao::dbFailOnError);
    return m_q.RecordsAffected();
}

dao::Recordset Requete::ouvre(int type)
{
    return m_q.OpenRecordset(type);
}

} // namespace closing
