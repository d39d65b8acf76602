#pragma once
// The free editions: the user's own models of the edition code "LIBRE", whose script selects
// its data itself. The owner answers nothing of its own; the run says when nothing was printed.

#include "print/proprietaire.h"

#include <QString>

namespace statements {

inline const QString CodeEditionLibre = QStringLiteral("LIBRE");
inline const QString CaptionEditionLibre = QStringLiteral("Editions Libres");

class EditionLibre : public print::ProprietaireImpression
{
public:
    // Prints the chosen "LIBRE" set under the title "Edition libre"; when the model printed no
    // block, "!#Aucune donnée..." is shown. True when something was printed.
    bool Imprime(int parametrage, const QString& sortie, const QString& fichierPdf = QString());
};

} // namespace statements
