#pragma once
// The helpers' opening: company SOC1 of the data folder open as the program opens it, fiscal years
// 2007 (N) and 2008 (N+1), this process a workstation of the task registry.
//
//     if (!ouvreSoc1(racine, donnees)) return 3;

#include "company/taches.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/win/machine.h"
#include "tests/entry/dossier_ouvert.h"

#include <QString>

inline bool ouvreSoc1(const QString& racine, const QString& donnees)
{
    win::definitRacineMachine(racine);
    core::programme().RepDonnees = donnees;
    core::programme().FichierIni = donnees + QStringLiteral("VUREZO.ini");
    core::programme().LgCodeDossier = 8;
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    vztest::ouvreDossierExercices(donnees, donnees + QStringLiteral("SOC1\\Vurezo.mdb"));
    return company::registre().InitTache();
}

// The opening undone, before the helper ends.
inline void fermeSoc1()
{
    core::base().DbDossier.Close();
    company::registre().reinitialise();
}
