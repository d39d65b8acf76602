#include "exchange/progression.h"

#include "core/msgboite.h"

#include <cmath>

namespace exchange {

QString TempsRestant(double secondes, bool ecritures)
{
    double r = secondes;
    QString t;
    if (std::floor(r) > 3600) {
        const long heures = long(std::floor(r / 3600));
        t += QStringLiteral("%1 heures, ").arg(heures);
        r -= heures * 3600.0;
    }
    if (std::floor(r) > 60) {
        const long minutes = long(std::floor(r / 60));
        t += QStringLiteral("%1 %2, ").arg(minutes).arg(
            ecritures && minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
        r -= minutes * 60.0;
    }
    const long reste = long(std::floor(r));
    if (!ecritures || reste != 0) t += QStringLiteral("%1 secondes restantes").arg(reste);
    return t;
}

double SecondesRestantes(long total, long faits, double ecoulees)
{
    if (faits == 0) return 0;
    return double(total - faits) * (ecoulees / double(faits));
}

void ProgressionEcx::charge()
{
    m_interrompu = false;
    m_charge = true;
    m_finExport = false;
}

void ProgressionEcx::decharge()
{
    m_enrComptes.clear();
    m_enrEcritures.clear();
    m_tempsComptes.clear();
    m_tempsEcritures.clear();
    m_ech.clear();
    m_reg.clear();
    m_finExport = false;
    m_charge = false;
}

bool ProgressionEcx::quitte(const QString& legende)
{
    if (m_finExport) return true;
    if (core::MsgBoite(QStringLiteral("!#Voulez-vous vraiment interrompre l'export ?"), legende,
            QStringLiteral("&Oui;&Non"))
        != 1)
        return false;
    m_charge = false;
    m_interrompu = true;
    return true;
}

bool ProgressionEcx::incremente(Jauge& jauge, long n)
{
    if (!m_charge) return false;
    if (float(n) <= jauge.maximum) jauge.valeur = float(n);
    return true;
}

} // namespace exchange
