#pragma once
// The clock of waits: how long a wait has lasted and the pause it makes between two tries (a
// lock retried, a database closed and left to free its locks, a byte held by another
// workstation). The program's is real: elapsed time, not the time of day, so that a wait across
// midnight still ends. The test programs install one on which a pause takes no real time and
// moves the clock by its length instead (tests/support/horloge.h).

namespace vb {

class HorlogeAttente
{
public:
    virtual ~HorlogeAttente() = default;
    // Seconds since an origin of the clock's own.
    virtual double secondes();
    // Lets that many milliseconds pass.
    virtual void pause(int millisecondes);

    // The clock every wait of the process reads; nullptr goes back to the real one.
    static void installe(HorlogeAttente* horloge);
    static HorlogeAttente& courante();
};

} // namespace vb
