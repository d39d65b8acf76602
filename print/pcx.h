#pragma once
// One-bit pictures (the fax pages) and their PCX files: ZSoft version 5, one plane of one bit,
// run-length encoded line by line, a two-colour palette where 0 is black and 1 white. The
// reader takes a file from anywhere: it checks the header and bounds every size before decoding.

#include <QByteArray>
#include <QString>

namespace print {

// Rows of bits, most significant first, 1 for white; each row padded to an even byte count.
struct ImageMono
{
    int largeur = 0;
    int hauteur = 0;
    int octetsParLigne = 0;
    QByteArray bits;

    // A white picture of that size (empty when a size is not positive).
    static ImageMono blanche(int largeur, int hauteur);
    bool estVide() const { return largeur <= 0 || hauteur <= 0; }
    bool noir(int x, int y) const;
    void fixeNoir(int x, int y, bool noir = true);
    // The other picture's rows added below this one's (same width).
    bool empile(const ImageMono& dessous);

    bool operator==(const ImageMono&) const = default;
};

// The largest picture a PCX file may hold here: 16384 pixels across, 65535 rows, 64 MiB of bits.
inline constexpr int LargeurMaxPcx = 16384;
inline constexpr qsizetype TailleMaxPcx = 64 * 1024 * 1024;

QByteArray EcritPcx(const ImageMono& image, int pointsParPouceX = 204, int pointsParPouceY = 196);
// False, with the reason in French, when the bytes are not a one-bit PCX picture.
bool LitPcx(const QByteArray& octets, ImageMono& image, QString* raison = nullptr);

} // namespace print
