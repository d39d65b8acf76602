/*
 * Builds statements whose values travel as named parameters, and turns a journal criterion into a
 * condition bound the same way. Requete collects a name, a declared type and a value at each
 * valeur call; sql puts the declarations in front of the body, and prepare binds the values before
 * ouvre, execute or premiereValeur runs it. A value must be declared before the body that names it
 * is run, and CritereJournaux adds its codes to the caller's Requete, so its condition only works
 * in a statement run through that same object.
 */
#include "deferred/requete.h"

#include "core/modbase.h"
#include "core/valeurs.h"
#include "editions/criteres.h"

#include <QStringList>

namespace deferred {

namespace {

    QString typeParametre(const vb::Variant& v)
    {
        switch (v.kind()) {
        case vb::Kind::String:
        // Empty and Null have no type of their own and are declared as Text; valeur turns Empty
        // into an empty string, while Null stays Null.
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
    // Numbered from the values already held, so a name is not used twice in one object: the first
    // is pV1, the third pV3.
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
    // The empty name makes a temporary QueryDef, which DAO does not save in the database.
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

std::optional<QString> CritereJournaux(
    const QString& critere, const QString& champ, Requete& r, QString* erreur, int longueur)
{
    const auto refuse = [&](const QString& motif) -> std::optional<QString> {
        if (erreur) *erreur = motif;
        return std::nullopt;
    };
    QString texte = NormaliseCritere(critere);
    // NormaliseCritere gives back this exact spelling for an empty text and for "tout" in any
    // case.
    if (texte == QLatin1String("Tout")) return QString();
    // Journal codes are letters, digits and blanks; the rest is the grammar's own.
    for (const QChar c : texte)
        if (!c.isLetterOrNumber() && !QStringLiteral(" _,->*?#[]!").contains(c))
            return refuse(QStringLiteral("!#Le caractère '") + c
                + QStringLiteral("' n'est pas permis dans un code journal."));
    editions::ControleCritereOptions options;
    options.longueur = longueur;
    const QString message = editions::VerifieCritere(texte, options);
    if (!message.isEmpty()) return refuse(message);
    QStringList conditions;
    for (const editions::ElementCritere& e : editions::ElementsCritere(texte)) {
        if (e.plage)
            conditions << champ + QStringLiteral(" BETWEEN ") + r.texte(e.debut) + QStringLiteral(" AND ")
                    + r.texte(e.fin);
        else if (e.motif)
            conditions << champ + QStringLiteral(" LIKE ") + r.texte(e.debut);
        else
            conditions << champ + QStringLiteral(" = ") + r.texte(e.debut);
    }
    if (conditions.isEmpty()) return QString();
    // The parentheses keep the OR together when the caller joins the condition to others with AND,
    // as in (Journal = pV1 OR Journal LIKE pV2).
    return QStringLiteral("(") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString TexteRogne(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
}

double SerieDate(const vb::Variant& d)
{
    return core::EstVide(d) ? 0 : vb::CDbl(core::DateSiecle(d));
}

} // namespace deferred
