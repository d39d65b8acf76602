#pragma once
// What the year-end closing windows do around the windows they open: the rights check lowered
// around a window whose right they tested themselves, a window opened by name and waited for, the
// backup option of the main menu.

#include "company/droitsleves.h"

#include <QString>
#include <QVariantList>

namespace closing {

// The rights check off for the scope (a window these windows open after testing its right).
using company::DroitsLeves;

// Opens the window by name with the rights check off and waits until it is closed; false when
// it could not be opened (told to the user).
bool OuvreEtAttend(const QString& nom, const QVariantList& arguments = {});

// The backup of the main menu (option 115), with the rights check off.
void LanceSauvegarde();

// The result computation (right 81) or the backup (right 115) the year-end checks ask for: the
// right tested first (without it, "La procédure de clôture ne peut être effectuée..." under
// `titre`, and false), then the window opened and waited for.
bool CalculResultatAutorise(const QString& titre);
bool SauvegardeAutorisee(const QString& titre);

// Ctrl+F12 of the year-end windows: the company database's property "v1xNullBehavior", which our
// data engine ignores; errors ignored.
void AjouteProprieteNull();

} // namespace closing
