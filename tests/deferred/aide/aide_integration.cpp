// A second (or third) workstation for the tests of the integration: it opens company SOC1 of the
// data folder as the program has it open (fiscal years 2007 and 2008, today 20/03/2008), answers
// "Oui" to the integration's question and integrates every journal's deferred entries.
//
//     vz_deferred_aide RACINE DONNEES
//
// Answers "pret" once opened, waits for a line on its input (so that the workstations start
// together), then answers "fini <vouchers written> <1 when stopped, else 0>" and waits for its
// input to close.

#include "company/preferences.h"
#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "deferred/integration.h"
#include "entry/financier.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/machine.h"
#include "server/serveur.h"
#include "tests/entry/dossier_ouvert.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) return 2;
    const QStringList a = application.arguments();
    win::definitRacineMachine(a.at(1));
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
    core::Programme& p = core::programme();
    p.RepDonnees = a.at(2);
    p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
    p.LgCodeDossier = 8;
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    vztest::ouvreDossierExercices(p.RepDonnees, p.RepDonnees + QStringLiteral("SOC1\\Vurezo.mdb"));
    if (!company::registre().InitTache()) return 3;
    company::preferences().reinitialise();
    entry::installeModuleFinancier(nullptr);
    core::EcranScript ecran;
    ecran.reponds(QStringLiteral("Oui"));
    vztest::repond(QStringLiteral("pret"));
    std::string depart;
    std::getline(std::cin, depart);
    const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"));
    vztest::repond(QStringLiteral("fini %1 %2").arg(b.pieces).arg(b.interrompu ? 1 : 0));
    vztest::attendFinEntree();
    server::FermeTablesGlobales();
    core::base().DbDossier.Close();
    company::registre().reinitialise();
    return 0;
}
