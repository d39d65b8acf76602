// The trigger script engine against the edition script interpreter, in the same run: a loop of that
// many turns with an assignment, written in each language. Prints both times and the ratio
// (trigger / edition) with its target. Run on demand: bench_declencheur [turns]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "platform/script/moteurscript.h"
#include "platform/vb/convention.h"
#include "platform/vb/operations.h"
#include "print/etat.h"
#include "print/script.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vb::reinitialiseConvention();
    const int tours = argc > 1 ? std::atoi(argv[1]) : 10000000;
    const QString nom = QStringLiteral("Boucle de %1 tours avec une affectation").arg(tours);
    print::Etat& etat = print::etatNeuf();
    const auto edition = print::script::Compile(QStringLiteral("x = 0\nPour i = 1 A %1\n x = x + 1\nSuivant\n").arg(tours));
    const QString declencheur = QStringLiteral("x = 0\nFor i = 1 To %1\n x = x + 1\nNext\n").arg(tours);

    double script = 1e300, base = 1e300;
    bool differentes = false;
    for (int essai = 0; essai < 3; ++essai) {
        vbscript::MoteurScript moteur;
        moteur.Limites().pasMax = 4LL * tours + 100;
        moteur.Limites().dureeMaxMs = 600000;
        double d = cpuMs();
        const bool ok = moteur.ExecuteStatement(declencheur);
        script = std::min(script, cpuMs() - d);
        vbscript::Valeur x;
        if (!ok || !moteur.Eval(QStringLiteral("x"), x) || vb::CDbl(x.v) != tours)
            differentes = true;

        print::script::InitScript();
        d = cpuMs();
        print::script::Execute(*edition, etat.Script);
        base = std::min(base, cpuMs() - d);
        print::script::Valeur v;
        if (!print::script::ChercheVariable(QStringLiteral("X"), v) || vb::CDbl(v.v) != tours)
            differentes = true;
    }
    if (differentes)
        return vzbench::echec(nom, QStringLiteral("les deux boucles diffèrent"));
    std::printf("%-50s déclencheur %9.2f ms   édition %9.2f ms   rapport %5.2f (cible <= 1.5)\n", qPrintable(nom),
        script, base, script / base);
    vzbench::mesure("boucle du déclencheur", script / base, 1.5);
    return 0;
}
