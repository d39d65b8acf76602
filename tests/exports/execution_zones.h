#pragma once
// The run of a data export whose zones are chosen as the window offers them, by their shown names.

#include "core/etat.h"
#include "exports/definitions.h"
#include "exports/execution.h"

#include <QStringList>

// The definition "ESSAI" over `table` with the zones shown as `noms`, in that order, sorted by
// `tri`, written into the company's folder.
inline exports::ExecutionExport executionDesZones(dao::Database& db, const QString& table, const QString& type,
    const QString& fichier, const QStringList& noms, const QString& tri)
{
    exports::ExecutionExport e;
    e.definition.nom = QStringLiteral("ESSAI");
    e.definition.table = table;
    e.definition.type = type;
    e.definition.fichier = fichier;
    const QStringList disponibles = exports::ZonesDisponibles(db, table);
    for (const QString& nom : noms)
        for (const QString& item : disponibles)
            if (exports::NomZone(item) == nom) e.definition.zones << item;
    e.dossierSociete = core::dossier().RepDossier;
    e.tri = tri;
    return e;
}
