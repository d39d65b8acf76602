/*
 * Decides whether a list is short enough for a drop-down and reads its rows with their keys. Both
 * public functions cut the descriptor's SQL with DecoupeSql and build a new statement from the
 * parts, adding the descriptor's filter through conditions(). A database error does not leave
 * them: ListeDeroulable answers false, and ValeursListe returns what it has read so far.
 */
#include "lists/deroulante.h"

#include "core/modbase.h"
#include "core/valeurs.h"
#include "lists/requete.h"
#include "platform/vb/erreur.h"

namespace lists {

namespace {

    QString conditions(const PartiesSql& p, const QString& condition)
    {
        QStringList c;
        // Each condition keeps its own parentheses, so that an OR inside one does not escape the
        // AND: "a=1 OR b=2" with "c=3" gives " WHERE (a=1 OR b=2) AND (c=3)".
        if (!p.where.trimmed().isEmpty()) c << u'(' + p.where.trimmed() + u')';
        if (!condition.trimmed().isEmpty()) c << u'(' + condition.trimmed() + u')';
        return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
    }

    QString cle(const dao::Database& db, const QString& table)
    {
        // A table without a primary index, or one whose lookup raises an error, gives an empty
        // name; ValeursListe then returns no rows.
        try {
            const dao::Indexes index = db.tableDefs()(table).indexes();
            for (int i = 0; i < index.Count(); ++i)
                if (index(i).Primary() && index(i).fields().Count() > 0) return index(i).fields()(0).Name();
        } catch (const vb::Erreur&) {
        }
        return {};
    }

} // namespace

bool ListeDeroulable(const dao::Database& db, const session::DefListe& def, int seuil)
{
    if (seuil < 2 || def.MultiSelect) return false;
    const PartiesSql p = DecoupeSql(def.SqlDefaut);
    if (p.from.isEmpty()) return false;
    try {
        dao::Recordset rs = const_cast<dao::Database&>(db).OpenRecordset(
            QStringLiteral("SELECT COUNT(1) FROM ") + p.from + conditions(p, def.Filtre),
            dao::dbOpenSnapshot);
        const double n = rs.Eof() ? 0 : core::ValNum(rs(0).Value());
        core::FermeRecordset(rs);
        return n > 0 && n <= seuil;
    } catch (const vb::Erreur&) {
        return false;
    }
}

ValeursDeroulantes ValeursListe(const dao::Database& db, const session::DefListe& def)
{
    ValeursDeroulantes v;
    const PartiesSql p = DecoupeSql(def.SqlDefaut);
    const QString champ = cle(db, def.Table);
    if (p.from.isEmpty() || champ.isEmpty()) return v;
    // Every row carries its key first, so that the choice is known whatever the view shows.
    const QString reference = NomComplet(def.Table, champ);
    QString sql = QStringLiteral("SELECT ") + reference + QStringLiteral(", ") + p.select
        + QStringLiteral(" FROM ") + p.from + conditions(p, def.Filtre);
    if (!p.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + p.orderBy;
    try {
        dao::Recordset rs = const_cast<dao::Database&>(db).OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList textes;
            // Field 0 is the key put in front of the select list, so the texts start at 1. A key
            // that the view selects as well still shows in its own place.
            for (int i = 1; i < rs.fields().Count(); ++i)
                textes << vb::CStr(core::SansNull(rs(i).Value()));
            v.lignes << textes.join(QStringLiteral("  "));
            v.cles << rs(0).Value();
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
    }
    return v;
}

} // namespace lists
