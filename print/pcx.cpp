/*
 * Builds one-bit pictures in memory and converts them to and from PCX bytes. The pixel methods,
 * EcritPcx and LitPcx share one row layout, in which octetsParLigne is the distance between rows
 * and a set bit is white. EcritPcx encodes each row separately, while LitPcx validates the header,
 * decodes into a local picture and hands it over only when complete.
 */
#include "print/pcx.h"

#include <QtEndian>
#include <algorithm>

namespace print {

namespace {
    constexpr int TailleEntete = 128;
    constexpr unsigned char Fabricant = 0x0A;
    constexpr unsigned char Version = 5;
    constexpr unsigned char CodageRle = 1;
    constexpr unsigned char MarqueRepetition = 0xC0;
    constexpr int RepetitionMax = 0x3F;

    void ecrit16(QByteArray& o, int position, int valeur)
    {
        qToLittleEndian<quint16>(static_cast<quint16>(valeur), o.data() + position);
    }
    int lit16(const QByteArray& o, int position)
    {
        return qFromLittleEndian<quint16>(o.constData() + position);
    }
    // Lets LitPcx record the reason and return false in one statement; raison may be null.
    bool echec(QString* raison, const QString& texte)
    {
        if (raison) *raison = texte;
        return false;
    }
} // namespace

ImageMono ImageMono::blanche(int largeur, int hauteur)
{
    ImageMono i;
    if (largeur <= 0 || hauteur <= 0) return i;
    i.largeur = largeur;
    i.hauteur = hauteur;
    // Rounds up to whole 16-bit words: 17 pixels take 4 bytes, 1728 take 216.
    i.octetsParLigne = ((largeur + 15) / 16) * 2;
    i.bits.fill(char(0xFF), qsizetype(i.octetsParLigne) * hauteur);
    return i;
}

// Outside the picture everything counts as white. Inside, x = 10 is tested in byte 1 of the row
// with mask 0x20.
bool ImageMono::noir(int x, int y) const
{
    if (x < 0 || y < 0 || x >= largeur || y >= hauteur) return false;
    const unsigned char octet = static_cast<unsigned char>(bits[qsizetype(y) * octetsParLigne + x / 8]);
    return (octet & (0x80 >> (x % 8))) == 0;
}

void ImageMono::fixeNoir(int x, int y, bool estNoir)
{
    if (x < 0 || y < 0 || x >= largeur || y >= hauteur) return;
    char& octet = bits[qsizetype(y) * octetsParLigne + x / 8];
    const char masque = static_cast<char>(0x80 >> (x % 8));
    octet = estNoir ? static_cast<char>(octet & ~masque) : static_cast<char>(octet | masque);
}

bool ImageMono::empile(const ImageMono& dessous)
{
    if (dessous.estVide()) return true;
    if (estVide()) {
        *this = dessous;
        return true;
    }
    // The row length is compared as well as the width, since a picture read from a file keeps that
    // file's padding; rows of another length would misalign all those added.
    if (dessous.largeur != largeur || dessous.octetsParLigne != octetsParLigne) return false;
    bits += dessous.bits;
    hauteur += dessous.hauteur;
    return true;
}

QByteArray EcritPcx(const ImageMono& image, int pointsParPouceX, int pointsParPouceY)
{
    QByteArray o(TailleEntete, '\0');
    o[0] = char(Fabricant);
    o[1] = char(Version);
    o[2] = char(CodageRle);
    o[3] = 1; // bits per pixel
    // The header stores the last column and row, not the size; the first ones, at 4 and 6, stay 0
    // from the fill.
    ecrit16(o, 8, std::max(image.largeur - 1, 0));
    ecrit16(o, 10, std::max(image.hauteur - 1, 0));
    ecrit16(o, 12, pointsParPouceX);
    ecrit16(o, 14, pointsParPouceY);
    // Palette: 0 black, 1 white.
    o[19] = o[20] = o[21] = char(0xFF);
    o[65] = 1; // planes
    ecrit16(o, 66, image.octetsParLigne);
    ecrit16(o, 68, 1); // colour palette
    o.reserve(TailleEntete + image.bits.size() / 4);
    // Runs stop at the end of a row and at 63 bytes, the most the six count bits hold. A white row
    // of 216 bytes becomes three runs of 63 and one of 27, 8 bytes in all.
    for (int y = 0; y < image.hauteur; ++y) {
        const char* ligne = image.bits.constData() + qsizetype(y) * image.octetsParLigne;
        int x = 0;
        while (x < image.octetsParLigne) {
            const unsigned char octet = static_cast<unsigned char>(ligne[x]);
            int n = 1;
            while (x + n < image.octetsParLigne && n < RepetitionMax && static_cast<unsigned char>(ligne[x + n]) == octet) ++n;
            // A single byte of 0xC0 or more also needs a count, or the reader would take it for
            // one: a lone 0xFF is written C1 FF.
            if (n > 1 || octet >= MarqueRepetition) o += char(MarqueRepetition | n);
            o += char(octet);
            x += n;
        }
    }
    return o;
}

bool LitPcx(const QByteArray& octets, ImageMono& image, QString* raison)
{
    image = {};
    if (octets.size() < TailleEntete || static_cast<unsigned char>(octets[0]) != Fabricant)
        return echec(raison, QStringLiteral("ce n'est pas une image PCX"));
    if (octets[2] != char(CodageRle) || octets[3] != 1 || octets[65] != 1)
        return echec(raison, QStringLiteral("l'image PCX n'est pas en noir et blanc sur un bit"));
    const int xmin = lit16(octets, 4), ymin = lit16(octets, 6), xmax = lit16(octets, 8), ymax = lit16(octets, 10);
    const int octetsParLigne = lit16(octets, 66);
    // Both limits are inclusive, so 0 to 1727 makes 1728 pixels.
    const int largeur = xmax - xmin + 1, hauteur = ymax - ymin + 1;
    // These bounds must hold before the reserve below, which is sized from the header alone. The
    // product is computed in qsizetype to avoid an int overflow.
    if (largeur <= 0 || hauteur <= 0 || largeur > LargeurMaxPcx || octetsParLigne < (largeur + 7) / 8
        || octetsParLigne > LargeurMaxPcx / 8 + 2 || qsizetype(octetsParLigne) * hauteur > TailleMaxPcx)
        return echec(raison, QStringLiteral("les dimensions de l'image PCX sont invalides"));
    ImageMono i;
    i.largeur = largeur;
    i.hauteur = hauteur;
    i.octetsParLigne = octetsParLigne;
    const qsizetype total = qsizetype(octetsParLigne) * hauteur;
    i.bits.reserve(total);
    qsizetype p = TailleEntete;
    // Ends once the expected bytes are there, ignoring what follows. Each pass consumes input,
    // even for a run of count 0, so the loop cannot stall.
    while (i.bits.size() < total) {
        if (p >= octets.size()) return echec(raison, QStringLiteral("l'image PCX est incomplète"));
        const unsigned char c = static_cast<unsigned char>(octets[p++]);
        if ((c & MarqueRepetition) == MarqueRepetition) {
            if (p >= octets.size()) return echec(raison, QStringLiteral("l'image PCX est incomplète"));
            // A run may cross row ends, but the last one is cut to the bytes still wanted, so bits
            // never exceeds the checked size.
            const qsizetype n = std::min<qsizetype>(c & RepetitionMax, total - i.bits.size());
            i.bits.append(n, octets[p++]);
        } else {
            i.bits += char(c);
        }
    }
    image = i;
    return true;
}

} // namespace print
