// A workstation lettering for the tests between processes: it opens company SOC1 of the data
// folder as the program does and, once told "go", runs the automatic lettering on same amount
// over the accounts it was given, as the automatic window does.
//
//     vz_lettering_aide RACINE DONNEES COMPTE...
//
// Answers "pret" once opened, "fini <sets lettered> <messages shown>" at the end, and waits for
// its input to close.

#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "entry/voisinsecritures.h"
#include "lettering/automatique.h"
#include "lettering/lettrage.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/win/machine.h"
#include "tests/entry/dossier_ouvert.h"
#include "tests/support/aide.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) return 2;
    const QStringList a = application.arguments();
    vztest::ouvrePosteAide(a.at(1), a.at(2));
    const core::DossierOuvert& d = core::dossier();
    core::EcranScript ecran;
    if (!company::registre().InitTache()) return 3;
    lettering::installeLettrage();
    vztest::repond(QStringLiteral("pret"));
    char c;
    while (::read(0, &c, 1) > 0 && c != '\n') { }
    lettering::CriteresAuto criteres;
    criteres.debut = d.DateDebutExercices;
    criteres.fin = d.DateFinExercices;
    criteres.dateLettrage = vb::Variant(vb::DateSerial(2008, 6, 30));
    const int n = lettering::LanceLettrage(a.mid(3), QStringLiteral("V"), {}, criteres);
    vztest::repond(QStringLiteral("fini ") + QString::number(n) + u' ' + QString::number(ecran.boites().size()));
    vztest::attendFinEntree();
    entry::installeServicesEcritures(nullptr);
    core::base().DbDossier.Close();
    company::registre().reinitialise();
    return 0;
}
