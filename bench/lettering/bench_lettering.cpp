// The search of the lines of a statement amount on a bank account of 512,000 lines (1,024,000
// entry lines in 512,000 vouchers), in account mode and in counterpart mode: the reconciliation's
// search (its query built, its rows read into the lines pointing works on) against the same query
// text opened raw through the data engine and every field of every row read, in the same run on the
// same company. Prints the processor time of each and the ratio (search / raw; target 2). Run on
// demand:
//   bench_lettering [doublings, 10 by default: 500 vouchers doubled that many times]

#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "bench/echec.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "lettering/pointage.h"
#include "lettering/rapprochement.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "tools/schema/structure.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// The raw reading: every field of every row.
long litBrut(dao::Database& db, const QString& sql)
{
    long lignes = 0;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    const int champs = rs.fields().Count();
    while (!rs.Eof()) {
        for (int i = 0; i < champs; ++i)
            (void)rs(i).Value();
        ++lignes;
        rs.MoveNext();
    }
    rs.Close();
    return lignes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int doublements = argc > 1 ? std::atoi(argv[1]) : 10;
    QTemporaryDir dir;
    try {
        QDir(dir.path()).mkpath(QStringLiteral("machine"));
        QDir(dir.path()).mkpath(QStringLiteral("donnees/SOC1"));
        win::definitRacineMachine(dir.filePath(QStringLiteral("machine")));
        core::Programme& p = core::programme();
        p.RepDonnees = win::cheminWindows(dir.filePath(QStringLiteral("donnees"))) + u'\\';
        p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
        p.LgCodeDossier = 8;
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::dossier().RepDossier = p.RepDonnees + QStringLiteral("SOC1\\");
        core::schema::Registre r;
        structure::declareTout(r);
        const QString chemin = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        core::schema::CreeBase(chemin, *r.base(core::schema::BaseDossier));
        dao::Database& db = core::base().DbDossier;
        db = dao::DBEngine().OpenDatabase(chemin);
        if (!company::registre().InitTache()) return 3;

        // 500 vouchers of a bank line and a counterpart, amounts 1.00 to 50.00 both ways, then
        // doubled: the copies take the next voucher numbers.
        for (int i = 1; i <= 500; ++i) {
            const double montant = 1 + i % 50;
            const int sens = i % 2 == 0 ? -1 : 1;
            db.Execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (%1, 'BQ', #03/%2/2008#, 'E', 1)")
                           .arg(i)
                           .arg(1 + i % 28));
            for (const auto& [compte, s] : { std::pair { "512000", sens }, std::pair { "401000", -sens } })
                db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal, [Date], Compte, Montant, Sens, Signe, "
                                          "devMontant, CarRap, Reference, LibManu) VALUES (%1, '000', 'BQ', #03/%2/2008#, '%3', %4, "
                                          "%5, 1, %4, '', 'R%1', 'Mouvement')")
                               .arg(i)
                               .arg(1 + i % 28)
                               .arg(QLatin1String(compte))
                               .arg(montant)
                               .arg(s));
        }
        for (int k = 0; k < doublements; ++k) {
            const long n = 500L << k;
            db.Execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) SELECT Piece + %1, Journal, [Date], "
                                      "Devise, Etat FROM EcrEnt")
                           .arg(n));
            db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal, [Date], Compte, Montant, Sens, Signe, devMontant, "
                                      "CarRap, Reference, LibManu) SELECT Piece + %1, Ligne, Journal, [Date], Compte, Montant, Sens, "
                                      "Signe, devMontant, CarRap, Reference, LibManu FROM Ecritures")
                           .arg(n));
        }

        for (const lettering::Mode mode : { lettering::Mode::Compte, lettering::Mode::Contrepartie }) {
            lettering::Recherche rech;
            rech.mode = mode;
            rech.compte = QStringLiteral("512000");
            rech.montant = vb::Currency::fromDouble(25);
            rech.devise = QStringLiteral("E");
            rech.monnaieTenue = QStringLiteral("E");
            rech.periode = QStringLiteral("(Ecritures.Date between #03/01/2008# AND #03/31/2008#)");
            const QString sql = lettering::RequeteRecherche(rech) + lettering::OrdreRecherche(false);
            litBrut(db, sql); // both measures meet a warm cache
            double debut = vzbench::cpuMs();
            const long brut = litBrut(db, sql);
            const double tBrut = vzbench::cpuMs() - debut;
            debut = vzbench::cpuMs();
            const lettering::LignesMemoire lignes = lettering::LitLignes(lettering::RequeteRecherche(rech) + lettering::OrdreRecherche(false));
            const double tRecherche = vzbench::cpuMs() - debut;
            const char* nomMode = mode == lettering::Mode::Compte ? "account mode" : "counterpart mode";
            if (brut != lignes.nombre()) {
                vzbench::echec(QString::fromLatin1(nomMode),
                    QStringLiteral("%1 lignes trouvées, %2 par la base").arg(lignes.nombre()).arg(brut));
                return 4;
            }
            std::printf("%s: %ld lines found; raw %.0f ms, search %.0f ms, ratio %.2f (target 2)\n", nomMode,
                static_cast<long>(lignes.nombre()), tBrut, tRecherche, tRecherche / tBrut);
            vzbench::mesure(mode == lettering::Mode::Compte ? "recherche par compte" : "recherche par contrepartie",
                tRecherche / tBrut, 2.0);
        }
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "error %d: %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
