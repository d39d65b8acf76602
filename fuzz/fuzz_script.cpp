// Edition scripts: any bytes, read as Windows-1252, are compiled as a script and as an
// expression; a refused text answers with a VB error, never anything else.

#include "commun.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "print/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString texte = codepage::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const bool expression : { false, true }) {
        try {
            print::script::Compile(texte, expression);
        } catch (const vb::Erreur&) {
        }
    }
    return 0;
}
