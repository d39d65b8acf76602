#pragma once
// A level of recursion of the parser or the translator: counted while it lives, and refused
// past the maximum by the caller's error, before the stack could run out.

namespace jetsql {

template <class Refus> class Niveau
{
public:
    Niveau(int& profondeur, int maximum, Refus refus)
        : m_profondeur(profondeur)
    {
        if (++m_profondeur > maximum) {
            --m_profondeur;
            refus();
        }
    }
    ~Niveau() { --m_profondeur; }
    Niveau(const Niveau&) = delete;
    Niveau& operator=(const Niveau&) = delete;

private:
    int& m_profondeur;
};

} // namespace jetsql
