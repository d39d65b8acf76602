// Edition libraries chosen by the user: any bytes as a ".Fae" file; the checks answer a state and
// a restore either writes the archived pages or refuses with a message, never reading past the
// bounds of the library.

#include "commun.h"

#include "core/ecranscript.h"
#include "print/bibliotheque.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static core::EcranScript ecran;
    const QString chemin = fuzz::ecritEntree(data, size, QStringLiteral("SauveEdt.Fae"));
    if (print::VerifieBibliotheque(chemin) != print::EtatBibliotheque::Ok) return 0;
    print::ParametrageArchive p;
    print::EditionArchivee e;
    for (const print::EditionArchivee& a : print::EditionsArchivees(chemin))
        print::RestaureDeBibliotheque(chemin, a.numero, chemin + QStringLiteral(".ED"), p, e);
    ecran.vide();
    return 0;
}
