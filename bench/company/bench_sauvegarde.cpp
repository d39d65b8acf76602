// The backup of a company of 1,000,000 entry lines by a method of a folder with compression (the
// method a new installation proposes, a dated archive per backup), as Valider runs it: the company closed,
// its databases whole in their files, the archive written then renamed into the folder, the history and the
// date of the backup recorded, the company opened again. The baseline, in the same run: libzip
// writing the same files into one zip at the same compression level (libzip's default deflate,
// as the backup's). Each side the best of two turns, in processor time. Both archives must hold
// the same entries with the same sizes, and the program's archive must give back the company's
// database with its lines.
// Run on demand:
//   bench_sauvegarde [lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "bench/sqlite_bench.h"
#include "company/sauvegarde.h"
#include "company/societes.h"
#include "company/taches.h"
#include "core/ini.h"
#include "core/servicesecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/attente.h"
#include "platform/win/chemins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <zip.h>

namespace {

// The boxes of the backup answered at once, counted.
class EcranMuet : public core::ServicesEcran
{
public:
    int MontreMessage(const core::BoiteMessage& boite) override
    {
        textes << boite.texte;
        return 1;
    }
    QStringList textes;
};

// Entry lines over 1,000 vouchers, with SQLite itself on the company's file.
bool remplit(const QString& chemin, long lignes)
{
    return vzbench::executeSqlite(chemin,
        QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
          INSERT INTO "EcrEnt" ("Piece", "Journal", "Date", "Devise", "Etat") SELECT i, 'VT', 39083 + i % 360, 'E', 1 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "Ecritures" ("Numero", "Piece", "Ligne", "Date", "Journal", "Reference", "Compte", "LibManu", "Montant",
            "Sens", "Signe", "CarLett", "CarRap", "DevMontant")
          SELECT i, i % 1000 + 1, '001', 39083 + (i % 1000) % 360, 'VT', 'R' || i, CASE i % 3 WHEN 0 THEN '411000000'
            WHEN 1 THEN '706000000' ELSE '445710000' END, 'Facture ' || (i % 1000 + 1), (i * 37) % 100000 / 100.0,
            1 - 2 * (i % 2), 1, '', '', (i * 37) % 100000 / 100.0 FROM n;
        COMMIT;)")
            .arg(lignes));
}

long compte(const QString& chemin)
{
    sqlite3* db = nullptr;
    long n = -1;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"Ecritures\"", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            n = static_cast<long>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// The baseline: the files into one zip with libzip, at its default level.
bool zipSeul(const QString& dossier, const QStringList& fichiers, const QString& archive)
{
    QFile::remove(archive);
    int erreur = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (!z) return false;
    for (const QString& nom : fichiers) {
        zip_source_t* s = zip_source_file(z, QFile::encodeName(dossier + u'/' + nom).constData(), 0, -1);
        if (!s || zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// Each entry of an archive: its size and checksum; empty when it cannot be read.
QMap<QString, QPair<quint64, quint32>> entrees(const QString& archive)
{
    QMap<QString, QPair<quint64, quint32>> r;
    int erreur = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0)
            r.insert(QString::fromUtf8(st.name).toLower(), { st.size, st.crc });
    }
    zip_discard(z);
    return r;
}

} // namespace

// The waits' clock of a run on small sizes: a pause passes at once. Closing the company lets the
// engine free its locks for a second after each database, which is no work (the sides are timed in
// processor time) and would make most of a check's run.
class HorlogeSansPause : public vb::HorlogeAttente
{
public:
    double secondes() override { return vb::HorlogeAttente::secondes() + m_avance; }
    void pause(int millisecondes) override { m_avance += std::max(millisecondes, 0) / 1000.0; }

private:
    double m_avance = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    const QString mesure = QStringLiteral("sauvegarde d'une société de %1 lignes").arg(lignes);
    QTemporaryDir dir;
    EcranMuet ecran;
    core::installeEcran(&ecran);
    static HorlogeSansPause sansPause;
    if (vzbench::petit()) vb::HorlogeAttente::installe(&sansPause);
    if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(mesure, QStringLiteral("société"));
    company::registre().CleSociete(QStringLiteral("SOC1"));
    const QString societe = dir.filePath(QStringLiteral("donnees/SOC1"));
    dao::DBEngine().CreateDatabase(societe + QStringLiteral("/PrmEdt.mdb")).Close();
    if (!remplit(societe + QStringLiteral("/Vurezo.mdb"), lignes))
        return vzbench::echec(mesure, QStringLiteral("lignes"));
    core::base().DbDossier.Close();
    company::servicesSociete().OuvreSte();

    // The installation's method: a zip archive into a folder.
    const QString svg = dir.filePath(QStringLiteral("Sauvegardes Vurezo"));
    const QString section = QStringLiteral("Méthode 0");
    core::EcritIni(section, QStringLiteral("Nom"), company::MethodeSauvegardesVurezo);
    core::EcritIni(section, QStringLiteral("Standard"), QStringLiteral("1 (+)"));
    core::EcritIni(section, QStringLiteral("Sauvegarde"), win::cheminWindows(svg));
    core::EcritIni(section, QStringLiteral("Restauration"), win::cheminWindows(svg));
    core::EcritIni(section, company::CleArchivesDatees, QStringLiteral("O"));

    // Each backup writes an archive named by its moment, "SOC1.<moment>.zip".
    QString archive;
    const QString seule = dir.filePath(QStringLiteral("seule.zip"));
    double programme = 1e300, base = 1e300;
    QStringList fichiers;
    for (int tour = 0; tour < 2; ++tour) {
        for (const QFileInfo& ancienne : QDir(svg).entryInfoList({ QStringLiteral("*.zip") }, QDir::Files))
            QFile::remove(ancienne.filePath());
        company::FenetreSauvegarde f;
        f.TypeSR = QStringLiteral("1");
        const qsizetype boites = ecran.textes.size();
        const double t0 = vzbench::cpuMs();
        const bool ok = company::ExecuteMethodeSauvegarde(f, 0, false);
        programme = std::min(programme, vzbench::cpuMs() - t0);
        if (!ok || ecran.textes.mid(boites) != QStringList { QStringLiteral("La sauvegarde est terminée") })
            return vzbench::echec(
                mesure, QStringLiteral("la sauvegarde : ") + ecran.textes.mid(boites).join(u'|'));
        const QStringList ecrites = QDir(svg).entryList({ QStringLiteral("*.zip") }, QDir::Files);
        if (ecrites.size() != 1 || !ecrites.first().startsWith(QStringLiteral("SOC1.")))
            return vzbench::echec(mesure, QStringLiteral("l'archive datée : ") + ecrites.join(u' '));
        archive = QDir(svg).filePath(ecrites.first());
        // The same files, with the company closed as the backup has it.
        company::servicesSociete().FermeDossier();
        fichiers = company::FichiersDossier(win::cheminWindows(societe) + u'\\');
        const double t1 = vzbench::cpuMs();
        const bool fait = zipSeul(societe, fichiers, seule);
        base = std::min(base, vzbench::cpuMs() - t1);
        company::servicesSociete().OuvreSte();
        if (!fait) return vzbench::echec(mesure, QStringLiteral("l'archive de libzip"));
    }

    vzbench::Controles controles;
    const auto a = entrees(archive), b = entrees(seule);
    // The same files of the same sizes: their bytes differ where the engine stamped a database
    // as it closed and opened it again, and the date of the backup is written after its archive.
    QStringList differentes;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()).first != it.value().first) differentes << it.key();
    controles.accord(mesure, !a.isEmpty() && a.keys() == b.keys() && differentes.isEmpty(),
        QStringLiteral("les deux archives diffèrent (%1 et %2 entrées ; %3)")
            .arg(a.size())
            .arg(b.size())
            .arg(differentes.join(u' ')));
    controles.accord(mesure,
        a.contains(QStringLiteral("vurezo.mdb")) && a.contains(QStringLiteral("prmedt.mdb")),
        QStringLiteral("les bases de la société manquent à l'archive"));
    company::servicesSociete().FermeDossier();
    // The program's archive restores the company with its lines.
    const QString sortie = dir.filePath(QStringLiteral("extrait"));
    controles.accord(mesure,
        company::ExtraitArchiveZip(win::cheminWindows(archive), win::cheminWindows(sortie)).ok()
            && compte(sortie + QStringLiteral("/Vurezo.mdb")) == lignes,
        QStringLiteral("l'archive ne rend pas les %1 lignes de la société").arg(lignes));
    if (controles.code() != 0) return controles.code();

    const double rapport = programme / base;
    std::printf("%-50s %lld Mo (archive %lld Mo, %d fichiers)\n", qPrintable(mesure),
        static_cast<long long>(QFileInfo(societe + QStringLiteral("/Vurezo.mdb")).size() >> 20),
        static_cast<long long>(QFileInfo(archive).size() >> 20), static_cast<int>(fichiers.size()));
    std::printf("%-50s sauvegarde %9.1f ms   libzip seul %9.1f ms   rapport %5.2f  (cible 1.5) %s\n", "  ",
        programme, base, rapport, rapport <= 1.5 ? "atteint" : "MANQUÉ");
    vzbench::mesure("sauvegarde dans un dossier", rapport, 1.5);
    core::installeEcran(nullptr);
    return 0;
}
