/*
 * Converts positions in a long run into percentages and a worded estimate of the time left.
 * demarre must come first; avance then compares with the percentage and the estimate already
 * shown. m_debut serves both as the start time and, at 0, as the switch that ends estimating.
 */
#include "dialogs/progression.h"

#include "platform/vb/attente.h"

#include <cmath>

namespace dialogs {

namespace {

    // Never 0: a run started at the clock's origin still estimates.
    double maintenant() { return std::max(vb::HorlogeAttente::courante().secondes(), 1e-6); }

} // namespace

int ArrondiTempsRestant(int secondes)
{
    // The step is added before the remainder is removed, so a multiple moves up too: 45 gives 50,
    // 60 gives 120, 3600 gives 4200.
    const int pas = secondes < 60 ? 10 : (secondes < 3600 ? 60 : 600);
    return secondes + pas - secondes % pas;
}

QString TexteTempsRestant(int secondes)
{
    const int h = secondes / 3600;
    const int m = (secondes % 3600) / 60;
    QString texte;
    bool pluriel = false;
    if (h > 0) {
        texte = QString::number(h) + QStringLiteral(" heure");
        if (h > 1) {
            texte += QLatin1Char('s');
            pluriel = true;
        }
    }
    if (m > 0) {
        if (!texte.isEmpty()) texte += QLatin1Char(' ');
        texte += QString::number(m) + QStringLiteral(" minute");
        if (m > 1) {
            texte += QLatin1Char('s');
            pluriel = true;
        }
    }
    if (h == 0 && m == 0) {
        texte = QString::number(secondes) + QStringLiteral(" secondes");
        pluriel = true;
    }
    return texte + QStringLiteral(" restante") + (pluriel ? QStringLiteral("s") : QString()) + QStringLiteral(" ...");
}

void SuiviProgression::demarre(int total, bool avecEstimation)
{
    m_total = total;
    m_estimation = avecEstimation;
    m_debut = maintenant();
    m_dernier = 0;
    m_pause = 0;
    m_pourcentage = -1;
}

SuiviProgression::Etape SuiviProgression::avance(long long position)
{
    Etape e;
    if (m_total == 0) return e;
    long long p = std::llround(static_cast<double>(position) / m_total * 100.0);
    if (p < 0 || p > 100) {
        p = std::clamp(p, 0LL, 100LL);
        e.masqueTemps = true;
    }
    e.pourcentage = static_cast<int>(p);
    if (e.pourcentage == m_pourcentage) return e;
    m_pourcentage = e.pourcentage;
    e.pourcentageChange = true;
    if (p <= 1 || m_debut <= 0 || !m_estimation || e.masqueTemps) return e;
    const double ecoule = maintenant() - m_debut;
    if (ecoule < 5) return e;
    // At 25 % after 30 seconds, 30 * (4 - 1) = 90 seconds remain, rounded to 120 and shown as 2
    // minutes.
    const double reste = std::floor(ecoule * (100.0 / static_cast<double>(p) - 1.0));
    if (reste <= 1) {
        e.masqueTemps = true;
        // With 0 in m_debut, the test above stops further estimates until demarre runs again.
        m_debut = 0;
        m_dernier = 0;
        return e;
    }
    const int arrondi = ArrondiTempsRestant(static_cast<int>(std::min(reste, 1e9)));
    if (m_dernier > 0 && arrondi >= m_dernier) return e;
    m_dernier = arrondi;
    e.temps = TexteTempsRestant(arrondi);
    return e;
}

void SuiviProgression::pause(bool enPause)
{
    if (enPause) {
        m_pause = maintenant();
    } else if (m_pause > 0) {
        // Moving the start by the pause's length keeps ecoule to running time only: started at 10,
        // paused from 20 to 50, the start becomes 40.
        if (m_debut > 0) m_debut += maintenant() - m_pause;
        m_pause = 0;
    }
}

} // namespace dialogs
