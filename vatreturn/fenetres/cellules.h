#pragma once
// The cells of the return form as data: for each cell laid over a page picture, its page, its
// place in the tab order, the rubric it is bound to, its place and size on the page and its
// particular settings. The table of an edition is a text file compiled into the library
// (resources/tva/cellules-<year>.txt).

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

namespace vatreturn {

struct Edition;

struct CelluleTVA
{
    enum Drapeau : unsigned {
        Majuscules = 1u << 0, // letters typed become capitals
        LectureSeule = 1u << 1, // shows a computed rubric, never committed
        Inactive = 1u << 2,
        Cachee = 1u << 3,
        SansTabulation = 1u << 4, // never reached by Tab
        Liste = 1u << 5, // a drop-down list in its clipping panel
        Impression = 1u << 6, // filled by the print only
        UnCaractere = 1u << 7,
        Lettres = 1u << 8,
        Chiffres = 1u << 9,
        Annexe = 1u << 10, // shown while the annex is open only
    };

    int page = 0;
    int tabulation = 0;
    QString nom;
    // Form code and rubric code; both empty for a cell bound to no rubric.
    QString codeImprime;
    QString codeRubrique;
    // Pixels in the page panel; for a list, its clipping panel.
    QRect place;
    unsigned drapeaux = 0;

    bool a(Drapeau d) const { return (drapeaux & d) != 0; }
    QString idLong() const { return codeImprime + codeRubrique; }
};

// Reads a table of cells; a malformed line fails with its number (vb::Erreur).
QList<CelluleTVA> lisCellules(const QByteArray& texte);

// The table of the 2008 form, read once.
const QList<CelluleTVA>& cellules2008();
// The table as an edition places its cells: the cells only it has in the place of the 2008 ones
// (2007: SaiCA3AX1 and SaiCA3AHC for SaiCA3AJF and SaiCA3AJE), the widths it gives its own way
// (2007: SaiCA3AAAPE) and the other bound cells of the annex's second page moved by its shift.
// The 2008 table for the 2008 edition.
const QList<CelluleTVA>& cellulesEdition(const Edition& edition);
// The same on a table of the 2008 layout read elsewhere (the drawing tool).
QList<CelluleTVA> appliqueEdition(QList<CelluleTVA> table, const Edition& edition);

// Number of page pictures of the form and their natural sizes in pixels.
constexpr int kNbPages2008 = 4;
QSize taillePage2008(int page);
// The SVG picture of a page of the 2008 form (1 to 4); empty outside.
QByteArray imagePage2008(int page);
// The same for an edition: its picture heights (the widths are common) and its own drawings.
QSize taillePage(const Edition& edition, int page);
QByteArray imagePage(const Edition& edition, int page);

} // namespace vatreturn
