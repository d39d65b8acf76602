// Fax pictures: any bytes as a PCX file; a picture that is read holds exactly its rows and is
// written and read back to the same picture.

#include "commun.h"

#include "print/pcx.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    print::ImageMono image;
    if (!print::LitPcx(octets, image)) return 0;
    if (image.bits.size() != qsizetype(image.octetsParLigne) * image.hauteur) std::abort();
    print::ImageMono relue;
    if (!print::LitPcx(print::EcritPcx(image), relue) || !(relue == image)) std::abort();
    return 0;
}
