#pragma once
// For its lifetime, the rights check is off (`ControleDroits::SansControleDroits`): a window opened
// after its caller tested the right itself, a file box over a window whose option is already held.
// The flag is put back as it was when the scope is left, however it is left, so that scopes nest.

#include "company/reservations.h"

namespace company {

class DroitsLeves
{
public:
    explicit DroitsLeves(bool leves = true, ControleDroits& c = controleDroits())
        : m_controle(c)
        , m_avant(c.SansControleDroits)
    {
        c.SansControleDroits = leves;
    }
    ~DroitsLeves() { m_controle.SansControleDroits = m_avant; }
    DroitsLeves(const DroitsLeves&) = delete;
    DroitsLeves& operator=(const DroitsLeves&) = delete;

private:
    ControleDroits& m_controle;
    bool m_avant;
};

} // namespace company
