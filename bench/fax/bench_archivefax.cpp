// The archive run of the fax journal (fax/archive.h): every row sent before today moved into an
// archive file, against the same rows read through the data engine and the same text written
// with plain file writes. Prints the time ratio; a run that did not archive every row says so
// and prints no ratio.
//   bench_archivefax [sent faxes, 100000 by default]

#include "bench/echec.h"
#include "bench/fax/base_fax.h"
#include "bench/mesure.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "fax/archive.h"
#include "fax/fax.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/fax.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

bool remplit(long envoyes)
{
    return vzbench::executeSurBaseFax(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO \"Journal\" (\"NumFax\", \"DateHeureCreat\", \"DateHeureEnv\", \"Concepteur\", "
                       "\"Debit\", \"Resultat\", \"Page\", \"Tentative\", \"Duree\", \"IdTiers\", \"NomTiers\", "
                       "\"TitreFax\") SELECT printf('01%08d', i), 40000 + i / 100.0, 40000 + i / 100.0, 'POSTE-A', "
                       "14400, 'Emission du document réalisée', 2, 1, 35, 'DUP', 'Tiers ' || i, "
                       "'Relevé de compte ' || i FROM n;")
            .arg(envoyes));
}

// The baseline: the same rows and values read, the same text written in one plain file.
long litEtEcrit(dao::Database& db, const QString& fichier)
{
    long lignes = 0;
    QByteArray texte;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("Select * from Journal where ") + fax::ClauseEnvoyesAvant(0), dao::dbOpenSnapshot);
    const int champs = rs.fields().Count();
    QStringList valeurs;
    for (; !rs.Eof(); rs.MoveNext()) {
        valeurs.clear();
        for (int i = 0; i < champs; ++i) {
            const vb::Variant v = rs(i).Value();
            valeurs << (v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
        }
        texte += codepage::toCp1252(valeurs.join(u';'));
        texte += "\r\n";
        ++lignes;
    }
    rs.Close();
    texte += "\r\n";
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(texte) != texte.size()) return -1;
    return lignes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long envoyes = argc > 1 ? std::atol(argv[1]) : 100000;
    const QString mesure = QStringLiteral("fax : archive du journal");
    QTemporaryDir temp;
    if (!temp.isValid()) return vzbench::echec(mesure, QStringLiteral("pas de dossier temporaire"));
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    vzbench::preparePosteFax(temp);
    if (!remplit(envoyes))
        return vzbench::echec(mesure, QStringLiteral("base non remplie"));
    fax::etatFax().BaseFax = print::OuvreBaseFax();
    dao::Database& db = fax::etatFax().BaseFax;

    // Both read the pages once before either is timed.
    litEtEcrit(db, temp.filePath(QStringLiteral("chauffe.txt")));
    QElapsedTimer t;
    t.start();
    const long brut = litEtEcrit(db, temp.filePath(QStringLiteral("brut.txt")));
    const double tempsBrut = t.nsecsElapsed() / 1e9;
    t.restart();
    const fax::ResultatArchiveFax r = fax::ArchiveJournalFax(0);
    const double tempsNos = t.nsecsElapsed() / 1e9;
    core::FermeBase(db);
    win::definitRacineMachine(QString());
    if (!r.ok || brut != envoyes || r.lignes != envoyes)
        return vzbench::echec(mesure, QStringLiteral("%1 lignes archivées, %2 écrites, %3 attendues").arg(r.lignes).arg(brut).arg(envoyes));
    std::printf("%-50s %8.3f s  (lecture et écriture seules %.3f s)  rapport %.2f\n", qPrintable(mesure), tempsNos,
        tempsBrut, tempsNos / tempsBrut);
    vzbench::mesure("fax_archive_journal", tempsNos / tempsBrut, 2.0);
    return 0;
}
