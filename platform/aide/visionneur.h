#pragma once

#include <QString>

class QDialog;

namespace aide {

// The help window over a book (livre.h): one for the whole program, non-modal, closed by Escape.
// Shows the page of a help context number; false when no page of the book answers it (the caller
// then opens the default topic).
bool afficheRubrique(const QString& sommaire, long rubrique);
// Shows the default topic; false when the book has no such page.
bool afficheSommaire(const QString& sommaire);

// The help window while it exists (tests and journeys look at it), else nullptr.
QDialog* fenetreAide();

} // namespace aide
