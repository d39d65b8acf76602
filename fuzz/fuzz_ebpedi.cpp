// QorEBP: any bytes as an EBP EDI file to ECX, and as an ECX file to an EDI file; at worst a
// conversion error, never a crash, a hang or a file beside the target.

#include "greffons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static const fuzz::Greffon edi("QorEBP.so");
    const QString entree = fuzz::ecritEntree(data, size, QStringLiteral("entree.edi"));
    edi.reconnait("IsFileImportBy", entree);
    edi.convertit("ConvertFile2Ecx", entree, "sortie.ecx");
    edi.convertit("ConvertEcx2File", entree, "ebp.edi");
    return 0;
}
