// Fax journal archives: any bytes as an archive file; a file that is read holds rows of exactly
// 13 values within the fields' sizes, and nothing is kept of a refused one.

#include "commun.h"

#include "fax/archive.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const fax::LectureArchiveFax lu = fax::LitArchiveFax(octets);
    if (!lu.ok) {
        if (!lu.lignes.isEmpty() || lu.erreur.isEmpty()) std::abort();
        return 0;
    }
    if (lu.lignes.size() > fax::LignesMaxArchive) std::abort();
    for (const QStringList& ligne : lu.lignes) {
        if (ligne.size() != fax::ValeursParLigneArchive) std::abort();
        for (const QString& v : ligne)
            if (v.size() > octets.size()) std::abort();
    }
    return 0;
}
