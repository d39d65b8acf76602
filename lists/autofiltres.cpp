/*
 * Keeps one SQL condition per filtered column of a list and hands their AND-joined text to the
 * list. Applique finds the source field behind the column, replaces the column's condition and
 * passes the new text on. The values offered, and the ten most frequent or largest, come from the
 * list's own statement regrouped on that field. That works because m_dernier remembers the text
 * last given to the list, which can then be found in the statement and swapped for the current
 * one. Inserting or moving columns only renumbers the conditions.
 */
#include "lists/autofiltres.h"

#include "core/modbase.h"
#include "lists/liste.h"
#include "lists/requete.h"
#include "platform/vb/erreur.h"
#include "print/formatage.h"

namespace lists {

namespace {

    // Limits on rows read: the first for the values offered in a column, the second for the two
    // "10 plus" choices.
    constexpr int kMaxValeurs = 100;
    constexpr int kDixValeurs = 10;

    QString crochets(const QString& nom)
    {
        // A name already starting with a bracket is left alone, so it is not bracketed twice.
        return nom.startsWith(u'[') ? nom : u'[' + nom + u']';
    }

    // A value as its column shows it; the raw text when the format cannot take it.
    QString texteChoix(const vb::Variant& v, const QString& format)
    {
        if (v.isNull()) return {};
        if (format.isEmpty() || format.compare(QLatin1String("{RTF}"), Qt::CaseInsensitive) == 0) return vb::CStr(v);
        try {
            return vb::CStr(print::FormateValeur(v, format));
        } catch (const vb::Erreur&) {
            return vb::CStr(v);
        }
    }

} // namespace

QString AutoFiltres::reference(Liste& liste, int colonne, int* type) const
{
    try {
        const dao::Field f = liste.GetRcs().fields()(colonne);
        // The type is stored before the source is tested, so the caller gets it even for a
        // computed column, whose reference comes back empty.
        if (type) *type = f.Type();
        if (f.SourceTable().isEmpty() || f.SourceField().isEmpty()) return {};
        return crochets(f.SourceTable()) + u'.' + crochets(f.SourceField());
    } catch (const vb::Erreur&) {
        return {};
    }
}

QString AutoFiltres::texte() const
{
    QStringList c;
    for (const Condition& a : m_conditions)
        if (!a.condition.isEmpty()) c << a.condition;
    return c.join(QStringLiteral(" AND "));
}

QString AutoFiltres::choixColonne(int colonne) const
{
    for (const Condition& a : m_conditions)
        if (a.colonne == colonne) return a.choix;
    return AutoFiltreTous;
}

// "SELECT <ref> FROM ... WHERE <list's conditions and the other auto-filters> GROUP BY <ref> <suite>".
QString AutoFiltres::requeteValeurs(Liste& liste, const QString& ref, const QString& suite) const
{
    QString rcs = liste.GetRequeteRcs();
    const PartiesSql p = DecoupeSql(rcs);
    // The list's statement holds the auto-filters last given to it; the values are drawn under
    // the ones kept now (a column being changed no longer restricts itself).
    QString where = p.where;
    // The old text is looked for with its parentheses and replaced by the conditions kept now.
    // When none is left, (1=1) holds its place so that the AND around it remains valid SQL.
    if (!m_dernier.isEmpty())
        where.replace(
            u'(' + m_dernier + u')', texte().isEmpty() ? QStringLiteral("(1=1)") : u'(' + texte() + u')');
    const QString clause = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    // Grouping gives each value once and also lets the suffix sort by COUNT.
    QString sql = QStringLiteral("SELECT ") + ref + QStringLiteral(" FROM ") + p.from + clause
        + QStringLiteral(" GROUP BY ") + ref + suite;
    // The PARAMETERS clause has to open a Jet statement, and the conditions carried over may use
    // its names.
    if (!p.parametres.isEmpty())
        sql = QStringLiteral("PARAMETERS ") + p.parametres + QStringLiteral("; ") + sql;
    return sql;
}

QStringList AutoFiltres::Choix(Liste& liste, int colonne, QList<vb::Variant>* valeurs) const
{
    const QString ref = reference(liste, colonne);
    if (ref.isEmpty()) return { AutoFiltreTous };
    // These three come first, so the value at index i of `valeurs` belongs to choice i + 3,
    // provided the caller passed an empty list.
    QStringList choix { AutoFiltreTous, AutoFiltrePlusFrequents, AutoFiltrePlusGrands };
    try {
        dao::Recordset rs
            = liste.GetDb().OpenRecordset(requeteValeurs(liste, ref, QString()), dao::dbOpenSnapshot);
        const QString format = liste.colonnes().value(colonne).format;
        for (int n = 0; !rs.Eof() && n < kMaxValeurs; rs.MoveNext(), ++n) {
            const vb::Variant v = rs(0).Value();
            choix << texteChoix(v, format);
            // The raw value is kept because the displayed text may be rounded or reformatted, and
            // two values may look alike.
            if (valeurs) *valeurs << v;
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
        // The three fixed choices remain.
    }
    return choix;
}

void AutoFiltres::Applique(Liste& liste, int colonne, const QString& choix, const vb::Variant& valeur)
{
    int type = 0;
    const QString ref = reference(liste, colonne, &type);
    // The column's previous condition goes, whatever its values hold.
    for (int i = m_conditions.size() - 1; i >= 0; --i)
        if (m_conditions.at(i).colonne == colonne) m_conditions.removeAt(i);
    QString condition;
    TableauParametres parametres;
    // "Tous" and a column without a source field add nothing: the previous condition is simply
    // gone.
    if (!ref.isEmpty() && choix != AutoFiltreTous) {
        if (choix == AutoFiltrePlusFrequents || choix == AutoFiltrePlusGrands) {
            // Both choices read the same grouped values and differ only in their order; the first
            // ten rows are then taken.
            const QString ordre = choix == AutoFiltrePlusFrequents
                ? QStringLiteral(" ORDER BY COUNT(") + ref + QStringLiteral(") DESC")
                : QStringLiteral(" ORDER BY ") + ref + QStringLiteral(" DESC");
            QStringList litteraux;
            try {
                dao::Recordset rs
                    = liste.GetDb().OpenRecordset(requeteValeurs(liste, ref, ordre), dao::dbOpenSnapshot);
                for (int n = 0; !rs.Eof() && n < kDixValeurs; rs.MoveNext(), ++n) {
                    const vb::Variant v = rs(0).Value();
                    // Null is left out, as IN never matches it.
                    if (!v.isNull()) litteraux << ValeurSql(vb::CStr(v), type, parametres);
                }
                core::FermeRecordset(rs);
            } catch (const vb::Erreur&) {
            }
            // The values are frozen into the condition when the choice is made; changing another
            // filter later does not draw them again. With no value found, the column stays
            // unrestricted.
            if (!litteraux.isEmpty())
                condition = ref + QStringLiteral(" IN (") + litteraux.join(QStringLiteral(", ")) + u')';
        } else {
            // Without a raw value the text of the choice itself serves as the value. Null needs IS
            // NULL, since an equality with Null is never true.
            const vb::Variant v = valeur.isEmpty() ? vb::Variant(choix) : valeur;
            if (v.isNull())
                condition = ref + QStringLiteral(" IS NULL");
            else
                condition = ref + u'=' + ValeurSql(vb::CStr(v), type, parametres);
        }
    }
    // The new condition goes last, even when it replaces an earlier one of the same column.
    if (!condition.isEmpty()) m_conditions.append({ colonne, ref, condition, choix });
    // Must be exactly the text given to the list, or requeteValeurs would no longer find it in the
    // statement.
    m_dernier = texte();
    liste.setFiltreAuto(m_dernier);
}

void AutoFiltres::InsereAutoFiltre(int colonne)
{
    // With an insertion at 2, a condition on column 2 moves to 3 and one on column 1 stays. The
    // SQL names fields, not positions, so the list need not be read again.
    for (Condition& c : m_conditions)
        if (c.colonne >= colonne) ++c.colonne;
}

void AutoFiltres::SupprimeAutoFiltre(Liste& liste, int colonne)
{
    bool retiree = false;
    for (int i = int(m_conditions.size()) - 1; i >= 0; --i) {
        if (m_conditions.at(i).colonne == colonne) {
            m_conditions.removeAt(i);
            retiree = true;
        }
    }
    for (Condition& c : m_conditions)
        if (c.colonne > colonne) --c.colonne;
    // When the removed column had no condition, only numbers changed and the filter text is the
    // same.
    if (!retiree) return;
    m_dernier = texte();
    liste.setFiltreAuto(m_dernier);
}

void AutoFiltres::DeplaceAutoFiltre(int de, int vers)
{
    // Moving 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2; moving 3 to 1 shifts the columns
    // between the other way.
    for (Condition& c : m_conditions) {
        if (c.colonne == de)
            c.colonne = vers;
        else if (de < vers && c.colonne > de && c.colonne <= vers)
            --c.colonne;
        else if (de > vers && c.colonne >= vers && c.colonne < de)
            ++c.colonne;
    }
}

void AutoFiltres::Efface(Liste& liste)
{
    m_conditions.clear();
    // An empty text also tells requeteValeurs that there is nothing to replace.
    m_dernier.clear();
    liste.setFiltreAuto(QString());
}

} // namespace lists
