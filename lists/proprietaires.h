#pragma once
// The owners of the management lists that are not windows: the record classes and display
// controllers of the reference data ("ClsBudget", "ClsAffJournal"...), which the list window
// creates by class name when it opens and keeps until it closes. The subsystem that has them
// registers their makers at start; a class without a maker leaves the list without an owner.

#include "lists/liste.h"

#include <QString>
#include <functional>
#include <memory>

namespace lists {

using FabriqueProprietaire = std::function<std::shared_ptr<ProprietaireListe>()>;

// Registers the maker of an owner class (name compared without regard to case).
void EnregistreProprietaire(const QString& classe, FabriqueProprietaire fabrique);
void RetireProprietaire(const QString& classe);
// A new owner of that class; nullptr when no maker is registered.
std::shared_ptr<ProprietaireListe> CreeProprietaire(const QString& classe);

} // namespace lists
