#pragma once
// The wait for a task another workstation holds, as the logic asks it: what the wait window
// "Patientez..." (dialogs/fenetres/frmwait.h) tries again and again, and what it is given and
// gives back. The logic opens it through the screen (core::ecran().OuvreFenetre).

#include "core/servicesecran.h"

#include <QString>

namespace dialogs {

// What the window tries again and again: the shared task registry's test, which the workstation
// layer installs. The default registers nothing, so a window opened before it is installed waits
// for the user or its longest wait instead of claiming a way that was never checked.
class ReservationAttendue
{
public:
    virtual ~ReservationAttendue() = default;
    // "" once the task is registered, else what still blocks it.
    virtual QString ReserveTache(const QString& tache, const QString& conflits);
};

// The test every wait window uses unless it is given its own; nullptr puts back the default.
void installeReservationAttendue(ReservationAttendue* reservation);
ReservationAttendue& reservationAttendue();

// One wait in the window "FrmWait".
class AttenteReservation : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("FrmWait"); }

    QString tache; // the task key to register
    QString conflits; // the conflict patterns, TAB-separated
    QString bloquant; // what blocks (first label)
    QString legende; // why it matters (second label)
    double delaiMaxi = 0; // longest wait in seconds; 0: no limit
    ReservationAttendue* reservation = nullptr; // nullptr: the installed one

    // Set by the window: true once the task is registered, false when the user gave up or the
    // longest wait passed.
    bool issue = false;
};

} // namespace dialogs
