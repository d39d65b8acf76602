// BAX read by the balance converters: any bytes as a BAX file to a Sage balance text and to an
// EBP balance; at worst a conversion error, never a crash, a hang or a file beside the target.

#include "greffons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static const fuzz::Greffon sage("QorSage.so");
    static const fuzz::Greffon v3("qorEbpV3.so");
    const QString entree = fuzz::ecritEntree(data, size, QStringLiteral("entree.bax"));
    sage.convertit("ConvertBax2Bal", entree, "BalSage.txt", true);
    v3.convertit("ConvertBax2Bal", entree, "Balance.txt", true);
    return 0;
}
