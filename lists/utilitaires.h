#pragma once
// ModRequete, the utilities around the list window that build no SQL: the confirmation of an
// action on the rows of a list, the priority levels of the field choosers, and the small
// helpers of the list's columns.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

// What ConfirmeAction needs of a list: its marks and its deletions.
class ListeConfirmable
{
public:
    virtual ~ListeConfirmable() = default;
    virtual long NbrSelect() const = 0;
    virtual long NbrTotal() const = 0;
    virtual void Delete() = 0;
    virtual void DeleteSelect() = 0;
};

struct DemandeConfirmation
{
    QString action; // "suppression"
    QString nom; // "compte", "écriture"...
    bool feminin = false;
    QString complement; // added below the question
    bool toutSiAucun = false; // without marks, the question covers the whole list
    bool supprimeMaintenant = false;
    long aide = 0;
};

// The question on the marked rows (or the current one); true on "&Oui". An empty list says so
// and gives false without a question. With supprimeMaintenant, a "suppr..." action deletes the
// rows after the yes.
bool ConfirmeAction(ListeConfirmable& liste, const DemandeConfirmation& demande);
// Every word of a noun in the plural (compte: comptes; journal: journaux; bateau: bateaux).
QString PlurielNom(const QString& nom);

// The priority levels (0, 1, 2: the bits 1, 2, 4 of the field's property Priorite) that choose
// the field choosers offering a field. False when the property is missing.
bool PrioriteChamp(const dao::Database& db, const QString& table, const QString& champ, int niveau);
// Writes the property Priorite of a field: every level for an empty list, else the bits of the
// levels listed. The error's text, empty when written.
QString AffectePriorites(
    dao::Database& db, const QString& table, const QString& champ, const QList<int>& niveaux);

// The sample text whose width is the default width of a column of that DAO type and size.
QString TexteTypeChamp(int type, int taille);
// The list that offers the values of a filter line's field (table "." field), "" when none: a
// field of another table than the list's, or of the list's table when a relation of the database
// holds it.
QString ListeDesValeurs(const dao::Database& db, const QString& reference, const QString& tablePrincipale);
// The fields (table "." field) that the database's relations pair with a field reference, on
// either side of each relation, in the relations' order; none for a reference without a table.
QStringList ChampsLiesParRelation(const dao::Database& db, const QString& reference);
// The width of a column of that type, in column units (that sample's width and a margin).
int LargeurParDefaut(int type, int taille);
// A column reference (or a list's SQL) in the form two of them are compared in: upper case,
// without brackets or spaces.
QString ReferenceNormalisee(QString reference);

} // namespace lists
