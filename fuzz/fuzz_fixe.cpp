// The readers of the fixed-width files of other programs: the first byte chooses the layout
// (ASIW, BR, ECR or accounts), the rest is the file. Every line is read within its bound and
// split into its fields; at worst the reader names a line too long, never a crash or a hang.

#include "commun.h"

#include "exchange/fixe.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    if (size == 0) return 0;
    static const exchange::DispositionFixe dispositions[] = { exchange::DispositionFixe::ASIW,
        exchange::DispositionFixe::BR, exchange::DispositionFixe::ECR, exchange::DispositionFixe::Plan };
    const exchange::DispositionFixe d = dispositions[data[0] % 4];
    const QString fichier = fuzz::ecritEntree(data + 1, size - 1, QStringLiteral("entree.dat"));
    exchange::LecteurFixe lecteur;
    QString raison;
    const int maximum = exchange::LongueurMaxFixe(d);
    if (!lecteur.ouvre(fichier, maximum, raison)) return 0;
    QString ligne;
    while (lecteur.suivante(ligne)) {
        if (ligne.size() > maximum) std::abort(); // a line past its bound came through
        if (d == exchange::DispositionFixe::Plan) {
            exchange::LitCompteFixe(ligne);
        } else {
            const exchange::LigneFixe l = exchange::LitLigneFixe(d, ligne);
            if (l.echeances.size() > 13 || l.ventilations.size() > 10) std::abort();
        }
    }
    return 0;
}
