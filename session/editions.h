#pragma once
// The edition-code operations of the company upgrade, on the table Param of the company's
// edition-parameter database (the shared recordsets of core::base()). A model is a row of Param
// found by its type (the edition code, TypParam) and number (NumParam), index TypNum.

#include <QString>

namespace session {

// Opens the company's edition database when closed and the shared recordsets on Param.
void OuvreParamEdition();

// The models of `ancien` that `nouveau` lacks (by number) are copied to `nouveau`; the old
// models stay. An empty `nouveau` brings the master's models of `ancien` (data folder's
// PrmEdt.mdb) that the company lacks.
void DeriveCodeEdition(const QString& ancien, const QString& nouveau);
// The derivation, for a new code that has no model yet.
void PrepareCodeEdition(const QString& ancien, const QString& nouveau);
// The derivation, completing a new code that already has models.
void CompleteCodeEdition(const QString& ancien, const QString& nouveau);
// The models of `ancien` move to `nouveau` where their number is free there.
void RenommeCodeEdition(const QString& ancien, const QString& nouveau);

// Whether the edition has that numbered parameter set.
bool ExisteParametrageEdition(const QString& code, int numero);

} // namespace session
