// Edition model sources: any bytes as the XML of a model (and as the picture files it names); a
// source is refused with its reason, never read past its bounds, and one that is read is written
// back and read again to the same model.

#include "commun.h"

#include "print/modelesource.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The pictures the source names are its own last bytes.
    const print::LecteurJoint joint = [&](const QString&, QByteArray& image, QString&) {
        image = octets.right(64);
        return true;
    };
    print::SourceModele s;
    QString erreur;
    if (!print::LitSourceModele(octets, joint, s, erreur)) return 0;
    QList<print::FichierJoint> joints;
    const QByteArray xml = print::EcritSourceModele(s, QStringLiteral("1-x"), joints);
    const print::LecteurJoint relit = [&](const QString& nom, QByteArray& image, QString&) {
        for (const print::FichierJoint& j : joints)
            if (j.first == nom) image = j.second;
        return true;
    };
    print::SourceModele encore;
    if (!print::LitSourceModele(xml, relit, encore, erreur) || !(encore == s)) std::abort();
    return 0;
}
