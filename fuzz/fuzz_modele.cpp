// Edition models: any bytes as the Data of a model, in each control layout; a damaged model is
// refused, never read past its end, and one that is read is written back to the same bytes.

#include "commun.h"

#include "print/modele.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const int version : { 3, 4, 5, 6, 7, print::VersionModele }) {
        print::ModeleEdition m;
        if (!print::LitDonneesModele(octets, version, m)) continue;
        if (version != print::VersionModele) continue;
        const QByteArray ecrit = print::DonneesModele(m);
        if (ecrit != octets.left(ecrit.size())) std::abort();
    }
    return 0;
}
