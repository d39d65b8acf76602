/*
 * Gives access to the installed financial module or a default one, and classifies lines by third
 * party. The pointer sits in the process object and is returned by reference, so installing is a
 * plain assignment.
 */
#include "entry/financier.h"
#include "core/processus.h"

#include "core/divers.h"

namespace entry {

namespace {

    ModuleFinancier g_nonLie;
    ModuleFinancier*& crochetModule()
    {
        return core::processus().crochet<ModuleFinancier*>();
    }

    constexpr int kBitClient = 4;
    constexpr int kBitFournisseur = 8;

} // namespace

ModuleFinancier& moduleFinancier()
{
    return crochetModule() ? *crochetModule() : g_nonLie;
}

void installeModuleFinancier(ModuleFinancier* module)
{
    crochetModule() = module;
}

QString GenreTiers(const QString& compte)
{
    const int nature = core::NatureCompte(compte);
    // The supplier bit is tested first: a nature of 12 (8 + 4) gives "F".
    if (nature & kBitFournisseur) return GenreFournisseur;
    if (nature & kBitClient) return GenreClient;
    return GenreAutre;
}

bool EstAvoir(const QString& genre, int sensSigne)
{
    return (genre == GenreFournisseur && sensSigne == 1) || (genre == GenreClient && sensSigne == -1);
}

} // namespace entry
