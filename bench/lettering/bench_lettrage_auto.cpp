// Automatic lettering on same amount ("V") over customer accounts of 100 open lines each (50
// debits and 50 credits of matching amounts, one voucher per line): the run of the automatic
// window (each account reserved, its two sorted lists read, each pair lettered under a code of
// its own, the vouchers and the workstation-wide transaction taken per batch of pairs) against a
// baseline that reads the same lines with the same two sorted queries per account and writes the
// same three fields of every line in one transaction through the data engine, in the same run on
// the same company. Prints the processor time of each and the ratio (run / baseline; target 3).
// Run on demand:
//   bench_lettrage_auto [accounts, 1000 by default]

#include "bench/mesure.h"
#include "bench/echec.h"
#include "bench/societe_bench.h"
#include "core/montantsigne.h"
#include "entry/voisinsecritures.h"
#include "lettering/automatique.h"
#include "lettering/lettrage.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <cstdio>
#include <ctime>

namespace {

QString compte(int i)
{
    return QStringLiteral("411%1").arg(i, 6, 10, QLatin1Char('0'));
}

// The query the run reads each list with.
QString requete(const QString& c, const char* sens)
{
    return QStringLiteral("SELECT Ecritures.Numero, Ecritures.Reference, Ecritures.Journal, Ecritures.[Date], Ecritures.Montant, "
                          "Ecritures.Sens, Ecritures.Signe FROM Ecritures WHERE Ecritures.CarLett = '' AND Ecritures.Compte = '")
        + c
        + QStringLiteral("' AND Ecritures.[Date] BETWEEN #01/01/2007# AND #12/31/2008# AND %1 %2 0 "
                         "ORDER BY Ecritures.Montant, Ecritures.[Date], Ecritures.Numero")
              .arg(core::SqlMontantSigne(QStringLiteral("Ecritures")), QLatin1String(sens));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int comptes = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO DefSte (Nom, JournalOD, DernCarLett) VALUES ('Banc', 'OD', '')"));
        db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes', 'V', 'M')"));
        db.Execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('E', 'Euro', True)"));
        lettering::installeLettrage();

        // The accounts, the vouchers and their lines, untimed.
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset pc = db.OpenRecordset(QStringLiteral("PlanCp"), dao::dbOpenTable);
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            ws.BeginTrans();
            long piece = 0;
            for (int a = 0; a < comptes; ++a) {
                pc.AddNew();
                pc(QStringLiteral("Compte")) = compte(a);
                pc(QStringLiteral("Nom")) = QStringLiteral("Client %1").arg(a);
                pc(QStringLiteral("FlCLet")) = vb::Variant(true);
                pc.Update();
                for (int k = 0; k < 100; ++k) {
                    ++piece;
                    const int sens = k % 2 == 0 ? 1 : -1;
                    const vb::Variant date(vb::DateSerial(2008, 1 + (k / 2) % 12, 1 + k % 28));
                    ent.AddNew();
                    ent(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
                    ent(QStringLiteral("Journal")) = QStringLiteral("VE");
                    ent(QStringLiteral("Date")) = date;
                    ent(QStringLiteral("Devise")) = QStringLiteral("E");
                    ent(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(1));
                    ent.Update();
                    lig.AddNew();
                    lig(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
                    lig(QStringLiteral("Ligne")) = QStringLiteral("000");
                    lig(QStringLiteral("Journal")) = QStringLiteral("VE");
                    lig(QStringLiteral("Date")) = date;
                    lig(QStringLiteral("Compte")) = compte(a);
                    lig(QStringLiteral("Reference")) = QStringLiteral("F%1").arg(piece);
                    lig(QStringLiteral("Montant")) = vb::Variant(vb::Currency::fromDouble(10 + k / 2));
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(sens));
                    lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
                    lig(QStringLiteral("CarLett")) = QString();
                    lig.Update();
                }
            }
            ws.CommitTrans();
            pc.Close();
            ent.Close();
            lig.Close();
        }
        QStringList liste;
        for (int a = 0; a < comptes; ++a)
            liste << compte(a);

        // The baseline: the same lines read with the same two sorted queries per account, and the
        // three fields of every line written, all in one transaction through the data engine (the
        // debits and credits taken in amount order meet one to one here, each pair under the next
        // code of the sequence).
        double debut = vzbench::cpuMs();
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            lig.setIndex(QStringLiteral("Numero"));
            QString dernier;
            ws.BeginTrans();
            for (const QString& c : std::as_const(liste)) {
                QList<long> listes[2];
                for (int s = 0; s < 2; ++s) {
                    dao::Recordset rs = db.OpenRecordset(requete(c, s == 0 ? "<" : ">"), dao::dbOpenSnapshot);
                    const int champs = rs.fields().Count();
                    for (; !rs.Eof(); rs.MoveNext()) {
                        for (int i = 0; i < champs; ++i)
                            (void)rs(i).Value();
                        listes[s] << vb::CLng(rs(0).Value());
                    }
                    rs.Close();
                }
                for (qsizetype i = 0; i < listes[0].size() && i < listes[1].size(); ++i) {
                    dernier = lettering::mtCalLettre(dernier);
                    for (long n : { listes[1].at(i), listes[0].at(i) }) {
                        lig.Seek(QStringLiteral("="), n);
                        if (lig.NoMatch()) return 6;
                        lig.Edit();
                        lig(QStringLiteral("DateLett")) = vb::Variant(vb::DateSerial(2008, 6, 30));
                        lig(QStringLiteral("TypeLett")) = QStringLiteral("V");
                        lig(QStringLiteral("CarLett")) = dernier;
                        lig.Update();
                    }
                }
            }
            ws.CommitTrans();
            lig.Close();
        }
        const double tBase = vzbench::cpuMs() - debut;
        db.Execute(QStringLiteral("UPDATE Ecritures SET CarLett = '', TypeLett = '', DateLett = Null"));
        db.Execute(QStringLiteral("UPDATE DefSte SET DernCarLett = ''"));

        lettering::CriteresAuto c;
        c.debut = vb::Variant(vb::DateSerial(2007, 1, 1));
        c.fin = vb::Variant(vb::DateSerial(2008, 12, 31));
        c.dateLettrage = vb::Variant(vb::DateSerial(2008, 6, 30));
        debut = vzbench::cpuMs();
        const int lettrages = lettering::LanceLettrage(liste, QStringLiteral("V"), {}, c);
        const double tRun = vzbench::cpuMs() - debut;
        const long restantes = vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE CarLett = ''")));
        entry::installeServicesEcritures(nullptr);
        if (lettrages != comptes * 50 || restantes != 0) {
            vzbench::echec(QStringLiteral("%1 comptes").arg(comptes),
                QStringLiteral("%1 paires lettrées, %2 lignes restées ouvertes").arg(lettrages).arg(restantes));
            return 4;
        }
        std::printf("%d accounts, %d pairs lettered, %ld lines left open; baseline %.0f ms, run %.0f ms, ratio %.2f (target 3)\n",
            comptes, lettrages, restantes, tBase, tRun, tRun / tBase);
        vzbench::mesure("lettrage automatique", tRun / tBase, 3.0);
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "error %d: %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
