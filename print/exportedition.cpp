/*
 * Turns the text controls of a printed edition into an XML file, a quoted comma-separated text
 * file or a spreadsheet workbook. The shared state is the engine's EtatExport: DebutExportEdition
 * sets the mode and path, CommenceDocumentExport reads them to open the outputs, pages and blocks
 * follow, and FinExportEdition writes what is left and releases everything. Controls are grouped
 * into rows by vertical position, whether they come from XML blocks or directly as a list. Text
 * rows go to the output as the job runs, while spreadsheet rows wait in a temporary file, because
 * columns can be fixed only once every cell has been measured.
 */
#include "print/exportedition.h"

#include "core/etat.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "print/classeur.h"
#include "print/etat.h"
#include "print/imprimante.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace print {

namespace {
    const QString TitreEnregistreExport = QStringLiteral("Enregistrer l'édition sous");
    constexpr int ColonnesTableurMinimum = 10;
    constexpr int LongueurCelluleTableur = 255;

    EtatExport& etatExport() { return etat().Export; }

    // Text that is not a whole number counts as 0, as QString::toInt gives it.
    int attributEntier(const qorxml::Element& e, const char* attribut)
    {
        return e.GetAttribute(QString::fromLatin1(attribut)).toInt();
    }

    // A row being built: haut and bas are the first and last lines its controls cover together,
    // both included; controles holds indexes into the caller's places.
    struct RangExport
    {
        int haut = 0;
        int bas = 0;
        QList<qsizetype> controles;
    };

    // Where a text control stands: its left, top and height.
    struct PlaceExport
    {
        int x = 0;
        int y = 0;
        int h = 0;
    };

    // The rows of a block's text controls: by X, gathered into rows of controls that meet
    // vertically, top to bottom, each row's controls (their indexes) in the order they joined.
    QList<QList<qsizetype>> rangsDesPlaces(const QList<PlaceExport>& places)
    {
        // Indexes are sorted rather than places, so the result still refers to the caller's list;
        // the stable sort keeps controls with the same x in the order they were given.
        QList<qsizetype> ordre(places.size());
        for (qsizetype i = 0; i < ordre.size(); ++i) ordre[i] = i;
        std::stable_sort(ordre.begin(), ordre.end(), [&places](qsizetype a, qsizetype b) { return places[a].x < places[b].x; });
        // Whether the control meets [c, d] vertically.
        const auto rencontre = [&places](qsizetype k, int c, int d) {
            return !(places[k].y + places[k].h < c || places[k].y > d);
        };
        QList<RangExport> rangs;
        for (const qsizetype controle : ordre) {
            const int c = places[controle].y;
            const int d = c + places[controle].h;
            // The last line the control covers: y 10 and height 20 give c = 10, d = 30, e = 29. A
            // control starting at 30 therefore does not join that row, whose bas is 29.
            const int e = d - 1;
            qsizetype place = -1;
            bool rejoint = false;
            for (qsizetype i = 0; i < rangs.size(); ++i) {
                RangExport& r = rangs[i];
                if (r.bas >= c && d >= r.haut) {
                    // Meeting the row's span is not enough, each of its controls must be met. With
                    // controls at 10 (height 20) and 29 (height 20) the row spans 10 to 48; a
                    // control at 40 of height 10 falls in that span, but the first control ends at
                    // 30, so it is refused.
                    const auto autre = std::find_if(r.controles.cbegin(), r.controles.cend(),
                        [&rencontre, c, d](qsizetype k) { return !rencontre(k, c, d); });
                    if (autre == r.controles.cend()) {
                        r.haut = std::min(r.haut, c);
                        r.bas = std::max(r.bas, e);
                        r.controles << controle;
                        rejoint = true;
                        break;
                    }
                    // The first place found is kept, and the search goes on: a later row may still
                    // take the control.
                    if (place < 0) place = i > 0 && d < places[*autre].y ? i - 1 : i;
                } else if (d < r.haut) {
                    // The control ends above this row, so the search stops; unless an earlier row
                    // already gave a place, the new row goes just before this one.
                    if (place < 0) place = i;
                    break;
                }
            }
            if (rejoint) continue;
            RangExport nouveau;
            nouveau.haut = c;
            nouveau.bas = e;
            nouveau.controles << controle;
            // With no place found, the new row goes last.
            if (place >= 0)
                rangs.insert(place, nouveau);
            else
                rangs << nouveau;
        }
        QList<QList<qsizetype>> lignes;
        for (const RangExport& r : rangs) lignes << r.controles;
        return lignes;
    }

    // One line of comma-separated text: each value between quotes, its quotes doubled.
    QString ligneTexte(const QStringList& valeurs)
    {
        // An empty value still gives a pair of quotes, so the values after it keep their rank: a"b
        // followed by an empty text gives "a""b","".
        QString ligne;
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            if (i > 0) ligne += u',';
            ligne += u'"' + DoubleGuillemets(valeurs[i]) + u'"';
        }
        return ligne;
    }

    void ajouteLigne(QByteArray& octets, const QString& ligne)
    {
        octets += codepage::toCp1252(ligne);
        octets += "\r\n";
    }

    void erreurExport(const QString& description)
    {
        core::MsgBoite(QStringLiteral("!#Une erreur est survenue lors de l'export : ") + description, QStringLiteral("Erreur"));
    }

    // The text file replaces the old one only once it is whole; a file that could not be opened
    // or written fails at the end, as a whole document written at once would.
    std::shared_ptr<QSaveFile> ouvreTexte(const QString& chemin)
    {
        auto f = std::make_shared<QSaveFile>(win::cheminLinux(chemin));
        f->open(QIODevice::WriteOnly);
        return f;
    }

    // The write's result is not tested: QSaveFile remembers a failed write and refuses the commit
    // in termineTexte.
    void ecritLignes(QSaveFile& f, const qorxml::Document& document)
    {
        if (!f.isOpen()) return;
        QByteArray octets;
        for (const QString& ligne : LignesTexteExport(document)) ajouteLigne(octets, ligne);
        f.write(octets);
    }

    // Writes the buffered rows, then the document's, and only then commits, which is what puts the
    // new file in place of the old. A file that never opened, or a write that failed earlier,
    // surfaces here as an error.
    void termineTexte(QSaveFile& f, QByteArray& tampon, const qorxml::Document& document)
    {
        if (f.isOpen()) f.write(tampon);
        tampon.clear();
        ecritLignes(f, document);
        if (!f.isOpen() || !f.commit()) vb::leveErreur(vb::ErrAccesFichier);
    }

    qorxml::Document documentExport(const QString& titre)
    {
        qorxml::Document d;
        d.CreateRoot(QStringLiteral("Edition")).SetAttribute(QStringLiteral("Titre"), titre);
        return d;
    }

    // A cell of the spreadsheet's table: its text, alignment and extent across.
    struct CelluleTableur
    {
        QString texte;
        QChar alignement = u'L';
        int x0 = 0;
        int x1 = 0;
    };

    CelluleTableur celluleTableur(const QString& texte, int cadrage, int x, int w)
    {
        CelluleTableur k;
        // Quotes are doubled before the cut, so each one uses two of the 255 characters.
        k.texte = DoubleGuillemets(texte).left(LongueurCelluleTableur);
        // Bit 1 (centred) wins over bit 2 (right), so a cadrage of 3 is centred; neither bit means
        // left.
        k.alignement = (cadrage & 1) ? u'C' : (cadrage & 2) ? u'R' : u'L';
        k.x0 = x;
        // The right edge is included: x 10 and width 20 give 10 to 29.
        k.x1 = x + w - 1;
        return k;
    }

    // The rows of cells of every block of the document.
    template <class F> void rangsTableur(const qorxml::Document& document, F&& rang)
    {
        for (const qorxml::Element& page : document.Root().Children(QStringLiteral("Page")))
            for (const qorxml::Element& bloc : page.Children(QStringLiteral("Bloc")))
                for (const QList<qorxml::Element>& controles : LignesBloc(bloc)) {
                    QList<CelluleTableur> cellules;
                    for (const qorxml::Element& c : controles)
                        cellules << celluleTableur(c.GetAttribute(QStringLiteral("Texte")), attributEntier(c, "Cadrage"),
                            attributEntier(c, "X"), attributEntier(c, "W"));
                    rang(cellules);
                }
    }

    // The spreadsheet's columns: the widest row, at least 10, share the extent of all cells. Every
    // row is measured first; the rows are then placed in their order, a cell pushed aside by
    // another moving the start of the column it takes for the rows after it.
    class ColonnesTableur
    {
    public:
        // Widens the column count and the extent to take in this row. m_premier makes the first
        // cell set both edges, otherwise the initial zeros would count as a position.
        void mesure(const QList<CelluleTableur>& r)
        {
            m_n = std::max(m_n, int(r.size()));
            for (const CelluleTableur& k : r) {
                m_a = m_premier ? k.x0 : std::min(m_a, k.x0);
                m_b = m_premier ? k.x1 : std::max(m_b, k.x1);
                m_premier = false;
            }
        }
        // To be called after the last mesure and before the first place. Cells running from 100 to
        // 599 over 10 columns give a width of 50 and starts at 100, 150, up to 550.
        void fixe()
        {
            m_w = double(m_b - m_a + 1) / m_n;
            m_debuts.clear();
            for (int k = 0; k < m_n; ++k) m_debuts << int(std::lround(m_a + k * m_w));
        }
        int colonnes() const { return m_n; }
        // A row's texts by column (at least as many as the columns).
        QList<QString> place(const QList<CelluleTableur>& r)
        {
            // Placing changes m_debuts, so rows must come here once each and in their printed
            // order; another order would give other columns.
            const int n = m_n;
            QList<QString> ligne(n);
            QList<bool> prise(n, false);
            for (const CelluleTableur& k : r) {
                // A left-aligned cell is located by its left edge, a centred or right-aligned one
                // by its middle.
                const int p = k.alignement == u'L' ? k.x0 : (k.x0 + k.x1) / 2;
                // The even width gives a first guess, then the starts moved by earlier rows can
                // push it right. With starts at 100, 150, 200, a cell at 170 falls in column 1; if
                // an earlier row moved the start of column 2 to 160, it goes to column 2.
                int col = std::clamp(int(std::floor((p - m_a) / m_w)), 0, n - 1);
                while (col < n - 1 && m_debuts.value(col + 1) < p) ++col;
                int cible = col;
                while (cible < ligne.size() && prise[cible]) ++cible;
                // No free column remains to the right, so this row grows past n rather than lose a
                // text; callers must use the size of the returned list, not colonnes().
                if (cible >= ligne.size()) {
                    ligne << QString();
                    prise << false;
                    cible = int(ligne.size()) - 1;
                }
                // The cell was pushed out of its column, so the one it takes now starts at its
                // position. Two left-aligned cells at 155 and 160 both aim at column 1 (150 to
                // 199): the second takes column 2, whose start goes from 200 to 160.
                if (cible != col) {
                    while (m_debuts.size() <= cible) m_debuts << p;
                    m_debuts[cible] = p;
                }
                ligne[cible] = k.texte;
                prise[cible] = true;
            }
            return ligne;
        }

    private:
        int m_n = ColonnesTableurMinimum;
        int m_a = 0;
        int m_b = 0;
        bool m_premier = true;
        double m_w = 1;
        QList<int> m_debuts;
    };
} // namespace

// The rows of a spreadsheet export as they come, in a temporary file of the private temporary
// folder, until the extent of every cell is known.
class TableurExport
{
public:
    // If the file has no name or does not open, the stream is left without a device; that is the
    // sign ajoute and termine test, and the error is reported by termine alone.
    TableurExport()
        : m_fichier(NouveauFichierTemporaire(QStringLiteral("TAB"), QStringLiteral("tmp")))
    {
        if (!m_fichier.fileName().isEmpty() && m_fichier.open(QIODevice::ReadWrite | QIODevice::Truncate))
            m_flux.setDevice(&m_fichier);
    }
    // Owns the temporary file and deletes it; copying is forbidden, as two objects would otherwise
    // remove the same file.
    ~TableurExport()
    {
        if (!m_fichier.fileName().isEmpty()) m_fichier.remove();
    }
    TableurExport(const TableurExport&) = delete;
    TableurExport& operator=(const TableurExport&) = delete;

    // Measures and counts the row even when it cannot be stored. The stored form is the number of
    // cells, then text, alignment, x0 and x1 for each; termine reads exactly this order and these
    // types, so both must change together.
    void ajoute(const QList<CelluleTableur>& rang)
    {
        m_colonnes.mesure(rang);
        ++m_rangs;
        if (!m_flux.device()) return;
        m_flux << qint32(rang.size());
        for (const CelluleTableur& k : rang) m_flux << k.texte << k.alignement << qint32(k.x0) << qint32(k.x1);
    }
    void ajouteDocument(const qorxml::Document& document)
    {
        rangsTableur(document, [this](const QList<CelluleTableur>& r) { ajoute(r); });
    }
    // The rows so far and those of the document, written as a workbook at chemin.
    bool termine(const qorxml::Document& document, const QString& chemin, QString& erreur)
    {
        ajouteDocument(document);
        // Tested before the workbook is created, so a job that is too long leaves no partial
        // sheet.
        if (m_rangs > Classeur::LignesMaximum) {
            erreur = QStringLiteral("trop de lignes pour une feuille de calcul");
            return false;
        }
        // The rows must have been written without error and flushed before the file is read again
        // from its start.
        if (!m_flux.device() || m_flux.status() != QDataStream::Ok || !m_fichier.flush() || !m_fichier.seek(0)) {
            erreur = QStringLiteral("le fichier temporaire du classeur ne peut être écrit");
            return false;
        }
        m_flux.resetStatus();
        // The document's last rows are measured by now, so the columns can be fixed and the second
        // pass can place the cells.
        m_colonnes.fixe();
        ClasseurEnFlux classeur(chemin);
        QList<CelluleTableur> rang;
        for (qint64 i = 0; i < m_rangs; ++i) {
            qint32 n = 0;
            m_flux >> n;
            // rang is reused from row to row, so one row at a time is in memory; a negative count
            // is taken as 0.
            rang.resize(std::max(0, n));
            for (CelluleTableur& k : rang) {
                qint32 x0 = 0;
                qint32 x1 = 0;
                m_flux >> k.texte >> k.alignement >> x0 >> x1;
                k.x0 = x0;
                k.x1 = x1;
            }
            // A short or damaged read stops before the row is placed; the same status is tested
            // after the loop to report it.
            if (m_flux.status() != QDataStream::Ok) break;
            const QList<QString> ligne = m_colonnes.place(rang);
            // Workbook rows and columns count from 1, the lists from 0.
            for (qsizetype c = 0; c < ligne.size(); ++c) classeur.EcritTexte(int(i) + 1, int(c) + 1, ligne[c]);
        }
        if (m_flux.status() != QDataStream::Ok) {
            erreur = QStringLiteral("le fichier temporaire du classeur ne peut être relu");
            return false;
        }
        return classeur.Termine(erreur);
    }

private:
    QFile m_fichier;
    // Declared after m_fichier, so it is destroyed before the file it points to.
    QDataStream m_flux;
    ColonnesTableur m_colonnes;
    qint64 m_rangs = 0;
};

// False means there is nothing to export: unknown mode, or no file chosen. The spreadsheet asks
// for no path, since FinExportEdition writes it to a temporary file and opens it.
bool DebutExportEdition(int mode)
{
    EtatExport& x = etatExport();
    x.ModeExport = mode;
    x.CheminExport.clear();
    if (mode != ExportXml && mode != ExportTableur && mode != ExportTexte) return false;
    if (mode == ExportTableur) return true;
    return DemandeFichierExport();
}

// The old path is cleared first and a refusal leaves it empty, so a path from an earlier export is
// never used again by mistake.
bool DemandeFichierExport()
{
    EtatExport& x = etatExport();
    x.CheminExport.clear();
    const QString extension = x.ModeExport == ExportTableur ? QStringLiteral("xls")
        : x.ModeExport == ExportTexte                       ? QStringLiteral("txt")
                                                            : QStringLiteral("xml");
    QString fichier;
    if (!etat().services().DemandeFichierExport(fichier, extension, TitreEnregistreExport)) fichier.clear();
    x.CheminExport = fichier;
    return !x.CheminExport.isEmpty();
}

// XML reads the path at the end of the job, but text opens its file in CommenceDocumentExport:
// once that file is open, a path given here no longer changes where the text goes.
void FixeCheminExport(const QString& fichier)
{
    etatExport().CheminExport = fichier;
}

QString DonneCheminExport()
{
    return etatExport().CheminExport;
}

int DonneModeExport()
{
    return etatExport().ModeExport;
}

// Needs the mode, and for text the path, already set. Outputs left by an earlier job are dropped
// here; a text file among them that was not committed leaves its target untouched.
void CommenceDocumentExport(const TravailImpression& travail)
{
    EtatExport& x = etatExport();
    x.Document = documentExport(travail.Titre.isEmpty()
            ? QString(core::programme().TitreApplication + QStringLiteral(" - "))
            : QString(QStringLiteral(" \"") + travail.Titre + u'"'));
    x.Page = qorxml::Element();
    x.Bloc = qorxml::Element();
    x.Flux.reset();
    x.Tampon.clear();
    x.Tableur.reset();
    if (x.ModeExport == ExportTexte && !x.CheminExport.isEmpty()) x.Flux = ouvreTexte(x.CheminExport);
    if (x.ModeExport == ExportTableur) x.Tableur = std::make_shared<TableurExport>();
}

void NouvellePageExport()
{
    EtatExport& x = etatExport();
    if (x.Document.Root().IsNothing()) return;
    // Text and spreadsheet exports write out the page just finished and start a new document with
    // the same title, so memory holds one page. An XML export keeps all its pages, as the whole
    // document is saved at the end.
    if ((x.Flux || x.Tableur) && !x.Page.IsNothing()) {
        if (x.Flux) ecritLignes(*x.Flux, x.Document);
        if (x.Tableur) x.Tableur->ajouteDocument(x.Document);
        x.Document = documentExport(x.Document.Root().GetAttribute(QStringLiteral("Titre")));
    }
    x.Page = x.Document.Root().AppendChild(QStringLiteral("Page"));
    x.Bloc = qorxml::Element();
}

// Gives an empty element when no page has been started, so NouvellePageExport must come first.
qorxml::Element NouveauBlocExport(const QString& nom, const QString& nomCourt, double y)
{
    EtatExport& x = etatExport();
    if (x.Page.IsNothing()) return {};
    x.Bloc = x.Page.AppendChild(QStringLiteral("Bloc"));
    x.Bloc.SetAttribute(QStringLiteral("Nom"), nom);
    x.Bloc.SetAttribute(QStringLiteral("NomCourt"), nomCourt);
    x.Bloc.SetAttribute(QStringLiteral("Y"), vb::Variant(y));
    return x.Bloc;
}

// True when AjouteBlocTexteExport may be called: one of the two outputs it writes to exists.
bool ExportTexteDirect()
{
    return etatExport().Flux != nullptr || etatExport().Tableur != nullptr;
}

// Call only when ExportTexteDirect is true: without a spreadsheet, a full buffer goes to Flux,
// which is used without a null test. The rows skip the XML document entirely.
void AjouteBlocTexteExport(const QList<ControleTexteExport>& controles)
{
    EtatExport& x = etatExport();
    QList<PlaceExport> places;
    places.reserve(controles.size());
    for (const ControleTexteExport& c : controles) places << PlaceExport { c.x, c.y, c.h };
    if (x.Tableur) {
        for (const QList<qsizetype>& rang : rangsDesPlaces(places)) {
            QList<CelluleTableur> cellules;
            for (const qsizetype k : rang)
                cellules << celluleTableur(controles[k].texte, controles[k].cadrage, controles[k].x, controles[k].w);
            x.Tableur->ajoute(cellules);
        }
        return;
    }
    for (const QList<qsizetype>& rang : rangsDesPlaces(places)) {
        QStringList valeurs;
        for (const qsizetype k : rang) valeurs << controles[k].texte;
        ajouteLigne(x.Tampon, ligneTexte(valeurs));
    }
    // Written by pieces of some tens of kilobytes: few writes, little memory.
    constexpr qsizetype TailleTampon = 64 * 1024;
    // Rows accumulate across blocks; termineTexte writes whatever stays below the limit. If the
    // file did not open the bytes are dropped, and the failure is reported at the end.
    if (x.Tampon.size() >= TailleTampon) {
        if (x.Flux->isOpen()) x.Flux->write(x.Tampon);
        x.Tampon.clear();
    }
}

// The comparison is exact, case included.
bool EstControleTexte(const QString& type)
{
    static const QStringList textes { QStringLiteral("RTF"), QStringLiteral("CHAMP"), QStringLiteral("RUBR"),
        QStringLiteral("FORMULE"), QStringLiteral("LABEL"), QStringLiteral("DATA") };
    return textes.contains(type);
}

QString DoubleGuillemets(const QString& texte)
{
    return QString(texte).replace(u'"', QStringLiteral("\"\""));
}

// Controls of other types are left out before the rows are formed, so they neither appear in a row
// nor affect the grouping.
QList<QList<qorxml::Element>> LignesBloc(const qorxml::Element& bloc)
{
    QList<qorxml::Element> controles;
    QList<PlaceExport> places;
    for (const qorxml::Element& c : bloc.Children(QStringLiteral("Control")))
        if (EstControleTexte(c.GetAttribute(QStringLiteral("Type")))) {
            // Both lists grow together: an index returned by rangsDesPlaces in places is the same
            // control in controles.
            controles << c;
            places << PlaceExport { attributEntier(c, "X"), attributEntier(c, "Y"), attributEntier(c, "H") };
        }
    QList<QList<qorxml::Element>> lignes;
    for (const QList<qsizetype>& rang : rangsDesPlaces(places)) {
        QList<qorxml::Element> ligne;
        for (const qsizetype k : rang) ligne << controles[k];
        lignes << ligne;
    }
    return lignes;
}

QStringList LignesTexteExport(const qorxml::Document& document)
{
    QStringList lignes;
    for (const qorxml::Element& page : document.Root().Children(QStringLiteral("Page")))
        for (const qorxml::Element& bloc : page.Children(QStringLiteral("Bloc")))
            for (const QList<qorxml::Element>& rang : LignesBloc(bloc)) {
                QStringList valeurs;
                for (const qorxml::Element& c : rang) valeurs << c.GetAttribute(QStringLiteral("Texte"));
                lignes << ligneTexte(valeurs);
            }
    return lignes;
}

// The spreadsheet as an XML table, built in memory with the same measuring and placing as
// TableurExport. All rows are measured, then all are placed, and only then are the columns
// written.
qorxml::Document DocumentTableurExport(const qorxml::Document& document)
{
    // The rows of every block with their cells.
    QList<QList<CelluleTableur>> rangs;
    ColonnesTableur colonnesTableur;
    rangsTableur(document, [&](const QList<CelluleTableur>& r) {
        colonnesTableur.mesure(r);
        rangs << r;
    });
    colonnesTableur.fixe();

    qorxml::Document d;
    qorxml::Element racine = d.CreateRoot(QStringLiteral("Document"));
    racine.AppendChild(QStringLiteral("SOURCE"));
    qorxml::Element colonnes = racine.AppendChild(QStringLiteral("COLUMNS"));
    qorxml::Element lignes = racine.AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS"));
    int colonnesTotal = colonnesTableur.colonnes();
    QList<QList<QString>> places;
    for (const QList<CelluleTableur>& r : rangs) {
        places << colonnesTableur.place(r);
        // A row can come back longer than the measured count, so the total is known only after the
        // last one is placed.
        colonnesTotal = std::max(colonnesTotal, int(places.constLast().size()));
    }
    for (int k = 1; k <= colonnesTotal; ++k) {
        qorxml::Element c = colonnes.AppendChild(QStringLiteral("COLUMN"));
        c.SetAttribute(QStringLiteral("NAME"), QString::number(k));
        c.SetAttribute(QStringLiteral("TYPE"), QStringLiteral("string"));
        c.SetAttribute(QStringLiteral("LABEL"), QStringLiteral(" "));
        c.SetAttribute(QStringLiteral("SCALE"), QStringLiteral("0"));
    }
    // Short rows are filled up to the total, so each ROW has as many C elements as there are
    // COLUMN ones; an empty cell keeps its element, without text, to hold its position.
    for (QList<QString>& ligne : places) {
        while (ligne.size() < colonnesTotal) ligne << QString();
        qorxml::Element row = lignes.AppendChild(QStringLiteral("ROW"));
        for (const QString& texte : ligne) {
            qorxml::Element c = row.AppendChild(QStringLiteral("C"));
            if (!texte.isEmpty()) c.SetText(texte);
        }
    }
    return d;
}

// For a document whose rows were not streamed: termine adds them itself, so the temporary store
// starts empty.
bool EcritTableurExport(const qorxml::Document& document, const QString& chemin, QString& erreur)
{
    TableurExport tableur;
    return tableur.termine(document, chemin, erreur);
}

// Writes document after the rows already sent out, so for a streamed export it should hold only
// what has not been written yet. Failures raised as vb::Erreur are shown to the user and do not
// reach the caller. An XML export without a path writes nothing and shows no message.
void FinExportEdition(const qorxml::Document& document)
{
    EtatExport& x = etatExport();
    core::ecran().PointeurSouris(core::PointeurSablier);
    try {
        if (x.ModeExport == ExportTableur) {
            const QString chemin = NouveauFichierTemporaire(QStringLiteral("EXP"), QStringLiteral("xlsx"));
            if (chemin.isEmpty()) vb::leveErreur(vb::ErrAccesFichier, QStringLiteral("Le fichier du classeur ne peut être créé."));
            QString erreur;
            const bool ecrit = x.Tableur ? x.Tableur->termine(document, chemin, erreur)
                                         : EcritTableurExport(document, chemin, erreur);
            // Deletes the temporary row file before the workbook is opened or the error raised;
            // chemin is a separate file and stays.
            x.Tableur.reset();
            if (!ecrit) vb::leveErreur(vb::ErrAccesFichier, erreur);
            etat().services().OuvreTableur(chemin);
        } else if (x.ModeExport == ExportTexte)
            termineTexte(x.Flux ? *x.Flux : *ouvreTexte(x.CheminExport), x.Tampon, document);
        else if (!x.CheminExport.isEmpty())
            document.Save(x.CheminExport);
    } catch (const vb::Erreur& erreur) {
        erreurExport(erreur.description());
    }
    // Reached after success and after a vb::Erreur alike. Releasing a text file that was not
    // committed discards its new content and leaves the old file as it was.
    x.Flux.reset();
    x.Tampon.clear();
    x.Tableur.reset();
    core::ecran().PointeurSouris(core::PointeurDefaut);
    x.ModeExport = ExportXml;
}

} // namespace print
