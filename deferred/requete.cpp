#include "deferred/requete.h"

#include "core/modbase.h"

#include <QStringList>

namespace deferred {

namespace {

    QString typeParametre(const vb::Variant& v)
    {
        switch (v.kind()) {
        case vb::Kind::String:
        case vb::Kind::Empty:
        case vb::Kind::Null:
            return QStringLiteral("Text");
        case vb::Kind::Date:
            return QStringLiteral("DateTime");
        case vb::Kind::Boolean:
        case vb::Kind::Byte:
        case vb::Kind::Integer:
        case vb::Kind::Long:
            return QStringLiteral("Long");
        case vb::Kind::Currency:
            return QStringLiteral("Currency");
        default:
            return QStringLiteral("Double");
        }
    }

} // namespace

QString Requete::valeur(const vb::Variant& v)
{
    const QString nom = QStringLiteral("pV") + QString::number(m_valeurs.size() + 1);
    m_declarations << nom + QLatin1Char(' ') + typeParametre(v);
    m_valeurs.append({ nom, v.isEmpty() ? vb::Variant(QString()) : v });
    return nom;
}

QString Requete::sql(const QString& corps) const
{
    if (m_declarations.isEmpty()) return corps;
    return QStringLiteral("PARAMETERS ") + m_declarations.join(QStringLiteral(", ")) + QStringLiteral("; ") + corps;
}

dao::QueryDef Requete::prepare(const QString& corps) const
{
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(), sql(corps));
    for (const auto& [nom, v] : m_valeurs)
        q.setParameter(nom, v);
    return q;
}

dao::Recordset Requete::ouvre(const QString& corps, int type) const
{
    return prepare(corps).OpenRecordset(type);
}

long Requete::execute(const QString& corps) const
{
    dao::QueryDef q = prepare(corps);
    q.Execute(dao::dbFailOnError);
    return q.RecordsAffected();
}

vb::Variant Requete::premiereValeur(const QString& corps) const
{
    dao::Recordset rs = ouvre(corps, dao::dbOpenSnapshot);
    vb::Variant v(vb::Null);
    if (!rs.Eof()) v = rs(0).Value();
    rs.Close();
    return v;
}

QString NormaliseCritere(const QString& critere)
{
    const QString t = critere.trimmed().toUpper();
    if (t.isEmpty() || t == QLatin1String("TOUT")) return QStringLiteral("Tout");
    return t;
}

std::optional<QString> CritereJournaux(const QString& critere, const QString& champ, Requete& r, QString* erreur)
{
    const auto refuse = [&](const QString& motif) -> std::optional<QString> {
        if (erreur) *erreur = motif;
        return std::nullopt;
    };
    const QString texte = NormaliseCritere(critere);
    if (texte == QLatin1String("Tout")) return QString();
    QStringList conditions;
    const QStringList elements = texte.split(QLatin1Char(','));
    for (const QString& brut : elements) {
        const QString e = brut.trimmed();
        if (e.isEmpty()) return refuse(QStringLiteral("!#Le critère contient un élément vide."));
        for (const QChar c : e)
            if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('*') && c != QLatin1Char('_')
                && c != QLatin1Char(' '))
                return refuse(QStringLiteral("!#Le caractère '") + c + QStringLiteral("' n'est pas permis dans un code journal."));
        const int tiret = e.indexOf(QLatin1Char('-'));
        if (tiret >= 0) {
            QString de = e.left(tiret).trimmed(), a = e.mid(tiret + 1).trimmed();
            if (de.isEmpty() || a.isEmpty() || a.contains(QLatin1Char('-')) || de.contains(QLatin1Char('*'))
                || a.contains(QLatin1Char('*')))
                return refuse(QStringLiteral("!#L'intervalle '") + e + QStringLiteral("' est incomplet."));
            if (de > a) std::swap(de, a);
            conditions << champ + QStringLiteral(" BETWEEN ") + r.texte(de) + QStringLiteral(" AND ") + r.texte(a);
        } else if (e.endsWith(QLatin1Char('*'))) {
            const QString prefixe = e.chopped(1);
            if (prefixe.contains(QLatin1Char('*')))
                return refuse(QStringLiteral("!#Le caractère '*' ne peut être qu'en fin de code."));
            if (prefixe.isEmpty()) return QString();
            conditions << champ + QStringLiteral(" LIKE ") + r.texte(prefixe + QLatin1Char('*'));
        } else {
            if (e.contains(QLatin1Char('*')))
                return refuse(QStringLiteral("!#Le caractère '*' ne peut être qu'en fin de code."));
            conditions << champ + QStringLiteral(" = ") + r.texte(e);
        }
    }
    return QStringLiteral("(") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

} // namespace deferred
