#pragma once
// For its lifetime, the reservations of the task registry pass over this workstation's own
// entries (`RegistreTaches::IgnorePostePropre`); the flag is put back as it was when the scope is
// left, however it is left.

#include "company/taches.h"

namespace company {

class PostePropreIgnore
{
public:
    explicit PostePropreIgnore(bool ignore = true, RegistreTaches& r = registre())
        : m_registre(r)
        , m_avant(r.IgnorePostePropre)
    {
        r.IgnorePostePropre = ignore;
    }
    ~PostePropreIgnore() { m_registre.IgnorePostePropre = m_avant; }
    PostePropreIgnore(const PostePropreIgnore&) = delete;
    PostePropreIgnore& operator=(const PostePropreIgnore&) = delete;

private:
    RegistreTaches& m_registre;
    bool m_avant;
};

} // namespace company
