#pragma once
// The company SOC1 of a benchmark, in a temporary folder: fiscal years 2007 (N) and 2008 (N+1), its
// database made from the declarations and open as the program has it, the workstation in the task
// registry. Header-only, for the benchmarks that need a company.

#include "company/taches.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "tools/schema/structure.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <functional>

namespace vzbench {

// Processor time of the process, in ms: the machine's other work does not count.
inline double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best processor time of `fois` runs of `f`, in ms.
inline double meilleur(int fois, const std::function<void()>& f)
{
    double m = 1e300;
    for (int i = 0; i < fois; ++i) {
        const double debut = cpuMs();
        f();
        m = std::min(m, cpuMs() - debut);
    }
    return m;
}

// False when the workstation could not log in to the task registry.
inline bool OuvreSocieteBench(const QTemporaryDir& dir)
{
    QDir(dir.path()).mkpath(QStringLiteral("machine"));
    QDir(dir.path()).mkpath(QStringLiteral("donnees/SOC1"));
    win::definitRacineMachine(dir.filePath(QStringLiteral("machine")));
    core::Programme& p = core::programme();
    p.RepDonnees = win::cheminWindows(dir.filePath(QStringLiteral("donnees"))) + u'\\';
    p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
    p.LgCodeDossier = 8;
    core::DossierOuvert& d = core::dossier();
    d.CodeDossier = QStringLiteral("SOC1");
    d.RepDossier = p.RepDonnees + QStringLiteral("SOC1\\");
    d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
    d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
    d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
    d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
    d.DateDebutExercices = d.DateDebutN;
    d.DateFinExercices = d.DateFinN1;
    core::schema::Registre r;
    structure::declareTout(r);
    const QString chemin = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
    core::schema::CreeBase(chemin, *r.base(core::schema::BaseDossier));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    return company::registre().InitTache();
}

} // namespace vzbench
