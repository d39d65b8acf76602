// The account object against the data engine, in the same run, on the same chart: loading
// every account one by one through ClsCompte by number, and a Seek walk of the same numbers on
// PlanCP reading the same fields. Prints each time and the ratio (object / walk). Run on demand:
//   bench_server [accounts, 10000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "server/clscompte.h"
#include "server/schema_serveur.h"
#include "server/serveur.h"
#include "tools/schema/structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Both, in turns, so that a change of the machine's load falls on both alike; the best of each.
std::pair<double, double> paire(
    int fois, const std::function<void()>& objet, const std::function<void()>& moteur)
{
    double a = 1e300, b = 1e300;
    for (int i = 0; i < fois; ++i) {
        double debut = vzbench::cpuMs();
        objet();
        a = std::min(a, vzbench::cpuMs() - debut);
        debut = vzbench::cpuMs();
        moteur();
        b = std::min(b, vzbench::cpuMs() - debut);
    }
    return { a, b };
}

// A chart as companies keep it: suppliers and customers with their details, expense and income
// accounts with an analytic split, the others.
QString numero(int i)
{
    static const char* const racines[] = { "401", "411", "411", "601", "706", "512", "445", "101" };
    return QString::fromLatin1(racines[i % 8]) + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

void remplit(dao::Database& db, int n)
{
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    dao::Recordset plan = db.OpenRecordset(QStringLiteral("PlanCP"), dao::dbOpenTable);
    dao::Recordset tiers = db.OpenRecordset(QStringLiteral("PlanTiers"), dao::dbOpenTable);
    dao::Recordset ana = db.OpenRecordset(QStringLiteral("PlanAna"), dao::dbOpenTable);
    for (int i = 0; i < n; ++i) {
        const QString c = numero(i);
        plan.AddNew();
        plan(QStringLiteral("Compte")) = c;
        plan(QStringLiteral("Nom")) = QStringLiteral("Compte %1").arg(i);
        plan(QStringLiteral("DebitN")) = vb::Currency::fromDouble(i * 1.5);
        plan.Update();
        if (c.startsWith(u'4') && c.at(1) <= u'1') {
            tiers.AddNew();
            tiers(QStringLiteral("Compte")) = c;
            tiers(QStringLiteral("Ville")) = QStringLiteral("Rennes");
            tiers.Update();
        }
        if (c.startsWith(u'6') || c.startsWith(u'7')) {
            for (int l = 1; l <= 2; ++l) {
                ana.AddNew();
                ana(QStringLiteral("Compte")) = c;
                ana(QStringLiteral("Code")) = QStringLiteral("P%1").arg(l);
                ana(QStringLiteral("Pourcent")) = 50.0;
                ana.Update();
            }
        }
    }
    plan.Close();
    tiers.Close();
    ana.Close();
    ws.CommitTrans();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    try {
        core::schema::Registre r;
        core::schema::declareStructureCore(r);
        structure::declareVoisinsSession(r);
        server::declareStructureServeur(r);
        const QString chemin = dir.filePath(QStringLiteral("Vurezo.mdb"));
        core::schema::CreeBase(chemin, *r.base(core::schema::BaseDossier));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
        core::dossier().RepDossier = win::cheminWindows(dir.path()) + u'\\';
        remplit(core::base().DbDossier, n);

        server::ClsCompte compte;
        compte.SetMessage(false);
        double total1 = 0, total2 = 0;
        auto parObjet = [&] {
            for (int i = 0; i < n; ++i) {
                if (!compte.Init(numero((i * 7919) % n))) std::fprintf(stderr, "absent\n");
                total1 += compte.vDebit(2).toDouble();
            }
        };
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("PlanCP"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Compte"));
        const dao::Fields champs = rs.fields();
        auto parSeek = [&] {
            for (int i = 0; i < n; ++i) {
                rs.Seek(QStringLiteral("="), numero((i * 7919) % n));
                // The fields the object copies.
                for (int f = 0; f < champs.Count(); ++f)
                    (void)rs(f).Value();
                total2 += vb::CDbl(rs(QStringLiteral("DebitN")).Value());
            }
        };
        const auto [tObjet, tSeek] = paire(3, parObjet, parSeek);
        const QString mesure = QStringLiteral("%1 comptes par ClsCompte.Init").arg(n);
        if (total1 != total2) {
            rs.Close();
            server::reinitialiseServeur();
            core::base().DbDossier.Close();
            return vzbench::echec(mesure, QStringLiteral("totaux différents"));
        }
        const double rapport = tObjet / tSeek;
        std::printf("%-44s objet %9.1f ms   Seek %9.1f ms   rapport %5.2f  (cible 2.0) %s\n", qPrintable(mesure), tObjet, tSeek,
            rapport, rapport <= 2.0 ? "ok" : "AU-DESSUS");
        rs.Close();
        server::reinitialiseServeur();
        core::base().DbDossier.Close();
        vzbench::mesure("ClsCompte.Init", rapport, 2.0);
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "%d %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
