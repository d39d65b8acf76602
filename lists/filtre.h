#pragma once
// What the filter and sort window "Filtres et Tris..." (FrmFiltre) of the edition criteria
// windows decides: up to two sort fields, each ascending or descending, and four filter lines of
// field, operator and value; its owner reads a condition (sqlwhere) and an order (SqlOrder).

#include "lists/requete.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>

namespace lists {

class FiltreEdition
{
public:
    static constexpr int LignesFiltre = 4;

    struct Tri
    {
        QString libelle; // the display name
        QString reference; // table, a point, field
        bool descendant = false;
    };

    bool ClassementInvisible = false;
    QString ClassementNomChamp;
    bool UneSeuleTableClass = false;
    // One to three table names separated by ";": a name with a blank gets brackets.
    void TableEdition(const QString& tables);
    const QStringList& tables() const { return m_tables; }

    Tri tris[2];
    LigneFiltre lignes[LignesFiltre];

    // At loading: the proposed first sort (the main table's first field when none is given).
    void Prepare(const dao::Database& db);
    QString referenceProposee() const { return m_proposee; }

    // Something changes the edition: a second sort, a first sort other than the proposed field
    // or that field descending, any filter field or value.
    bool IsDataInFiltre() const;
    // The condition of the filter lines: "" when none has a field, else each condition preceded
    // by " AND " but the first, preceded by a blank.
    QString sqlwhere(const dao::Database& db) const;
    // The sort references separated by ",", each with " DESC" when descending; "" without sorts.
    QString SqlOrder() const;
    // "&Supprimer" is offered.
    bool SuppressionPossible() const;
    void Supprime();

    // The check of a line's value when it is left: "" when accepted (the value or the operator
    // may be corrected), else the message; the value is then emptied.
    QString VerifieValeur(const dao::Database& db, int ligne);
    // A row chosen in the value list of a line: its identifier goes into the value ("Entre":
    // the second bound after a single first one; "Dans": added after a comma).
    void ValeurChoisie(int ligne, const vb::Variant& identifiant);
    // A field chosen for a line: its operator proposed, its value emptied; a blank field empties
    // the line.
    void ChoisitChamp(const dao::Database& db, int ligne, const QString& libelle, const QString& reference);

private:
    QStringList m_tables;
    QString m_proposee;
    QString m_libelleProposee;
};

} // namespace lists
