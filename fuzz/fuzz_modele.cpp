// Edition models: any bytes as the Data of a model, in each control layout; a damaged model is
// refused, never read past its end, and one that is read is written back to the same bytes and
// converts for a text-mode printer or is refused, within the grid's bounds.

#include "commun.h"

#include "print/etat.h"
#include "print/modele.h"
#include "print/textebrut.h"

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
        print::Etat& etat = print::etatNeuf();
        etat.Sequences.Lpi = 6;
        etat.Sequences.Cpi2 = 10;
        etat.Modele.controles = m.controles;
        etat.Modele.blocs = m.blocs;
        if (print::PrepareModeTexte() && etat.Texte.controles.size() != m.controles.size()) std::abort();
        print::etatNeuf();
    }
    return 0;
}
