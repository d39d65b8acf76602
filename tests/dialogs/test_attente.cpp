#include "dialogs/attente.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {
class ReservationToujoursLibre : public ReservationAttendue
{
public:
    QString ReserveTache(const QString&, const QString&) override { return {}; }
};
} // namespace

// Until the workstation layer installs its registry, a wait never claims a way it did not check.
TEST(ReservationAttendue, SansRegistreInstalleRienNEstJamaisLibre)
{
    EXPECT_FALSE(reservationAttendue().ReserveTache(QStringLiteral("MAJECR"), QStringLiteral("*")).isEmpty());
    ReservationToujoursLibre libre;
    installeReservationAttendue(&libre);
    EXPECT_TRUE(reservationAttendue().ReserveTache(QStringLiteral("MAJECR"), QStringLiteral("*")).isEmpty());
    installeReservationAttendue(nullptr);
    EXPECT_FALSE(reservationAttendue().ReserveTache(QStringLiteral("MAJECR"), QStringLiteral("*")).isEmpty());
}
