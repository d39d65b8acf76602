// A trial balance (the query of the general balance: moved accounts summed per account and the
// accounts without lines, validated vouchers only) against the raw grouped query on the same lines
// in the same run: both are opened on the data engine and read to the last row, the same fields.
// Run on demand: bench_balance [lines] (default 1,000,000 lines over 20,000 accounts).

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/win/machine.h"
#include "statements/balance.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

using vb::Variant;

// Fills the company's tables, made from the program's declarations.
void remplit(dao::Database& db, int lignes, int comptes)
{
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("PlanCp"), dao::dbOpenTable);
        // A tenth more accounts than are moved: the unmoved part has rows too.
        for (int i = 0; i < comptes + comptes / 10; ++i) {
            rs.AddNew();
            rs(QStringLiteral("Compte")).setValue(Variant(QString::number(401000 + i)));
            rs(QStringLiteral("Nom")).setValue(Variant(QStringLiteral("Compte %1").arg(i)));
            rs.Update();
        }
        rs.Close();
    }
    const int pieces = lignes / 2;
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
        for (int p = 1; p <= pieces; ++p) {
            rs.AddNew();
            rs(QStringLiteral("Piece")).setValue(Variant(p));
            rs(QStringLiteral("Etat")).setValue(Variant(short(2)));
            rs.Update();
        }
        rs.Close();
    }
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    for (int i = 0; i < lignes; ++i) {
        rs.AddNew();
        rs(QStringLiteral("Numero")).setValue(Variant(i + 1));
        rs(QStringLiteral("Piece")).setValue(Variant(i / 2 + 1));
        rs(QStringLiteral("Compte")).setValue(Variant(QString::number(401000 + (i * 7919) % comptes)));
        rs(QStringLiteral("Date")).setValue(Variant(vb::DateSerial(2008, 1 + i % 12, 1 + i % 28)));
        rs(QStringLiteral("Montant")).setValue(Variant(vb::Currency::fromDouble(10 + i % 100)));
        rs(QStringLiteral("Sens")).setValue(Variant(short(i % 2 ? -1 : 1)));
        rs(QStringLiteral("Signe")).setValue(Variant(short(1)));
        rs(QStringLiteral("FlReport")).setValue(Variant(short(0)));
        rs.Update();
    }
    rs.Close();
    t.valide();
}

// Opens the query and reads the account and both sums of every row.
double lit(dao::Database& db, const QString& sql, long& nombre, double& total)
{
    const double d = vzbench::cpuMs();
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    dao::Field compte = rs(0), debit = rs(2), credit = rs(3);
    nombre = 0;
    total = 0;
    qsizetype longueur = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        longueur += vb::CStr(compte.Value()).size();
        total += vb::CDbl(debit.Value()) - vb::CDbl(credit.Value());
        ++nombre;
    }
    rs.Close();
    if (longueur == 42) std::printf("\n");
    return vzbench::cpuMs() - d;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lignes = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int comptes = 20000;
    QTemporaryDir dossier;
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    if (!vzbench::OuvreSocieteBench(dossier)) return vzbench::echec(QStringLiteral("balance"), QStringLiteral("poste non inscrit"));
    dao::Database db = core::base().DbDossier;
    remplit(db, lignes, comptes);

    statements::CriteresBalance c;
    c.du = QStringLiteral("01/01/2008");
    c.au = QStringLiteral("31/12/2008");
    const QString balance = statements::RequeteBalance(c);
    // The baseline: the same lines grouped per account, without the unmoved accounts' part.
    const QString brute = QStringLiteral(
        "SELECT Ecritures.Compte, PlanCp.Nom, Sum(IIf(Ecritures.Sens = 1, Nz(Ecritures.Signe, 1) * Ecritures.Montant, 0)) AS Debit, "
        "Sum(IIf(Ecritures.Sens = -1, Nz(Ecritures.Signe, 1) * Ecritures.Montant, 0)) AS Credit FROM Ecritures INNER JOIN PlanCp ON "
        "Ecritures.Compte = PlanCp.Compte GROUP BY Ecritures.Compte, PlanCp.Nom ORDER BY Ecritures.Compte");
    long nBalance = 0, nBrute = 0;
    double tBalance = 0, tBrute = 0;
    const double base = lit(db, brute, nBrute, tBrute);
    const double requete = lit(db, balance, nBalance, tBalance);
    std::printf("Balance de %d lignes, %ld comptes (%ld mouvementés)   balance %8.0f ms   requête groupée %8.0f ms   "
                "rapport %5.2f (cible <= 2.0)%s\n",
        lignes, nBalance, nBrute, requete, base, requete / base, tBalance == tBrute ? "" : "   TOTAUX DIFFERENTS");
    core::base().DbDossier = dao::Database();
    // Every account of the chart has its row, moved or not.
    if (nBalance != comptes + comptes / 10)
        return vzbench::echec(QStringLiteral("balance"), QStringLiteral("%1 comptes au lieu de %2").arg(nBalance).arg(comptes + comptes / 10));
    if (tBalance != tBrute)
        return vzbench::echec(QStringLiteral("balance"), QStringLiteral("totaux différents de la requête groupée"));
    vzbench::mesure("balance", requete / base, 2.0);
    return 0;
}
