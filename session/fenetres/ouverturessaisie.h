#pragma once
// The guarded openings of the entry windows: the lettering, due-date split, analytic split and
// reversal windows open only when no window of the same kind is visible; otherwise the user is
// told to leave the one in progress. The windows themselves are opened by name through the
// registry of openers (their subsystems register them).

#include <QString>
#include <QVariantList>

namespace session {

// Whether a loaded window of that name (in capitals) is visible.
bool FenetreVisible(const QString& nomCapitales);

// Opens the window by name with the values unless one of that kind is visible; false when it
// was refused (the message shown) or not opened.
bool OuvertureGardee(const QString& nomCapitales, const QString& message, const QString& titre,
    const QString& nomOuvreur, const QVariantList& valeurs);

bool OuvreLettrageDepuisSaisie(const QVariantList& valeurs);
// The extra value is dropped when the mode is missing or 1.
bool OuvreRepartitionEcheancier(const QVariant& parent, long numeroLigne, const QVariant& valeur,
    const QVariant& mode = QVariant(), const QVariant& extra = QVariant());
// A line number 0 only beeps.
bool OuvreRepartitionAnalytique(const QVariant& parent, long numeroLigne, const QVariant& ligne,
    const QVariantList& valeurs = {});
bool OuvreContrepassation(const QVariant& a, const QVariant& b);

} // namespace session
