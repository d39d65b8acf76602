#include "platform/vb/boitemessage.h"

#include <algorithm>

namespace vb {

QString LegendeSansAccelerateur(const QString& legende)
{
    QString r;
    r.reserve(legende.size());
    for (qsizetype i = 0; i < legende.size(); ++i) {
        if (legende[i] == u'&') {
            ++i;
            if (i < legende.size()) r += legende[i];
            continue;
        }
        r += legende[i];
    }
    return r;
}

int ReponsesScript::repond(const BoiteMessage& boite)
{
    m_boites.append(boite);
    const int n = static_cast<int>(boite.boutons.isEmpty() ? 1 : boite.boutons.size());
    if (m_script.isEmpty()) {
        ++m_inattendues;
        if (boite.echap >= 0) return boite.echap + 1;
        if (boite.defaut >= 0) return boite.defaut + 1;
        return 1;
    }
    const Reponse r = m_script.takeFirst();
    for (int i = 0; i < r.aides && boite.aide != 0; ++i) {
        if (boite.ouvreAide) boite.ouvreAide(boite.aide);
    }
    if (!r.legende.isNull()) {
        const QString voulue = LegendeSansAccelerateur(r.legende);
        for (int i = 0; i < boite.boutons.size(); ++i) {
            if (LegendeSansAccelerateur(boite.boutons[i]).compare(voulue, Qt::CaseInsensitive) == 0) return i + 1;
        }
        ++m_inattendues;
        return boite.echap >= 0 ? boite.echap + 1 : 1;
    }
    return std::clamp(r.numero, 1, n);
}

void ReponsesScript::videReponses()
{
    m_boites.clear();
    m_script.clear();
    m_inattendues = 0;
}

} // namespace vb
