#include "tests/support/horloge.h"

#include <gtest/gtest.h>

namespace vztest {

namespace {

    bool g_installee = false;
    int g_tempsReel = 0;
    int g_tempsDeTest = 0;

    void installeSelonLeTemps()
    {
        if (!g_installee) return;
        vb::HorlogeAttente::installe(g_tempsReel > 0 && g_tempsDeTest == 0 ? nullptr : &horloge());
    }

    class OublieApresChaqueTest : public ::testing::EmptyTestEventListener
    {
        void OnTestEnd(const ::testing::TestInfo&) override { horloge().oublie(); }
    };

} // namespace

void HorlogeDeTest::pause(int millisecondes)
{
    if (millisecondes > 0) m_secondes += millisecondes / 1000.0;
    // An action may plan another: each is taken out before it runs.
    for (bool encore = true; encore;) {
        encore = false;
        for (auto it = m_prevues.begin(); it != m_prevues.end(); ++it) {
            if (it->instant > m_secondes) continue;
            const std::function<void()> action = std::move(it->action);
            m_prevues.erase(it);
            action();
            encore = true;
            break;
        }
    }
}

void HorlogeDeTest::apres(double secondes, std::function<void()> action)
{
    m_prevues.push_back({ m_secondes + secondes, std::move(action) });
}

HorlogeDeTest& horloge()
{
    static HorlogeDeTest h;
    return h;
}

void installeHorlogeDeTest()
{
    g_installee = true;
    installeSelonLeTemps();
    ::testing::UnitTest::GetInstance()->listeners().Append(new OublieApresChaqueTest);
}

TempsReel::TempsReel()
{
    ++g_tempsReel;
    installeSelonLeTemps();
}

TempsReel::~TempsReel()
{
    --g_tempsReel;
    installeSelonLeTemps();
}

TempsDeTest::TempsDeTest()
{
    ++g_tempsDeTest;
    installeSelonLeTemps();
}

TempsDeTest::~TempsDeTest()
{
    --g_tempsDeTest;
    installeSelonLeTemps();
}

} // namespace vztest
