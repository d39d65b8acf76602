#pragma once
// The clock of waits that the test programs run on (their main installs it): a pause takes no
// real time and moves the clock by its length, so that closing a database or waiting for a lock
// costs a test nothing, and a test reads on it how long the program waited:
//
//     const double debut = vztest::horloge().secondes();
//     EXPECT_FALSE(DebutTransaction()); // gives up after delaiAttente seconds
//     EXPECT_GE(vztest::horloge().secondes() - debut, 30);
//
// A test makes something happen at a moment of a wait with `apres` (another workstation lets go
// of its lock after a second and a half). While a helper process of the test runs beside it
// (ProcessusAide), the waits take real time again: that process works in real time.

#include "platform/vb/attente.h"

#include <functional>
#include <vector>

namespace vztest {

class HorlogeDeTest : public vb::HorlogeAttente
{
public:
    double secondes() override { return m_secondes; }
    // Moves the clock, then runs the actions that have come due.
    void pause(int millisecondes) override;
    // Runs `action` at the first pause that brings the clock `secondes` past now.
    void apres(double secondes, std::function<void()> action);
    // Forgets the actions still to come (at the end of every test).
    void oublie() { m_prevues.clear(); }

private:
    struct Prevue
    {
        double instant;
        std::function<void()> action;
    };
    double m_secondes = 0;
    std::vector<Prevue> m_prevues;
};

// The test program's clock of waits.
HorlogeDeTest& horloge();
// Makes it the clock of every wait of the process, and forgets its actions after each test.
void installeHorlogeDeTest();

// While one stands, the process's waits take real time (a helper process works beside the test).
class TempsReel
{
public:
    TempsReel();
    ~TempsReel();
    TempsReel(const TempsReel&) = delete;
    TempsReel& operator=(const TempsReel&) = delete;
};

// While one stands, the waits run on the test clock even beside a helper process: the test
// decides when that process acts (HorlogeDeTest::apres) or that it never does.
class TempsDeTest
{
public:
    TempsDeTest();
    ~TempsDeTest();
    TempsDeTest(const TempsDeTest&) = delete;
    TempsDeTest& operator=(const TempsDeTest&) = delete;
};

} // namespace vztest
