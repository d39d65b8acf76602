#pragma once
// What the field chooser frmListeChamps ("Liste des champs") decides: the fields a criteria
// dialog offers beside a field box, by their display names, each with its reference
// ("Table.Champ"): the columns of the list's recordset (computed columns left out in search
// mode; with a priority level, only the fields that carry it), the fields of named tables, or
// the predefined view parameters of PARAMDEF.MDB.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

// The table name that selects the predefined parameters.
inline const QString ParametresPredefinis = QStringLiteral("Paramètres prédéfinis");

struct LigneChamp
{
    QString libelle; // the line shown
    int index = -1; // the column of the recordset (-1 for a table's field or a parameter)
    QString reference;
};

class ListeChamps
{
public:
    dao::Database Db;
    QString Sql;
    QStringList ChampsID;
    // Only the fields whose property Priorite has that bit (0 to 2), rich-text fields left out;
    // -1: every field. A field without the property has every level.
    int DefPriorite = -1;
    // The next filling leaves out the columns without a source table (computed ones).
    bool flagChercher = false;

    // The main table (display names) and further tables; the fields of these tables fill the
    // list until a recordset is given. ParametresPredefinis lists the predefined parameters.
    void NomTable(const QString& nom, const QStringList& tablesSupl = {});
    // Fills the list from the recordset's columns.
    void Recordset(const dao::Recordset& rs);
    // Removes the line of that reference (compared without regard to case).
    void SupprChampClair(const QString& reference);
    void retire(int ligne);

    const QList<LigneChamp>& lignes() const { return m_lignes; }
    bool modeParametres() const { return m_parametres; }
    // The reference and display name a pick of line `ligne` gives; false for no line. In the
    // predefined-parameter mode the reference is the parameter's code between brackets.
    bool Choix(int ligne, QString& reference, QString& libelle) const;

private:
    bool retenu(const QString& table, const QString& champ) const;
    QString m_table;
    QList<LigneChamp> m_lignes;
    bool m_parametres = false;
};

// The column of the recordset a reference names (its source table and field, or its name); -1
// when none.
int ColonneDeReference(const dao::Recordset& rs, const QString& reference);

} // namespace lists
