// Customer reminders on 10,000 customer accounts with 10 unlettered lines each: the balance query
// and the filled selection list (fax/relances.h) against the grouped query alone read through
// the data engine; and the levels of every line written as the end of the letters' jobs writes
// them against an update of each of the same rows by its number through one prepared statement,
// in one transaction. Prints the time ratios; a run that did not list every account or
// write every level says so and prints no ratio.
//   bench_relances [accounts, 10000 by default] [lines per account, 10 by default]

#include "bench/echec.h"
#include "bench/fax/comptes_relances.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "fax/relances.h"
#include "platform/dao/transaction.h"
#include "platform/vb/horloge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

long soldesBruts(dao::Database& db, const QString& sql)
{
    long n = 0;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString ligne = vb::CStr(rs(QStringLiteral("Compte")).Value()) + vb::CStr(rs(QStringLiteral("Nom")).Value())
            + vb::CStr(rs(QStringLiteral("Somme")).Value()) + vb::CStr(rs(QStringLiteral("Relance")).Value());
        if (!ligne.isEmpty()) ++n;
    }
    rs.Close();
    return n;
}

QList<long> numeros(dao::Database& db)
{
    QList<long> n;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Numero FROM Ecritures ORDER BY Numero"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) n << vb::CLng(rs(QStringLiteral("Numero")).Value());
    rs.Close();
    return n;
}

long niveauxEcrits(int niveau)
{
    return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE NivRelance = ") + QString::number(niveau)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long comptes = argc > 1 ? std::atol(argv[1]) : 10000;
    const int lignes = argc > 2 ? std::atoi(argv[2]) : 10;
    const QString mesureListe = QStringLiteral("relances : soldes et liste de sélection");
    const QString mesureNiveaux = QStringLiteral("relances : niveaux écrits");
    QTemporaryDir temp;
    if (!temp.isValid()) return vzbench::echec(mesureListe, QStringLiteral("pas de dossier temporaire"));
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(mesureListe, QStringLiteral("société non ouverte"));
    dao::Database& db = core::base().DbDossier;
    vzbench::remplitComptesRelances(db, comptes, lignes, 4);

    fax::RelancesClients relances;
    relances.criteres.date = vb::Variant(QStringLiteral("31/03/08"));
    const QString sql = relances.CreeRequete();
    soldesBruts(db, sql); // both read the pages once before either is timed
    QElapsedTimer t;
    t.start();
    const long brut = soldesBruts(db, sql);
    const double tempsBrut = t.nsecsElapsed() / 1e9;
    t.restart();
    fax::SelectionRelance selection;
    dao::Recordset rs = relances.OuvreSoldes();
    selection.Remplit(rs, true, 1);
    rs.Close();
    const double tempsListe = t.nsecsElapsed() / 1e9;
    if (brut != comptes || selection.lignes().size() != comptes)
        return vzbench::echec(mesureListe,
            QStringLiteral("%1 lignes listées, %2 lues, %3 attendues").arg(selection.lignes().size()).arg(brut).arg(comptes));
    std::printf("%-50s %8.3f s  (requête groupée seule %.3f s)  rapport %.2f\n", qPrintable(mesureListe), tempsListe, tempsBrut,
        tempsListe / tempsBrut);
    vzbench::mesure("relances_liste_selection", tempsListe / tempsBrut, 2.0);

    const QList<long> n = numeros(db);
    t.restart();
    {
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        dao::QueryDef q = db.CreateQueryDef(QString(),
            QStringLiteral(
                "PARAMETERS pNumero Long; UPDATE Ecritures SET NivRelance = 2 WHERE Numero = pNumero"));
        for (long numero : n) {
            q.setParameter(QStringLiteral("pNumero"), vb::Variant(static_cast<int>(numero)));
            q.Execute(dao::dbFailOnError);
        }
        q.Close();
        transaction.valide();
    }
    const double tempsUpdate = t.nsecsElapsed() / 1e9;
    t.restart();
    for (long numero : n) relances.MisRelance(numero, 3);
    relances.EcritNiveaux();
    const double tempsNiveaux = t.nsecsElapsed() / 1e9;
    const long ecrits = niveauxEcrits(3);
    if (ecrits != n.size() || n.size() != comptes * lignes)
        return vzbench::echec(mesureNiveaux, QStringLiteral("%1 niveaux écrits, %2 attendus").arg(ecrits).arg(comptes * lignes));
    std::printf("%-50s %8.3f s  (mise à jour simple %.3f s)  rapport %.2f\n", qPrintable(mesureNiveaux), tempsNiveaux,
        tempsUpdate, tempsNiveaux / tempsUpdate);
    vzbench::mesure("relances_niveaux_ecrits", tempsNiveaux / tempsUpdate, 1.2);
    core::FermeBase(db);
    win::definitRacineMachine(QString());
    return 0;
}
