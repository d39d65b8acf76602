#pragma once
// The tables of the chart of accounts and of the reference data that the record classes of this
// folder own, declared in the schema registry. Two groups, each in its own file: the fiches'
// tables (budgets) and the copies of the vouchers and lines kept before a change
// (schema_fiches.cpp; the vouchers and lines themselves are the shell's, declared whole there),
// the reference tables of the account card and the payment terms (schema_references.cpp), and
// the automatic voucher models (schema_modeles.cpp).

#include "core/schema.h"

namespace accounts {

// What the three files share: the owner of their tables and two field forms.
inline const QString ProprietaireComptes = QStringLiteral("accounts");
// A text field that may be empty, "" by default.
core::schema::Champ ChampTexteVide(const QString& nom, int taille);
// An integer field, 0 by default.
core::schema::Champ ChampEntier(const QString& nom);

void declareTablesFiches(core::schema::Registre& r);
void declareTablesReferences(core::schema::Registre& r);
void declareTablesModeles(core::schema::Registre& r);

inline void declareStructureComptes(core::schema::Registre& r)
{
    declareTablesFiches(r);
    declareTablesReferences(r);
    declareTablesModeles(r);
}

} // namespace accounts
