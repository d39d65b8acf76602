#pragma once
// The advance of a long run, as the progress window "frmProgression" shows it: the percentage of
// a position within a total and the estimate of the time left, read on the clock of waits
// (vb::HorlogeAttente), which the tests move by hand.
//
// The estimate starts with the run and is refreshed each time the percentage changes: nothing in
// the first 5 seconds nor below 2 %; the time left is rounded up to the next 10 seconds under a
// minute, the next minute under an hour, the next ten minutes beyond, and a new estimate is shown
// only when it is lower than the one shown. A pause (the interruption question) does not count.

#include <QString>
#include <optional>

namespace dialogs {

// "3 minutes restantes ...", "1 heure 10 minutes restantes ...", "30 secondes restantes ...".
QString TexteTempsRestant(int secondes);
// The time left rounded up to its step, even when it is already a multiple of it.
int ArrondiTempsRestant(int secondes);

class SuiviProgression
{
public:
    // A new run: the total standing for 100 % (0: no run), the estimate shown or not.
    void demarre(int total, bool avecEstimation = true);
    int total() const { return m_total; }

    // What a new position changes.
    struct Etape
    {
        int pourcentage = 0;
        bool pourcentageChange = false;
        bool masqueTemps = false; // the time left is hidden
        std::optional<QString> temps; // a new time left to show
    };
    Etape avance(long long position);
    int pourcentage() const { return m_pourcentage; }

    // The interruption question began or ended: its length does not count.
    void pause(bool enPause);

private:
    int m_total = 0;
    bool m_estimation = true;
    double m_debut = 0; // 0: no estimate
    double m_dernier = 0; // the estimate shown; 0: none
    double m_pause = 0;
    int m_pourcentage = -1;
};

} // namespace dialogs
