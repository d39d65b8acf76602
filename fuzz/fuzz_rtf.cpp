// The rich-text reader: any text is read, written back and read again.

#include "commun.h"

#include "platform/rtf/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texte = QStringLiteral("{\\rtf1") + QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    rtf::Document d;
    if (rtf::Lit(texte, d)) {
        rtf::Document relu;
        rtf::Lit(rtf::Ecrit(d), relu);
    }
    return 0;
}
