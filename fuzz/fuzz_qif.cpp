// QIF bank files: any bytes are read as one; a file read without fault holds only movements with
// a date and an amount, within the bounds of the reader.

#include "commun.h"

#include "lettering/qif.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const lettering::LectureQIF l = lettering::LitQIF(octets);
    if (l.mouvements.size() > lettering::MouvementsMaxQIF) std::abort();
    if (l.valide())
        for (const lettering::MouvementQIF& m : l.mouvements)
            if (m.date.isEmpty()) std::abort();
    return 0;
}
