#include "platform/vb/attente.h"

#include <QElapsedTimer>
#include <QThread>

namespace vb {

namespace {
    HorlogeAttente g_reelle;
    HorlogeAttente* g_installee = nullptr;
} // namespace

double HorlogeAttente::secondes()
{
    static const QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void HorlogeAttente::pause(int millisecondes)
{
    if (millisecondes > 0) QThread::msleep(static_cast<unsigned long>(millisecondes));
}

void HorlogeAttente::installe(HorlogeAttente* horloge)
{
    g_installee = horloge;
}

HorlogeAttente& HorlogeAttente::courante()
{
    return g_installee ? *g_installee : g_reelle;
}

} // namespace vb
