#pragma once
// The progress of an exchange run: the member set `ProgressionEchange` every window hosting a run
// carries (the progress window `progrEcx`, the export wizard, the preview), what `progrEcx`
// decides (`ProgressionEcx`, its window is a thin class over it), and the time-left text.

#include <QString>
#include <functional>

namespace exchange {

class ProgressionEchange
{
public:
    virtual ~ProgressionEchange() = default;

    virtual void vComptesMax(long maximum) = 0;
    virtual void vEcrituresMax(long maximum) = 0;
    virtual void vTxtEnrComptes(const QString& texte) = 0;
    virtual void vTxtEnrEcritures(const QString& texte) = 0;
    virtual void vTxtTempsComptes(const QString& texte) = 0;
    virtual void vTxtTempsEcritures(const QString& texte) = 0;
    virtual void vTxtEch(const QString& texte) = 0;
    virtual QString vTxtEch() const = 0;
    virtual void vTxtReg(const QString& texte) = 0;
    virtual QString vTxtReg() const = 0;
    virtual void vFinExport(bool fini) = 0;
    // The gauge set to n (left as it is above its maximum); false once the run must stop.
    virtual bool IncrementeComptes(long n) = 0;
    virtual bool IncrementeEcritures(long n) = 0;
    virtual bool vIsLoad() const = 0;
    virtual bool vIsInterrompu() const = 0;
    // The window's repaint.
    virtual void Refresh() { }
};

// The time left, from the seconds left: "1 heures, 2 minutes, 5 secondes restantes". The entries
// run writes " minute, " for exactly one minute and leaves the seconds out when there are none.
QString TempsRestant(double secondes, bool ecritures);

// The time left of a list: (total - done) x (elapsed / done), 0 before the first record.
double SecondesRestantes(long total, long faits, double ecoulees);

// The progress protocol of one list of a run (the accounts or the entry lines) on a progress
// object, which may be absent (then nothing is reported and nothing stops the run). The clock
// gives seconds; by default the process's monotonic clock.
class SuiviListe
{
public:
    enum class Genre { Comptes, Ecritures };
    SuiviListe(ProgressionEchange* progression, Genre genre, std::function<double()> horloge = {});

    // "Estimation du temps ..." into the time text (and a repaint on the accounts side).
    void estime();
    // The list's size: an empty list says so ("Aucun compte à exporter.", "Aucune ecriture à
    // exporter." with a maximum of 0) and answers false; otherwise the maximum and the gauge at 0.
    bool commence(long total);
    // Before each record: false when the run was interrupted (entries side); the count and the
    // time left shown when more than 1 s (accounts) or 5 s (entries) passed since the last display.
    bool avant();
    // After each record: the gauge moved; false when the run must stop.
    bool apres();
    // The whole list done: "total / total" and "Traitement terminé.".
    void termine();

    long faits() const { return m_faits; }

private:
    void texteEnr(const QString& t);
    void texteTemps(const QString& t);

    ProgressionEchange* m_p;
    Genre m_genre;
    std::function<double()> m_horloge;
    long m_total = 0;
    long m_faits = 0;
    double m_debut = 0;
    double m_dernier = 0;
    double m_restant = 0;
};

// What the progress window `progrEcx` holds and decides: its two gauges, six texts and three
// flags, and its Quit button.
class ProgressionEcx : public ProgressionEchange
{
public:
    struct Jauge
    {
        float valeur = 0;
        float maximum = 0;
    };

    // The window loaded: not interrupted, running, the run not ended.
    void charge();
    // The window unloaded: the texts emptied, the run no longer shown; the interruption kept.
    void decharge();
    // Quit (or Escape): once the run has ended, true at once; otherwise the question, and true
    // (interrupted) only for "&Oui". True: the window unloads.
    bool quitte(const QString& legende);

    void vComptesMax(long maximum) override { m_comptes.maximum = float(maximum); }
    void vEcrituresMax(long maximum) override { m_ecritures.maximum = float(maximum); }
    void vTxtEnrComptes(const QString& t) override { m_enrComptes = t; }
    void vTxtEnrEcritures(const QString& t) override { m_enrEcritures = t; }
    void vTxtTempsComptes(const QString& t) override { m_tempsComptes = t; }
    void vTxtTempsEcritures(const QString& t) override { m_tempsEcritures = t; }
    void vTxtEch(const QString& t) override { m_ech = t; }
    QString vTxtEch() const override { return m_ech; }
    void vTxtReg(const QString& t) override { m_reg = t; }
    QString vTxtReg() const override { return m_reg; }
    void vFinExport(bool fini) override { m_finExport = fini; }
    bool IncrementeComptes(long n) override { return incremente(m_comptes, n); }
    bool IncrementeEcritures(long n) override { return incremente(m_ecritures, n); }
    bool vIsLoad() const override { return m_charge; }
    bool vIsInterrompu() const override { return m_interrompu; }

    const Jauge& comptes() const { return m_comptes; }
    const Jauge& ecritures() const { return m_ecritures; }
    const QString& txtEnrComptes() const { return m_enrComptes; }
    const QString& txtEnrEcritures() const { return m_enrEcritures; }
    const QString& txtTempsComptes() const { return m_tempsComptes; }
    const QString& txtTempsEcritures() const { return m_tempsEcritures; }
    bool finExport() const { return m_finExport; }

private:
    bool incremente(Jauge& jauge, long n);

    Jauge m_comptes, m_ecritures;
    QString m_enrComptes, m_enrEcritures, m_tempsComptes, m_tempsEcritures, m_ech, m_reg;
    bool m_charge = false;
    bool m_interrompu = false;
    bool m_finExport = false;
};

} // namespace exchange
