// The reorganisation against the data engine alone, in the same run, on the same company: a run
// with the default options (copies aside, repair, compaction, copies put in place) against
// copying the three databases and compacting them with the engine alone. (The exhaustive structure
// check has no row here: on the company's schema it reads no rows, and no baseline does its work.)
//   bench_reorganisation [lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/processus.h"
#include "maintenance/structurereorg.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// The bench holds no database open while the reorganisation runs, so the callbacks have nothing to
// close, warn or reopen and stay empty. Only Etape acts, and only on request, which keeps host
// work out of the measured time.
class ServicesMuets : public maintenance::ServicesReorganisation
{
public:
    void FermeBases() override { }
    void MiseEnVeilleFax() override { }
    void ReveilleFax() override { }
    void RouvreBases() override { }
    void MiseAJourVersions() override { }
    void InitialiseDossier() override { }
    // Where the time of a run goes, step by step (VZ_BENCH_DETAIL=1).
    void Etape(const QString& nom) override
    {
        if (!qEnvironmentVariableIsSet("VZ_BENCH_DETAIL")) return;
        // nom is the step that begins. The line printed is for the step that has just ended, whose
        // name m_etape still holds, so the print must come before the assignment and the restart.
        std::printf("  %-20s %9.1f ms\n", qPrintable(m_etape), static_cast<double>(m_t.nsecsElapsed()) / 1e6);
        m_etape = nom;
        m_t.start();
    }

private:
    QString m_etape = QStringLiteral("début");
    QElapsedTimer m_t;
};

// Creates the table without any index, so that the caller decides when index runs: at once for a
// database left empty, after the bulk insert for the one that is filled.
void table(dao::Database& db)
{
    dao::TableDef td = db.CreateTableDef(QStringLiteral("Ecritures"));
    td.fields().Append(td.CreateField(QStringLiteral("Numero"), dao::dbLong));
    td.fields().Append(td.CreateField(QStringLiteral("Compte"), dao::dbText, 9));
    td.fields().Append(td.CreateField(QStringLiteral("Date"), dao::dbDate));
    td.fields().Append(td.CreateField(QStringLiteral("LibManu"), dao::dbText, 50));
    db.tableDefs().Append(td);
}

// The indexes, made once the rows are in (the file written without the engine knows none of its
// collations).
void index(dao::Database& db)
{
    const dao::TableDef td = db.tableDefs()(QStringLiteral("Ecritures"));
    dao::Index p = td.CreateIndex(QStringLiteral("PrimaryKey"));
    // The plus sign asks for ascending order, in DAO's notation for index fields.
    p.setFields(QStringLiteral("+Numero"));
    p.setPrimary(true);
    p.setUnique(true);
    td.indexes().Append(p);
    dao::Index c = td.CreateIndex(QStringLiteral("Compte"));
    c.setFields(QStringLiteral("+Compte"));
    td.indexes().Append(c);
}

// Builds the data folder and its company SOC1, each with the same three databases. Only
// SOC1/VUREZO.mdb receives rows. Returns false when SQLite cannot open that file or the insert
// fails.
bool prepare(const QString& donnees, long lignes)
{
    QDir(donnees).mkpath(QStringLiteral("SOC1"));
    for (const char* nom : { "VUREZO.mdb", "SOC1/VUREZO.mdb", "PrmEdt.mdb", "SOC1/PrmEdt.mdb", "Date.mdb", "SOC1/Date.mdb" }) {
        dao::Database db = dao::DBEngine().CreateDatabase(donnees + u'/' + QString::fromLatin1(nom));
        table(db);
        // The folder is part of the test because the VUREZO.mdb of the data folder, which stays
        // empty, does get its indexes here.
        if (!QString::fromLatin1(nom).endsWith(QLatin1String("SOC1/VUREZO.mdb"))) index(db);
        db.Close();
    }
    sqlite3* brut = nullptr;
    if (sqlite3_open(QFile::encodeName(donnees + QStringLiteral("/SOC1/VUREZO.mdb")).constData(), &brut) != SQLITE_OK) return false;
    // One statement generates and inserts all the rows. For i = 5001 it gives account 411000001,
    // which fills the nine characters of Compte, and date 40000 + 2001 = 42001. The first SELECT
    // yields its row unconditionally, so a size of 0 still inserts one row.
    const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(lignes)
        + ") INSERT INTO Ecritures (Numero, Compte, Date, LibManu) SELECT i, printf('411%06d', i % 5000), 40000 + i % 3000, "
          "'Ligne ' || i FROM n";
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(brut, sql.constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::printf("%s\n", erreur);
    sqlite3_free(erreur);
    // Closed on success and on failure of the insert alike, and before the engine opens the same
    // file to add the indexes.
    sqlite3_close(brut);
    if (!ok) return false;
    dao::Database db = dao::DBEngine().OpenDatabase(donnees + QStringLiteral("/SOC1/VUREZO.mdb"));
    index(db);
    db.Close();
    return true;
}

double ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    QTemporaryDir dossier;
    if (!dossier.isValid() || !prepare(dossier.path(), lignes))
        return vzbench::echec(QStringLiteral("réorganisation"), QStringLiteral("dossier non préparé"));
    core::Processus processus;
    // The trailing backslash is needed: RepDossier below is made by appending the company code
    // directly to this path.
    core::programme().RepDonnees = win::cheminWindows(dossier.path()) + u'\\';
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    core::dossier().RepDossier = core::programme().RepDonnees + QStringLiteral("SOC1\\");
    const QString soc = dossier.filePath(QStringLiteral("SOC1/"));

    ServicesMuets services;
    maintenance::EcranReorganisation ecran;
    double run = 1e300, moteur = 1e300;
    // Module and engine take turns over three rounds and each keeps its best time, so a passing
    // load on the machine weighs on both. Later rounds work on files that the earlier ones have
    // already reorganised.
    for (int tour = 0; tour < 3; ++tour) {
        maintenance::ResultatReorganisation r;
        run = std::min(run, ms([&] { r = maintenance::LanceReorganisation({}, ecran, services); }));
        if (r.interrompu) return vzbench::echec(QStringLiteral("réorganisation"), r.alertes.join(u' '));
        // The baseline reads the company's databases but leaves them in place: it compacts a copy,
        // gives the result the copy's name, then deletes it. The first remove is required because
        // QFile::rename does not overwrite, and the last frees both temporary names for the next
        // database.
        moteur = std::min(moteur, ms([&] {
            for (const char* nom : { "PrmEdt.mdb", "Date.mdb", "VUREZO.mdb" }) {
                const QString base = soc + QString::fromLatin1(nom);
                const QString copie = soc + QStringLiteral("copie.tmp");
                const QString compacte = soc + QStringLiteral("compacte.tmp");
                core::CopieFichier(base, copie);
                dao::DBEngine().CompactDatabase(copie, compacte);
                QFile::remove(copie);
                QFile::rename(compacte, copie);
                QFile::remove(copie);
            }
        }));
    }
    std::printf("réorganisation par défaut (%ld lignes)   module %9.1f ms   moteur %9.1f ms   rapport %5.2f (cible 3.00)\n", lignes, run,
        moteur, run / moteur);
    // A module time of 900 ms against 300 ms for the engine gives 3.00, which still meets the
    // goal.
    vzbench::mesure("réorganisation / copie et compactage", run / moteur, 3.0);

    return 0;
}
