// VAT return results: any bytes as the library's result file, read whole and asked whether the
// declaration is final; a VB error at worst.

#include "commun.h"

#include "platform/vb/erreur.h"
#include "vat/enregistrement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("resultat.xml"));
    try {
        vat::LitResultatTVA(fichier);
        vat::LitDeclarationDefinitive(fichier);
    } catch (const vb::Erreur&) {
    }
    return 0;
}
