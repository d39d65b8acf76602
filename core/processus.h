#pragma once
// The owner of a process's state. One object per process (the program), per loaded deliverable
// library (each links its own copy of the business libraries, so its own owner) and per test
// fixture holds every subsystem's state structure and the hooks registered for it. The one made
// last and still alive is the current one: the subsystems' accessors (`core::base()`,
// `company::etatTransactions()`...) read their structure from it. Making a new one is the reset:
// its structures start as a new process has them; the one before it is current again when it goes.
//
// - State (`etat<T>()`): made empty at its first use in this owner, destroyed with it, in the
//   reverse order of their making. Never shared between owners.
// - Hooks (`enregistre`, `service<I>()`, `installe<T>`, `crochet<T>()`): what the layers above
//   register for the code below (the screen, the windows by name, the financial module...). A new
//   owner starts with the hooks of the owner current when it is made (a test fixture keeps the
//   windows' screen its test program registered); what it registers itself goes with it.
//
// Not thread-bound: worker threads read the current owner's structures as the main thread does;
// owners are made and destroyed on the main thread only.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace core {

class Processus
{
public:
    // What a new owner does to the platform's per-process state (the data engine, the regional
    // convention, the time of day), which every owner of one process shares.
    enum class Plateforme {
        Inchangee, // the program and the deliverable libraries: left as it is
        Neuve, // a test fixture: every database closed and the defaults back, when made and when gone
    };

    explicit Processus(Plateforme plateforme = Plateforme::Inchangee);
    ~Processus();
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;

    // The current owner; the process's first one, made at the first call, while none is alive.
    static Processus& courant();

    // For a scope, `proprietaire` is the current one (two owners side by side in one program, each
    // worked on in turn); the one before is current again at the end of the scope.
    class Courant
    {
    public:
        explicit Courant(Processus& proprietaire);
        ~Courant();
        Courant(const Courant&) = delete;
        Courant& operator=(const Courant&) = delete;

    private:
        Processus* m_avant;
    };

    // The state structure T of this owner, made default at its first use.
    template <class T> T& etat();
    // T back to its default, as a new owner has it.
    template <class T> void reinitialise() { etat<T>() = T {}; }

    // A hook held by value (an interface pointer, a routine, a table of registrations).
    template <class T> void installe(T valeur) { emplacement<Crochet<T>>().valeur = std::move(valeur); }
    // The hook T; a default T while nothing was registered.
    template <class T> T& crochet() { return emplacement<Crochet<T>>().valeur; }

    // An interface's implementation; nullptr: the default again. Gives the one it replaces.
    template <class I> I* enregistre(I* service)
    {
        I*& p = crochet<I*>();
        I* avant = p;
        p = service;
        return avant;
    }
    // The registered implementation of I, or nullptr.
    template <class I> I* service() { return crochet<I*>(); }

private:
    struct Emplacement
    {
        virtual ~Emplacement() = default;
        // A hook's copy for an owner made under this one; nullptr for a state structure.
        virtual std::unique_ptr<Emplacement> copieCrochet() const { return nullptr; }
    };
    template <class T> struct Etat final : Emplacement
    {
        T valeur {};
    };
    template <class T> struct Crochet final : Emplacement
    {
        T valeur {};
        std::unique_ptr<Emplacement> copieCrochet() const override { return std::make_unique<Crochet>(*this); }
    };

    static constexpr std::size_t kEmplacements = 512;
    static std::size_t nouvelIndex();
    template <class E> static std::size_t index()
    {
        static const std::size_t i = nouvelIndex();
        return i;
    }
    template <class E> E& emplacement();
    Emplacement* cree(std::size_t i, std::unique_ptr<Emplacement> e);

    std::atomic<Emplacement*> m_emplacements[kEmplacements] {};
    std::vector<std::unique_ptr<Emplacement>> m_ordre; // in the order of their making
    std::mutex m_verrou;
    Processus* m_precedent = nullptr;
    Plateforme m_plateforme;
};

// The current owner (`Processus::courant()`).
inline Processus& processus()
{
    return Processus::courant();
}

// The implementation of the interface I that the layers above registered (`enregistre`), or a
// default I, the interface's own behaviour, while none is.
template <class I> I& ServiceOuDefaut()
{
    static I defaut;
    I* s = processus().service<I>();
    return s ? *s : defaut;
}

template <class E> E& Processus::emplacement()
{
    const std::size_t i = index<E>();
    if (Emplacement* e = m_emplacements[i].load(std::memory_order_acquire)) return static_cast<E&>(*e);
    return static_cast<E&>(*cree(i, std::make_unique<E>()));
}

template <class T> T& Processus::etat()
{
    return emplacement<Etat<T>>().valeur;
}

} // namespace core
