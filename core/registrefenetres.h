#pragma once
// The one registry of the windows opened by name. A window name has one entry, which may carry
// two ways in: by name with a list of arguments (the menus, the buttons of other windows), and
// for an object of the logic (core::ecran().OuvreFenetre, the logic's requests). Whoever asks, the
// same name finds the same entry, so a window registered one way is known to the other; the
// windows libraries fill it, the program at start and the tests of windows in their fixtures.
// Names are compared without regard to case.

#include "core/servicesecran.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

Q_DECLARE_METATYPE(core::LogiqueFenetre*)

namespace core {

using OuvreurParArguments = std::function<void(const QVariantList& arguments)>;
using OuvreurParLogique = std::function<bool(LogiqueFenetre& logique, ModeOuverture mode)>;

struct FenetreEnregistree
{
    OuvreurParArguments parArguments;
    OuvreurParLogique parLogique;
};

void EnregistreOuvreurArguments(const QString& nom, OuvreurParArguments ouvreur);
void EnregistreOuvreurLogique(const QString& nom, OuvreurParLogique ouvreur);
// Forgets the way in by arguments (a test's stand-in); the entry stays while it has the other.
void RetireOuvreurArguments(const QString& nom);
// The entry of that name; nullptr when none was registered either way.
const FenetreEnregistree* FenetreParNom(const QString& nom);
QStringList NomsFenetresEnregistrees();

// The argument that hands a window opened by name the logic's object it shows.
QVariant ArgumentLogique(LogiqueFenetre& logique);

// Opens the window by name: through its opener by arguments; else, for a window registered for
// the logic only, with the object handed as the first argument (ArgumentLogique), modally. False
// when nothing could open it (no entry, or a logic window asked without its object).
bool OuvreParNom(const QString& nom, const QVariantList& arguments);

} // namespace core
