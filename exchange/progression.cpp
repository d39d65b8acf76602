/*
 * Reports how far a list of accounts or entries has got and tells the run when to stop. A run
 * calls commence, then avant and apres around each record, then termine; a false answer means
 * there is nothing to do or the run must end. SuiviListe counts, times and words the texts,
 * sending them to a ProgressionEchange when there is one. ProgressionEcx is such a receiver: its
 * flags, changed by charge, decharge and quitte, decide the answers.
 */
#include "exchange/progression.h"

#include "core/msgboite.h"

#include <QElapsedTimer>
#include <cmath>

namespace exchange {

// Both thresholds are strict: 3600 seconds reads "60 minutes, 0 secondes restantes" for accounts,
// and 60 reads "60 secondes restantes". For entries, 3661 takes off one hour, then one minute, and
// gives "1 heures, 1 minute, 1 secondes restantes".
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
    // Avoids dividing by zero. With 50 of 200 done in 10 seconds, the result is 150 x 0.2 = 30.
    if (faits == 0) return 0;
    return double(total - faits) * (ecoulees / double(faits));
}

SuiviListe::SuiviListe(ProgressionEchange* progression, Genre genre, std::function<double()> horloge)
    : m_p(progression)
    , m_genre(genre)
    , m_horloge(std::move(horloge))
{
    if (!m_horloge) {
        // Shared with the lambda, which keeps the timer alive and lets copies of the function read
        // the same one.
        auto minuteur = std::make_shared<QElapsedTimer>();
        minuteur->start();
        m_horloge = [minuteur] { return double(minuteur->elapsed()) / 1000.0; };
    }
}

// Does not test m_p; callers must have done so.
void SuiviListe::texteEnr(const QString& t)
{
    if (m_genre == Genre::Comptes) m_p->vTxtEnrComptes(t);
    else m_p->vTxtEnrEcritures(t);
}

void SuiviListe::texteTemps(const QString& t)
{
    if (m_genre == Genre::Comptes) m_p->vTxtTempsComptes(t);
    else m_p->vTxtTempsEcritures(t);
}

void SuiviListe::estime()
{
    if (!m_p) return;
    texteTemps(QStringLiteral("Estimation du temps ..."));
    if (m_genre == Genre::Comptes) m_p->Refresh();
}

bool SuiviListe::commence(long total)
{
    m_total = total;
    m_faits = 0;
    // Only differences from these two readings are used, so the clock may start from any value.
    m_debut = m_dernier = m_horloge();
    m_restant = 0;
    if (total <= 0) {
        if (!m_p) return false;
        if (m_genre == Genre::Comptes) {
            texteTemps(QStringLiteral("Aucun compte à exporter."));
        } else {
            texteTemps(QStringLiteral("Aucune ecriture à exporter."));
            m_p->vEcrituresMax(0);
        }
        return false;
    }
    if (!m_p) return true;
    if (m_genre == Genre::Comptes) {
        m_p->vComptesMax(total);
        // Puts the gauge at 0 and also asks whether the run may start, as the answer may already
        // be false.
        return m_p->IncrementeComptes(0);
    }
    m_p->vEcrituresMax(total);
    return m_p->IncrementeEcritures(0);
}

bool SuiviListe::avant()
{
    if (!m_p) return true;
    const bool ecritures = m_genre == Genre::Ecritures;
    // Accounts are not tested here; their stop comes from the answer of apres.
    if (ecritures && m_p->vIsInterrompu()) return false;
    const double maintenant = m_horloge();
    if (maintenant - m_dernier > (ecritures ? 5.0 : 1.0)) {
        m_dernier = maintenant;
        // Before the first finished record the estimate stays at the 0 set by commence.
        if (m_faits != 0) m_restant = SecondesRestantes(m_total, m_faits, maintenant - m_debut);
        texteEnr(QStringLiteral("%1 / %2").arg(m_faits).arg(m_total));
        texteTemps(TempsRestant(m_restant, ecritures));
        // Tested only when the texts were just renewed, so a count such as 250 shows new texts
        // without asking for a repaint.
        if (m_faits % 100 == 0) m_p->Refresh();
    }
    return true;
}

bool SuiviListe::apres()
{
    // Counted even without a progress object, so faits() stays right.
    ++m_faits;
    if (!m_p) return true;
    if (m_genre == Genre::Comptes) return m_p->IncrementeComptes(m_faits);
    return m_p->IncrementeEcritures(m_faits) && m_p->vIsLoad();
}

void SuiviListe::termine()
{
    if (!m_p) return;
    // One arg() fills both places: a total of 12 gives "12 / 12".
    texteEnr(QStringLiteral("%1 / %1").arg(m_total));
    texteTemps(QStringLiteral("Traitement terminé."));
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
    // The answer 1 is the first button, "&Oui"; another answer leaves the flags alone and the run
    // goes on.
    if (core::MsgBoite(QStringLiteral("!#Voulez-vous vraiment interrompre l'export ?"), legende,
            QStringLiteral("&Oui;&Non"))
        != 1)
        return false;
    // Both flags matter: the cleared m_charge makes the next gauge update answer false, and
    // m_interrompu stops the entries side in avant.
    m_charge = false;
    m_interrompu = true;
    return true;
}

bool ProgressionEcx::incremente(Jauge& jauge, long n)
{
    if (!m_charge) return false;
    // With a maximum of 10, n = 11 leaves the gauge where it was and the run still continues.
    if (float(n) <= jauge.maximum) jauge.valeur = float(n);
    return true;
}

} // namespace exchange
