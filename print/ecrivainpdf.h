#pragma once
// A PDF 1.4 file written as it goes: each page's objects reach the file when the page ends, and
// all that stays in memory is the table of object positions (8 bytes an object) and the page
// being drawn. Text uses the twelve standard faces of every PDF reader (no font is embedded),
// coded in Windows-1252 as WinAnsiEncoding says; pictures are RGB samples, deflated.
// Coordinates are in points from the top left corner of the page, y going down.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace print {

enum class FamillePdf { Helvetica, Times, Courier };

// The index of a standard face in LargeursStandard and in the file's font list.
int FacePdf(FamillePdf famille, bool gras, bool italique);
// The standard face that stands in for a face name of the models (Arial, Times New Roman,
// Courier New...); known is false for a name none of them can stand for.
FamillePdf FamilleStandard(const QString& nom, bool* connue = nullptr);
// Above and below the baseline, in ems: those of the metric-compatible faces of the screen
// (Arial, Times New Roman, Courier New), so that lines are as tall as the layout measured them.
double AscendantPdf(FamillePdf famille);
double DescendantPdf(FamillePdf famille);
// The text's width in thousandths of an em; characters Windows-1252 lacks count as '?'.
std::int64_t LargeurTextePdf(int face, const QString& texte);
// The text in Windows-1252 into octets (texte.size() bytes; '?' for what it lacks), and its width
// as LargeurTextePdf gives it: a text measured and written in one pass.
std::int64_t OctetsPdf(int face, const QString& texte, char* octets);

class EcrivainPdf
{
public:
    EcrivainPdf();
    ~EcrivainPdf();
    EcrivainPdf(const EcrivainPdf&) = delete;
    EcrivainPdf& operator=(const EcrivainPdf&) = delete;

    // Creates the file; false when it cannot be written.
    bool ouvre(const QString& fichier, const QString& titre, const QString& createur);
    void debutPage(double largeur, double hauteur);
    bool pageOuverte() const { return m_pageOuverte; }

    // Drawing on the open page. Colours are RGB longs (r + 256 g + 65536 b). avance is the text's
    // width in points when the caller has measured it already (else it is measured here).
    void texte(int face, double taille, double x, double ligneDeBase, const QString& texte, long couleur,
        double avance = -1);
    // The same text with nothing drawn outside the rectangle.
    void texteDecoupe(int face, double taille, double x, double ligneDeBase, const QString& texte, long couleur,
        double gauche, double haut, double largeur, double hauteur, double avance = -1);
    // The same, the text already in Windows-1252 (OctetsPdf) and measured.
    void texte(int face, double taille, double x, double ligneDeBase, QByteArrayView cp1252, long couleur, double avance);
    void texteDecoupe(int face, double taille, double x, double ligneDeBase, QByteArrayView cp1252, long couleur,
        double gauche, double haut, double largeur, double hauteur, double avance);
    void remplit(double x, double y, double largeur, double hauteur, long couleur);
    // A frame's outline (and its inside when fond is not -1); rayon rounds its corners.
    void cadre(double x, double y, double largeur, double hauteur, double epaisseur, long crayon, long fond, double rayon);
    void ligne(double x1, double y1, double x2, double y2, double epaisseur, long couleur);
    // Clips what follows to the rectangle until retireDecoupe. The clip reaches the file only when
    // something drawn could pass its edges: a block whose texts all lie inside is written without it.
    void decoupe(double x, double y, double largeur, double hauteur);
    void retireDecoupe();
    // RGB samples (3 bytes a pixel, rows top down) drawn into the rectangle; the same cle draws
    // the same picture again without writing it twice.
    void image(const QByteArray& rgb, int largeurPixels, int hauteurPixels, double x, double y, double largeur,
        double hauteur, const QByteArray& cle = QByteArray());
    // The picture of that key drawn again when the file already holds it; false otherwise.
    bool imageConnue(const QByteArray& cle, double x, double y, double largeur, double hauteur);

    void finPage();
    // Writes the page tree, the document's information and the table of objects; false when
    // the file could not be completed.
    bool ferme();
    // Deletes the partial file.
    void abandonne();

    int pages() const { return int(m_pages.size()); }

private:
    // Where a drawing may leave ink, in points from the top left corner.
    struct Boite
    {
        double gauche, haut, droite, bas;
    };
    // The page's content, written in place: room for an operator is made once, then its bytes
    // are put without a check each. It keeps its room from page to page.
    class Tampon
    {
    public:
        char* place(std::size_t n)
        {
            if (m_taille + n > m_octets.size()) m_octets.resize(std::max(2 * m_octets.size(), m_taille + n + 65536));
            return m_octets.data() + m_taille;
        }
        void avance(char* fin) { m_taille = std::size_t(fin - m_octets.data()); }
        void ajoute(std::string_view s)
        {
            char* p = place(s.size());
            std::memcpy(p, s.data(), s.size());
            m_taille += s.size();
        }
        void vide() { m_taille = 0; }
        QByteArrayView octets() const { return QByteArrayView(m_octets.data(), qsizetype(m_taille)); }

    private:
        std::vector<char> m_octets;
        std::size_t m_taille = 0;
    };

    int reserve();
    void debutObjet(int numero);
    void ecrit(const QByteArray& octets);
    void ecrit(const char* octets, qsizetype n);
    void nombre(double v);
    void rectangle(double x, double y, double largeur, double hauteur);
    void couleurRemplissage(long couleur);
    void couleurTrait(long couleur);
    void epaisseur(double e);
    void sauve();
    void restaure();
    // Before drawing what may leave ink in the box: the text object closed, and the clip the
    // drawing needs put on (or one it would cut taken off).
    void prepare(const Boite& encre);
    // Whether the ink stays far enough inside the zone (x, y, width, height) for its clip not to touch it.
    static bool dans(const Boite& encre, const std::array<double, 4>& zone);
    void fermeTexte();
    void ecritTexte(int face, double taille, double x, double ligneDeBase, QByteArrayView cp1252, long couleur);
    static Boite encreTexte(double taille, double x, double ligneDeBase, double avance);
    // A text given as QString in Windows-1252 (in m_octets) and its advance.
    QByteArrayView enCp1252(int face, double taille, const QString& texte, double& avance);
    void dessineImage(int numero, double x, double y, double largeur, double hauteur);
    // The bytes deflated into m_comprime, by the one compressor the file keeps.
    QByteArrayView comprime(QByteArrayView octets);
    void ecritFlux(const QByteArray& dictionnaire, QByteArrayView octets);

    QFile m_fichier;
    bool m_erreur = false;
    std::uint64_t m_position = 0;
    std::vector<std::uint64_t> m_positions; // of object n at n - 1
    std::vector<std::uint32_t> m_pages;
    int m_catalogue = 0;
    int m_arbre = 0;
    int m_polices = 0;
    QString m_titre;
    QString m_createur;

    bool m_pageOuverte = false;
    double m_hauteur = 0;
    double m_largeur = 0;
    Tampon m_contenu;
    QByteArray m_octets;
    QByteArray m_comprime;
    struct LibereCompresseur
    {
        void operator()(libdeflate_compressor* c) const;
    };
    std::unique_ptr<libdeflate_compressor, LibereCompresseur> m_compresseur;
    QByteArray m_ressourcesImages; // "/I1 12 0 R" of the page's pictures
    QHash<QByteArray, int> m_images; // picture already written, by key
    int m_imagesPage = 0;
    // The clip asked for, and the one the content has put on (an outer one it could keep).
    bool m_zoneVoulue = false;
    std::array<double, 4> m_voulue {};
    bool m_decoupe = false;
    std::array<double, 4> m_zone {};
    // Between BT and ET; the start of the text line, in hundredths of a point, that Td moves from.
    bool m_texteOuvert = false;
    long long m_ligneX = 0;
    long long m_ligneY = 0;
    // The graphics state the page's content has set, so that nothing is said twice.
    long m_remplissage = 0;
    long m_trait = 0;
    double m_epaisseur = -1;
    int m_face = -1;
    double m_taille = 0;
    // The states saved by q, for Q to bring back (a clip, and a text's own clip inside it).
    struct EtatGraphique
    {
        long remplissage = -2; // not known
        long trait = -2;
        double epaisseur = -1;
        int face = -1;
        double taille = 0;
    };
    std::vector<EtatGraphique> m_pile;
};

} // namespace print
