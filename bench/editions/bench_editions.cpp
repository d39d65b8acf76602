// The screen edition's first page against the list's first page, on the same query over 1,000,000
// entry lines, in the same run: the windows opened, their first page drawn, and closed (the
// screen edition's grid in recordset mode; its totals zone comes after the first page and is not
// counted), then the logic alone (the edition's first rows read as the grid reads them, the
// list's page). Prints the times and the ratios (screen edition / list) with the target.
//   QT_QPA_PLATFORM=offscreen bench_editions [folder]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "editions/editionecran.h"
#include "editions/fenetres/frmedecran.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/convention.h"
#include "platform/win/machine.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kPage = 30;
constexpr int kLotGrille = 100; // the rows the screen edition's grid reads at once

// The best of 15 turns of 10 calls each, both in turns so that the machine's load falls on both.
std::pair<double, double> paire(const std::function<void()>& a, const std::function<void()>& b)
{
    double ma = 1e300, mb = 1e300;
    for (int i = 0; i < 15; ++i) {
        double debut = vzbench::cpuMs();
        for (int j = 0; j < 10; ++j)
            a();
        ma = std::min(ma, (vzbench::cpuMs() - debut) / 10);
        debut = vzbench::cpuMs();
        for (int j = 0; j < 10; ++j)
            b();
        mb = std::min(mb, (vzbench::cpuMs() - debut) / 10);
    }
    return { ma, mb };
}

// False when the rows could not be written.
bool remplit(const QString& chemin)
{
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    jetsql::registerFunctions(db);
    // 1,000,000 lines; a hundredth in a run on small sizes.
    const QByteArray texte = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "Ecritures" ("Numero", "Compte", "Libelle", "Debit", "Credit")
          SELECT i, printf('%09d', (i % 100000 + 1) * 7), 'Ligne ' || i, i % 500, 0 FROM n;
        COMMIT;)")
                                 .arg(vzbench::taille(1000000, 10000))
                                 .toUtf8();
    const char* sql = texte.constData();
    char* erreur = nullptr;
    const bool ecrit = sqlite3_exec(db, sql, nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ecrit) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ecrit;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vb::reinitialiseConvention();
    QTemporaryDir temp, machine;
    win::definitRacineMachine(machine.path());
    forms::Pilote pilote;
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString chemin = dossier + QStringLiteral("/Vurezo.mdb");
    using namespace core::schema;
    Registre r;
    lists::declareStructureListes(r);
    Table ecr(QStringLiteral("Ecritures"), QStringLiteral("bench"));
    ecr.champs = { champ(QStringLiteral("Numero"), dao::dbLong), texte(QStringLiteral("Compte"), 9),
        texte(QStringLiteral("Libelle"), 30), champ(QStringLiteral("Debit"), dao::dbCurrency),
        champ(QStringLiteral("Credit"), dao::dbCurrency) };
    ecr.index = { indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Numero"), true, true),
        indexSur(QStringLiteral("Compte"), QStringLiteral("Compte;Numero")) };
    r.declare(BaseDossier, ecr);
    QFile::remove(chemin);
    CreeBase(chemin, *r.base(BaseDossier));
    if (!remplit(chemin)) return vzbench::echec(QStringLiteral("Edition à l'écran"), QStringLiteral("lignes non écrites"));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysVues"), dao::dbFailOnError);

    const QString sql = QStringLiteral("SELECT Ecritures.Compte, Ecritures.Libelle, Ecritures.Debit, Ecritures.Credit "
                                       "FROM Ecritures ORDER BY Ecritures.Compte, Ecritures.Numero");
    lists::InitListe init;
    init.TypeVue = QStringLiteral("LECR");
    init.Table = QStringLiteral("Ecritures");
    init.SqlDefaut = sql;
    session::ParamEdEcran p;
    p.TypeEdition = QStringLiteral("LECR");
    p.Sql = sql;
    // Each side counts its calls that did not read their page: a run with one measures nothing.
    vzbench::Controles controles;
    int incompletsEcran = 0, incompletsListe = 0;
    const auto [ecran, liste] = paire(
        [&] {
            editions::EditionEcran e(p);
            e.Init(core::base().DbDossier);
            dao::Recordset rs = e.ouvre(core::base().DbDossier);
            incompletsEcran += e.litLignes(rs, kLotGrille).size() != kLotGrille;
            rs.Close();
        },
        [&] {
            lists::Liste l;
            l.Init(init);
            l.setTaillePage(kPage);
            l.Charge();
            incompletsListe += l.Page().size() != kPage;
        });
    if (controles.accord(QStringLiteral("Logique seule"), incompletsEcran == 0 && incompletsListe == 0,
            QStringLiteral("pages incomplètes : %1 à l'écran, %2 en liste").arg(incompletsEcran).arg(incompletsListe))) {
    std::printf("%-44s écran %9.2f ms   liste %9.2f ms   rapport %5.2f\n", "Logique seule, 1 000 000 lignes", ecran, liste,
        ecran / liste);
    vzbench::mesureIndicative("Logique seule", ecran / liste);
    }
    incompletsEcran = incompletsListe = 0;

    // The windows: each opened over the query, its first page drawn, then closed.
    const auto [fenetreEcran, fenetreListe] = paire(
        [&] {
            editions::EditionEcran e(p);
            auto& f = forms::Nouvelle<editions::FrmEdEcran>();
            forms::Load(f);
            f.InitEdEcran(e);
            f.Show();
            incompletsEcran += !f.Grille() || f.Grille()->CurMaxLigne() < kPage;
            forms::Unload(f);
            forms::DoEvents();
        },
        [&] {
            auto& f = forms::Nouvelle<lists::frmQORListe>();
            lists::InitListe i = init;
            i.Titre = QStringLiteral("Ecritures");
            f.Init(i);
            f.Show();
            incompletsListe += f.liste().Page().size() < kPage;
            forms::Unload(f);
            forms::DoEvents();
        });
    if (controles.accord(QStringLiteral("Edition à l'écran"), incompletsEcran == 0 && incompletsListe == 0,
            QStringLiteral("pages incomplètes : %1 à l'écran, %2 en liste").arg(incompletsEcran).arg(incompletsListe))) {
    std::printf("%-44s écran %9.2f ms   liste %9.2f ms   rapport %5.2f (cible <= 2.0)\n",
        "Edition à l'écran, 1 000 000 lignes", fenetreEcran, fenetreListe, fenetreEcran / fenetreListe);
    vzbench::mesure("Edition à l'écran", fenetreEcran / fenetreListe, 2.0);
    }
    core::base().DbDossier.Close();
    return controles.code();
}
