/*
 * Forwards the core's start-up requests to the session's resource functions and to the telephony
 * stop. The session:: prefix is needed: without it, the methods named like those functions would
 * find themselves instead.
 */
#include "session/servicesdemarrage.h"

#include "platform/vb/variant.h"
#include "session/ressource.h"
#include "session/telephonie.h"

namespace session {

bool ServicesDemarrageProgramme::InitRessource()
{
    return session::InitRessource();
}

QString ServicesDemarrageProgramme::FichierAide(const QString& courant)
{
    // The current help file is the default, so a missing key keeps it without a message.
    return session::LitCleRessource(QStringLiteral("application_helpfile"), vb::Variant(courant));
}

void ServicesDemarrageProgramme::FermeRessource()
{
    session::FermeRessource();
}

QString ServicesDemarrageProgramme::LitCleRessource(const QString& cle)
{
    return session::LitCleRessource(cle);
}

QString ServicesDemarrageProgramme::ExtraitFichierRessource(const QString& nom)
{
    // The empty folder sends the file to the package's working folder, from which the path below
    // is rebuilt.
    if (session::ExtraitFichierRessource(nom, QString()) == 0) return {};
    return session::DossierTravailRessource() + nom;
}

void ServicesDemarrageProgramme::StopCTI()
{
    ArreteTelephonie();
}

} // namespace session
