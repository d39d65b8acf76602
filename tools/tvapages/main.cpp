// tvapages: draws the four page pictures of the VAT return form (3310-CA3 and its annex 3310 A)
// of an edition as SVG, from the table of the form's cells: a frame for every box at its cell's
// place, the box codes and line numbers, and the captions and headings of the public form. The
// pictures sit at (10, 10) of their page panel, so a cell at (x, y) of the panel lies at
// (x - 10, y - 10) of its picture. The 2007 edition's pages take the 2008 table as that edition
// places its cells (vatreturn/edition.h) and its picture heights.
//
//   tvapages resources/tva/cellules-2008.txt resources/tva/2008
//   tvapages resources/tva/cellules-2008.txt resources/tva/2007 2007

#include "vatreturn/edition.h"
#include "vatreturn/fenetres/cellules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using vatreturn::CelluleTVA;

namespace {

constexpr int kDecalage = 10; // the picture's place in its panel
constexpr int kSeparation = 362; // the middle rule of page 2's two-column parts

// The edition drawn: its year names it at the foot of its pages, but for 2008's.
QString g_annee = QStringLiteral("2008");

QString echappe(QString t)
{
    return t.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

QString nombre(double v)
{
    return QString::number(v, 'f', 1);
}

class Dessin
{
public:
    explicit Dessin(QSize taille)
        : m_taille(taille)
    {
    }

    // A box of the form: white, framed; the test finds it by its class.
    void caseFormulaire(const QRect& r, const QString& id)
    {
        m_corps += QStringLiteral(
            "<rect class=\"case\" id=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" fill=\"#ffffff\" "
            "stroke=\"#000000\" stroke-width=\"1\"/>\n")
                       .arg(id, nombre(r.x() - 0.5), nombre(r.y() - 0.5), nombre(r.width() + 1),
                           nombre(r.height() + 1));
    }
    void cadre(const QRect& r, double epaisseur = 1, const QString& fond = QStringLiteral("none"))
    {
        m_corps += QStringLiteral(
            "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"#000000\" "
            "stroke-width=\"%6\"/>\n")
                       .arg(nombre(r.x() + 0.5), nombre(r.y() + 0.5), nombre(r.width() - 1),
                           nombre(r.height() - 1), fond, nombre(epaisseur));
    }
    void bande(const QRect& r, const QString& fond)
    {
        m_corps += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(fond);
    }
    void trait(int x1, int y1, int x2, int y2, double epaisseur = 1)
    {
        m_corps += QStringLiteral(
            "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#000000\" stroke-width=\"%5\"/>\n")
                       .arg(nombre(x1 + 0.5), nombre(y1 + 0.5), nombre(x2 + 0.5), nombre(y2 + 0.5),
                           nombre(epaisseur));
    }
    // A text on its baseline; `largeur` above 0 shrinks the size until the text fits (about half
    // an em a character).
    void texte(double x, double y, const QString& t, double taille = 9, bool gras = false,
        const QString& ancre = QStringLiteral("start"), double largeur = 0,
        const QString& couleur = QStringLiteral("#000000"))
    {
        if (largeur > 0 && !t.isEmpty()) taille = std::min(taille, std::max(5.0, largeur / (0.5 * t.size())));
        m_corps += QStringLiteral(
            "<text x=\"%1\" y=\"%2\" font-family=\"Arial\" font-size=\"%3\"%4 text-anchor=\"%5\" "
            "fill=\"%6\">%7</text>\n")
                       .arg(nombre(x), nombre(y), nombre(taille),
                           gras ? QStringLiteral(" font-weight=\"bold\"") : QString(), ancre, couleur,
                           echappe(t));
    }

    QByteArray svg() const
    {
        QString s = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- Drawn by tools/tvapages from resources/tva/cellules-2008.txt%3: do not edit by hand. -->\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"%1\" "
            "height=\"%2\" "
            "viewBox=\"0 0 %1 %2\">\n<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>\n")
                        .arg(m_taille.width())
                        .arg(m_taille.height())
                        .arg(g_annee == QLatin1String("2008")
                                ? QString()
                                : QStringLiteral(" for the %1 edition").arg(g_annee));
        s += m_corps;
        s += QStringLiteral("</svg>\n");
        return s.toUtf8();
    }

    QSize taille() const { return m_taille; }

private:
    QSize m_taille;
    QString m_corps;
};

struct Legende
{
    const char* numero; // the line number of the form, "" for none
    const char* texte;
};

// The captions of the lines, by the cell that stands first on the line.
const QHash<QString, Legende>& legendes()
{
    static const QHash<QString, Legende> l {
        // Page 2: the amounts of the period.
        { QStringLiteral("SaiCA3CA"), { "01", "Ventes, prestations de services" } },
        { QStringLiteral("SaiCA3CB"), { "02", "Autres opérations imposables" } },
        { QStringLiteral("SaiCA3CC"), { "03", "Acquisitions intracommunautaires" } },
        { QStringLiteral("SaiCA3CD"), { "", "dont" } },
        { QStringLiteral("SaiCA3CF"),
            { "3A", "Livraisons d'électricité, de gaz naturel imposables en France" } },
        { QStringLiteral("SaiCA3CG"),
            { "3B", "Achats de biens ou de prestations auprès d'un assujetti non établi en France" } },
        { QStringLiteral("SaiCA3CE"), { "3C", "Régularisations" } },
        { QStringLiteral("SaiCA3DA"), { "04", "Exportations hors CE" } },
        { QStringLiteral("SaiCA3DB"), { "05", "Autres opérations non imposables" } },
        { QStringLiteral("SaiCA3DC"), { "06", "Livraisons intracommunautaires" } },
        { QStringLiteral("SaiCA3DF"), { "6A", "Livraisons d'électricité, de gaz naturel non imposables" } },
        { QStringLiteral("SaiCA3DD"), { "07", "Achats en franchise" } },
        { QStringLiteral("SaiCA3DG"), { "7A", "Ventes réalisées par un assujetti non établi en France" } },
        { QStringLiteral("SaiCA3DE"), { "7B", "Régularisations" } },
        { QStringLiteral("SaiCA3FL"), { "08", "Taux normal 19,6 %" } },
        { QStringLiteral("SaiCA3FB"), { "09", "Taux réduit 5,5 %" } },
        { QStringLiteral("SaiCA3FF"), { "9B", "Taux particuliers" } },
        { QStringLiteral("SaiCA3FM"), { "10", "Taux normal 8,5 %" } },
        { QStringLiteral("SaiCA3FN"), { "11", "Taux réduit 2,1 %" } },
        { QStringLiteral("SaiCA3FP"), { "12", "Autres taux" } },
        { QStringLiteral("SaiCA3FC"), { "13", "Anciens taux" } },
        { QStringLiteral("SaiCA3FD"),
            { "14", "Opérations imposables à un taux particulier (décompte sur l'annexe 3310 A)" } },
        { QStringLiteral("SaiCA3GG"), { "15", "TVA antérieurement déduite à reverser" } },
        { QStringLiteral("SaiCA3GH"), { "16", "Total de la TVA brute due (lignes 08 à 15)" } },
        { QStringLiteral("SaiCA3GJ"), { "17", "Dont TVA sur acquisitions intracommunautaires" } },
        { QStringLiteral("SaiCA3GK"), { "18", "Dont TVA sur opérations à destination de Monaco" } },
        { QStringLiteral("SaiCA3HA"), { "19", "Biens constituant des immobilisations" } },
        { QStringLiteral("SaiCA3HB"), { "20", "Autres biens et services" } },
        { QStringLiteral("SaiCA3HC"), { "21", "Autre TVA à déduire" } },
        { QStringLiteral("SaiCA3HH"), { "", "dont régularisation" } },
        { QStringLiteral("SaiCA3HD"),
            { "22", "Report du crédit apparaissant ligne 27 de la précédente déclaration" } },
        { QStringLiteral("SaiCA3HG"), { "23", "Total TVA déductible (lignes 19 à 22)" } },
        { QStringLiteral("SaiCA3HE"), { "24", "Pourcentage de déduction applicable" } },
        { QStringLiteral("SaiCA3JA"), { "25", "Crédit de TVA (ligne 23 - ligne 16)" } },
        { QStringLiteral("SaiCA3JB"), { "26", "Remboursement demandé" } },
        { QStringLiteral("SaiCA3JC"), { "27", "Crédit à reporter (ligne 25 - ligne 26)" } },
        { QStringLiteral("SaiCA3KA"), { "28", "TVA nette due (ligne 16 - ligne 23)" } },
        { QStringLiteral("SaiCA3KB"), { "29", "Taxes assimilées calculées sur l'annexe 3310 A" } },
        { QStringLiteral("SaiCA3KC"), { "30", "Sommes à imputer" } },
        { QStringLiteral("SaiCA3KD"), { "31", "Sommes à ajouter" } },
        { QStringLiteral("SaiCA3KE"), { "32", "Total à payer (lignes 28 + 29 - 30 + 31)" } },
        // Page 3: the annex's lines at a particular rate.
        { QStringLiteral("SaiCA3ABA"), { "", "Opérations imposables à un taux particulier" } },
        { QStringLiteral("SaiCA3ABN"), { "", "Total à reporter ligne 14 de la déclaration 3310 CA3" } },
        // Page 4: the assimilated taxes.
        { QStringLiteral("SaiCA3AHB"),
            { "", "Total des taxes assimilées à reporter ligne 29 de la déclaration 3310 CA3" } },
    };
    return l;
}

// The headings over the boxes of page 1, by cell.
const QHash<QString, const char*>& entetesPage1()
{
    static const QHash<QString, const char*> e {
        { QStringLiteral("SaiCA3AARECETTE"), "Recette" },
        { QStringLiteral("SaiCA3AANUMDOSSIER"), "N° de dossier" },
        { QStringLiteral("SaiCA3AACLE"), "Clé" },
        { QStringLiteral("SaiCA3AAPERIODE"), "Période" },
        { QStringLiteral("SaiCA3AACDI"), "CDI" },
        { QStringLiteral("SaiCA3AACODESERVICE"), "Service" },
        { QStringLiteral("SaiCA3AAREGIME"), "Régime" },
    };
    return e;
}

// The page number at the foot, with the edition's year when it is not 2008's.
void pied(Dessin& d, int page)
{
    const QString texte = g_annee == QLatin1String("2008")
        ? QStringLiteral("Page %1").arg(page)
        : QStringLiteral("Édition %1 - page %2").arg(g_annee).arg(page);
    d.texte(d.taille().width() - 12, d.taille().height() - 14, texte, 7, false, QStringLiteral("end"));
}

QRect dansImage(const CelluleTVA& c)
{
    return c.place.translated(-kDecalage, -kDecalage);
}

// The frame and captions common to the return's pages and the annex's first page.
void entete(Dessin& d, const QList<CelluleTVA>& cellules, int page, bool annexe)
{
    const int w = d.taille().width();
    d.cadre(QRect(2, 2, w - 4, d.taille().height() - 4), 1.5);
    d.texte(w / 2.0, 30,
        annexe ? QStringLiteral("TAXES ASSIMILÉES À LA TAXE SUR LA VALEUR AJOUTÉE")
               : QStringLiteral("DÉCLARATION DE CHIFFRE D'AFFAIRES"),
        13, true, QStringLiteral("middle"));
    d.texte(w / 2.0, 46,
        annexe ? QStringLiteral("ANNEXE À LA DÉCLARATION N° 3310 CA3")
               : QStringLiteral("TAXE SUR LA VALEUR AJOUTÉE ET TAXES ASSIMILÉES"),
        10, true, QStringLiteral("middle"));
    d.texte(w / 2.0, 62, annexe ? QStringLiteral("N° 3310 A") : QStringLiteral("N° 3310 CA3"), 11, true,
        QStringLiteral("middle"));
    d.texte(w / 2.0, 76, QStringLiteral("Direction générale des impôts"), 8, false, QStringLiteral("middle"));
    d.texte(14, 100, QStringLiteral("Période :"), 9, true);
    d.texte(14, 160, QStringLiteral("À déposer au plus tard le"), 8);
    d.texte(14, 178, QStringLiteral("Jour"), 8);
    d.texte(14, 194, QStringLiteral("Mois"), 8);
    d.cadre(QRect(262, 126, w - 268, 79));
    d.texte(268, 138, QStringLiteral("Service des impôts des entreprises"), 8, true);
    d.cadre(QRect(262, 206, w - 268, 88));
    d.texte(268, 217, QStringLiteral("Désignation et adresse de l'entreprise"), 8, true);
    d.cadre(QRect(4, 350, w - 8, page == 1 ? 100 : 60));
    d.texte(10, 362, QStringLiteral("IDENTIFICATION"), 8, true);
    for (const CelluleTVA& c : cellules) {
        if (c.page != page) continue;
        const QString cle = annexe ? QStringLiteral("SaiCA3") + c.codeRubrique : c.nom;
        const char* titre = entetesPage1().value(cle);
        if (titre) {
            const QRect r = dansImage(c);
            d.texte(r.center().x(), r.y() - 4, QString::fromUtf8(titre), 7, false, QStringLiteral("middle"),
                r.width() + 4);
        }
    }
}

void page1(Dessin& d, const QList<CelluleTVA>& cellules)
{
    entete(d, cellules, 1, false);
    const int w = d.taille().width();
    d.texte(48, 419, QStringLiteral("N° TVA intracommunautaire"), 7, true);
    d.texte(w - 8, 430, QStringLiteral("APE"), 7, false, QStringLiteral("end"));
    d.cadre(QRect(4, 462, w - 8, 180));
    d.texte(10, 478, QStringLiteral("CADRE RÉSERVÉ À L'ADMINISTRATION"), 8, true);
    d.cadre(QRect(4, 650, w - 8, 200));
    d.texte(10, 666, QStringLiteral("MODALITÉS DE PAIEMENT"), 8, true);
    d.texte(20, 690, QStringLiteral("Montant à payer (ligne 32 de la déclaration)"), 8);
    d.texte(20, 710, QStringLiteral("Paiement par chèque, virement ou prélèvement : voir la notice"), 8);
    d.cadre(QRect(4, 858, w - 8, 200));
    d.texte(10, 874, QStringLiteral("Date et signature"), 8, true);
    pied(d, 1);
}

void page2(Dessin& d)
{
    const int w = d.taille().width();
    d.cadre(QRect(2, 2, w - 4, d.taille().height() - 4), 1.5);
    d.bande(QRect(4, 50, w - 8, 18), QStringLiteral("#d9d9d9"));
    d.texte(10, 63, QStringLiteral("A - MONTANT DES OPÉRATIONS RÉALISÉES"), 10, true);
    d.texte(w - 30, 34, QStringLiteral("Néant"), 8, false, QStringLiteral("end"));
    d.texte(10, 78, QStringLiteral("OPÉRATIONS IMPOSABLES (H.T.)"), 8, true);
    d.texte(kSeparation + 8, 78, QStringLiteral("OPÉRATIONS NON IMPOSABLES"), 8, true);
    d.trait(kSeparation, 68, kSeparation, 230);
    d.bande(QRect(4, 238, w - 8, 18), QStringLiteral("#d9d9d9"));
    d.texte(10, 251, QStringLiteral("B - DÉCOMPTE DE LA TVA À PAYER"), 10, true);
    d.texte(10, 268, QStringLiteral("TVA BRUTE - Opérations réalisées en France métropolitaine"), 9, true);
    d.texte(557, 268, QStringLiteral("Base hors taxe"), 8, true, QStringLiteral("middle"));
    d.texte(667, 268, QStringLiteral("Taxe due"), 8, true, QStringLiteral("middle"));
    d.texte(10, 350, QStringLiteral("Opérations réalisées dans les DOM"), 8, true);
    d.texte(10, 630, QStringLiteral("TVA DÉDUCTIBLE"), 9, true);
    d.bande(QRect(4, 840, w - 8, 18), QStringLiteral("#d9d9d9"));
    d.texte(10, 853, QStringLiteral("CRÉDIT"), 10, true);
    d.texte(kSeparation + 8, 853, QStringLiteral("TAXE À PAYER"), 10, true);
    d.trait(kSeparation, 858, kSeparation, 1000);
    pied(d, 2);
}

void page3(Dessin& d, const QList<CelluleTVA>& cellules)
{
    entete(d, cellules, 3, true);
    const int w = d.taille().width();
    d.bande(QRect(4, 590, w - 8, 18), QStringLiteral("#d9d9d9"));
    d.texte(10, 603, QStringLiteral("TVA - OPÉRATIONS IMPOSABLES À UN TAUX PARTICULIER"), 10, true);
    d.texte(468, 620, QStringLiteral("Base hors taxe"), 8, true, QStringLiteral("middle"));
    d.texte(648, 620, QStringLiteral("Taxe due"), 8, true, QStringLiteral("middle"));
    pied(d, 3);
}

void page4(Dessin& d)
{
    const int w = d.taille().width();
    d.cadre(QRect(2, 2, w - 4, d.taille().height() - 4), 1.5);
    d.bande(QRect(4, 20, w - 8, 18), QStringLiteral("#d9d9d9"));
    d.texte(10, 33, QStringLiteral("TAXES ASSIMILÉES"), 10, true);
    d.texte(690, 50, QStringLiteral("Montant"), 8, true, QStringLiteral("middle"));
    pied(d, 4);
}

// Every cell's box, with its code and, for the first cell of a line, its number and caption.
void cases(Dessin& d, const QList<CelluleTVA>& cellules, int page)
{
    QList<CelluleTVA> dePage;
    for (const CelluleTVA& c : cellules)
        if (c.page == page) dePage << c;
    for (const CelluleTVA& c : dePage) {
        const QRect r = dansImage(c);
        d.caseFormulaire(r, c.nom);
        const bool montant = page != 1 && c.codeRubrique.size() == 2;
        // The approval number and the SIRET, printed in their boxes.
        if (c.a(CelluleTVA::Impression)) continue;
        if (!montant) continue;
        d.texte(r.x() - 3, r.bottom() - 2, c.codeRubrique, 7, true, QStringLiteral("end"), 0,
            QStringLiteral("#404040"));
        // The line's caption, left of its first box.
        // Page 2 has two columns of lines at its top (operations) and at its bottom (credit, tax).
        const bool deuxColonnes = page == 2 && (c.place.y() < 250 || c.place.y() > 850);
        const int gauche = deuxColonnes && r.x() > kSeparation ? kSeparation : 8;
        const bool premiere = std::none_of(dePage.begin(), dePage.end(), [&](const CelluleTVA& o) {
            return o.codeRubrique.size() == 2 && !o.a(CelluleTVA::Impression)
                && std::abs(o.place.y() - c.place.y()) < 5 && o.place.x() < c.place.x()
                && o.place.x() - kDecalage > gauche;
        });
        if (!premiere) continue;
        const int droite = r.x() - 20;
        const auto it = legendes().constFind(c.nom);
        QString numero;
        QString texte;
        if (it != legendes().constEnd()) {
            numero = QString::fromUtf8(it->numero);
            texte = QString::fromUtf8(it->texte);
        } else if (page == 3) {
            texte = QStringLiteral("Opérations imposables à un taux particulier");
        } else if (page == 4) {
            texte = QStringLiteral("Taxe assimilée");
        }
        if (!numero.isEmpty()) d.texte(gauche + 2, r.bottom() - 2, numero, 8, true);
        const int debut = gauche + (numero.isEmpty() ? 2 : 24);
        if (!texte.isEmpty() && droite > debut + 10)
            d.texte(debut, r.bottom() - 2, texte, 8, false, QStringLiteral("start"), droite - debut);
        // The dotted guide from the caption to the box.
        d.trait(debut, r.bottom() + 2, droite + 16, r.bottom() + 2, 0.3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage : tvapages <table des cellules> <dossier des images> [2008|2007]\n");
        return 2;
    }
    if (argc == 4) g_annee = QString::fromLocal8Bit(argv[3]);
    if (g_annee != QLatin1String("2008") && g_annee != QLatin1String("2007")) {
        std::fprintf(stderr, "tvapages : édition inconnue %s (2008 ou 2007)\n", argv[3]);
        return 2;
    }
    const vatreturn::Edition& edition
        = g_annee == QLatin1String("2007") ? vatreturn::Edition2007() : vatreturn::Edition2008();
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "impossible de lire %s\n", argv[1]);
        return 1;
    }
    QList<CelluleTVA> cellules;
    try {
        cellules = vatreturn::appliqueEdition(vatreturn::lisCellules(table.readAll()), edition);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QDir sortie(QString::fromLocal8Bit(argv[2]));
    for (int n = 1; n <= vatreturn::kNbPages2008; ++n) {
        Dessin d(vatreturn::taillePage(edition, n));
        switch (n) {
        case 1:
            page1(d, cellules);
            break;
        case 2:
            page2(d);
            break;
        case 3:
            page3(d, cellules);
            break;
        default:
            page4(d);
            break;
        }
        cases(d, cellules, n);
        QFile f(sortie.filePath(QStringLiteral("page%1.svg").arg(n)));
        if (!f.open(QIODevice::WriteOnly) || f.write(d.svg()) < 0) {
            std::fprintf(stderr, "impossible d'écrire %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
