// The VAT return's rubric set on a busy quarter: a data file of 100,000 LIGNE rows (the program's
// form: Windows-1252, declared) filled into the 2008 rubric set (resources/tva/rubriques-2008.xml
// when it is there, else a set of the same shape built here: the header, about a hundred and thirty
// number rubrics, two hundred lines on the French chart's VAT and revenue roots, totals fed by
// dependencies), against the XML scanner alone reading the same file and the four attributes of
// every row: processor time, best of five. Then `Archive` of the filled set against the same bytes
// written as safely by hand (a new file beside the target, one write, synced to the disk, renamed
// over the previous result: what Archive promises), a hundred times each, best of five: the goal
// is on processor time, as the sync and the rename cost the system's processor time on both sides;
// the wall time is shown beside it. Writing the bytes raw over the file (no sync, no rename) is
// shown for information. Prints the times and the ratios (fill / scanner, goal 3; Archive / safe
// write by hand, goal 2).
//   bench_vatreturn [rows, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"

#include "vatreturn/calcultva.h"

#include "core/servicesecran.h"
#include "platform/xml/scanner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// The rate types and categories of the VAT codes, and the roots the lines look at.
const char* const kTaux[] = { "1", "2", "3", "4", "5" };
const char* const kRacines[] = { "706", "707", "708", "7085", "4457", "44571", "44566", "44562", "4452", "44567", "6" };

QByteArray definitionsConstruites()
{
    QByteArray d = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><RUBRIQUESTVA><IMPRIME CODE=\"CA3\">";
    for (const char* c : { "AADATEDEBUT", "AADATEFIN" }) d += QByteArray("<RUBRIQUE CODE=\"") + c + "\" TYPE=\"D\"/>";
    d += "<RUBRIQUE CODE=\"AADEFINITIVE\"/><RUBRIQUE CODE=\"HD\"><DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"HG\"/></RUBRIQUE>";
    for (const char* c : { "AATRESORNOM", "AATRESORADRESSE", "AATRESORADRESSESUITE", "AATRESORCPVILLE", "AARECETTE",
             "AANUMDOSSIER", "AACLE", "AACDI", "AACODESERVICE", "AAREGIME", "AAPERIODE", "AAPERIODEDECL", "AATIERSNOM",
             "AATIERSADRESSE", "AATIERSADRESSESUITE", "AATIERSCPVILLE", "AAAPE", "AAINTRACOMMUNAUTAIRE" })
        d += QByteArray("<RUBRIQUE CODE=\"") + c + "\" TYPE=\"T\"/>";
    int n = 0;
    for (const char* racine : kRacines) {
        for (const char* taux : kTaux) {
            for (int cat = 1; cat <= 2; ++cat) {
                const QByteArray code = "R" + QByteArray::number(++n);
                const bool taxe = racine[0] == '4';
                const QByteArray total = taxe ? (racine[3] == '7' || racine[3] == '2' ? "GH" : "HG") : "BASES";
                d += "<RUBRIQUE CODE=\"" + code + "\"><LIGNE COMPTE=\"" + racine + "\" TYPETAUX=\"" + taux
                    + "\" CATEGORIEAV=\"" + QByteArray::number(cat) + "\" SENS=\"-1\" TYPECUMUL=\"1\"/><LIGNE COMPTE=\""
                    + racine + "\" TYPETAUX=\"" + taux + "\" CATEGORIEAV=\"" + QByteArray::number(cat)
                    + "\" SENS=\"1\" TYPECUMUL=\"-1\"/><DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"" + total + "\"/></RUBRIQUE>";
            }
        }
    }
    d += "<RUBRIQUE CODE=\"BASES\"/><RUBRIQUE CODE=\"GH\"><DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"KA\"/>"
         "<DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"JA\" SENS=\"-1\"/></RUBRIQUE><RUBRIQUE CODE=\"HG\">"
         "<DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"KA\" SENS=\"-1\"/><DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"JA\"/>"
         "</RUBRIQUE><RUBRIQUE CODE=\"JA\" CONDITION=\"POSITIF\"/><RUBRIQUE CODE=\"KA\" CONDITION=\"POSITIF\"/>";
    return d + "</IMPRIME></RUBRIQUESTVA>";
}

QByteArray donnees(int lignes)
{
    QByteArray d = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<DONNEESTVA>\n"
                   "<PARAMS CREDITTVA=\"250\" DATEDEBUT=\"2008-01-01\" DATEFIN=\"2008-03-31\" DEFINITIVE=\"0\">"
                   "<TRESORERIE NOM=\"SIE\" REGIME=\"RT\"/><TIERS NOM=\"Le C\x9Cur d'Or\"/></PARAMS>\n<DONNEES>\n";
    const char* const comptes[] = { "706000000", "707100000", "445710000", "445660000", "445620000", "601000000", "708500000", "445200000" };
    for (int i = 0; i < lignes; ++i) {
        const double montant = (i % 2 ? -1 : 1) * (10 + (i * 7919 % 100000) / 100.0);
        d += "<LIGNE COMPTE=\"" + QByteArray(comptes[i % 8]) + "\" TAUXTVA=\"19.6\" TYPETAUX=\"" + kTaux[i % 5]
            + "\" CATEGORIEAV=\"" + QByteArray::number(1 + i % 2) + "\" MONTANT=\"" + QByteArray::number(montant, 'f', 2) + "\"/>\n";
    }
    return d + "</DONNEES>\n</DONNEESTVA>\n";
}

class Silencieux : public core::ServicesEcran
{
public:
    int MontreMessage(const core::BoiteMessage&) override { return 1; }
};

// The XML scanner alone, reading what the fill reads of each row.
class Lecteur : public qorxml::ScannerEvents
{
public:
    explicit Lecteur(const qorxml::Scanner& s)
        : m_s(s)
    {
    }
    void StartTag(const QString& nom) override { lit(nom); }
    void EmptyTag(const QString& nom) override { lit(nom); }
    long lignes = 0;
    qsizetype longueur = 0;

private:
    void lit(const QString& nom)
    {
        if (nom != QLatin1String("LIGNE")) return;
        ++lignes;
        for (const char* a : { "COMPTE", "TYPETAUX", "CATEGORIEAV", "MONTANT" }) longueur += m_s.GetAttribute(QLatin1String(a)).size();
    }
    const qorxml::Scanner& m_s;
};

double processeur()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double horloge()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The best time of five runs, in seconds, on the clock given.
double meilleur(const std::function<void()>& travail, double (*temps)() = processeur)
{
    double mieux = 1e300;
    for (int i = 0; i < 5; ++i) {
        const double debut = temps();
        travail();
        mieux = std::min(mieux, temps() - debut);
    }
    return mieux;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lignes = argc > 1 ? std::atoi(argv[1]) : 100000;
    Silencieux ecran;
    core::installeEcran(&ecran);
    QTemporaryDir dir;
    const QString rubriques2008 = QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml");
    const bool contenu2008 = QFile::exists(rubriques2008);
    const QString fichierRubriques = contenu2008 ? rubriques2008 : dir.filePath(QStringLiteral("rubriques.xml"));
    const QString fichierDonnees = dir.filePath(QStringLiteral("DonneesTVA.xml"));
    {
        QFile f(fichierDonnees);
        if (!f.open(QIODevice::WriteOnly) || f.write(donnees(lignes)) < 0) return vzbench::echec(QStringLiteral("remplissage"), QStringLiteral("données non écrites"));
        if (!contenu2008) {
            QFile r(fichierRubriques);
            if (!r.open(QIODevice::WriteOnly) || r.write(definitionsConstruites()) < 0)
                return vzbench::echec(QStringLiteral("remplissage"), QStringLiteral("définitions non écrites"));
        }
    }
    std::printf("Jeu de rubriques : %s ; %d lignes de données (%lld octets)\n",
        contenu2008 ? "resources/tva/rubriques-2008.xml" : "construit par le banc", lignes,
        static_cast<long long>(QFile(fichierDonnees).size()));

    // The scanner alone.
    long lues = 0;
    const double scanner = meilleur([&] {
        qorxml::Scanner s;
        Lecteur l(s);
        s.SetHost(&l);
        s.SetFilename(fichierDonnees);
        s.Execute();
        lues = l.lignes;
    });
    if (lues != lignes) return vzbench::echec(QStringLiteral("remplissage / scanner"), QStringLiteral("le scanner n'a pas lu toutes les lignes"));

    // The fill, each run on a set built anew from the definitions (the build is not timed).
    std::unique_ptr<vatreturn::TCalculTVA> calcul;
    double remplissage = 1e300;
    try {
        for (int i = 0; i < 5; ++i) {
            calcul = std::make_unique<vatreturn::TCalculTVA>();
            calcul->m_FichierRubriques = fichierRubriques;
            calcul->m_FichierDonnees = fichierDonnees;
            calcul->m_FichierResultat = dir.filePath(QStringLiteral("Resultat.xml"));
            calcul->CreateRubriques();
            const double debut = processeur();
            calcul->FillRubriques();
            remplissage = std::min(remplissage, processeur() - debut);
        }
    } catch (const std::exception& e) {
        return vzbench::echec(QStringLiteral("remplissage / scanner"), QString::fromUtf8(e.what()));
    }
    if (!calcul->Rempli() || calcul->GetRubriqueByIdLong(QStringLiteral("CA3AAPERIODE"))->GetAsString() != QLatin1String("73108"))
        return vzbench::echec(QStringLiteral("remplissage / scanner"), QStringLiteral("le jeu n'est pas rempli"));
    int nonNulles = 0;
    for (int i = 0; i < calcul->Count(); ++i)
        if (calcul->Rubrique(i).Type() == 'N' && calcul->Rubrique(i).GetAsDouble() != 0) ++nonNulles;
    if (nonNulles < 10) return vzbench::echec(QStringLiteral("remplissage / scanner"), QStringLiteral("trop peu de rubriques calculées"));
    std::printf("%d rubriques dont %d montants non nuls\n", calcul->Count(), nonNulles);
    std::printf("Scanner seul : %.3f s ; remplissage : %.3f s (processeur)\n", scanner, remplissage);
    vzbench::mesure("remplissage / scanner seul", remplissage / scanner, 3);

    // The result file: Archive against the same bytes written raw, each a hundred times.
    const QByteArray octets = calcul->TexteResultat();
    const QString brut = dir.filePath(QStringLiteral("Brut.xml"));
    bool archive = true;
    const auto archiver = [&] {
        for (int i = 0; i < 100; ++i) archive = calcul->Archive() && archive;
    };
    bool ecrit = true;
    const auto ecrireBrut = [&] {
        for (int i = 0; i < 100; ++i) {
            QFile f(brut);
            ecrit = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size() && ecrit;
        }
    };
    // The same promise kept by hand: a new file beside the target, the bytes in one write, synced,
    // then renamed over the previous one.
    const QString sur = dir.filePath(QStringLiteral("Sur.xml"));
    bool ecritSur = true;
    const auto ecrireSur = [&] {
        const QByteArray cible = QFile::encodeName(sur);
        const QByteArray aCote = cible + ".tmp";
        for (int i = 0; i < 100; ++i) {
            const int fd = ::open(aCote.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            const bool ok = fd >= 0 && ::write(fd, octets.constData(), size_t(octets.size())) == octets.size()
                && ::fsync(fd) == 0;
            if (fd >= 0) ::close(fd);
            ecritSur = ok && ::rename(aCote.constData(), cible.constData()) == 0 && ecritSur;
        }
    };
    const double tempsArchive = meilleur(archiver);
    const double tempsSur = meilleur(ecrireSur);
    const double tempsBrut = meilleur(ecrireBrut);
    const double murArchive = meilleur(archiver, horloge);
    const double murSur = meilleur(ecrireSur, horloge);
    const double murBrut = meilleur(ecrireBrut, horloge);
    const auto contenu = [](const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (!archive || !ecrit || !ecritSur || contenu(calcul->m_FichierResultat) != octets
        || contenu(sur) != octets || contenu(brut) != octets)
        return vzbench::echec(QStringLiteral("Archive / écriture sûre à la main"),
            QStringLiteral("un fichier résultat n'a pas les octets attendus"));
    std::printf("Résultat de %lld octets, 100 fois : Archive %.4f s ; écriture sûre à la main %.4f s ; "
                "écriture brute %.4f s "
                "(processeur) ; Archive %.4f s ; écriture sûre %.4f s ; écriture brute %.4f s (horloge)\n",
        static_cast<long long>(octets.size()), tempsArchive, tempsSur, tempsBrut, murArchive, murSur,
        murBrut);
    vzbench::mesure("Archive / écriture sûre à la main", tempsArchive / tempsSur, 2);
    vzbench::mesureIndicative("Archive / écriture sûre à la main (horloge)", murArchive / murSur);
    vzbench::mesureIndicative("Archive / écriture brute sans synchronisation", tempsArchive / tempsBrut);
    core::installeEcran(nullptr);
    return 0;
}
