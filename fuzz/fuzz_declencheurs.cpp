// Trigger files and the persistent variables file: any bytes are read as the file of persistent
// variables, then as a trigger file whose condition and first action run under small limits; a
// file that cannot be read answers with its error, never a crash nor a hang.

#include "commun.h"
#include "limitesscript.h"

#include "triggers/declencheurs.h"
#include "triggers/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const declencheurs::LectureVariables lecture = declencheurs::LitVariables(octets);
    (void)declencheurs::EcritVariables(lecture.magasin);

    declencheurs::DefinitConsole(true); // the variables stay in memory
    fuzz::limitesReduites(declencheurs::etatDeclencheurs().Script->Limites());
    if (declencheurs::ChargeDeclencheur(fuzz::ecritEntree(data, size, QStringLiteral("dcl_fuzz.xml")))
        && declencheurs::TesteCondition())
        declencheurs::DeclencheEvenement(QStringLiteral("1"));
    declencheurs::DefinitConsole(false);
    return 0;
}
