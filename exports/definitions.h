#pragma once
// The export definitions: one row of the table Export of the company database per named export
// (its table, its zones with their lengths and formats, its filter and sort, its output kind and
// destination). The table is made, or brought from its earlier layout, by CreeTableExport; the
// export window and the balance export wizard load, save and delete definitions through here.
//
// A zone item is the text the zone lists show and ListeChamps stores: the display name, a TAB,
// "(" length ")", a TAB, then the format in square brackets when the zone has one.
//
//     exports::CreeTableExport(db);
//     exports::DefinitionExport d;
//     d.nom = QStringLiteral("PLAN");
//     d.table = QStringLiteral("PlanCp");
//     d.zones = exports::ZonesDisponibles(db, d.table);
//     exports::EcritDefinition(db, d);

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace exports {

// The output kinds, by their code in TypeExport.
inline constexpr QChar TypeAccess = u'A';
inline constexpr QChar TypeDelimite = u'D';
inline constexpr QChar TypeFiscal = u'F';
inline constexpr QChar TypePur = u'P';
inline constexpr QChar TypeExcel = u'E';
// The choices of the kind field, in this order; the code is the letter after "&".
QString ChoixTypes();

struct DefinitionExport
{
    QString nom; // at most 30 characters, the key
    QString table;
    QString type; // "A", "D", "F", "P", "E"
    QString fichier; // the output file; for kind "A" the destination table
    bool enEntete = false;
    QString separateur;
    bool suppression = false;
    QString nomAccess; // the destination database of kind "A"
    QStringList zones; // the zone items in output order
    QString filtre; // the filter window's tags ("Tag i=...|")
    QString tris; // the filter window's values ("name index=value|")
};

// Makes the table Export when it is missing. A table of the earlier layout (with a field
// NomUtilise) is replaced by one of the current layout, its rows carried over as far as their
// fields allow. A table of the current layout is left as it is. Errors are left to the caller.
void CreeTableExport(dao::Database& db);

// ---- zone items

// The zones joined by "}{"; and back, one item per piece (an empty or blank text gives none).
QString ListeChamps(const QStringList& zones);
QStringList ZonesDeListe(const QString& liste);
// Name, TAB, "(" length ")", TAB, and "[" format "]" when there is a format.
QString ItemZone(const QString& nomAffiche, int longueur, const QString& format = QString());
// The length of a zone item, 0 when it has no TAB or no number there; its format, "" when none.
int LongueurZone(const QString& item);
QString FormatZone(const QString& item);
// The display name: the text before the first TAB, trimmed.
QString NomZone(const QString& item);
// The item with another length, or another format: when the zone is shorter than the format,
// its length grows to the format's number of characters.
QString ChangeLongueur(const QString& item, int longueur);
QString ChangeFormat(const QString& item, const QString& format);
// The default length and format of a zone taken from a field of this engine type and size.
int LongueurParDefaut(int type, int taille);
QString FormatParDefaut(int type);

// ---- the tables that can be exported

// True when the trimmed name is a table of the database, compared without regard to case (the
// system's own tables, "Sys" and "MSys", included).
bool TableExportable(dao::Database& db, const QString& table);
// The zone items of every field of the table, in field order, with the default lengths and
// formats and the fields' display names; none when the table cannot be exported.
QStringList ZonesDisponibles(dao::Database& db, const QString& table);
// The field of the table whose name or display name is nomAffiche; "" when none.
QString RetourneNom(dao::Database& db, const QString& table, const QString& nomAffiche);

// ---- the definitions

std::optional<DefinitionExport> LitDefinition(dao::Database& db, const QString& nom);
// Adds the definition or replaces the one of that name.
void EcritDefinition(dao::Database& db, const DefinitionExport& definition);
// False when there was none of that name.
bool SupprimeDefinition(dao::Database& db, const QString& nom);

} // namespace exports
