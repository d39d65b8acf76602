#pragma once
// The described structure of the company database, as the statistics windows list it and the
// structure print writes it: a table or field counts as described when it carries the custom
// property "NomClair" with a non-blank value; indexes are all listed.

#include "platform/dao/dao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

// The name of a field's data type ("Texte", "Entier long"...; "Inconnu" for another); printed,
// a text reads "Texte de " + its size.
QString NomTypeChamp(int type, int taille = 0, bool imprime = false);

// The forbidden prefixes, "//"-separated, "//" added at the end when missing ("" stays "").
QString RacinesInterdites(const QString& liste);
// 0 when the name begins, letter case aside, with one of the prefixes; -1 otherwise.
int VerifRacine(const QString& racines, const QString& nom);

struct LigneTable
{
    QString table;
    QString nom;
    long nombre = 0;
};
struct LigneChamp
{
    QString nom;
    QString nomClair;
    QString type;
    int taille = 0;
};
struct LigneIndex
{
    QString nom;
    QString champs;
    bool primaire = false;
    bool unique = false;
    bool obligatoire = false;
};
// A row of the structure print (table SysStructureTmp).
struct LigneStructure
{
    QString nomTable;
    QString nomClairTable;
    QString type; // "C" a field, "I" an index
    QString nom;
    QString nomClair;
    QString complement;
    bool operator==(const LigneStructure&) const = default;
};

// The described tables, in the collection's order; neither system tables nor those of a
// forbidden prefix.
QList<LigneTable> TablesDecrites(const dao::Database& db, const QString& racines = {});
QList<LigneChamp> ChampsDecrits(const dao::TableDef& table);
QList<LigneIndex> IndexDeTable(const dao::TableDef& table);
// The fields then the indexes of each table, as the structure print lists them.
QList<LigneStructure> LignesStructure(const dao::Database& db, const QList<LigneTable>& tables);

// This workstation's own work table of the structure print ("SysStructureTmp" + its letter), so
// that two workstations printing at once neither empty nor show each other's rows.
QString TableStructurePoste();
// Empties the work table `table` (made when missing) and writes the rows, in one transaction.
void RemplitStructure(dao::Database& db, const QString& table, const QList<LigneStructure>& lignes);

} // namespace maintenance
