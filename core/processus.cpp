#include "core/processus.h"

#include "platform/dao/dao.h"
#include "platform/vb/convention.h"
#include "platform/vb/horloge.h"

#include <cstdio>
#include <cstdlib>

namespace core {

namespace {
    // Only the main thread makes and ends owners; other threads read the pointer.
    std::atomic<Processus*> g_courant { nullptr };
    // The owners alive, in the order of their making (main thread only).
    std::vector<Processus*> g_vivants;

    void plateformeNeuve()
    {
        dao::DBEngine().reinitialise();
        vb::reinitialiseConvention();
        vb::Horloge::libere();
    }
}

Processus::Processus(Plateforme plateforme)
    : m_precedent(g_courant.load())
    , m_plateforme(plateforme)
{
    if (m_plateforme == Plateforme::Neuve) plateformeNeuve();
    if (m_precedent) {
        for (const std::unique_ptr<Emplacement>& e : m_precedent->m_ordre) {
            std::unique_ptr<Emplacement> copie = e->copieCrochet();
            if (!copie) continue;
            for (std::size_t i = 0; i < kEmplacements; ++i)
                if (m_precedent->m_emplacements[i].load() == e.get()) {
                    cree(i, std::move(copie));
                    break;
                }
        }
    }
    g_vivants.push_back(this);
    g_courant.store(this);
}

Processus::~Processus()
{
    // The structures go while this owner is still the current one: what they close (databases,
    // files) may read their neighbours.
    while (!m_ordre.empty()) {
        std::unique_ptr<Emplacement> e = std::move(m_ordre.back());
        m_ordre.pop_back();
        for (auto& p : m_emplacements)
            if (p.load() == e.get()) p.store(nullptr);
        e.reset();
    }
    // Owners end in the reverse order of their making; one ended out of turn leaves the current
    // one in place, and the owner made after it goes back to the one made before it.
    std::erase(g_vivants, this);
    for (Processus* p : g_vivants)
        if (p->m_precedent == this) p->m_precedent = m_precedent;
    if (g_courant.load() == this) g_courant.store(m_precedent);
    if (m_plateforme == Plateforme::Neuve) plateformeNeuve();
}

Processus& Processus::courant()
{
    if (Processus* p = g_courant.load(std::memory_order_acquire)) return *p;
    // Code that runs while no owner was made: the process's first one, kept to the end.
    static Processus* premier = new Processus();
    return *premier;
}

Processus::Courant::Courant(Processus& proprietaire)
    : m_avant(g_courant.load())
{
    g_courant.store(&proprietaire);
}

Processus::Courant::~Courant()
{
    g_courant.store(m_avant);
}

std::size_t Processus::nouvelIndex()
{
    static std::atomic<std::size_t> suivant { 0 };
    const std::size_t i = suivant.fetch_add(1);
    if (i >= kEmplacements) {
        std::fprintf(stderr, "Vurezo : trop de structures d'état pour le propriétaire du processus\n");
        std::abort();
    }
    return i;
}

Processus::Emplacement* Processus::cree(std::size_t i, std::unique_ptr<Emplacement> e)
{
    std::lock_guard<std::mutex> garde(m_verrou);
    if (Emplacement* deja = m_emplacements[i].load()) return deja; // made by another thread meanwhile
    Emplacement* p = e.get();
    m_ordre.push_back(std::move(e));
    m_emplacements[i].store(p, std::memory_order_release);
    return p;
}

} // namespace core
