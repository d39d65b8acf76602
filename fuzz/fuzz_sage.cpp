// QorSage's entries: any bytes as a Sage "#TAG" file to ECX, and as an ECX file to a Sage file; at
// worst a conversion error, never a crash, a hang or a file beside the target.

#include "greffons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static const fuzz::Greffon sage("QorSage.so");
    const QString entree = fuzz::ecritEntree(data, size, QStringLiteral("entree.txt"));
    sage.reconnait("IsFileImportBy", entree);
    sage.convertit("ConvertFile2Ecx", entree, "sortie.ecx");
    sage.convertit("ConvertEcx2File", entree, "sortie.txt");
    return 0;
}
