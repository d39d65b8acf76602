// A workstation opening company SOC1 of the data folder, for the tests between processes: once
// told "go", it runs the upkeep of the VAT tables as the loading does.
//
//     vz_vat_entretien_aide RACINE DONNEES
//
// Answers "pret" once the company is open, "fini <1 when every step passed, else 0> <messages
// shown>" at the end, and waits for its input to close.

#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "tests/entry/dossier_ouvert.h"
#include "tests/support/aide.h"
#include "vat/entretien.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3) return 2;
    const QStringList a = application.arguments();
    vztest::ouvrePosteAide(a.at(1), a.at(2));
    core::EcranScript ecran;
    if (!company::registre().InitTache()) return 3;
    vztest::repond(QStringLiteral("pret"));
    char c;
    while (::read(0, &c, 1) > 0 && c != '\n') { }
    const bool fait = vat::MiseAJourRubriquesTVA();
    // What was shown, for the test's failure message.
    for (const core::BoiteMessage& b : ecran.boites())
        std::fprintf(stderr, "%s\n", qPrintable(b.texte));
    vztest::repond(QStringLiteral("fini %1 %2").arg(fait ? 1 : 0).arg(ecran.boites().size()));
    vztest::attendFinEntree();
    core::base().DbDossier.Close();
    company::registre().reinitialise();
    return 0;
}
