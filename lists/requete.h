#pragma once
// ModRequete, the SQL side: taking a view's SELECT apart and putting it together again, field
// references ("[Table].[Champ]"), values typed by the user turned into Jet literals and back,
// the WHERE text of a set of filter rows with the LEFT JOINs it needs, and the criteria of the
// row-colour rules resolved against an open recordset. Pure text and catalogue work: no window,
// no message; every function gives its neutral result on an error.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace lists {

// The clauses of a SELECT, each without its keyword, trimmed.
struct PartiesSql
{
    QString parametres; // the PARAMETERS declarations, without "PARAMETERS" and ";"
    QString select;
    QString from; // a GROUP BY without a WHERE stays here
    QString where;
    QString orderBy;
};

// Position (1-based) of `mot` in `texte` from `debut` + 1, compared in upper case; 0 when absent.
// A word that begins with a word character matches only as a whole word; with
// `horsParentheses`, only where the parentheses before it are balanced.
int RechercheMot(const QString& texte, const QString& mot, int debut = 0, bool horsParentheses = false);

// Splits a statement; `sql` becomes the statement trimmed of blanks, line breaks and ";".
PartiesSql DecoupeSql(QString& sql);
inline PartiesSql DecoupeSql(const QString& sql)
{
    QString copie = sql;
    return DecoupeSql(copie);
}

// The expression of column `index` (from 0) of a SELECT, in upper case, and whether it is
// computed (holds an operator, a function or an alias). False for a blank statement.
bool ExpressionColonne(const QString& sql, int index, QString* expression = nullptr);

// "Table.Champ", each name bracketed when it needs it.
QString NomComplet(const QString& table, const QString& champ);

// A field reference split and found in the catalogue, names as the catalogue spells them.
struct ChampCatalogue
{
    QString table;
    QString champ;
    int type = 0; // DAO type
    int taille = 0;
};
// `table` is the table to take when the reference names none. False when the table or the
// field is unknown.
bool DecoupeChamp(const dao::Database& db, const QString& reference, ChampCatalogue& resultat,
    const QString& table = QString());

// The display name (NomClair) of a referenced field, followed by " (<table's NomClair>)" for a
// field of another table than `tablePrincipale`; "" without a display name.
QString LibelleChamp(const dao::Database& db, const QString& tablePrincipale, const QString& reference);

// The parameters a filter declares (rows 0 to 50 of the original array): name without
// brackets, DAO type.
struct ParametreVue
{
    QString nom;
    int type = 0;
};
inline constexpr int MaxParametresVue = 51;
using TableauParametres = QList<ParametreVue>;

// The Jet literal of a value typed for a field of DAO type `type`. A name typed between
// brackets, or a word typed where a number or date is expected, is a parameter of the view: it
// is recorded in `parametres` and given back between brackets. A text holding a double quote
// becomes a literal in single quotes (with its own single quotes doubled), so that no typed
// value ever changes the statement.
QString ValeurSql(const QString& valeur, int type, TableauParametres& parametres);
// The typed form of a literal: a date "#mm/dd/yyyy#" becomes "dd/mm/yyyy", the quotes of a
// text go (with its doubled quotes). `literal` itself takes that form.
QString ValeurAffichee(QString& literal);
inline QString ValeurAffichee(const QString& literal)
{
    QString copie = literal;
    return ValeurAffichee(copie);
}

// One criterion of the filter forms: a field reference, an operator as the user sees it
// ("=", ">", ">=", "<", "<=", "<>", "Entre", "Dans", "Comme") and the value as typed.
struct LigneFiltre
{
    QString reference;
    QString operateur;
    QString valeur;
};

// The operators in the order the criteria forms offer them.
QStringList OperateursFiltre();
// The operator a form proposes for a field: "Comme" for a text, ">=" for anything else.
QString OperateurParDefaut(int type);

struct ResultatFiltre
{
    QString where; // begins with a blank
    QString parametres; // PARAMETERS declarations joined by ", "
};
// The WHERE text of the rows, in order (a row without a field is skipped, a field that is not in
// the catalogue is skipped). Each table of another row's field is joined to `from` (by
// reference) by a LEFT JOIN over the first relation that links it with the main table, once.
ResultatFiltre ConstruitSql(
    const dao::Database& db, const QList<LigneFiltre>& lignes, QString& from, const QString& tablePrincipale);
// Joins `table` to `from` (by reference) as ConstruitSql does: a LEFT JOIN over the first
// relation that links it with the main table; nothing when it is there already or unrelated.
void JointTable(const dao::Database& db, QString& from, const QString& tablePrincipale, const QString& table);

// A row-colour rule: a field reference or column name, an operator, a value, an RGB colour, and
// the ordinal of its field in the list's recordset once resolved.
struct CritereCouleur
{
    QString reference;
    QString operateur;
    vb::Variant valeur;
    long couleur = 0;
    int position = -1;
};
// Resolves each rule's field in the recordset; rules whose field it does not have are dropped.
// The values of the comparison operators take the field's type.
void PrepareCriteres(QList<CritereCouleur>& criteres, const dao::Database& db, const dao::Recordset& rs);

// Replaces every occurrence of `cherche` (without regard to case) by `remplace`, resuming after
// each replacement.
void RemplaceTout(QString& texte, const QString& cherche, const QString& remplace);

// The Jet type name of a DAO type in a PARAMETERS declaration.
QString NomTypeJet(int type);

} // namespace lists
