/*
 * Picks the topic for the context help and hands the help viewer a Linux path made from the
 * program's Windows one.
 */
#include "core/fenetres/statut.h"

#include "platform/aide/visionneur.h"
#include "platform/forms/fenetre.h"
#include "platform/win/chemins.h"

namespace core {

void AideContexte(forms::Form* fenetre, long rubrique)
{
    // Topic 0 means none given; without a window it stays 0.
    OuvreAide(fenetre != nullptr, rubrique != 0 ? rubrique : (fenetre ? fenetre->HelpContextID() : 0));
}

bool VisionneurLivreAide::afficheRubrique(const QString& fichier, long rubrique)
{
    return aide::afficheRubrique(win::cheminLinux(fichier), rubrique);
}

bool VisionneurLivreAide::afficheSommaire(const QString& fichier)
{
    return aide::afficheSommaire(win::cheminLinux(fichier));
}

} // namespace core
