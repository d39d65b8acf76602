#include "entry/financier.h"

#include "core/divers.h"

namespace entry {

namespace {

    ModuleFinancier g_nonLie;
    ModuleFinancier* g_module = nullptr;

    constexpr int kBitClient = 4;
    constexpr int kBitFournisseur = 8;

} // namespace

ModuleFinancier& moduleFinancier()
{
    return g_module ? *g_module : g_nonLie;
}

void installeModuleFinancier(ModuleFinancier* module)
{
    g_module = module;
}

QString GenreTiers(const QString& compte)
{
    const int nature = core::NatureCompte(compte);
    if (nature & kBitFournisseur) return GenreFournisseur;
    if (nature & kBitClient) return GenreClient;
    return GenreAutre;
}

bool EstAvoir(const QString& genre, int sensSigne)
{
    return (genre == GenreFournisseur && sensSigne == 1) || (genre == GenreClient && sensSigne == -1);
}

} // namespace entry
