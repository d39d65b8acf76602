#include "dialogs/attente.h"

namespace dialogs {

namespace {
    ReservationAttendue g_reservationDefaut;
    ReservationAttendue* g_reservation = nullptr;
}

QString ReservationAttendue::ReserveTache(const QString& tache, const QString& conflits)
{
    (void)tache;
    (void)conflits;
    return QStringLiteral("registre des tâches absent");
}

void installeReservationAttendue(ReservationAttendue* reservation)
{
    g_reservation = reservation;
}

ReservationAttendue& reservationAttendue()
{
    return g_reservation ? *g_reservation : g_reservationDefaut;
}

} // namespace dialogs
