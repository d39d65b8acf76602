/*
 * Turns the user's criteria into Jet SQL fragments and fills in the settings of a print run. An
 * empty fragment means no restriction, while the optional results come back without a value on a
 * refusal, its message left in erreur when that pointer is given. Conjonction joins the fragments
 * and adds no leading WHERE.
 */
#include "statements/requetes.h"

#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "platform/jetsql/parser.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"

namespace statements {

QString DateJet(const vb::Variant& date)
{
    // DateSiecle settles the century first; otherwise CDate would apply its own rule to a
    // two-digit year.
    return jetsql::sqlDate(vb::CDate(core::DateSiecle(date)));
}

std::optional<QString> ConditionCritere(QString critere, const QString& table, const QString& champ, int longueur,
    QString* erreur)
{
    editions::ControleCritereOptions o;
    o.longueur = longueur;
    const QString refus = editions::VerifieCritere(critere, o);
    if (!refus.isEmpty()) {
        if (erreur) *erreur = refus;
        return std::nullopt;
    }
    editions::CritereSQLOptions s;
    s.longueur = longueur;
    return editions::CritereSQL(critere, table, champ, s);
}

std::optional<QString> ConditionFiltre(const QString& filtre, QString* erreur)
{
    const QString f = filtre.trimmed();
    if (f.isEmpty()) return QString();
    try {
        // Parsed only for the error it raises on a bad expression; the result is dropped and the
        // trimmed text is used.
        jetsql::analyseExpression(f);
    } catch (const vb::Erreur&) {
        if (erreur) *erreur = QStringLiteral("!#Le filtre n'est pas une condition valide :@") + f;
        return std::nullopt;
    }
    // The parentheses keep an OR inside the filter: without them, X AND A OR B would read as (X
    // AND A) OR B.
    return QStringLiteral("(") + f + QStringLiteral(")");
}

QString ConditionEtats(const QString& lignes, const QString& entetes, bool valides, bool brouillards, bool simulations)
{
    const QString etat = entry::FiltreEtat(entetes, valides, brouillards, simulations);
    if (etat.isEmpty()) return {};
    return lignes + QStringLiteral(".Piece IN (SELECT ") + entetes + QStringLiteral(".Piece FROM ") + entetes
        + QStringLiteral(" WHERE ") + etat + QStringLiteral(") ");
}

QString Conjonction(const QStringList& conditions)
{
    QStringList c;
    // For example "A=1", " ", "B=2" gives "A=1 AND B=2"; blank conditions alone give "".
    for (const QString& x : conditions)
        if (!x.trimmed().isEmpty()) c << x;
    return c.join(QStringLiteral(" AND "));
}

print::TravailImpression TravailEdition(const DemandeEdition& d, print::ProprietaireImpression* proprietaire)
{
    print::TravailImpression t;
    t.TypeEdition = d.code;
    t.Titre = d.titre;
    t.Parametrage = d.parametrage;
    t.NumEdition = d.parametrage;
    t.ModeSortie = d.sortie;
    t.FichierPDF = d.fichierPdf;
    t.Proprietaire = proprietaire;
    t.Variables = { { QStringLiteral("Date Edition"),
        d.dateEdition.isEmpty() ? vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")) : d.dateEdition } };
    t.Variables << d.variables;
    return t;
}

bool PrepareEdition(const std::function<bool(QString*)>& prepare, const QString& titre)
{
    core::AfficheStatut(QStringLiteral("Préparation édition en cours..."));
    QString message;
    bool pret = false;
    try {
        pret = prepare(&message);
    } catch (const vb::Erreur&) {
        core::AfficheStatut(QString());
        // The status text is cleared before rethrowing because the normal clearing below is not
        // reached.
        throw;
    }
    core::AfficheStatut(QString());
    if (!pret) core::MsgBoite(message, titre);
    return pret;
}

bool SourceLigne::Champ(const QString& nom, vb::Variant& valeur) const
{
    // A QHash lookup is case-sensitive, so the keys are scanned instead. Only nom is trimmed, and
    // valeur stays untouched when no key matches.
    for (auto i = champs.cbegin(); i != champs.cend(); ++i)
        if (i.key().compare(nom.trimmed(), Qt::CaseInsensitive) == 0) {
            valeur = i.value();
            return true;
        }
    return false;
}

} // namespace statements
