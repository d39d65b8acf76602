#pragma once
// The account and journal consultation's query: the entry lines of a period that match the
// window's criteria, with their debit, credit and balance, their amounts in the voucher's
// currency and a short code of information letters. Lines of the open fiscal years come from
// Ecritures and EcrEnt; a period beginning before fiscal year N also reads the archived lines
// (HEcritures, HEcrEnt), both branches joined by " UNION ALL ". Every value typed in the criteria
// reaches the text through the quoting helpers: a reference or a lettering code is a Like
// pattern whose "*" and "?" are the user's own wildcards and whose other characters match as
// themselves.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace consult {

// At most this many supplementary fields of Ecritures are consulted; the archive branch gives an
// empty text for each of them, so that both branches keep the same columns.
inline constexpr int SupplementsMax = 10;

// The criteria as the window's fields hold them.
struct Criteres
{
    QString dateDebut, dateFin; // "dd/mm/yy" or "dd/mm/yyyy"; a start after the end is exchanged
    QString compte, journal;
    QString reference; // a Like pattern: "*" and "?" are wildcards
    QString carLett; // the lettering code, a Like pattern too
    bool lettree = true; // "Lettrée:"
    bool nonLettree = true; // "Non Lettrée:"
    QString montant, tolerance; // as typed; a zero amount asks no amount
};

// The fiscal dates the query is cut on, and the company's decimals.
struct Exercices
{
    vb::Variant debutN; // the first day of fiscal year N
    int decimales = 2;
};
// The open company's.
Exercices ExercicesOuverts();

// The text of a query and what goes with it.
struct Requete
{
    QString texte; // without its sort clause
    QString clauseTri; // "Order by ..."
    QString texteGrille; // the same lines as `texte`, as the grid opens them (read in the sort's index)
    QString codeTri; // the sort code used
    bool courante = false; // the branch of the open fiscal years is there
    bool archive = false; // the branch of the archived years is there
    bool unionAvecArchives() const { return courante && archive; }
};

// The condition text: "WHERE  (Ecr.Date ...) AND Ecr.Compte ='...' " or empty. `compteForce`
// replaces the account criterion (the previous and next account). Dates given the wrong way
// round are exchanged in `c`.
QString ClauseWhere(Criteres& c, const Exercices& e, const std::optional<QString>& compteForce = std::nullopt);

// The Info expression: ", (IIF(FlAna, 'A','') + ... ) AS Info ".
QString ExpressionInfo();

// The name of this workstation's table of the dynamic edition, "TempoConsult" and NumPoste.
QString TableTemporaire();

// The whole query. `supplements` are the names of the supplementary fields of Ecritures in their
// order (the first SupplementsMax are used); `codeTri` is the sort preference CORDER or the
// code asked; `versTable` writes the branch of the open years into TableTemporaire() ("INTO").
Requete ConstruitRequete(Criteres& c, const Exercices& e, const QList<QString>& supplements,
    const QString& codeTri, const std::optional<QString>& compteForce = std::nullopt, bool versTable = false);

// The sort clause of a click on a column header (" Order by ..."), for a query with or without
// union; nothing for the columns that do not sort (SOLDE, SOLDECUM, INFO).
std::optional<QString> ClauseTriEntete(const QString& identifiant, const QString& champ, bool croissant, bool unionAvecArchives);

// Whether a query text joins two branches.
bool EstUnion(const QString& requete);

// The pattern of a criterion for Like: the user's "*" and "?" kept, every other character
// matching as itself.
QString MotifCritere(const QString& texte);

} // namespace consult
