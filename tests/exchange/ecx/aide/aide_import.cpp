// A workstation importing an ECX file, for the test of two workstations importing at once: it
// opens company SOC1 of the data folder as the program does and, once told "go", runs the import
// of FICHIER.
//
//     vz_import_aide RACINE DONNEES FICHIER
//
// Answers "pret" once opened, then "fini <1 when imported, else 0> <lines imported>" (the reason
// of a failure on its error output), and waits for its input to close.

#include "core/ecranscript.h"
#include "exchange/importecx.h"
#include "tests/entry/aide/ouverture.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) return 2;
    const QStringList a = application.arguments();
    if (!ouvreSoc1(a.at(1), a.at(2))) return 3;
    core::EcranScript ecran;
    vztest::repond(QStringLiteral("pret"));
    char c;
    while (::read(0, &c, 1) > 0 && c != '\n') { }
    exchange::ImportECX import;
    QString raison;
    const bool ok = import.Importe(a.at(3), &raison);
    if (!ok) std::fprintf(stderr, "%s\n", raison.toUtf8().constData());
    for (const auto& boite : ecran.boites())
        std::fprintf(stderr, "%s\n", boite.texte.toUtf8().constData());
    vztest::repond(QStringLiteral("fini %1 %2").arg(ok ? 1 : 0).arg(import.NbLignesImportees()));
    vztest::attendFinEntree();
    fermeSoc1();
    return 0;
}
