// A company folder of 200 MB (ten files of text-like rows) backed up as a set of volumes of
// 1,457,664 bytes on a fake floppy unit, against a baseline in the same run writing the single
// archive of the same folder; then restored from the set against the restore of the single
// archive (each restore the best of two, in turn). Prints the processor time of each and the
// ratios (set / single archive; target 1.5).
// Run on demand:
//   bench_volumes [megabytes, 200 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "company/archivezip.h"
#include "company/volumes.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr qint64 TailleDisquette = 1457664;

// The floppies of unit E: the one in the unit is its folder, the others wait in a box.
struct Disquettes
{
    QString unite, boite;
    int courant = 1;
    void sort()
    {
        QDir().rename(unite, boite + QString::number(courant));
    }
    void vierge(int n)
    {
        sort();
        QDir().mkpath(unite);
        courant = n;
    }
    void met(int n)
    {
        sort();
        QDir().rename(boite + QString::number(n), unite);
        courant = n;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int megaoctets = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("dossier de %1 Mo sur disquettes").arg(megaoctets);
    QDir().mkpath(dir.filePath(QStringLiteral("machine")));
    win::definitRacineMachine(dir.filePath(QStringLiteral("machine")));
    const QString source = dir.filePath(QStringLiteral("SOC1"));
    QDir().mkpath(source);
    QStringList noms;
    quint32 x = 2008;
    for (int i = 0; i < 10; ++i) {
        QFile f(source + QStringLiteral("/Table%1.mdb").arg(i));
        if (!f.open(QIODevice::WriteOnly)) return vzbench::echec(mesure, QStringLiteral("dossier"));
        QByteArray ligne;
        while (f.size() < qint64(megaoctets) * 100000) {
            ligne.clear();
            for (int j = 0; j < 2000; ++j) {
                x = x * 1103515245u + 12345u;
                ligne += "Piece " + QByteArray::number(x >> 20) + ";401" + QByteArray::number((x >> 8) % 997)
                    + ";Fournisseur;" + QByteArray::number((x >> 4) % 100000) + ",37\r\n";
            }
            f.write(ligne);
        }
        noms << f.fileName().section(u'/', -1);
    }
    const QString unite = dir.filePath(QStringLiteral("unite"));
    QDir().mkpath(unite);
    QFile ini(dir.filePath(QStringLiteral("machine/lecteurs.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return vzbench::echec(mesure, QStringLiteral("lecteurs.ini"));
    ini.write(("[E]\nDossier=" + unite + "\nType=Amovible\nTaille=" + QString::number(TailleDisquette) + "\n").toUtf8());
    ini.close();
    Disquettes d { unite, dir.filePath(QStringLiteral("boite/")) };
    QDir().mkpath(d.boite);
    const QString sourceWin = win::cheminWindows(source);

    // The baseline: the single archive, written then extracted.
    const QString seule = win::cheminWindows(dir.filePath(QStringLiteral("seule.zip")));
    const double t0 = vzbench::cpuMs();
    if (!company::EcritArchiveZip(sourceWin, noms, seule).ok()) return vzbench::echec(mesure, QStringLiteral("archive seule"));
    const double ecritureSeule = vzbench::cpuMs() - t0;
    // The set: the archive written aside then cut onto the floppies; joined back then extracted.
    const QString aside = win::cheminWindows(dir.filePath(QStringLiteral("SOC1.vol")));
    int volumes = 0;
    const double t2 = vzbench::cpuMs();
    company::ResultatZip r = company::EcritArchiveZip(sourceWin, noms, aside);
    if (r.ok())
        r = company::EcritVolumes(win::cheminLinux(aside), QStringLiteral("E:\\"), QStringLiteral("SOC1.zip"),
            [&](int n) {
                d.vierge(n);
                return true;
            },
            &volumes);
    QFile::remove(win::cheminLinux(aside));
    const double ecritureJeu = vzbench::cpuMs() - t2;
    if (!r.ok()) return vzbench::echec(mesure, QStringLiteral("jeu de disquettes : code %1").arg(r.code));
    // The two restores in turn, twice, each output removed before the next: the best of each.
    double lectureSeule = 1e300, lectureJeu = 1e300;
    const QString sortie = dir.filePath(QStringLiteral("sortie"));
    for (int tour = 0; tour < 2; ++tour) {
        QDir(sortie).removeRecursively();
        const double t1 = vzbench::cpuMs();
        if (!company::ExtraitArchiveZip(seule, win::cheminWindows(sortie)).ok())
            return vzbench::echec(mesure, QStringLiteral("restauration de l'archive seule"));
        lectureSeule = qMin(lectureSeule, vzbench::cpuMs() - t1);
        QDir(sortie).removeRecursively();
        d.met(1);
        const double t3 = vzbench::cpuMs();
        QString joint;
        r = company::JointVolumes(QStringLiteral("E:\\SOC1.zip"), dir.filePath(QStringLiteral("joint.zip")),
            [&](int n) {
                d.met(n == 0 ? volumes : n);
                return true;
            },
            joint);
        if (r.ok()) r = company::ExtraitArchiveZip(win::cheminWindows(joint), win::cheminWindows(sortie));
        QFile::remove(dir.filePath(QStringLiteral("joint.zip")));
        lectureJeu = qMin(lectureJeu, vzbench::cpuMs() - t3);
        if (!r.ok()) return vzbench::echec(mesure, QStringLiteral("restauration du jeu : code %1").arg(r.code));
    }
    for (const QString& nom : noms) {
        QFile a(source + u'/' + nom), b(sortie + u'/' + nom);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            return vzbench::echec(mesure, QStringLiteral("%1 n'est pas revenu à l'identique").arg(nom));
    }

    const double ratioEcriture = ecritureJeu / ecritureSeule;
    const double ratioLecture = lectureJeu / lectureSeule;
    std::printf("%-50s %d disquettes\n", qPrintable(mesure), volumes);
    std::printf("%-50s jeu %9.1f ms   archive seule %9.1f ms   rapport %5.2f  (cible 1.5) %s\n", "  sauvegarde", ecritureJeu,
        ecritureSeule, ratioEcriture, ratioEcriture <= 1.5 ? "atteint" : "MANQUÉ");
    std::printf("%-50s jeu %9.1f ms   archive seule %9.1f ms   rapport %5.2f  (cible 1.5) %s\n", "  restauration", lectureJeu,
        lectureSeule, ratioLecture, ratioLecture <= 1.5 ? "atteint" : "MANQUÉ");
    vzbench::mesure("sauvegarde sur disquettes", ratioEcriture, 1.5);
    vzbench::mesure("restauration de disquettes", ratioLecture, 1.5);
    return 0;
}
