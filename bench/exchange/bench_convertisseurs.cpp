// The converter plug-ins QorSage, qorEbpV3 and QorEBP, each converting a file of 1,000,000 lines to
// ECX (Sage: entry records of 26 values plus the chart; EBP: one entry line a line; EDI: the header,
// the chart, then entry lines; vouchers of 10 lines over ten journals), against a baseline in the
// same run doing the same output with nothing in between: the same document (checked by its size)
// written from its elements already in memory by the engine's ECX writer alone. Each side runs
// three times, in turn, and keeps its shortest time (a loaded machine makes single runs of a few
// tenths of a second vary by a third). Prints the processor time of each and the ratio (plug-in /
// baseline; target 2). Run on demand:
//   bench_convertisseurs [lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "exchange/ecrivainecx.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <libxml/xmlreader.h>

namespace {

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

constexpr int kJournaux = 10;
constexpr int kComptes = 10000;

// The source file of each plug-in: about `lignes` lines in all.
QByteArray montant(long i) { return QByteArray::number(10 + i % 1000) + ".25"; }

bool ecritSage(const QString& chemin, long lignes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("#FLG 000\r\n#VER 7\r\n");
    long ecrites = 2;
    for (int c = 0; c < kComptes && ecrites < lignes / 10; ++c, ecrites += 14) {
        QByteArray r = "#MPLG\r\n4" + QByteArray::number(c).rightJustified(5, '0') + "\r\n0\r\nCompte " + QByteArray::number(c) + "\r\n";
        for (int v = 3; v < 13; ++v)
            r += "0\r\n";
        f.write(r);
    }
    for (long i = 0; ecrites + 27 <= lignes; ++i, ecrites += 27) {
        const long piece = i / 10;
        const QByteArray v[26] = { "J" + QByteArray::number(piece % kJournaux), "15" + QByteArray::number(1 + piece % 12).rightJustified(2, '0') + "08", "",
            "R" + QByteArray::number(piece), "", "", "4" + QByteArray::number(i % kComptes).rightJustified(5, '0'), "", "", "",
            "Ligne " + QByteArray::number(i), "0", "", "", "", "0", i % 2 ? "1" : "0", montant(i / 2) };
        QByteArray r = "#MECG\r\n";
        for (const QByteArray& x : v)
            r += x + "\r\n";
        f.write(r);
    }
    return f.error() == QFile::NoError;
}

bool ecritEbpV3(const QString& chemin, long lignes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (long i = 0; i < lignes; ++i) {
        const long piece = i / 10;
        f.write(QByteArray::number(i + 1) + ",15" + QByteArray::number(1 + (piece / 1000) % 12).rightJustified(2, '0')
            + "2008,J" + QByteArray::number((piece / 100) % kJournaux) + ",4" + QByteArray::number(i % kComptes).rightJustified(5, '0')
            + ",,\"Ligne " + QByteArray::number(i) + "\",\"R" + QByteArray::number(piece) + "\"," + montant(i / 2) + ","
            + (i % 2 ? "C" : "D") + ",,,EUR\r\n");
    }
    return f.error() == QFile::NoError;
}

bool ecritEdi(const QString& chemin, long lignes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("ebp.edi\r\nASCII\r\n01\r\nSOCIETE\r\n01012008\r\n31122008\r\n");
    for (int c = 0; c < kComptes; ++c)
        f.write("C;4" + QByteArray::number(c).rightJustified(5, '0') + ";Compte " + QByteArray::number(c) + ";G\r\n");
    for (long i = 0; i < lignes - kComptes - 6; ++i) {
        const long piece = i / 10;
        f.write("E;4" + QByteArray::number(i % kComptes).rightJustified(5, '0') + ";15"
            + QByteArray::number(1 + (piece / 1000) % 12).rightJustified(2, '0') + "2008;J" + QByteArray::number((piece / 100) % kJournaux)
            + ";R" + QByteArray::number(piece) + "; ;Ligne " + QByteArray::number(i) + ";" + (i % 2 ? "C" : "D") + ";"
            + montant(i / 2) + ";;\r\n");
    }
    return f.error() == QFile::NoError;
}

// The document's elements in memory: depth, name, then attribute names and values.
struct Element
{
    int profondeur;
    QString nom;
    QStringList attributs;
};

bool charge(const QString& fichier, QVector<Element>& elements)
{
    xmlTextReaderPtr r = xmlReaderForFile(QFile::encodeName(fichier).constData(), nullptr, XML_PARSE_NONET);
    if (!r) return false;
    int etat = 1;
    while ((etat = xmlTextReaderRead(r)) == 1) {
        if (xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT || xmlTextReaderDepth(r) == 0) continue;
        Element e { xmlTextReaderDepth(r), QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstName(r))), {} };
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
            e.attributs << QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstName(r)))
                        << QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
        xmlTextReaderMoveToElement(r);
        elements.append(std::move(e));
    }
    xmlFreeTextReader(r);
    return etat == 0;
}

// The baseline: the same document by the engine's ECX writer alone.
bool ecrit(const QVector<Element>& elements, const QString& fichier)
{
    exchange::EcrivainECX w;
    if (!w.ouvre(fichier)) return false;
    QStringList ouverts;
    for (const Element& e : elements) {
        while (ouverts.size() >= e.profondeur)
            w.termine(ouverts.takeLast());
        w.commence(e.nom);
        ouverts << e.nom;
        for (qsizetype i = 0; i + 1 < e.attributs.size(); i += 2)
            w.attribut(e.attributs[i], e.attributs[i + 1]);
    }
    return w.ferme();
}

using Convertit = void(const char*, const char*, int);

int mesure(const QTemporaryDir& dir, const char* greffon, bool (*source)(const QString&, long), long lignes)
{
    const QString nom = QStringLiteral("%1, %2 lignes").arg(QLatin1String(greffon)).arg(lignes);
    const QString dossier = QFileInfo(QStringLiteral(VZ_DOSSIER_MOTEUR)).absoluteFilePath();
    void* g = ::dlopen(QFile::encodeName(dossier + u'/' + QLatin1String(greffon)).constData(), RTLD_NOW | RTLD_LOCAL);
    auto* f = g ? reinterpret_cast<Convertit*>(::dlsym(g, "ConvertFile2Ecx")) : nullptr;
    if (!f) return vzbench::echec(nom, QStringLiteral("module introuvable"));
    const QString entree = dir.filePath(QStringLiteral("source.txt"));
    const QString sortie = dir.filePath(QStringLiteral("module.ecx"));
    const QString base = dir.filePath(QStringLiteral("base.ecx"));
    if (!source(entree, lignes)) return vzbench::echec(nom, QStringLiteral("fichier source non écrit"));
    constexpr int kTours = 3;
    double tModule = 0, tBase = 0;
    QVector<Element> elements;
    for (int tour = 0; tour < kTours; ++tour) {
        QFile::remove(sortie);
        double debut = cpuMs();
        f(QFile::encodeName(entree).constData(), QFile::encodeName(sortie).constData(), 0);
        const double module = cpuMs() - debut;
        tModule = tour == 0 ? module : std::min(tModule, module);
        if (tour == 0 && (!QFileInfo::exists(sortie) || !charge(sortie, elements)))
            return vzbench::echec(nom, QStringLiteral("conversion échouée"));
        QFile::remove(base);
        debut = cpuMs();
        const bool fait = ecrit(elements, base);
        const double ecriture = cpuMs() - debut;
        tBase = tour == 0 ? ecriture : std::min(tBase, ecriture);
        if (!fait || QFileInfo(sortie).size() != QFileInfo(base).size())
            return vzbench::echec(nom, QStringLiteral("document de référence différent"));
    }
    const double ratio = tModule / tBase;
    std::printf("%-50s module %9.1f ms   écrivain seul %9.1f ms   rapport %5.2f  (cible 2.0) %s   %lld éléments\n",
        qPrintable(nom), tModule, tBase, ratio, ratio <= 2.0 ? "ok" : "AU-DESSUS", static_cast<long long>(elements.size()));
    vzbench::mesure(qPrintable(QStringLiteral("conversion %1 en ECX").arg(QLatin1String(greffon))), ratio, 2.0);
    QFile::remove(entree);
    QFile::remove(sortie);
    QFile::remove(base);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    // The engine first, as the program has it: the plug-ins' services are its own.
    if (!::dlopen(VZ_DOSSIER_MOTEUR "/libQORECX.so", RTLD_NOW | RTLD_GLOBAL))
        return vzbench::echec(QStringLiteral("convertisseurs"), QStringLiteral("moteur introuvable"));
    QTemporaryDir dir;
    int echecs = 0;
    echecs += mesure(dir, "QorSage.so", ecritSage, lignes);
    echecs += mesure(dir, "qorEbpV3.so", ecritEbpV3, lignes);
    echecs += mesure(dir, "QorEBP.so", ecritEdi, lignes);
    return echecs ? 1 : 0;
}
