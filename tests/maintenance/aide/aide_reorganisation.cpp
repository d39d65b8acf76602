// A workstation reorganising company CODE of the data folder DONNEES with every option, for the
// tests of a run ended by a crash.
//
//     vz_maintenance_aide_reorganisation DONNEES CODE ARRET
//
// At the step named ARRET ("compactage 2"...), or just before its N-th rename of a file when ARRET
// is "renommage N", it answers "dedans" and waits there to be killed; a run that never meets it
// answers "fini <interrupted>".

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/processus.h"
#include "maintenance/reorganisation.h"
#include "platform/win/renommage.h"
#include "tests/support/aide.h"
#include "tests/support/fichiers.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

void attendFin()
{
    vztest::repond(QStringLiteral("dedans"));
    vztest::attendFinEntree();
    std::_Exit(4); // never reached: the test kills it first
}

class ServicesArret : public maintenance::ServicesReorganisation
{
public:
    explicit ServicesArret(const QString& arret)
        : m_arret(arret)
    {
    }
    void FermeBases() override { }
    void MiseEnVeilleFax() override { }
    void ReveilleFax() override { }
    void RouvreBases() override { }
    void MiseAJourVersions() override { }
    void InitialiseDossier() override { }
    void Etape(const QString& nom) override
    {
        if (nom == m_arret) attendFin();
    }

private:
    QString m_arret;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    core::Processus processus;
    core::EcranScript ecran;
    core::programme().RepDonnees = vztest::dossierWindows(a[1]);
    core::dossier().CodeDossier = a[2];
    core::dossier().RepDossier = core::programme().RepDonnees + a[2] + u'\\';
    maintenance::OptionsReorganisation options;
    options.etendu = true;
    options.exhaustif = true;
    options.verifRelation = true;
    ServicesArret services(a[3]);
    if (a[3].startsWith(QLatin1String("renommage "))) {
        static int renommages = 0;
        static const int arret = a[3].section(u' ', 1).toInt();
        win::definitArretRenommage([](const QString&, const QString&) {
            if (++renommages == arret) attendFin();
        });
    }
    maintenance::EcranReorganisation ecranRun;
    const maintenance::ResultatReorganisation r = maintenance::LanceReorganisation(options, ecranRun, services);
    vztest::repond(QStringLiteral("fini %1").arg(r.interrompu ? 1 : 0));
    return 0;
}
