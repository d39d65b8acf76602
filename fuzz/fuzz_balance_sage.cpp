// QorSage's balances: any bytes as a Sage "Etats financiers" balance text to BAX; at worst a
// conversion error, never a crash, a hang or a file beside the target.

#include "greffons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static const fuzz::Greffon sage("QorSage.so");
    const QString entree = fuzz::ecritEntree(data, size, QStringLiteral("entree.txt"));
    sage.reconnait("IsBalImportBy", entree);
    sage.convertit("ConvertBal2Bax", entree, "sortie.bax", true);
    return 0;
}
