// qorEbpV3: any bytes as an EBP version 3 entry file to ECX, as an EBP balance to BAX and as an ECX
// file to EBP entries; at worst a conversion error, never a crash, a hang or a file beside the target.

#include "greffons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static const fuzz::Greffon v3("qorEbpV3.so");
    const QString entree = fuzz::ecritEntree(data, size, QStringLiteral("entree.txt"));
    v3.reconnait("IsFileImportBy", entree);
    v3.reconnait("IsBalImportBy", entree);
    v3.convertit("ConvertFile2Ecx", entree, "sortie.ecx");
    v3.convertit("ConvertBal2Bax", entree, "sortie.bax", true);
    v3.convertit("ConvertEcx2File", entree, "sortie.txt");
    return 0;
}
