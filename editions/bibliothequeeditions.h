#pragma once
// The edition designer's libraries: the parameter sets of one edition code carried from one
// company to another in a library file of extension "prm" (session/bibliotheque.h, the same
// library as the toolbox's "tbx"). A set comes in only when its model can be read and its script
// and formulas compile; it takes the first number its edition does not use.

#include "session/bibliotheque.h"

#include <QString>

namespace editions {

inline const QString ExtensionBibliothequeEditions = QStringLiteral("prm");

class BibliothequeEditions : public session::BibliothequeParametrages
{
public:
    explicit BibliothequeEditions(const QString& code);

protected:
    bool EnsembleValide(const session::EnsembleBibliotheque& e) const override;
};

} // namespace editions
