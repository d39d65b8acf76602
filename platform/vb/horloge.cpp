#include "platform/vb/horloge.h"

#include "platform/vb/dates.h"

#include <QDateTime>
#include <cmath>
#include <optional>

namespace vb {

namespace {
    std::optional<double>& instantFixe()
    {
        static std::optional<double> instant;
        return instant;
    }
} // namespace

void Horloge::fixe(DateVB instant)
{
    instantFixe() = instant.serie;
}

void Horloge::avance(double secondes)
{
    if (!instantFixe()) return;
    const double instant = instantLineaire(DateVB(*instantFixe())) + secondes / 86400.0;
    instantFixe() = depuisInstantLineaire(instant).serie;
}

void Horloge::libere()
{
    instantFixe().reset();
}

bool Horloge::estFixee()
{
    return instantFixe().has_value();
}

DateVB Horloge::maintenant()
{
    if (instantFixe()) return DateVB(*instantFixe());
    return depuisQDateTime(QDateTime::currentDateTime());
}

DateVB Now()
{
    // VB's Now has whole seconds.
    const DateVB d = Horloge::maintenant();
    const double jour = std::trunc(d.serie);
    const double fraction = std::round(std::fabs(d.serie - jour) * 86400.0) / 86400.0;
    return DateVB(jour >= 0 ? jour + fraction : jour - fraction);
}

DateVB Date()
{
    return DateVB(std::trunc(Horloge::maintenant().serie));
}

DateVB Time()
{
    const double serie = Now().serie;
    return DateVB(std::fabs(serie - std::trunc(serie)));
}

double Timer()
{
    const double serie = Horloge::maintenant().serie;
    const double secondes = std::fabs(serie - std::trunc(serie)) * 86400.0;
    return std::floor(secondes * 100.0 + 0.5) / 100.0;
}

} // namespace vb
