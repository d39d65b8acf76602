#pragma once
// The civilities (forms of address offered by the civility field of customer and supplier
// records), kept in table "Civilite" of the company database, and what the window "Civilités"
// (company/fenetres/frmcivilite.h) decides: the list read in index order, the duplicate test of
// a line, and the writing of the edited list.
//
// Several workstations may edit the list at once: the window writes what its user changed (the
// civilities taken out, the ones added), not a copy of its whole list, so that a civility
// another workstation added or kept meanwhile is not lost.

#include "core/schema.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace company {

// The civilities, in the order of the index "Libelle"; the table is made when an older
// company lacks it.
QStringList ChargeCivilites();

// True when the line's text, trimmed, is empty or no other line holds the same text (exact
// comparison: case and inner blanks count). `ligne` is 0-based.
bool CiviliteUnique(const QStringList& lignes, int ligne);

// The message of a duplicate civility.
QString MessageDoublon(const QString& civilite);

// Writes the edit: the civilities of `lues` (as read when the window opened) no longer among
// the non-empty `lignes` are deleted, those of `lignes` not among `lues` are added unless the
// table holds them already; all inside a workstation-wide transaction. True when written (the
// access layer told the user otherwise). Then the record sheets rebuild their lists.
bool EnregistreCivilites(const QStringList& lues, const QStringList& lignes);

// What rebuilds the civility list of the record sheets (the record classes install it); by
// default there is nothing to rebuild.
void installeRemplitCivilites(std::function<void()> remplit);

namespace schema {
    // The company tables of this folder.
    void declareStructureSociete(core::schema::Registre& r);
} // namespace schema

} // namespace company
