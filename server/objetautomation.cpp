/*
 * Supplies the default answers of an automation object: a class that does not override a read, a
 * write or a call refuses each member name with error 438. The three defaults need no return
 * value, since membreInconnu throws.
 */
#include "server/objetautomation.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

namespace server {

void ObjetAutomation::membreInconnu(const QString& membre)
{
    throw vb::Erreur(vb::ErrMethodeNonGeree, QStringLiteral("Propriété ou méthode non gérée par cet objet : ") + membre);
}

void ObjetAutomation::verifieArguments(
    const QList<vb::Variant>& arguments, int min, int max, const QString& membre)
{
    // Both bounds are allowed; equal bounds demand an exact count.
    if (arguments.size() < min || arguments.size() > max)
        throw vb::Erreur(vb::ErrNombreArguments, QStringLiteral("Nombre d'arguments incorrect : ") + membre);
}

ResultatMembre ObjetAutomation::lit(const QString& membre)
{
    membreInconnu(membre);
}

void ObjetAutomation::ecrit(const QString& membre, const vb::Variant&)
{
    membreInconnu(membre);
}

ResultatMembre ObjetAutomation::appelle(const QString& membre, QList<vb::Variant>&)
{
    membreInconnu(membre);
}

} // namespace server
