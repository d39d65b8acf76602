#pragma once
// The windows' side of the context help.

#include "core/statut.h"

namespace forms {
class Form;
}

namespace core {

// Opens the help on the topic given, else on the window's own help context, else on the start
// topic; "i#Impossible d'ouvrir le fichier d'aide." when it cannot.
void AideContexte(forms::Form* fenetre, long rubrique = 0);

// The help file is the default topic of a book of HTML pages beside the program, shown in the
// platform's help window; a topic no page answers opens that default topic.
class VisionneurLivreAide : public VisionneurAide
{
public:
    bool afficheRubrique(const QString& fichier, long rubrique) override;
    bool afficheSommaire(const QString& fichier) override;
};

} // namespace core
