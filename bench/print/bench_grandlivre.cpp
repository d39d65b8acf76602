// A general ledger printed to PDF by the edition run against reading the same rows through the
// data engine, in the same run: the ledger's model (page header, foot with the total carried
// forward, account header, detail with its running balance, account total, grand total) and its
// script walk the entries of 20,000 accounts; the baseline opens the same query and reads the same
// fields of every row. Peak memory is taken after a tenth of the lines and after all of them.
// The PDF goes through our own writer (the model's faces are standard ones); with "qt" after the
// number of lines, through Qt's PDF engine instead, to compare the two.
// The same edition is also run into a device that only counts what it is given (its fonts
// measured as fixed-pitch), so that the engine's own work per record is seen apart from the PDF's.
// Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_grandlivre [lines] [qt|compte]; with
// "compte" only the run into the counting device and the baseline (to profile the engine alone).

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/print/pagespdf.h"
#include "bench/print/grandlivre.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "platform/win/machine.h"
#include "print/peripherique.h"
#include "print/rendu.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using namespace vzbench::grandlivre;

long picKo()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// An A4 device at the PDF's resolution whose surface only counts the texts and the strokes.
class SurfaceCompteur : public print::SurfaceBloc
{
public:
    void selectionne(const print::DescriptionFonte& fonte) override { m_hauteur = std::max(1, std::abs(fonte.hauteur)); }
    QSize mesure(const QString& texte) const override
    {
        return texte.isEmpty() ? QSize(0, 0) : QSize(int(texte.size()) * m_hauteur / 2, m_hauteur);
    }
    void dessine(int, int, const QString& texte, int, const QRect&) override { caracteres += texte.size(); }
    void decoupe(const QRect&) override { ++traits; }
    void peint(const QRect&, long) override { ++traits; }
    void couleurTexte(long) override { }
    void rectangle(const QRect&, long, int, long, int) override { ++traits; }
    void ligne(const QPoint&, const QPoint&, long, int) override { ++traits; }
    bool image(const QByteArray&, const QRect&) override { return true; }
    qint64 caracteres = 0;
    qint64 traits = 0;

private:
    int m_hauteur = 1;
};

class PeripheriqueCompteur : public print::Peripherique
{
public:
    explicit PeripheriqueCompteur(SurfaceCompteur& surface)
        : m_surface(surface)
    {
    }
    print::MesuresPeripherique mesures() const override
    {
        print::MesuresPeripherique m;
        m.pointsParPouceX = m.pointsParPouceY = 600;
        m.largeurPhysique = m.largeurImprimable = 4961;
        m.hauteurPhysique = m.hauteurImprimable = 7016;
        return m;
    }
    bool debutDocument(const QString&, const QString&) override { return true; }
    bool debutPage() override
    {
        ++pages;
        m_pageOuverte = true;
        return true;
    }
    void finPage() override { m_pageOuverte = false; }
    bool finDocument() override { return true; }
    void abandonne() override { }
    void texte(int, int, const QString& t, const print::Fonte&) override { m_surface.caracteres += t.size(); }
    int largeurTexte(const QString& t, const print::Fonte& f) const override { return int(t.size() * f.taille * 4); }
    print::SurfaceBloc* surface() override { return m_pageOuverte ? &m_surface : nullptr; }
    print::SurfaceBloc* surfaceMesure() override { return &m_surface; }
    int pages = 0;

private:
    SurfaceCompteur& m_surface;
    bool m_pageOuverte = false;
};

class FabriqueCompteur : public print::FabriquePeripheriques
{
public:
    std::unique_ptr<print::Peripherique> cree(const print::DemandePeripherique&) override
    {
        return std::make_unique<PeripheriqueCompteur>(surface);
    }
    SurfaceCompteur surface;
};

// Qt's PDF engine whatever the faces.
class FabriqueQt : public print::FabriquePeripheriquesQt
{
public:
    std::unique_ptr<print::Peripherique> cree(const print::DemandePeripherique& demande) override
    {
        if (demande.genre == print::GenreSortie::Pdf) return print::creePeripheriquePdfQt(demande.paysage);
        return print::FabriquePeripheriquesQt::cree(demande);
    }
};

bool parQt = false;

double imprime(const QString& fichier, int lignes, print::FabriquePeripheriques* compteur = nullptr)
{
    print::FabriquePeripheriquesQt standard;
    FabriqueQt qt;
    print::FabriquePeripheriques& fabrique =
        compteur ? *compteur : parQt ? static_cast<print::FabriquePeripheriques&>(qt) : standard;
    return Imprime(QStringLiteral("P"), lignes, fabrique,
        [&fichier](print::Etat&, print::TravailImpression& t, Services&) { t.FichierPDF = fichier; });
}

// What a read of the rows saw: the rows and the characters of their accounts and labels.
struct Lu
{
    long rangees = 0;
    qsizetype caracteres = 0;
};
Lu lu;

double lit(dao::Database& db, int lignes)
{
    const double d = vzbench::cpuMs();
    dao::Recordset rs = db.OpenRecordset(Requete(lignes), dao::dbOpenSnapshot, dao::dbReadOnly);
    double total = 0;
    qsizetype longueur = 0;
    const QStringList champs { QStringLiteral("Numero"), QStringLiteral("Compte"), QStringLiteral("Libelle"),
        QStringLiteral("Debit"), QStringLiteral("Credit") };
    QList<dao::Field> f;
    for (const QString& c : champs) f << rs(c);
    while (!rs.Eof()) {
        total += vb::CDbl(f[0].Value()) + vb::CDbl(f[3].Value()) - vb::CDbl(f[4].Value());
        longueur += vb::CStr(f[1].Value()).size() + vb::CStr(f[2].Value()).size();
        rs.MoveNext();
        ++lu.rangees;
    }
    rs.Close();
    lu.caracteres = longueur;
    if (total == 42) std::printf("\n");
    return vzbench::cpuMs() - d;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lignes = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    parQt = argc > 2 && QByteArray(argv[2]) == "qt";
    QTemporaryDir dossier;
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    dao::Database db = dao::DBEngine().CreateDatabase(dossier.filePath(QStringLiteral("bench.mdb")));
    Remplit(db, lignes, 20000);
    core::base().DbDossier = db;
    const QString pdf = dossier.filePath(QStringLiteral("grandlivre.pdf"));

    // The baseline is read twice after the editions (so that it leaves the peak of memory alone),
    // the faster counting: what the caches keep of an earlier read counts for neither side.
    const bool compteSeul = argc > 2 && QByteArray(argv[2]) == "compte";
    const auto litReference = [&db, lignes] {
        const double premiere = lit(db, lignes);
        lu = Lu();
        return std::min(premiere, lit(db, lignes));
    };
    FabriqueCompteur compteur;
    if (compteSeul) {
        const double sansPdf = imprime(pdf, lignes, &compteur);
        const double lecture = litReference();
        if (lu.rangees != lignes || compteur.surface.caracteres < lu.caracteres) {
            core::base().DbDossier = dao::Database();
            return vzbench::echec(QStringLiteral("grand livre vers un périphérique qui compte"),
                QStringLiteral("%1 lignes lues sur %2, %3 caractères imprimés pour %4 lus")
                    .arg(lu.rangees)
                    .arg(lignes)
                    .arg(compteur.surface.caracteres)
                    .arg(lu.caracteres));
        }
        std::printf("Grand livre de %d lignes vers un périphérique qui compte   moteur %9.0f ms   lecture des lignes %9.0f ms   "
                    "rapport %5.2f\n",
            lignes, sansPdf, lecture, sansPdf / lecture);
        vzbench::mesureIndicative("grand livre vers un périphérique qui compte", sansPdf / lecture);
        core::base().DbDossier = dao::Database();
        return 0;
    }
    const double moteurDixieme = imprime(pdf, lignes / 10);
    const long picDixieme = picKo();
    const double moteur = imprime(pdf, lignes);
    const long pic = picKo();
    const double sansPdf = imprime(pdf + QStringLiteral(".compte"), lignes, &compteur);
    const double lecture = litReference();
    // Both sides went through every line: the edition printed at least each line's account and
    // label, on pages of its PDF.
    const qsizetype pages = vzbench::pagesPdf(pdf);
    if (lu.rangees != lignes || compteur.surface.caracteres < lu.caracteres || pages < 1) {
        core::base().DbDossier = dao::Database();
        return vzbench::echec(QStringLiteral("grand livre en PDF"),
            QStringLiteral("%1 lignes lues sur %2, %3 caractères imprimés pour %4 lus, %5 pages")
                .arg(lu.rangees)
                .arg(lignes)
                .arg(compteur.surface.caracteres)
                .arg(lu.caracteres)
                .arg(pages));
    }
    std::printf("Grand livre de %d lignes en PDF%s (%lld octets)   moteur %9.0f ms   lecture des lignes %9.0f ms   "
                "rapport %5.2f (cible <= 3.0)\n",
        lignes, parQt ? " par Qt" : "", QFile(pdf).size(), moteur, lecture, moteur / lecture);
    std::printf("Le même vers un périphérique qui compte (%lld caractères)    moteur %9.0f ms   lecture des lignes %9.0f ms   "
                "rapport %5.2f\n",
        compteur.surface.caracteres, sansPdf, lecture, sansPdf / lecture);
    std::printf("Mémoire de crête : %d lignes %ld Ko (moteur %.0f ms), %d lignes %ld Ko   rapport %4.2f (cible <= 1.2)\n",
        lignes / 10, picDixieme, moteurDixieme, lignes, pic, double(pic) / double(picDixieme));
    vzbench::mesure(parQt ? "grand livre en PDF par Qt" : "grand livre en PDF", moteur / lecture, 3.0);
    vzbench::mesureIndicative("grand livre vers un périphérique qui compte", sansPdf / lecture);
    vzbench::mesure("mémoire de crête, 10 fois plus de lignes", double(pic) / double(picDixieme), 1.2);
    // To look at the file: VZ_BENCH_PDF=<path> keeps a copy.
    if (const QString copie = qEnvironmentVariable("VZ_BENCH_PDF"); !copie.isEmpty()) {
        QFile::remove(copie);
        QFile::copy(pdf, copie);
    }
    core::base().DbDossier = dao::Database();
    return 0;
}
