// Rubric settings: any bytes as a ParamRub.Dat, looked up and read at every index entry, and as
// a keyword file compiled; nothing reads past the input, and a compiled file reads back.

#include "commun.h"

#include "print/paramrub.h"

#include <QBuffer>
#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QBuffer b(&octets);
        b.open(QIODevice::ReadOnly);
        const QByteArray index = octets.mid(print::DebutIndexRubriques - 1, print::TailleIndexRubriques);
        for (qsizetype p = 0; p + print::TailleEntreeIndex <= index.size(); p += print::TailleEntreeIndex) {
            QString nom;
            const qint32 pos = print::LitParamRub(QString::fromLatin1(index.mid(p, 10)), b, nom);
            print::EditionRubriques e;
            if (pos != 0) print::LitDetailRubriques(b, pos, e);
        }
    }
    print::ResultatConversion r;
    if (print::CompileRubriques(octets, r)) {
        QBuffer b(&r.fichier);
        b.open(QIODevice::ReadOnly);
        print::EditionRubriques e;
        if (r.editions > 0) print::LitDetailRubriques(b, print::DebutDetailRubriques, e);
    }
    return 0;
}
