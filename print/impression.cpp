#include "print/impression.h"

#include "core/msgboite.h"

namespace print {

namespace {
    MoteurImpression& parDefaut()
    {
        static MoteurImpression m;
        return m;
    }
    MoteurImpression* g_moteur = nullptr;
    bool g_listeEnCours = false;
} // namespace

bool MoteurImpression::ImprimeEdition(TravailImpression& travail)
{
    (void)travail;
    g_listeEnCours = false;
    core::MsgBoite(QStringLiteral("!#Impression impossible : le moteur d'impression n'est pas disponible."),
        QStringLiteral("Impression"));
    return false;
}

MoteurImpression& moteurImpression()
{
    return g_moteur ? *g_moteur : parDefaut();
}

MoteurImpression* installeMoteurImpression(MoteurImpression* moteur)
{
    MoteurImpression* avant = g_moteur;
    g_moteur = moteur;
    return avant;
}

bool& impressionListeEnCours()
{
    return g_listeEnCours;
}

} // namespace print
