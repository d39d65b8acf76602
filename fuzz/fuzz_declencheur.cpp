// Trigger scripts: any bytes, read as Windows-1252, are compiled and run as a script, then
// evaluated as an expression, under small limits; a refused or failing text answers with its
// error, never a crash nor a hang.

#include "commun.h"

#include "platform/codepage/codepage.h"
#include "platform/script/moteurscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString texte = codepage::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    vbscript::MoteurScript moteur;
    vbscript::LimitesScript& l = moteur.Limites();
    l.pasMax = 20000;
    l.dureeMaxMs = 2000;
    l.profondeurMax = 64;
    l.chaineMax = 1 << 16;
    l.elementsTableauMax = 10000;
    l.elementsTotalMax = 40000;
    moteur.ExecuteStatement(texte);
    vbscript::Valeur v;
    moteur.Eval(texte, v);
    return 0;
}
