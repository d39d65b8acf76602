#pragma once
// The users' own search indexes of the company database. A user index is an ordinary index of a
// table carrying the custom property "Supplement" (True) on the index itself; the program's own
// indexes are never listed, changed or deleted here. The windows "Optimisation des recherches"
// and its index editor ask this module every decision and show its answers.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace maintenance {

// A table offered for user indexes: its name, its display name and its place in the database's
// list of tables.
struct TableIndexable
{
    QString nom;
    QString nomClair;
    int position = -1;
};

// Whether a table of these name, attributes, "Supplement" mark and display name is offered: not a
// "SYS" table, a system or a linked one; one of the big tables (name compared with its case) or
// marked "Supplement"; with a display name.
bool TableOfferte(const QString& nom, int attributs, bool supplement, const QString& nomClair);
// The offered tables of the database, in its order.
QList<TableIndexable> TablesOffertes(const dao::Database& db);

// The names of the table's user indexes, in the order of its indexes.
QStringList IndexUtilisateur(const dao::TableDef& table);
// "Modifier" is offered for a table holding 1 to 10 user indexes.
bool ModificationOfferte(int nombreIndex);

// The key of an index for the equivalence: each field's name and direction, in order.
QString CleIndex(const dao::Index& index);

// The fields of an index being edited: one row per field offered (described, not a memo), with
// its place in the index (0 = not in it; 1, 2... = order) and direction (1 ascending, 2 descending).
struct ChampIndex
{
    QString nom;
    QString nomClair;
    int position = 0;
    int direction = 0;
};

class ChampsIndex
{
public:
    ChampsIndex() = default;
    // The table's fields; with an index name, that index's fields placed in their order.
    static ChampsIndex DeTable(const dao::TableDef& table, const QString& index = {});

    const QList<ChampIndex>& lignes() const { return m_lignes; }
    void ajouteLigne(const ChampIndex& c) { m_lignes.append(c); }
    // The rows out of the index, in row order ("Liste des champs de la table").
    QList<int> horsIndex() const;
    // The rows of the index, in position order ("Liste des champs index").
    QList<int> dansIndex() const;
    // The entries selected in the list of fields out of the index, put at its end in list order.
    void ajoute(const QList<int>& entreesHorsIndex, int direction);
    // The entries selected in the index's list, taken out; the fields after them move up.
    void enleve(const QList<int>& entreesIndex);
    // The key of the fields in the index, as CleIndex gives it.
    QString cle() const;

private:
    QList<ChampIndex> m_lignes;
};

// The name field of the editor: letters, digits and blanks, at most 10 characters.
inline constexpr int LongueurNomIndex = 10;
bool CaractereNomIndex(QChar c);
bool NomIndexValide(const QString& nom);

// What a validation did: the index is made, or the message to show (with its title) and nothing
// changed.
struct ResultatIndex
{
    enum Etat { Enregistre, NomVide, NomInvalide, Equivalent, AucunChamp, Refus };
    Etat etat = Enregistre;
    QString message;
    QString titre;
    bool ok() const { return etat == Enregistre; }
};

// The steps of a change, named as it passes them, inside the transaction: "supprime" (the old
// index deleted), "cree" (the new one appended, not marked yet), "marque" (marked, not committed);
// then "valide" once committed. For the tests that stop a change there.
using EtapeIndex = std::function<void(const QString&)>;

// Creates the user index `nom` of `table` from the fields, or replaces the user index `ancien`
// with it. The definition is checked whole first (name, fields, no equivalent among the other
// indexes, the old one left out); then, in one transaction, the old index is deleted, the new one
// created and marked: a refusal of the engine rolls it all back and the old index stays.
ResultatIndex EnregistreIndex(const dao::Database& db, const QString& table, const QString& nom,
    const ChampsIndex& champs, const QString& ancien = {}, const EtapeIndex& etape = {});

// Deletes the user index `nom` of `table` (a program index is refused with 3265).
void SupprimeIndex(const dao::Database& db, const QString& table, const QString& nom);

} // namespace maintenance
