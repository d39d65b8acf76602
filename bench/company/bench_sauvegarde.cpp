// The backup of a company of 1,000,000 entry lines (company/sauvegarde.h, the built-in zip method)
// against writing the same files into one zip with libzip alone at the same compression level (its
// default), in the same run. Both archives must hold the same files at the same sizes. Prints the
// processor time of each and the ratio (goal 1.5). Run on demand:
//   bench_sauvegarde [lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "company/sauvegarde.h"
#include "core/ecranscript.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/chemins.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <cstdio>
#include <sqlite3.h>
#include <zip.h>

namespace {

// The lines, one voucher for ten of them, written with SQLite itself (the engine's functions and
// collation registered).
bool remplit(const QString& chemin, long lignes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    const QString sql = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "EcrEnt" ("Piece", "Journal", "Date", "Devise", "Etat", "Note") SELECT i, 'VE', 39083 + i % 360, 'E', 1, 'Facture ' || i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
          INSERT INTO "Ecritures" ("Numero", "Piece", "Ligne", "Date", "Journal", "Reference", "Compte", "Montant", "Sens", "Signe",
            "CarLett", "CarRap", "DevMontant", "LibManu")
          SELECT i, (i - 1) / 10 + 1, printf('%03d', (i - 1) % 10), 39083 + ((i - 1) / 10 + 1) % 360, 'VE', 'R' || i,
            printf('4%08d', i % 5000), i % 5000, 1 - 2 * (i % 2), 1, '', '', i % 5000, 'Ligne ' || i FROM n;
        COMMIT;)")
                            .arg(std::max(1L, lignes / 10))
                            .arg(lignes);
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

// The same files into one zip with libzip alone.
bool zipBrut(const QString& dossier, const QStringList& fichiers, const QString& cible)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(cible).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const QString& f : fichiers) {
        zip_source_t* s = zip_source_file(z, QFile::encodeName(dossier + f).constData(), 0, -1);
        if (!s || zip_file_add(z, f.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// The entries of an archive and their sizes, empty when it cannot be read.
QMap<QString, quint64> contenu(const QString& archive)
{
    QMap<QString, quint64> r;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0) r.insert(QString::fromUtf8(st.name), st.size);
    }
    zip_close(z);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::max(10L, std::atol(argv[1])) : 1000000L;
    const QString mesure = QStringLiteral("sauvegarde d'une société de %1 lignes").arg(lignes);
    QTemporaryDir temp;
    core::EcranScript ecran;
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(mesure, QStringLiteral("société non ouverte"));
    core::base().DbDossier.Close();
    const QString societe = temp.filePath(QStringLiteral("donnees/SOC1/"));
    if (!remplit(societe + QStringLiteral("Vurezo.mdb"), lignes)) return vzbench::echec(mesure, QStringLiteral("remplissage refusé"));
    QDir(temp.path()).mkpath(QStringLiteral("sauvegardes"));
    QDir(temp.path()).mkpath(QStringLiteral("brut"));
    const QString source = win::cheminWindows(societe) + u'\\';
    const QStringList fichiers = company::FichiersDossier(source);

    company::FenetreSauvegarde fenetre;
    double debut = vzbench::cpuMs();
    const bool ecrit = fenetre.SetZip(source, win::cheminWindows(temp.filePath(QStringLiteral("sauvegardes"))), false);
    const double tSauvegarde = vzbench::cpuMs() - debut;
    const QString brut = temp.filePath(QStringLiteral("brut/SOC1.zip"));
    debut = vzbench::cpuMs();
    const bool brutEcrit = zipBrut(societe, fichiers, brut);
    const double tBrut = vzbench::cpuMs() - debut;

    const QMap<QString, quint64> a = contenu(temp.filePath(QStringLiteral("sauvegardes/SOC1.zip")));
    const QMap<QString, quint64> b = contenu(brut);
    if (!ecrit || !brutEcrit || a.isEmpty() || a != b)
        return vzbench::echec(mesure,
            QStringLiteral("sauvegarde %1 (%2 fichiers), libzip %3 (%4 fichiers) : contenus différents")
                .arg(ecrit ? QStringLiteral("écrite") : QStringLiteral("refusée"))
                .arg(a.size())
                .arg(brutEcrit ? QStringLiteral("écrit") : QStringLiteral("refusé"))
                .arg(b.size()));
    const double ratio = tSauvegarde / tBrut;
    std::printf("%-50s sauvegarde %9.1f ms   libzip %9.1f ms   rapport %5.2f (cible 1.5)\n", qPrintable(mesure), tSauvegarde, tBrut,
        ratio);
    vzbench::mesure("sauvegarde d'une société", ratio, 1.5);
    return 0;
}
