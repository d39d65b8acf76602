#pragma once
// The edition masters of a test company as the installation leaves them in the data folder (the
// rubric settings, read there) and as the opening of a company copies the models into it, with the
// print engine drawing on a recording device; and their release at the end of the case.

#include "core/modbase.h"
#include "installation/installation.h"
#include "print/etat.h"
#include "session/editions.h"
#include "tests/print/impression_support.h"

namespace modeles_installes {

inline void installe(const QString& donnees, print::Etat& moteur, print::test::FabriqueEnregistreuse& fabrique)
{
    installation::InstalleMaitresEditions(donnees, QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    installation::InstalleMaitresEditions(donnees + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    session::OuvreParamEdition();
    moteur.Fabrique = &fabrique;
}

inline void libere()
{
    print::etatNeuf();
    core::FermeRecordset(core::base().RsParam);
    core::FermeRecordset(core::base().RsParam2);
    if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
}

} // namespace modeles_installes
