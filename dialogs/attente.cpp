/*
 * Keeps the reservation test that wait windows use: the object installed through the process hook,
 * or a built-in default that answers every request with a blocking text, so it never reports a
 * task as registered.
 */
#include "dialogs/attente.h"
#include "core/processus.h"

namespace dialogs {

namespace {
    ReservationAttendue g_reservationDefaut;
    ReservationAttendue*& crochetReservation()
    {
        return core::processus().crochet<ReservationAttendue*>();
    }
}

QString ReservationAttendue::ReserveTache(const QString& tache, const QString& conflits)
{
    (void)tache;
    (void)conflits;
    return QStringLiteral("registre des tâches absent");
}

void installeReservationAttendue(ReservationAttendue* reservation)
{
    crochetReservation() = reservation;
}

ReservationAttendue& reservationAttendue()
{
    return crochetReservation() ? *crochetReservation() : g_reservationDefaut;
}

} // namespace dialogs
