#pragma once
// What every test of the value layer shares: a fresh convention and clock, and the number
// of the VB error an action raises.

#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/variant.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vb {
// A value as VB names its type and shows it: "Integer 5", "String "a"", "Null".
inline void PrintTo(const Variant& v, std::ostream* os)
{
    *os << TypeName(v).toStdString();
    if (v.isNull() || v.isEmpty()) return;
    try {
        *os << ' ' << ::testing::PrintToString(CStr(v));
    } catch (const Erreur&) {
    }
}
} // namespace vb

namespace vbtest {

class Valeurs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vb::reinitialiseConvention();
        vb::Horloge::libere();
    }
    void TearDown() override
    {
        vb::reinitialiseConvention();
        vb::Horloge::libere();
    }
};

template <typename Cas> class ValeursCas : public Valeurs, public ::testing::WithParamInterface<Cas>
{
};

// 0 when nothing is raised.
inline int numeroErreur(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::Erreur& e) {
        return e.numero();
    }
    return 0;
}

inline QString u8(const char* texte)
{
    return QString::fromUtf8(texte);
}

} // namespace vbtest
