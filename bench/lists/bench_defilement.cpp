// The list window scrolled one column to the right against the same page drawn once, in the same
// run: a list of 40 columns in a window of 800 pixels showing 40 rows. Scrolling paints only the
// columns it shows, so it must cost at most 1.2 times the page drawn once. Run on demand:
//   bench_defilement

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/chainefenetre.h"
#include "core/modbase.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/erreur.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Sets up a temporary company database with one wide table, saves a view over it, opens the list
// window on that view and times two ways of repainting it. The order matters: remplit needs the
// open database, the view needs its tables, and the window gets its size before anything is timed.
// mesure runs both actions the same way, so their quotient depends on the painting and not on the
// speed of the machine.
constexpr int kColonnes = 40;
constexpr int kLignes = 200;

// The best of five batches of twenty calls, per call.
double mesure(const std::function<void()>& f)
{
    // Larger than a real timing, so the first batch replaces it.
    double meilleur = 1e300;
    for (int i = 0; i < 5; ++i) {
        const double debut = vzbench::cpuMs();
        for (int j = 0; j < 20; ++j)
            f();
        // A batch of 30 ms counts as 1.5 ms per call; keeping the minimum discards batches slowed
        // by other load.
        meilleur = std::min(meilleur, (vzbench::cpuMs() - debut) / 20);
    }
    return meilleur;
}

void remplit(dao::Database& db)
{
    QStringList champs { QStringLiteral("Code TEXT(10) CONSTRAINT PrimaryKey PRIMARY KEY") };
    // Starts at 1 because Code is already the first column: C1 to C39 bring the total to 40.
    for (int c = 1; c < kColonnes; ++c)
        champs << QStringLiteral("C%1 TEXT(20)").arg(c);
    db.Execute(QStringLiteral("CREATE TABLE Large (") + champs.join(QStringLiteral(", ")) + u')', dao::dbFailOnError);
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    // One transaction for the 200 inserts avoids a commit for each row.
    ws.BeginTrans();
    for (int l = 0; l < kLignes; ++l) {
        // Padding to five digits (L00000 to L00199) makes the text order of the key match the
        // numeric order.
        QStringList valeurs { QStringLiteral("'L%1'").arg(l, 5, 10, QLatin1Char('0')) };
        // The INSERT names no columns, so the values must follow the order of the CREATE TABLE.
        for (int c = 1; c < kColonnes; ++c)
            valeurs << QStringLiteral("'valeur %1-%2'").arg(l).arg(c);
        db.Execute(QStringLiteral("INSERT INTO Large VALUES (") + valeurs.join(QStringLiteral(", ")) + u')',
            dao::dbFailOnError);
    }
    ws.CommitTrans();
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString nom = QStringLiteral("liste 40 x 40 : une colonne à droite / la page dessinée");
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(nom, QStringLiteral("connexion"));
        core::installeEcranFenetres();
        forms::Pilote pilote;
        dao::Database& db = core::base().DbDossier;
        remplit(db);
        lists::CreeTablesVues(db);
        lists::Vue v;
        v.typeVue = QStringLiteral("LARGE");
        v.table = QStringLiteral("Large");
        QStringList select { QStringLiteral("Large.Code") };
        for (int c = 1; c < kColonnes; ++c)
            select << QStringLiteral("Large.C%1").arg(c);
        v.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM Large ORDER BY Large.Code");
        // One width for each selected column, so this count must change together with the select
        // list.
        v.largeurs = QStringList(kColonnes, QStringLiteral("90"));
        v.colFixe = 1;
        v.defaut = true;
        lists::EnregistreVue(db, v);
        lists::frmQORListe& f = forms::Nouvelle<lists::frmQORListe>();
        lists::InitListe init;
        init.TypeVue = v.typeVue;
        init.Table = v.table;
        init.SqlDefaut = v.sql;
        init.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
        init.BoutonsHoriz = true;
        f.Init(init);
        if (!core::OuvreFenetre(nullptr, f)) return vzbench::echec(nom, QStringLiteral("la liste ne s'ouvre pas"));
        f.Move(0, 0, 800 * 15, 760 * 15);
        // A short page or an empty scroll range would make the ratio meaningless, so the run stops
        // here.
        if (f.liste().taillePage() < kColonnes - 1 || f.defilement().Max() <= 0)
            return vzbench::echec(nom, QStringLiteral("la page n'a pas 40 lignes ou rien ne défile"));
        const double page = mesure([&] { f.Redessine(); });
        bool droite = true;
        // A batch makes twenty calls, ten each way, so it ends on the column where it began.
        const double colonne = mesure([&] {
            // Right, then back: each press moves one column and paints what shows.
            f.DefileColonnes(droite ? 39 : 37);
            droite = !droite;
        });
        if (f.defilement().Valeur() < 0) return vzbench::echec(nom, QStringLiteral("défilement"));
        std::printf("%-60s colonne %7.2f ms   page %7.2f ms   rapport %5.2f (cible <= 1.2)\n", qPrintable(nom),
            colonne, page, colonne / page);
        vzbench::mesure(qPrintable(nom), colonne / page, 1.2);
        forms::Unload(f);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(nom, e.description());
    }
    return 0;
}
