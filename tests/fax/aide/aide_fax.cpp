// A workstation queueing faxes for the tests between processes: its own machine root (and so its
// own computer identifier), the data folder shared; once told "go", it queues its faxes one page
// each, as the print engine does at the end of a fax job.
//
//     vz_fax_aide RACINE DONNEES IDENTIFIANT NOMBRE
//
// Answers "pret", then "fini <rows queued>", and waits for its input to close.
//
// Or a workstation archiving the fax journal (every row sent before today), for the tests of a
// run ended by a crash:
//
//     vz_fax_aide RACINE DONNEES IDENTIFIANT archive ARRET
//
// At the step named ARRET ("ecrit", "supprime"...) it answers "dedans" and waits there to be
// killed; a run that never meets it answers "fini <ok> <rows archived>".

#include "company/poste.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/processus.h"
#include "fax/archive.h"
#include "fax/fax.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/fax.h"
#include "tests/support/aide.h"
#include "tests/support/fichiers.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

int archive(const QString& arret)
{
    fax::InitFax();
    const fax::ResultatArchiveFax r = fax::ArchiveJournalFax(0, [&](const QString& etape) {
        if (etape != arret) return;
        vztest::repond(QStringLiteral("dedans"));
        vztest::attendFinEntree();
        std::_Exit(4); // never reached: the test kills it first
    });
    vztest::repond(QStringLiteral("fini %1 %2").arg(r.ok ? 1 : 0).arg(r.lignes));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 5) return 2;
    const QStringList a = application.arguments();
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    win::definitRacineMachine(a.at(1));
    core::programme().RepDonnees = vztest::dossierWindows(a.at(2));
    core::programme().FichierIni = core::programme().RepDonnees + QStringLiteral("VUREZO.ini");
    company::EcritIdentifiant(a.at(3));
    fax::installeFax();
    if (a.at(4) == QLatin1String("archive")) return archive(a.value(5));
    vztest::repond(QStringLiteral("pret"));
    char c;
    while (::read(0, &c, 1) > 0 && c != '\n') { }
    int lignes = 0;
    for (int i = 0; i < a.at(4).toInt(); ++i) {
        print::ParametresFax p;
        p.numero = QString::number(i);
        p.concepteur = print::etat().services().IdentifiantOrdinateur();
        print::FileFax file(p);
        file.ajoutePage(print::ImageMono::blanche(16, 8));
        if (file.termine()) lignes += file.images();
    }
    vztest::repond(QStringLiteral("fini ") + QString::number(lignes) + u' ' + QString::number(ecran.boites().size()));
    vztest::attendFinEntree();
    return 0;
}
