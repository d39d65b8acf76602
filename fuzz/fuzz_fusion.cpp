// Main documents of the mail merge: any bytes as an ".odt", refused or merged, never a crash; a
// merged document is read again by the same reader, and a value given as markup stays text.

#include "commun.h"

#include "fax/fusion.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const fax::ValeursFusion valeurs { { QStringLiteral("Nom"), QStringLiteral("<text:p>&") } };
    const std::optional<QByteArray> fusionne = fax::FusionneDocument(octets, valeurs);
    if (!fusionne) return 0;
    if (!fax::FusionneDocument(*fusionne, valeurs)) std::abort();
    return 0;
}
