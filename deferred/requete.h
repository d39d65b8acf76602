#pragma once
// Statements of the deferred entry built from parts, with every value the user typed (journal,
// account and post codes, dates) bound as a parameter of the statement rather than pasted into
// its text:
//
//     deferred::Requete r;
//     const QString p = r.valeur(QStringLiteral("VE"));
//     dao::Recordset rs = r.ouvre(QStringLiteral("SELECT * FROM EcrSimple WHERE Journal = ") + p);
//
// and the journal criterion of the deferred-entry windows ("Tout", "AC,VE", "AC-VE", "A*"), turned
// into a condition on a field with its codes bound the same way.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace deferred {

class Requete
{
public:
    // Declares a parameter holding the value and returns its name, to be written where the value
    // goes. Texts are Text, dates DateTime, whole numbers Long, others Double.
    QString valeur(const vb::Variant& v);
    QString texte(const QString& t) { return valeur(vb::Variant(t)); }
    // The whole statement: the PARAMETERS clause, then the body.
    QString sql(const QString& corps) const;
    // Opens the SELECT (a dynaset) or runs the action statement (failing on error); the number
    // of rows it touched.
    dao::Recordset ouvre(const QString& corps, int type = dao::dbOpenDynaset) const;
    long execute(const QString& corps) const;
    // The first field of the first row, Null when there is none.
    vb::Variant premiereValeur(const QString& corps) const;
    const QList<std::pair<QString, vb::Variant>>& valeurs() const { return m_valeurs; }

private:
    dao::QueryDef prepare(const QString& corps) const;
    QList<std::pair<QString, vb::Variant>> m_valeurs;
    QStringList m_declarations;
};

// The journal criterion in the grammar of the selection criteria (editions/criteres.h): "" or
// "Tout" selects every journal (empty condition); codes separated by ","; a range "AC-VE" or
// "AC>VE"; a pattern with "*" (at the end), "?", "#" or "[...]". Codes are upper-cased and
// trimmed, each at most `longueur` characters. The condition on `champ` ("EcrSimple.Journal"),
// in parentheses, its values bound in `r`; nothing when the text is not a valid criterion, with
// the reason in `erreur`.
std::optional<QString> CritereJournaux(
    const QString& critere, const QString& champ, Requete& r, QString* erreur = nullptr, int longueur = 255);
// The criterion as the field shows it: upper case, "Tout" for an empty text.
QString NormaliseCritere(const QString& critere);

// How the deferred-entry files read the values of the rows: a value as trimmed text, empty for
// Null and Empty; a date as its serial number, 0 when empty (a two-digit year placed by
// DateSiecle).
QString TexteRogne(const vb::Variant& v);
double SerieDate(const vb::Variant& d);

} // namespace deferred
