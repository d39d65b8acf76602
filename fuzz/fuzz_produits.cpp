// The delivered table of the range's products: any bytes as its file give rows within the bounds.

#include "commun.h"

#include "shell/produits.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<shell::Produit> produits = shell::LitProduits(octets);
    if (produits.size() > 256) std::abort();
    for (const shell::Produit& p : produits)
        if (p.code.isEmpty() || p.code.size() > 40 || p.famille.size() > 1 || p.marque.size() > 40 || p.gamme.size() > 40)
            std::abort();
    return 0;
}
