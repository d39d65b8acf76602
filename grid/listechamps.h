#pragma once
// The field list window "FrmListeChampsScroll", as the grid asks it: the long titles of the
// candidate fields, in the caller's order (the list is not sorted: the caller maps the lines it
// gets back to its own candidates by position), and back whether the user validated and which
// lines were selected. The header popup and the complement window open it.

#include "core/servicesecran.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace grid {

class ListeChamps : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("FrmListeChampsScroll"); }

    QStringList titres;
    // Set by the window: validated ("&Valider;F2", Enter or a double click), and the lines
    // selected then (0-based, in list order). Escape and the close box leave it false.
    bool valide = false;
    QList<int> selection;
};

// Opens the list over the titles from the active window and waits until it is left: the lines
// selected when it was validated (possibly none), nothing when it was left or could not open.
std::optional<QList<int>> ChoisitChamps(const QStringList& titres);

} // namespace grid
