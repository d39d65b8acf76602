// Trigger scripts: any bytes, read as Windows-1252, are compiled and run as a script twice, then
// evaluated as an expression, under small limits, with an XML document `Doc`; a refused or failing text answers with its
// error, never a crash nor a hang.

#include "commun.h"
#include "limitesscript.h"

#include "platform/codepage/codepage.h"
#include "platform/script/documentxml.h"
#include "platform/script/moteurscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString texte = codepage::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    vbscript::MoteurScript moteur;
    fuzz::limitesReduites(moteur.Limites());
    vbscript::ReglesDocumentXml regles;
    regles.elementsMax = 10000;
    regles.caracteresMax = 1 << 20;
    moteur.AddObject(QStringLiteral("Doc"), std::make_shared<vbscript::DocumentXmlScript>(regles));
    moteur.ExecuteStatement(texte);
    // run again, as the engine keeps it compiled, over what the first run left
    moteur.ExecuteStatement(texte);
    vbscript::Valeur v;
    moteur.Eval(texte, v);
    return 0;
}
