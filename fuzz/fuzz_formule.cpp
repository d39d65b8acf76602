// Period formulas as a user types them or a company table holds them: any text (cut to the 255
// characters of the field) is checked and evaluated; a refusal is a message, nothing raises. The
// messages go to a screen that keeps them, quietly.

#include "commun.h"

#include "core/ecranscript.h"
#include "core/processus.h"
#include "dialogs/periodeformule.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static core::Processus processus;
    static core::EcranScript ecran;
    ecran.vide();
    const QString formule = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).left(255);
    dialogs::VerifieFormule(formule);
    for (const char* format : { "JMA", "MA", "JMAF" })
        dialogs::EvalueFormule(formule, QDate(2024, 6, 15), QString::fromLatin1(format));
    return 0;
}
