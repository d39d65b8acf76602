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
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct z_stream_s;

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

    // Drawing on the open page. Colours are RGB longs (r + 256 g + 65536 b).
    void texte(int face, double taille, double x, double ligneDeBase, const QString& texte, long couleur);
    // The same text with nothing drawn outside the rectangle.
    void texteDecoupe(int face, double taille, double x, double ligneDeBase, const QString& texte, long couleur,
        double gauche, double haut, double largeur, double hauteur);
    void remplit(double x, double y, double largeur, double hauteur, long couleur);
    // A frame's outline (and its inside when fond is not -1); rayon rounds its corners.
    void cadre(double x, double y, double largeur, double hauteur, double epaisseur, long crayon, long fond, double rayon);
    void ligne(double x1, double y1, double x2, double y2, double epaisseur, long couleur);
    // Clips what follows to the rectangle until retireDecoupe.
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
    int reserve();
    void debutObjet(int numero);
    void ecrit(const QByteArray& octets);
    void ecrit(const char* octets, qsizetype n);
    void nombre(QByteArray& o, double v);
    void couleurRemplissage(long couleur);
    void couleurTrait(long couleur);
    void epaisseur(double e);
    void sauve();
    void restaure();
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
    QByteArray m_contenu;
    QByteArray m_comprime;
    std::unique_ptr<z_stream_s> m_zlib;
    QByteArray m_ressourcesImages; // "/I1 12 0 R" of the page's pictures
    QHash<QByteArray, int> m_images; // picture already written, by key
    int m_imagesPage = 0;
    bool m_decoupe = false;
    std::array<double, 4> m_zone {};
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
