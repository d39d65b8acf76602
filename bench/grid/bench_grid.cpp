// The grid against its baselines, in the same run, on the same data: prints each time and the
// ratio (grid / baseline) with its target. Run on demand (offscreen):
//   QT_QPA_PLATFORM=offscreen bench_grid

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/etat.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/convention.h"
#include "platform/win/machine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// The best of a few runs of each, in turns, so that the machine's load falls on both alike.
std::pair<double, double> paire(int fois, const std::function<void()>& grille, const std::function<void()>& base)
{
    // Both minimums start above any real time, so the first turn replaces them. The pair comes
    // back grid first, and callers unpack it in that order.
    double a = 1e300, b = 1e300;
    for (int i = 0; i < fois; ++i) {
        double d = vzbench::cpuMs();
        grille();
        a = std::min(a, vzbench::cpuMs() - d);
        d = vzbench::cpuMs();
        base();
        b = std::min(b, vzbench::cpuMs() - d);
    }
    // The minimum drops the turns slowed by a first run or by other processes; with `fois` at 3,
    // two bad turns out of three still leave a good figure.
    return { a, b };
}

// Shared by `ligne`, which gives it the verdict on each measure, and by `main`, which returns its
// code as the exit status.
vzbench::Controles controles;

// Prints the measure when both sides did the same work, its failure otherwise.
void ligne(const char* nom, double g, double b, double cible, bool memeTravail = true, const QString& pourquoi = {})
{
    // A ratio between two sides that did different work means nothing, so on disagreement the line
    // is neither printed nor recorded.
    if (!controles.accord(QString::fromUtf8(nom), memeTravail, pourquoi)) return;
    std::printf("%-46s grille %9.2f ms   base %9.2f ms   rapport %5.2f (cible <= %.1f)\n", nom, g, b, g / b, cible);
    vzbench::mesure(nom, g / b, cible);
}

// The grid's event host. It answers with constants and does no work, so what is timed is the grid
// raising its events and not a window's handling of them.
class Hote : public grid::EvenementsScroll
{
public:
    void LigneGotFocus(const QString&) override { }
    bool LigneLostFocus(const QString&) override { return true; }
    void CelluleGotFocus(const QString&) override { }
    int CelluleLostFocus(const QString&) override { return -1; }
};

// The one form all the grids of the run are set on in turn: a picture to draw in, a scroll bar and
// an input control, handed to each `Grille`.
class frmBanc : public forms::Form
{
public:
    frmBanc()
        : Form(QStringLiteral("frmBanc"))
    {
    }
    forms::PictureBox Picture { this, QStringLiteral("Picture") };
    forms::VScrollBar Barre { this, QStringLiteral("Barre") };
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };

protected:
    void Construit() override
    {
        Move(0, 0, 16000, 11500);
        // Sizes carry a factor of 15 per pixel. The height is 41 rows of 16 plus 20, or 676
        // pixels, and the width is 1000, which holds 12 columns of 80 (960). The page measure
        // below counts the cells lying wholly inside this picture, so shrinking it makes that
        // check fail.
        Picture.Move(0, 0, 15000, 16 * 15 * 41 + 20 * 15);
        Picture.BackColor(0xFFFFFF);
    }
};

// Builds a column placed in the grid. `champ` names the recordset field it shows and stays empty
// for memory grids, whose values are set with `DonneeL`. Here type 0 goes with labels and type 1
// with amounts.
grid::ColonnePtr colonne(const QString& id, int largeur, int type, const QString& champ = {})
{
    auto c = std::make_shared<grid::Colonne>();
    c->Identifiant = id;
    c->TitreLong = id;
    c->Largeur = largeur;
    c->Localisation = grid::localisation::Grille;
    c->TypeSaisie(type);
    c->Champ = champ;
    return c;
}

// A grid wired to the form's controls, ready for its columns. Callers then add the columns and
// call `FinParam` before they load or fill it.
struct Grille
{
    explicit Grille(frmBanc& f, long style, int maxLigne)
        : ecran(f, f.Picture, f.Saisie, &f.Barre)
    {
        g.ecran(&ecran);
        g.Form(&hote);
        // The line focus events are switched on for all the grids, so moving from line to line
        // includes the cost of raising them.
        g.Style(style | grid::style::LigneGotFocus | grid::style::LigneLostFocus);
        g.Maxligne(maxLigne);
        g.TypeParametrage(QStringLiteral("01BANC"));
    }
    // The order of these members matters: `g` is given the addresses of the screen and the host,
    // and being declared last it is destroyed first, while both still exist.
    grid::EcranForms ecran;
    Hote hote;
    grid::Scroll g;
};

QString texte(int i)
{
    static const char* mots[] = { "Facture", "Avoir", "Règlement", "Achat", "Vente", "Escompte", "Remise", "Frais" };
    // 7919 is odd, so the eight words come round in turn: 1 gives index 7, "Frais", 2 gives 6,
    // "Remise", 3 gives 5, "Escompte". No word holds an apostrophe, which matters because the text
    // goes unescaped between quotes in an INSERT.
    return QString::fromUtf8(mots[(i * 7919) % 8]) + QLatin1Char(' ') + QString::number((i * 104729) % 100000);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this has to come first. It
    // replaces any value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vb::reinitialiseConvention();
    // Declared before the database and the form driver, so these directories are removed after
    // those objects are destroyed.
    QTemporaryDir dir, machine;
    win::definitRacineMachine(machine.path());
    forms::Pilote pilote;
    auto& f = forms::Instance<frmBanc>();
    f.Show();
    forms::DoEvents();
    const int tours = 3;

    // ------------------------------------------------ a recordset grid over 32767 rows
    const QString chemin = dir.filePath(QStringLiteral("Banc.mdb"));
    dao::Database base = dao::DBEngine().CreateDatabase(chemin);
    base.Execute(QStringLiteral("CREATE TABLE Ecr (Num LONG, Compte TEXT(13), Libelle TEXT(30), Montant DOUBLE)"));
    // One transaction holds all the inserts, which spares a commit per row. This filling is not
    // timed.
    dao::DBEngine().Workspaces(0).BeginTrans();
    for (int i = 1; i <= grid::LignesMax; ++i)
        base.Execute(QStringLiteral("INSERT INTO Ecr VALUES (%1, '%2', '%3', %4)")
                         .arg(i)
                         .arg(401000 + i % 900)
                         .arg(texte(i))
                         .arg(i % 1000));
    dao::DBEngine().Workspaces(0).CommitTrans();
    // `Num` is unique, so the order is fully determined and both sides walk the same sequence.
    const QString sql = QStringLiteral("SELECT * FROM Ecr ORDER BY Num");
    {
        long lusGrille = 0, lusBase = 0;
        auto [g, b] = paire(
            tours,
            [&] {
                // The grid is built and destroyed inside the timed function, so its setup, its
                // columns and its release count along with the loading.
                Grille r(f, grid::style::Recordset, 0);
                r.g.DataBase(base);
                r.g.AddCol(colonne(QStringLiteral("CPT"), 80, 4, QStringLiteral("Compte")));
                r.g.AddCol(colonne(QStringLiteral("LIB"), 200, 0, QStringLiteral("Libelle")));
                r.g.AddCol(colonne(QStringLiteral("MT"), 90, 1, QStringLiteral("Montant")));
                r.g.FinParam();
                r.g.MajEcran(-1);
                r.g.JeuEnregistrement(sql);
                // The grid reads all its rows at loading; then to its last line.
                r.g.Deplacement(grid::deplacement::Derniere);
                lusGrille = r.g.CurMaxLigne();
            },
            [&] {
                // The function runs once per turn; without this reset three turns would count
                // 98301 rows instead of 32767.
                lusBase = 0;
                dao::Recordset rs = base.OpenRecordset(sql, dao::dbOpenForwardOnly);
                for (; !rs.Eof(); rs.MoveNext()) ++lusBase;
                rs.Close();
            });
        ligne("JeuEnregistrement et fin de 32767 lignes", g, b, 2, lusGrille == grid::LignesMax && lusBase == grid::LignesMax,
            QStringLiteral("grille %1 lignes, base %2, attendu %3").arg(lusGrille).arg(lusBase).arg(grid::LignesMax));
        long signetsLus = 0;
        // Isolates the data engine's share of the loading above: a dynaset walked with one
        // bookmark kept per row, against the same forward-only count.
        auto [d, f2] = paire(
            tours,
            [&] {
                dao::Recordset rs = base.OpenRecordset(sql, dao::dbOpenDynaset);
                QList<QByteArray> signets;
                while (!rs.Eof()) {
                    signets.append(rs.Bookmark());
                    rs.MoveNext();
                }
                rs.Close();
                signetsLus = signets.size();
            },
            [&] {
                lusBase = 0;
                dao::Recordset rs = base.OpenRecordset(sql, dao::dbOpenForwardOnly);
                for (; !rs.Eof(); rs.MoveNext()) ++lusBase;
                rs.Close();
            });
        ligne("  (dont : parcours du dynaset et signets)", d, f2, 2, signetsLus == lusBase && lusBase == grid::LignesMax,
            QStringLiteral("%1 signets pour %2 lignes").arg(signetsLus).arg(lusBase));
    }

    // ------------------------------------------------ sorting 30,000 memory lines
    const int n = 30000;
    // The type also picks the column: 0 sorts column 1, the texts, and 1 sorts column 2, the
    // amounts, hence `type + 1` below.
    for (const int type : { 0, 1 }) {
        Grille m(f, grid::style::Memoire, n);
        m.g.AddCol(colonne(QStringLiteral("LIB"), 200, 0));
        m.g.AddCol(colonne(QStringLiteral("MT"), 90, 1));
        m.g.FinParam();
        m.g.MajEcran(0);
        for (int i = 1; i <= n; ++i) {
            m.g.DonneeL(i, 1, texte(i));
            m.g.DonneeL(i, 2, double((i * 7919) % 50000) / 7);
        }
        m.g.MajEcran(-1);
        const QString cheminCles = dir.filePath(QStringLiteral("Cles.mdb"));
        QStringList ordreBase;
        auto [g, b] = paire(
            tours, [&] { m.g.TriScroll(type + 1, 0); },
            [&] {
                // The baseline sorts through an index: the keys are inserted into an indexed
                // table, then read back in index order. It has a workspace of its own, so its
                // transaction stays apart from the default one.
                dao::Workspace ws = dao::DBEngine().CreateWorkspace(QStringLiteral("Base"));
                dao::Database c = ws.CreateDatabase(cheminCles);
                c.Execute(type == 0 ? QStringLiteral("CREATE TABLE K (Cle TEXT(50), Ligne LONG)")
                                    : QStringLiteral("CREATE TABLE K (Cle DOUBLE, Ligne LONG)"));
                c.Execute(QStringLiteral("CREATE INDEX Cle ON K (Cle)"));
                dao::Recordset rs = c.OpenRecordset(QStringLiteral("K"), dao::dbOpenTable);
                rs.setIndex(QStringLiteral("Cle"));
                ws.BeginTrans();
                for (int i = 1; i <= n; ++i) {
                    rs.AddNew();
                    rs(QStringLiteral("Cle")) = m.g.DonneeL(i, type + 1);
                    rs(QStringLiteral("Ligne")) = i;
                    rs.Update();
                }
                ws.CommitTrans();
                ordreBase.clear();
                for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ordreBase.append(vb::CStr(rs(QStringLiteral("Cle")).Value()));
                rs.Close();
                c.Close();
                ws.Close();
                // The next turn creates the database again at the same path, so the file must go,
                // and only once the recordset, database and workspace are closed.
                QFile::remove(cheminCles);
            });
        // Both sides put the same keys in the same order.
        QStringList ordreGrille;
        // The sort moves the lines themselves, so reading them from 1 to `n` gives the sorted
        // order. Keys are compared as text and line numbers are not, so equal keys may fall in
        // either order.
        for (int i = 1; i <= n; ++i) ordreGrille.append(vb::CStr(m.g.DonneeL(i, type + 1)));
        qsizetype ecart = 0;
        while (ecart < std::min(ordreGrille.size(), ordreBase.size()) && ordreGrille[ecart] == ordreBase[ecart]) ++ecart;
        ligne(type == 0 ? "Tri de 30000 lignes sur un texte" : "Tri de 30000 lignes sur un montant", g, b, 1.5,
            ordreGrille == ordreBase,
            QStringLiteral("ordres différents à la ligne %1 (%2 clés triées par la grille, %3 par la base)")
                .arg(ecart + 1)
                .arg(ordreGrille.size())
                .arg(ordreBase.size()));
    }

    // ------------------------------------------------ one page of 40 lines of 12 columns
    {
        Grille p(f, grid::style::Memoire, 40);
        p.g.HauteurLigne(16);
        for (int i = 1; i <= 12; ++i) p.g.AddCol(colonne(QStringLiteral("C%1").arg(i), 80, i % 2));
        p.g.FinParam();
        p.g.MajEcran(0);
        for (int l = 1; l <= 40; ++l)
            for (int i = 1; i <= 12; ++i) p.g.DonneeL(l, i, i % 2 ? vb::Variant(double(l * i) / 3) : vb::Variant(texte(l * i)));
        p.g.MajEcran(-1);
        QStringList textes;
        QList<QRect> zones;
        for (int l = 1; l <= 40; ++l)
            for (int i = 1; i <= 12; ++i) {
                // `zoneTexte` takes the column first, `DonneeL` the line first. Places and texts
                // are gathered before the timing, so the baseline pays for drawing alone.
                const QRect r = p.g.zoneTexte(i, l);
                zones.append(r);
                textes.append(vb::CStr(p.g.DonneeL(l, i)));
            }
        QImage image(f.Picture.widget()->size(), QImage::Format_ARGB32_Premultiplied);
        qsizetype dessines = 0;
        // A single page is short work, so it gets nine turns instead of three.
        auto [g, b] = paire(
            tours * 3, [&] { p.g.Refresh(false); },
            [&] {
                QPainter d(&image);
                d.fillRect(image.rect(), Qt::white);
                d.setFont(f.Picture.widget()->font());
                dessines = 0;
                for (int k = 0; k < textes.size(); ++k, ++dessines) d.drawText(zones[k], Qt::AlignLeft | Qt::AlignVCenter, textes[k]);
            });
        // The baseline draws every cell the grid shows: each has its place on the page.
        qsizetype visibles = 0;
        // A cell counts if its rectangle is valid and lies wholly inside the picture; 40 lines of
        // 12 columns must give 480.
        for (const QRect& z : zones) visibles += z.isValid() && f.Picture.widget()->rect().contains(z);
        ligne("Une page de 40 lignes de 12 colonnes", g, b, 2, dessines == 480 && visibles == 480,
            QStringLiteral("%1 cellules dessinées, %2 visibles sur 480").arg(dessines).arg(visibles));
    }

    // ------------------------------------------------ one line down, near the top and near the end
    {
        Grille m(f, grid::style::Memoire, n);
        m.g.AddCol(colonne(QStringLiteral("LIB"), 200, 0));
        m.g.AddCol(colonne(QStringLiteral("MT"), 90, 1));
        m.g.FinParam();
        m.g.MajEcran(0);
        for (int i = 1; i <= n; ++i) {
            m.g.DonneeL(i, 1, texte(i));
            m.g.DonneeL(i, 2, double(i));
        }
        m.g.MajEcran(-1);
        m.g.Refresh();
        m.g.GotFocus();
        // From a line of the view to the next one, near the top and near the end: the same work.
        auto mouvements = [&](int depuis) {
            // Brings the line into view when the function is made, before the clock starts; the
            // returned function then only steps between two neighbouring lines.
            m.g.CurLig(depuis + 1);
            return [&m, depuis] {
                for (int k = 0; k < 100; ++k) {
                    m.g.CurLig(depuis);
                    m.g.Deplacement(grid::deplacement::Bas);
                }
            };
        };
        // The turns are written out here instead of using `paire`, because the positioning done by
        // `mouvements` must stay outside the timed part.
        double fin = 1e300, debut = 1e300;
        bool arrivees = true;
        for (int i = 0; i < tours; ++i) {
            auto a = mouvements(29990);
            double d = vzbench::cpuMs();
            a();
            fin = std::min(fin, vzbench::cpuMs() - d);
            // Each series must end one line below its start, 29991 here and 11 below; one miss in
            // any turn fails the whole measure.
            arrivees = arrivees && m.g.CurLig() == 29991;
            auto b = mouvements(10);
            d = vzbench::cpuMs();
            b();
            debut = std::min(debut, vzbench::cpuMs() - d);
            arrivees = arrivees && m.g.CurLig() == 11;
        }
        // Both sides are the grid itself: the "grille" figure is the moves near the end and the
        // "base" figure those near the top. A ratio near 1 shows that the cost of a step does not
        // grow with the line number.
        ligne("Ligne suivante en 29990 / en 10 (100 fois)", fin, debut, 1.2, arrivees,
            QStringLiteral("la ligne suivante n'est pas atteinte"));
    }
    // Each grid lives in a block or function already left by now, so none still refers to the
    // form's controls when it is unloaded.
    forms::Unload(f);
    return controles.code();
}
