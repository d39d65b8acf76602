/*
 * Lets a code reach OuvreFicheListe only once its entry field accepts it; after a refusal the text
 * goes back exactly as typed, untrimmed.
 */
#include "session/fenetres/fichesaisie.h"

#include "core/msgboite.h"
#include "platform/qorctl/stdsais.h"
#include "session/listes.h"

namespace session {

QString OuvreFicheSaisie(const QString& code, qorctl::StdSais& saisie)
{
    if (!saisie.ValideSaisie()) {
        core::MsgBoite(QStringLiteral("!#") + saisie.GetMessageErreur(), QStringLiteral("Erreur de saisie"));
        return saisie.Text();
    }
    return OuvreFicheListe(code, saisie.Text().trimmed());
}

} // namespace session
