#pragma once
// The last few numbers written through one format, with the separators they were written with:
// a report writes the same amounts again and again (the empty side of every entry line). The
// text of a number through a mask of digits depends on its bits and the convention's separators
// alone, so one that comes again is given as it was written.

#include "platform/vb/convention.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

namespace vb {

class NombresEcrits
{
public:
    // The text kept for x under the current separators; nullptr when none.
    const QString* cherche(double x) const
    {
        const quint64 b = bits(x);
        const Convention& c = convention();
        for (std::size_t i = 0; i < m_nombre; ++i) {
            const Ecrit& e = m_ecrits[i];
            if (e.bits == b && e.decimal == c.decimal && e.milliers == c.milliers) return &e.texte;
        }
        return nullptr;
    }
    // Keeps the text of x written under the current separators, in place of the oldest kept.
    void garde(double x, const QString& texte)
    {
        const Convention& c = convention();
        m_ecrits[m_prochain] = { bits(x), c.decimal, c.milliers, texte };
        m_prochain = (m_prochain + 1) % m_ecrits.size();
        m_nombre = std::min(m_nombre + 1, m_ecrits.size());
    }
    void vide()
    {
        m_nombre = 0;
        m_prochain = 0;
    }

private:
    static quint64 bits(double x)
    {
        quint64 b = 0;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }
    struct Ecrit
    {
        quint64 bits = 0;
        QChar decimal, milliers;
        QString texte;
    };
    std::array<Ecrit, 4> m_ecrits {};
    std::size_t m_nombre = 0;
    std::size_t m_prochain = 0;
};

} // namespace vb
