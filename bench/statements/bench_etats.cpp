// The balance sheet's calculation (the totals per account of the statement period and of its
// reference, the states and the result voucher tested, then 150 calculation lines summed over
// their roots with the check of the accounts they take) against the same account totals read by
// one raw grouped query per period and summed per root in plain C++, in the same run.
// Run on demand: bench_etats [lines] (default 1,000,000 lines over 20,000 accounts).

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
#include "statements/etatsfinanciers.h"

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

using vb::Variant;

// Accounts of classes 1 to 7, 6 characters.
QString compte(int i, int comptes)
{
    const int n = (i * 7919) % comptes;
    // The class digit comes from the remainder by 7 and the five padded digits from the quotient,
    // so two different n never give the same account. With 20,000 accounts, i = 1 gives n = 7919,
    // 7919 % 7 = 2 and 7919 / 7 = 1131, hence "301131".
    return QString::number(1 + n % 7) + QStringLiteral("%1").arg(n / 7, 5, 10, QLatin1Char('0'));
}

// Fills the company's tables, made from the program's declarations.
void remplit(dao::Database& db, int lignes, int comptes)
{
    // One transaction covers both tables; it is committed by valide() once the last recordset is
    // closed.
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    const int pieces = lignes / 2;
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
        for (int p = 1; p <= pieces; ++p) {
            rs.AddNew();
            rs(QStringLiteral("Piece")).setValue(Variant(p));
            // Two years: the statement's 2008 and its reference 2007.
            rs(QStringLiteral("Date")).setValue(Variant(vb::DateSerial(2007 + p % 2, 1 + p % 12, 1 + p % 28)));
            // The baseline's query does not look at Etat, so vouchers with mixed values here could
            // make the two totals differ.
            rs(QStringLiteral("Etat")).setValue(Variant(short(2)));
            rs.Update();
        }
        rs.Close();
    }
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    for (int i = 0; i < lignes; ++i) {
        const int p = i / 2 + 1;
        rs.AddNew();
        rs(QStringLiteral("Numero")).setValue(Variant(i + 1));
        rs(QStringLiteral("Piece")).setValue(Variant(p));
        rs(QStringLiteral("Compte")).setValue(Variant(compte(i, comptes)));
        // Same formula as the voucher's own date above; keep the two alike. Voucher 1 falls on 2
        // February 2008, voucher 2 on 3 March 2007, and days stop at 28 so that every month has
        // them.
        rs(QStringLiteral("Date")).setValue(Variant(vb::DateSerial(2007 + p % 2, 1 + p % 12, 1 + p % 28)));
        rs(QStringLiteral("Montant")).setValue(Variant(vb::Currency::fromDouble(10 + i % 100)));
        rs(QStringLiteral("Sens")).setValue(Variant(short(i % 2 ? -1 : 1)));
        rs(QStringLiteral("Signe")).setValue(Variant(short(1)));
        rs(QStringLiteral("FlReport")).setValue(Variant(short(0)));
        rs.Update();
    }
    rs.Close();
    t.valide();
}

// 150 lines of two or three roots of two or three characters, some taking one side only.
QStringList lignesCalcul()
{
    QStringList l;
    for (int i = 0; i < 150; ++i) {
        const QString a = QString::number(10 + (i * 37) % 70);
        const QString b = QString::number(10 + (i * 53) % 70) + QString::number(i % 10);
        const QString c = QString::number(10 + (i * 17) % 70);
        // i = 0 gives "10D+100", i = 1 gives "47C+631-27" and i = 2 gives "14+462": the side
        // letter follows i % 3, and the subtracted root comes on odd lines only.
        l << a + (i % 3 == 0 ? QStringLiteral("D") : i % 3 == 1 ? QStringLiteral("C") : QString()) + u'+' + b
                + (i % 2 ? QStringLiteral("-") + c : QString());
    }
    return l;
}

struct Totaux
{
    QMap<QString, double> soldes;
};

// The baseline: one raw grouped query per period, summed per root by a scan of the sorted map.
double base(dao::Database& db, const QStringList& lignes, double& total)
{
    const double d = vzbench::cpuMs();
    total = 0;
    for (int annee : { 2008, 2007 }) {
        QMap<QString, QPair<double, double>> t;
        // arg() replaces both %1, so a single year bounds the period at each end. Grouping leaves
        // one row per account, so no insert below overwrites another.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Ecritures.Compte, Sum(IIf(Ecritures.Sens = 1, Nz(Ecritures.Signe, 1) * Ecritures.Montant, 0)) AS Debit, "
                           "Sum(IIf(Ecritures.Sens = -1, Nz(Ecritures.Signe, 1) * Ecritures.Montant, 0)) AS Credit FROM Ecritures WHERE "
                           "Ecritures.[Date] BETWEEN #01/01/%1# AND #12/31/%1# GROUP BY Ecritures.Compte ORDER BY Ecritures.Compte")
                .arg(annee),
            dao::dbOpenSnapshot, dao::dbReadOnly);
        dao::Field fc = rs(0), fd = rs(1), fcr = rs(2);
        for (; !rs.Eof(); rs.MoveNext())
            t.insert(vb::CStr(fc.Value()), { vb::CDbl(fd.Value()), vb::CDbl(fcr.Value()) });
        rs.Close();
        for (const QString& ligne : lignes) {
            // The lines are split by the statements' own parser, so the comparison bears on the
            // sums and not on the reading of the text. termes is a data member, which keeps the
            // temporary result alive through the loop; a getter returning a reference would not.
            for (const statements::TermeCalcul& x : statements::AnalyseLigneCalcul(ligne).termes) {
                // Keys sharing a prefix are neighbours in the sorted map: the scan starts at the
                // first key not below the root and stops at the first one without it. Root "30"
                // takes "300000" but not "400000".
                for (auto it = t.lowerBound(x.racine); it != t.end() && it.key().startsWith(x.racine); ++it) {
                    const double s = it->first - it->second;
                    // The side is tested on each account's balance, not on the root's sum: with
                    // flag 1, balances of 50 and -20 add 50, not 30.
                    if (x.flagDebitCredit == 1 && !(s > 0)) continue;
                    if (x.flagDebitCredit == -1 && !(s < 0)) continue;
                    total += x.signe * s;
                }
            }
        }
    }
    return vzbench::cpuMs() - d;
}

// Times Debut and the 300 CALCUL calls together, as the baseline's time includes its queries.
double etat(const QStringList& lignes, double& total, int& verif)
{
    const double d = vzbench::cpuMs();
    statements::CriteresEtats c;
    // These periods, written month/year, must span the same lines as the baseline's years 2008 and
    // 2007.
    c.du = QStringLiteral("01/08");
    c.au = QStringLiteral("12/08");
    c.refDu = QStringLiteral("01/07");
    c.refAu = QStringLiteral("12/07");
    c.brouillard = false;
    statements::VerbesEtats v;
    v.Debut(c);
    total = 0;
    for (bool reference : { false, true }) {
        for (const QString& ligne : lignes) {
            // The third argument picks the period, N for the statement and R for its reference;
            // both passes add to one total, as the baseline's two years do.
            QList<Variant> args { Variant(ligne), Variant(QStringLiteral("A")),
                Variant(reference ? QStringLiteral("R") : QStringLiteral("N")) };
            total += vb::CDbl(v.Verbe(QStringLiteral("CALCUL"), args));
        }
    }
    verif = int(v.calcul().LignesVerif().size());
    return vzbench::cpuMs() - d;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A smaller or non-numeric argument is raised to 1000 lines.
    const int lignes = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int comptes = 20000;
    QTemporaryDir dossier;
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    if (!vzbench::OuvreSocieteBench(dossier)) return vzbench::echec(QStringLiteral("bilan"), QStringLiteral("poste non inscrit"));
    dao::Database db = core::base().DbDossier;
    remplit(db, lignes, comptes);
    core::dossier().DateDebutN = Variant(vb::DateSerial(2007, 1, 1));
    core::dossier().DateFinN = Variant(vb::DateSerial(2007, 12, 31));

    const QStringList calculs = lignesCalcul();
    double tBase = 0, tEtat = 0;
    int verif = 0;
    const double mBase = base(db, calculs, tBase);
    const double mEtat = etat(calculs, tEtat, verif);
    std::printf("Bilan de %d lignes, %d comptes, %lld lignes de calcul (%d lignes de contrôle)   état %8.0f ms   "
                "requête groupée et sommes %8.0f ms   rapport %5.2f (cible <= 3.0)%s\n",
        lignes, comptes, static_cast<long long>(calculs.size()), verif, mEtat, mBase, mEtat / mBase,
        std::abs(std::round(tEtat * 100) - std::round(tBase * 100)) < 1 ? "" : "   TOTAUX DIFFERENTS");
    // Releases the global handle before either return, while the temporary folder still exists.
    core::base().DbDossier = dao::Database();
    // Both totals are sums of doubles added in different orders, so they are compared in whole
    // cents: 1234.5600001 and 1234.56 both become 123456.
    if (std::abs(std::round(tEtat * 100) - std::round(tBase * 100)) >= 1)
        return vzbench::echec(QStringLiteral("bilan"), QStringLiteral("totaux différents des sommes par racine"));
    vzbench::mesure("bilan", mEtat / mBase, 3.0);
    return 0;
}
