#pragma once
// Statements of the year-end closing with their values as parameters: an account code, a date or
// a number never becomes part of the statement's text.
//
//     closing::Requete q(QStringLiteral("UPDATE PlanCP SET DebitN = pD WHERE Compte = pC"),
//         { { "pD", "Currency" }, { "pC", "Text" } });
//     q.valeur("pD", montant).valeur("pC", compte).execute();

#include "platform/dao/dao.h"

#include <QList>
#include <QPair>
#include <QString>

namespace closing {

class Requete
{
public:
    // `parametres`: name and Jet type of each parameter the statement uses.
    Requete(const QString& sql, const QList<QPair<QString, QString>>& parametres);
    Requete& valeur(const QString& nom, const vb::Variant& v);
    // Raises the engine's error on failure; the number of rows changed.
    long execute();
    dao::Recordset ouvre(int type = dao::dbOpenSnapshot);

private:
    dao::QueryDef m_q;
};

} // namespace closing
