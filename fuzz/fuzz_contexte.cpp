// Saved screen-edition contexts and saved criteria texts: any bytes as the Contexte of a row of
// SysContextes, any text as the tags of a saved set and any criterion typed. A context read is
// written back to one that reads the same; a criterion accepted gives a condition.

#include "commun.h"

#include "editions/criteres.h"
#include "editions/editionecran.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const editions::ContexteEdEcran c = editions::ContexteEdEcran::lit(octets);
    if (!(editions::ContexteEdEcran::lit(c.serialise()) == c)) {
        // A filter or a name holding a line break or ";" does not come back alike: only one that
        // holds neither must.
        bool simple = !c.filtre.contains(u'\n');
        for (const QString& g : c.groupes + c.masquees)
            simple = simple && !g.contains(u';') && !g.contains(u'\n');
        if (simple) std::abort();
    }
    const QString texte = QString::fromUtf8(octets);
    for (int i = 0; i < 6; ++i)
        (void)editions::LitTag(texte, i);
    QString critere = texte.left(300);
    editions::ControleCritereOptions o;
    o.longueur = 9;
    if (editions::VerifieCritere(critere, o).isEmpty()) {
        editions::CritereSQLOptions s;
        s.completion = true;
        s.longueur = 9;
        (void)editions::CritereSQL(critere, QStringLiteral("PlanCp"), QStringLiteral("Compte"), s);
    }
    return 0;
}
