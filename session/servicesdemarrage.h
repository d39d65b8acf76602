#pragma once
// What the start-up environment of the core asks of the session: the resource package and the
// help file it names. The program and the automation server install it at start.

#include "core/environnement.h"

#include <QString>

namespace session {

class ServicesDemarrageProgramme : public core::ServicesDemarrage
{
public:
    bool InitRessource() override;
    QString FichierAide(const QString& courant) override;
    void FermeRessource() override;
    QString LitCleRessource(const QString& cle) override;
    QString ExtraitFichierRessource(const QString& nom) override;
    void StopCTI() override;
};

} // namespace session
