#include "print/ecrivainpdf.h"

#include "platform/codepage/codepage.h"
#include "print/metriquespdf.h"

#include <QDateTime>
#include <array>
#include <libdeflate.h>
#include <cmath>
#include <cstdio>

namespace print {

namespace {

    const char* const NomsFaces[12] = { "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic", "Courier", "Courier-Bold", "Courier-Oblique",
        "Courier-BoldOblique" };

    // The objects every file starts with, before its pages.
    constexpr int ObjetCatalogue = 1;
    constexpr int ObjetArbre = 2;
    constexpr int ObjetPolices = 3;
    constexpr int PremiereFace = 4;

    // A picture written once and drawn again by key: a handful of logos per edition, never more.
    constexpr int ImagesGardees = 256;

    int codeCp1252(QChar c)
    {
        const ushort u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
        const int code = codepage::cp1252Code(c);
        return code < 0 ? '?' : code;
    }

    // The most bytes chaine writes for a text of n characters: an octal escape each, and the
    // parentheses.
    constexpr std::size_t PlaceChaine(qsizetype n) { return 4 * std::size_t(n) + 2; }

    // The text's Windows-1252 bytes as a PDF literal string, at p: the end.
    char* chaine(char* p, QByteArrayView octets)
    {
        *p++ = '(';
        for (const char o : octets) {
            const auto code = static_cast<unsigned char>(o);
            if (code >= 32 && code != '(' && code != ')' && code != '\\') {
                *p++ = o;
            } else if (code >= 32) {
                *p++ = '\\';
                *p++ = o;
            } else {
                *p++ = '\\';
                *p++ = char('0' + (code >> 6));
                *p++ = char('0' + ((code >> 3) & 7));
                *p++ = char('0' + (code & 7));
            }
        }
        *p++ = ')';
        return p;
    }

    // The most bytes centiemes writes.
    constexpr std::size_t PlaceNombre = 24;

    // Hundredths of a point, finer than the 600 dots an inch the pages are laid out on, as the
    // shortest decimal and a space, at p: the end. Written by hand, straight into place, the C
    // library's formatting being most of a page's cost.
    char* centiemes(char* p, long long c)
    {
        unsigned long long u = static_cast<unsigned long long>(c);
        if (c < 0) {
            *p++ = '-';
            u = 0ULL - u;
        }
        unsigned long long entier = u / 100;
        const int reste = int(u % 100);
        int chiffres = 1;
        for (unsigned long long borne = 10; chiffres < 19 && entier >= borne; borne *= 10) ++chiffres;
        char* d = p + chiffres;
        p = d;
        do {
            *--d = char('0' + entier % 10);
            entier /= 10;
        } while (entier);
        if (reste) {
            *p++ = '.';
            *p++ = char('0' + reste / 10);
            if (reste % 10) *p++ = char('0' + reste % 10);
        }
        *p++ = ' ';
        return p;
    }

    // Rounded half away from zero, as llround does, without its call.
    long long versCentiemes(double v)
    {
        const double x = std::isnan(v) ? 0 : std::clamp(v * 100, -1e15, 1e15);
        long long r = static_cast<long long>(x);
        const double reste = x - double(r);
        if (reste >= 0.5) ++r;
        else if (reste <= -0.5) --r;
        return r;
    }

    // A text of the document's information, in UTF-16 as the readers show it whatever its letters.
    QByteArray texteInformation(const QString& texte)
    {
        QByteArray o = "<FEFF";
        for (QChar c : texte) o += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
        return o + '>';
    }

    // A colour operator's operands and name, at p: the end.
    char* ecritCouleur(char* p, long rgb, std::string_view operateur)
    {
        for (int decalage = 0; decalage < 24; decalage += 8) {
            // Three decimals hold the 256 levels of each component exactly enough.
            const int milliemes = (int((rgb >> decalage) & 0xFF) * 1000 + 127) / 255;
            if (milliemes >= 1000) {
                *p++ = '1';
            } else if (milliemes == 0) {
                *p++ = '0';
            } else {
                *p++ = '.';
                *p++ = char('0' + milliemes / 100);
                *p++ = char('0' + milliemes / 10 % 10);
                *p++ = char('0' + milliemes % 10);
            }
            *p++ = ' ';
        }
        std::memcpy(p, operateur.data(), operateur.size());
        p += operateur.size();
        *p++ = '\n';
        return p;
    }

    // How far a standard face's ink may reach around a text, in ems: above the baseline and
    // below it (the faces' boxes: 0.962 and 0.249 at most), and past either end of the advance
    // (an italic's overhang: 0.37 at most); with room for the faces a reader puts in their place.
    constexpr double EncreHaut = 1.0;
    constexpr double EncreBas = 0.3;
    constexpr double EncreCote = 0.4;

    // What a clip must leave between its edges and a drawing for the drawing to be untouched
    // by it, in points: a drawing nearer than that is clipped as it was asked.
    constexpr double MargeDecoupe = 0.5;

} // namespace

int FacePdf(FamillePdf famille, bool gras, bool italique)
{
    return int(famille) * 4 + (gras ? 1 : 0) + (italique ? 2 : 0);
}

FamillePdf FamilleStandard(const QString& nom, bool* connue)
{
    const QString n = nom.trimmed().toLower();
    if (connue) *connue = true;
    if (n.isEmpty() || n == u"courier" || n == u"courier new") return FamillePdf::Courier;
    if (n == u"times new roman" || n == u"times") return FamillePdf::Times;
    if (n == u"arial" || n == u"helvetica" || n == u"tahoma" || n == u"ms sans serif") return FamillePdf::Helvetica;
    if (connue) *connue = false;
    return FamillePdf::Helvetica;
}

double AscendantPdf(FamillePdf famille)
{
    switch (famille) {
    case FamillePdf::Helvetica: return 1854.0 / 2048;
    case FamillePdf::Times: return 1825.0 / 2048;
    case FamillePdf::Courier: return 1705.0 / 2048;
    }
    return 0.9;
}

double DescendantPdf(FamillePdf famille)
{
    switch (famille) {
    case FamillePdf::Helvetica: return 434.0 / 2048;
    case FamillePdf::Times: return 443.0 / 2048;
    case FamillePdf::Courier: return 615.0 / 2048;
    }
    return 0.2;
}

std::int64_t LargeurTextePdf(int face, const QString& texte)
{
    const std::uint16_t* largeurs = LargeursStandard[std::clamp(face, 0, 11)];
    std::int64_t total = 0;
    for (QChar c : texte) total += largeurs[codeCp1252(c)];
    return total;
}

std::int64_t OctetsPdf(int face, const QString& texte, char* octets)
{
    const std::uint16_t* largeurs = LargeursStandard[std::clamp(face, 0, 11)];
    std::int64_t total = 0;
    for (QChar c : texte) {
        const int code = codeCp1252(c);
        *octets++ = char(code);
        total += largeurs[code];
    }
    return total;
}

EcrivainPdf::EcrivainPdf() = default;

EcrivainPdf::~EcrivainPdf()
{
    if (m_fichier.isOpen()) abandonne();
}

void EcrivainPdf::LibereCompresseur::operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }

QByteArrayView EcrivainPdf::comprime(QByteArrayView octets)
{
    // One compressor for the whole file: its tables are not made again for every page. The
    // fastest level: pages are short lines of the same few operators. libdeflate's whole-buffer
    // compression is about twice as fast as zlib's at that level, and its streams smaller.
    if (!m_compresseur) {
        m_compresseur.reset(libdeflate_alloc_compressor(1));
        if (!m_compresseur) {
            m_erreur = true;
            return {};
        }
    }
    const qsizetype borne = qsizetype(libdeflate_zlib_compress_bound(m_compresseur.get(), size_t(octets.size())));
    if (m_comprime.size() < borne) m_comprime.resize(borne);
    const size_t n = libdeflate_zlib_compress(
        m_compresseur.get(), octets.data(), size_t(octets.size()), m_comprime.data(), size_t(m_comprime.size()));
    if (n == 0) {
        m_erreur = true;
        return {};
    }
    return QByteArrayView(m_comprime.constData(), qsizetype(n));
}

void EcrivainPdf::ecritFlux(const QByteArray& dictionnaire, QByteArrayView octets)
{
    const QByteArrayView flux = comprime(octets);
    ecrit("<< " + dictionnaire + " /Filter /FlateDecode /Length " + QByteArray::number(flux.size()) + " >>\nstream\n");
    ecrit(flux.data(), flux.size());
    ecrit("\nendstream\nendobj\n", 18);
}

void EcrivainPdf::ecrit(const char* octets, qsizetype n)
{
    if (m_erreur) return;
    if (m_fichier.write(octets, n) != n) {
        m_erreur = true;
        return;
    }
    m_position += std::uint64_t(n);
}

void EcrivainPdf::ecrit(const QByteArray& octets) { ecrit(octets.constData(), octets.size()); }

int EcrivainPdf::reserve()
{
    m_positions.push_back(0);
    return int(m_positions.size());
}

void EcrivainPdf::debutObjet(int numero)
{
    m_positions[size_t(numero - 1)] = m_position;
    ecrit(QByteArray::number(numero) + " 0 obj\n");
}

bool EcrivainPdf::ouvre(const QString& fichier, const QString& titre, const QString& createur)
{
    m_fichier.setFileName(fichier);
    if (!m_fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    m_erreur = false;
    m_position = 0;
    m_positions.clear();
    m_pages.clear();
    m_images.clear();
    m_titre = titre;
    m_createur = createur;
    // A binary comment after the header tells transfer programs the file is not text.
    ecrit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", 15);
    m_catalogue = reserve();
    m_arbre = reserve();
    m_polices = reserve();
    for (int f = 0; f < 12; ++f) reserve();
    debutObjet(m_catalogue);
    ecrit("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    QByteArray polices = "<<";
    for (int f = 0; f < 12; ++f) polices += " /F" + QByteArray::number(f) + ' ' + QByteArray::number(PremiereFace + f) + " 0 R";
    debutObjet(m_polices);
    ecrit(polices + " >>\nendobj\n");
    for (int f = 0; f < 12; ++f) {
        debutObjet(PremiereFace + f);
        ecrit(QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + NomsFaces[f]
            + " /Encoding /WinAnsiEncoding >>\nendobj\n");
    }
    static_assert(ObjetCatalogue == 1 && ObjetArbre == 2 && ObjetPolices == 3);
    return !m_erreur;
}

void EcrivainPdf::debutPage(double largeur, double hauteur)
{
    if (m_pageOuverte) finPage();
    m_pageOuverte = true;
    m_largeur = largeur;
    m_hauteur = hauteur;
    m_contenu.vide();
    m_ressourcesImages.clear();
    m_imagesPage = 0;
    m_zoneVoulue = false;
    m_decoupe = false;
    m_texteOuvert = false;
    m_pile.clear();
    // Square caps and mitred joins, as the screen's pens draw them.
    m_contenu.ajoute("2 J 0 j\n");
    m_remplissage = 0;
    m_trait = 0;
    m_epaisseur = 1;
    m_face = -1;
    m_taille = 0;
}

void EcrivainPdf::nombre(double v) { m_contenu.avance(centiemes(m_contenu.place(PlaceNombre), versCentiemes(v))); }

void EcrivainPdf::rectangle(double x, double y, double largeur, double hauteur)
{
    char* p = m_contenu.place(4 * PlaceNombre);
    p = centiemes(p, versCentiemes(x));
    p = centiemes(p, versCentiemes(m_hauteur - y - hauteur));
    p = centiemes(p, versCentiemes(largeur));
    p = centiemes(p, versCentiemes(hauteur));
    m_contenu.avance(p);
}

void EcrivainPdf::couleurRemplissage(long c)
{
    if (c == m_remplissage) return;
    m_remplissage = c;
    m_contenu.avance(ecritCouleur(m_contenu.place(32), c, "rg"));
}

void EcrivainPdf::couleurTrait(long c)
{
    if (c == m_trait) return;
    m_trait = c;
    m_contenu.avance(ecritCouleur(m_contenu.place(32), c, "RG"));
}

void EcrivainPdf::epaisseur(double e)
{
    if (e == m_epaisseur) return;
    m_epaisseur = e;
    nombre(e);
    m_contenu.ajoute("w\n");
}

void EcrivainPdf::sauve()
{
    m_contenu.ajoute("q ");
    m_pile.push_back({ m_remplissage, m_trait, m_epaisseur, m_face, m_taille });
}

void EcrivainPdf::restaure()
{
    // Q brings back the state q saved: what the page said before it holds again.
    m_contenu.ajoute("Q\n");
    const EtatGraphique e = m_pile.empty() ? EtatGraphique() : m_pile.back();
    if (!m_pile.empty()) m_pile.pop_back();
    m_remplissage = e.remplissage;
    m_trait = e.trait;
    m_epaisseur = e.epaisseur;
    m_face = e.face;
    m_taille = e.taille;
}

void EcrivainPdf::fermeTexte()
{
    if (!m_texteOuvert) return;
    m_texteOuvert = false;
    m_contenu.ajoute("ET\n");
}

bool EcrivainPdf::dans(const Boite& b, const std::array<double, 4>& z)
{
    return b.gauche >= z[0] + MargeDecoupe && b.droite <= z[0] + z[2] - MargeDecoupe && b.haut >= z[1] + MargeDecoupe
        && b.bas <= z[1] + z[3] - MargeDecoupe;
}

void EcrivainPdf::prepare(const Boite& b)
{
    const bool libre = !m_zoneVoulue || dans(b, m_voulue);
    if (m_decoupe) {
        if (m_zoneVoulue && m_zone == m_voulue) return;
        // A clip put on for what was drawn before, that this drawing does not reach: kept.
        if (libre && dans(b, m_zone)) return;
        fermeTexte();
        restaure();
        m_decoupe = false;
    }
    if (libre) return;
    fermeTexte();
    sauve();
    rectangle(m_voulue[0], m_voulue[1], m_voulue[2], m_voulue[3]);
    m_contenu.ajoute("re W n\n");
    m_decoupe = true;
    m_zone = m_voulue;
}

EcrivainPdf::Boite EcrivainPdf::encreTexte(double taille, double x, double ligneDeBase, double avance)
{
    return { x - EncreCote * taille, ligneDeBase - EncreHaut * taille, x + avance + EncreCote * taille,
        ligneDeBase + EncreBas * taille };
}

QByteArrayView EcrivainPdf::enCp1252(int face, double taille, const QString& t, double& avance)
{
    if (m_octets.size() < t.size()) m_octets.resize(t.size());
    const std::int64_t milliemes = OctetsPdf(face, t, m_octets.data());
    if (avance < 0) avance = double(milliemes) * taille / 1000;
    return QByteArrayView(m_octets.constData(), t.size());
}

void EcrivainPdf::ecritTexte(int face, double taille, double x, double ligneDeBase, QByteArrayView t, long c)
{
    // The texts that follow one another share one text object, each placed from the one before:
    // the face, its size and the colour said only when they change.
    couleurRemplissage(c);
    if (!m_texteOuvert) {
        m_texteOuvert = true;
        m_ligneX = m_ligneY = 0;
        m_contenu.ajoute("BT\n");
    }
    if (face != m_face || taille != m_taille) {
        m_face = face;
        m_taille = taille;
        char* p = m_contenu.place(8 + PlaceNombre);
        *p++ = '/';
        *p++ = 'F';
        if (face >= 10) *p++ = char('0' + face / 10);
        *p++ = char('0' + face % 10);
        *p++ = ' ';
        p = centiemes(p, versCentiemes(taille));
        m_contenu.avance(p);
        m_contenu.ajoute("Tf\n");
    }
    const long long px = versCentiemes(x);
    const long long py = versCentiemes(m_hauteur - ligneDeBase);
    char* p = m_contenu.place(2 * PlaceNombre + 6 + PlaceChaine(t.size()));
    p = centiemes(p, px - m_ligneX);
    p = centiemes(p, py - m_ligneY);
    m_ligneX = px;
    m_ligneY = py;
    *p++ = 'T';
    *p++ = 'd';
    p = chaine(p, t);
    *p++ = 'T';
    *p++ = 'j';
    *p++ = '\n';
    m_contenu.avance(p);
}

void EcrivainPdf::texte(int face, double taille, double x, double ligneDeBase, const QString& t, long c, double avance)
{
    if (!m_pageOuverte || t.isEmpty()) return;
    const QByteArrayView octets = enCp1252(face, taille, t, avance);
    texte(face, taille, x, ligneDeBase, octets, c, avance);
}

void EcrivainPdf::texte(int face, double taille, double x, double ligneDeBase, QByteArrayView t, long c, double avance)
{
    if (!m_pageOuverte || t.isEmpty()) return;
    if (m_zoneVoulue || m_decoupe) {
        // Most often a text well inside the block, no clip on: nothing to do.
        const Boite b = encreTexte(taille, x, ligneDeBase, avance);
        if (m_decoupe || !dans(b, m_voulue)) prepare(b);
    }
    ecritTexte(face, taille, x, ligneDeBase, t, c);
}

void EcrivainPdf::texteDecoupe(int face, double taille, double x, double ligneDeBase, const QString& t, long c,
    double gauche, double haut, double largeur, double hauteur, double avance)
{
    if (!m_pageOuverte || t.isEmpty()) return;
    const QByteArrayView octets = enCp1252(face, taille, t, avance);
    texteDecoupe(face, taille, x, ligneDeBase, octets, c, gauche, haut, largeur, hauteur, avance);
}

void EcrivainPdf::texteDecoupe(int face, double taille, double x, double ligneDeBase, QByteArrayView t, long c,
    double gauche, double haut, double largeur, double hauteur, double avance)
{
    if (!m_pageOuverte || t.isEmpty()) return;
    if (m_zoneVoulue || m_decoupe) {
        // Its own clip bounds its ink.
        Boite b = encreTexte(taille, x, ligneDeBase, avance);
        b = { std::max(b.gauche, gauche), std::max(b.haut, haut), std::min(b.droite, gauche + largeur),
            std::min(b.bas, haut + hauteur) };
        prepare(b);
    }
    fermeTexte();
    sauve();
    rectangle(gauche, haut, largeur, hauteur);
    m_contenu.ajoute("re W n\n");
    ecritTexte(face, taille, x, ligneDeBase, t, c);
    fermeTexte();
    restaure();
}

void EcrivainPdf::remplit(double x, double y, double largeur, double hauteur, long c)
{
    if (!m_pageOuverte) return;
    prepare({ x, y, x + largeur, y + hauteur });
    fermeTexte();
    couleurRemplissage(c);
    rectangle(x, y, largeur, hauteur);
    m_contenu.ajoute("re f\n");
}

void EcrivainPdf::cadre(double x, double y, double largeur, double hauteur, double e, long crayon, long fond, double rayon)
{
    if (!m_pageOuverte) return;
    // Mitred corners reach half the pen past the outline.
    prepare({ x - e, y - e, x + largeur + e, y + hauteur + e });
    fermeTexte();
    couleurTrait(crayon);
    epaisseur(e);
    if (fond != -1) couleurRemplissage(fond);
    const double bas = m_hauteur - y - hauteur;
    rayon = std::min({ rayon, largeur / 2, hauteur / 2 });
    if (rayon <= 0) {
        rectangle(x, y, largeur, hauteur);
        m_contenu.ajoute("re\n");
    } else {
        // Quarter circles as Bézier curves (the control points at 0.5523 of the radius).
        const double k = rayon * (1 - 0.5523);
        const double g = x, d = x + largeur, b = bas, h = bas + hauteur;
        const auto point = [this](double px, double py) {
            nombre(px);
            nombre(py);
        };
        point(g + rayon, b);
        m_contenu.ajoute("m\n");
        point(d - rayon, b);
        m_contenu.ajoute("l\n");
        point(d - k, b);
        point(d, b + k);
        point(d, b + rayon);
        m_contenu.ajoute("c\n");
        point(d, h - rayon);
        m_contenu.ajoute("l\n");
        point(d, h - k);
        point(d - k, h);
        point(d - rayon, h);
        m_contenu.ajoute("c\n");
        point(g + rayon, h);
        m_contenu.ajoute("l\n");
        point(g + k, h);
        point(g, h - k);
        point(g, h - rayon);
        m_contenu.ajoute("c\n");
        point(g, b + rayon);
        m_contenu.ajoute("l\n");
        point(g, b + k);
        point(g + k, b);
        point(g + rayon, b);
        m_contenu.ajoute("c\n");
    }
    m_contenu.ajoute(fond != -1 ? "B\n" : "s\n");
}

void EcrivainPdf::ligne(double x1, double y1, double x2, double y2, double e, long c)
{
    if (!m_pageOuverte) return;
    // Square caps reach half the pen past the ends, more on a slant.
    prepare({ std::min(x1, x2) - e, std::min(y1, y2) - e, std::max(x1, x2) + e, std::max(y1, y2) + e });
    fermeTexte();
    couleurTrait(c);
    epaisseur(e);
    nombre(x1);
    nombre(m_hauteur - y1);
    m_contenu.ajoute("m ");
    nombre(x2);
    nombre(m_hauteur - y2);
    m_contenu.ajoute("l S\n");
}

void EcrivainPdf::decoupe(double x, double y, double largeur, double hauteur)
{
    if (!m_pageOuverte) return;
    // The renderer clips each control of a block to the block: one clip for them all, and none
    // while what is drawn stays inside.
    m_zoneVoulue = true;
    m_voulue = { x, y, largeur, hauteur };
}

void EcrivainPdf::retireDecoupe()
{
    if (!m_pageOuverte) return;
    // The clip put on stays until a drawing it would cut.
    m_zoneVoulue = false;
}

void EcrivainPdf::image(const QByteArray& rgb, int largeurPixels, int hauteurPixels, double x, double y,
    double largeur, double hauteur, const QByteArray& cle)
{
    if (!m_pageOuverte || largeurPixels <= 0 || hauteurPixels <= 0
        || rgb.size() < qsizetype(largeurPixels) * hauteurPixels * 3)
        return;
    int numero = cle.isEmpty() ? 0 : m_images.value(cle);
    if (!numero) {
        numero = reserve();
        debutObjet(numero);
        ecritFlux("/Type /XObject /Subtype /Image /Width " + QByteArray::number(largeurPixels) + " /Height "
                + QByteArray::number(hauteurPixels) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
            QByteArrayView(rgb).first(qsizetype(largeurPixels) * hauteurPixels * 3));
        if (!cle.isEmpty()) {
            if (m_images.size() >= ImagesGardees) m_images.clear();
            m_images.insert(cle, numero);
        }
    }
    dessineImage(numero, x, y, largeur, hauteur);
}

bool EcrivainPdf::imageConnue(const QByteArray& cle, double x, double y, double largeur, double hauteur)
{
    const int numero = m_pageOuverte && !cle.isEmpty() ? m_images.value(cle) : 0;
    if (numero) dessineImage(numero, x, y, largeur, hauteur);
    return numero != 0;
}

void EcrivainPdf::dessineImage(int numero, double x, double y, double largeur, double hauteur)
{
    prepare({ x, y, x + largeur, y + hauteur });
    fermeTexte();
    const QByteArray nom = "/I" + QByteArray::number(++m_imagesPage);
    m_ressourcesImages += ' ' + nom + ' ' + QByteArray::number(numero) + " 0 R";
    m_contenu.ajoute("q ");
    nombre(largeur);
    m_contenu.ajoute("0 0 ");
    nombre(hauteur);
    nombre(x);
    nombre(m_hauteur - y - hauteur);
    // Only the matrix changes between q and Q: the state known stays true.
    m_contenu.ajoute("cm ");
    m_contenu.ajoute(std::string_view(nom.constData(), size_t(nom.size())));
    m_contenu.ajoute(" Do Q\n");
}

void EcrivainPdf::finPage()
{
    if (!m_pageOuverte) return;
    m_pageOuverte = false;
    fermeTexte();
    if (m_decoupe) restaure();
    m_decoupe = false;
    m_zoneVoulue = false;
    const int contenu = reserve();
    debutObjet(contenu);
    ecritFlux(QByteArray(), m_contenu.octets());
    // Emptied, its room kept for the next page.
    m_contenu.vide();
    const int page = reserve();
    m_pages.push_back(std::uint32_t(page));
    QByteArray o = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    char t[2 * PlaceNombre];
    o.append(t, centiemes(centiemes(t, versCentiemes(m_largeur)), versCentiemes(m_hauteur)) - t);
    o += "] /Resources << /Font 3 0 R /ProcSet [/PDF /Text /ImageC]";
    if (!m_ressourcesImages.isEmpty()) o += " /XObject <<" + m_ressourcesImages + " >>";
    o += " >> /Contents " + QByteArray::number(contenu) + " 0 R >>\nendobj\n";
    debutObjet(page);
    ecrit(o);
    m_ressourcesImages.clear();
}

bool EcrivainPdf::ferme()
{
    if (!m_fichier.isOpen()) return false;
    if (m_pageOuverte) finPage();
    if (m_pages.empty()) {
        // A document without a page is still a valid file of one blank A4 page.
        debutPage(595.28, 841.89);
        finPage();
    }
    debutObjet(m_arbre);
    ecrit("<< /Type /Pages /Count " + QByteArray::number(qsizetype(m_pages.size())) + " /Kids [");
    QByteArray kids;
    for (std::uint32_t p : m_pages) {
        kids += QByteArray::number(p) + " 0 R ";
        if (kids.size() > 60000) {
            ecrit(kids);
            kids.clear();
        }
    }
    ecrit(kids + "] >>\nendobj\n");
    const int information = reserve();
    debutObjet(information);
    QByteArray info = "<< /Producer " + texteInformation(QStringLiteral("Vurezo"));
    if (!m_titre.isEmpty()) info += " /Title " + texteInformation(m_titre);
    if (!m_createur.isEmpty()) info += " /Creator " + texteInformation(m_createur);
    info += " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
    ecrit(info + " >>\nendobj\n");
    const std::uint64_t table = m_position;
    ecrit("xref\n0 " + QByteArray::number(qsizetype(m_positions.size() + 1)) + "\n0000000000 65535 f \n");
    QByteArray lignes;
    char entree[24];
    for (std::uint64_t p : m_positions) {
        std::snprintf(entree, sizeof entree, "%010llu 00000 n \n", static_cast<unsigned long long>(p));
        lignes.append(entree, 20);
        if (lignes.size() > 60000) {
            ecrit(lignes);
            lignes.clear();
        }
    }
    ecrit(lignes);
    ecrit("trailer\n<< /Size " + QByteArray::number(qsizetype(m_positions.size() + 1)) + " /Root 1 0 R /Info "
        + QByteArray::number(information) + " 0 R >>\nstartxref\n" + QByteArray::number(qulonglong(table)) + "\n%%EOF\n");
    const bool ok = !m_erreur && m_fichier.flush();
    m_fichier.close();
    m_positions.clear();
    m_pages.clear();
    m_images.clear();
    if (!ok) m_fichier.remove();
    return ok;
}

void EcrivainPdf::abandonne()
{
    m_pageOuverte = false;
    if (m_fichier.isOpen()) m_fichier.close();
    if (!m_fichier.fileName().isEmpty()) m_fichier.remove();
    m_positions.clear();
    m_pages.clear();
    m_images.clear();
}

} // namespace print
