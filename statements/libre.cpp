/*
 * Hands a user-made model to the print engine, and warns the user when the run succeeded without
 * printing a block.
 */
#include "statements/libre.h"

#include "core/msgboite.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "statements/requetes.h"

namespace statements {

bool EditionLibre::Imprime(int parametrage, const QString& sortie, const QString& fichierPdf)
{
    print::TravailImpression travail
        = TravailEdition({ CodeEditionLibre, QStringLiteral("Edition libre"), parametrage, sortie, fichierPdf, QString(), {} }, this);
    const bool imprime = print::moteurImpression().ImprimeEdition(travail);
    // The block test follows a successful run only, so a failed one returns false without this
    // message.
    if (imprime && print::AucunBlocImprime()) {
        core::MsgBoite(AucuneDonnee, CaptionEditionLibre);
        return false;
    }
    return imprime;
}

} // namespace statements
