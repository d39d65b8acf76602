#pragma once
// The queries of an import run, prepared once each and run with their values as parameters:
// nothing a file holds ever becomes part of an SQL text; and the dates they take and give.

#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/variant.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace exchange {

inline vb::Variant dateVB(const QDate& d)
{
    return vb::Variant(vb::depuisQDate(d));
}

// A date of the database, invalid for Null, Empty or what is no date.
inline QDate qdate(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty()) return {};
    try {
        return vb::versQDate(vb::CDate(v));
    } catch (...) {
        return {};
    }
}

class Requetes
{
public:
    explicit Requetes(dao::Database& db)
        : m_db(db)
    {
    }
    dao::Recordset requete(const QString& sql, const QList<vb::Variant>& valeurs)
    {
        return prepare(sql, valeurs).OpenRecordset(dao::dbOpenSnapshot);
    }
    vb::Variant valeur(const QString& sql, const QList<vb::Variant>& valeurs)
    {
        dao::Recordset rs = prepare(sql, valeurs).OpenRecordset(dao::dbOpenSnapshot);
        vb::Variant v = rs.Eof() ? vb::Variant() : rs(0).Value();
        rs.Close();
        return v;
    }
    void execute(const QString& sql, const QList<vb::Variant>& valeurs)
    {
        prepare(sql, valeurs).Execute(dao::dbFailOnError);
    }

private:
    dao::QueryDef& prepare(const QString& sql, const QList<vb::Variant>& valeurs)
    {
        auto it = m_q.find(sql);
        if (it == m_q.end()) it = m_q.insert(sql, m_db.CreateQueryDef(QString(), sql));
        for (int i = 0; i < valeurs.size(); ++i)
            it->setParameter(QStringLiteral("p%1").arg(i), valeurs[i]);
        return *it;
    }
    dao::Database& m_db;
    QHash<QString, dao::QueryDef> m_q;
};

} // namespace exchange
