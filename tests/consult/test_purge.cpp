// The purge of the history of past fiscal years.

#include "closing/archivage.h"
#include "company/transaction.h"
#include "consult/purge.h"
#include "platform/vb/erreur.h"
#include "tests/consult/societe_controle.h"

namespace {

// Fixture for the purge tests. SetUp fills HEcrEnt with voucher headers and HEcritures with their
// lines, a test purges a period, and reste() then shows what survives in both tables as one string
// that is easy to compare. archive() records an archive in SysArchiveL for the tests on cover. The
// dates fall on both sides of the periods purged, and two lines have no header, so headers and
// lines are checked separately.
class PurgeHistorique : public SocieteControle
{
protected:
    void SetUp() override
    {
        SocieteControle::SetUp();
        historiques();
    }
    // Adds to the tables without emptying them, so a second call must follow a DELETE on both.
    // From empty tables reste() gives "1,2,3|1,1,2,2,3,3,8,9".
    void historiques()
    {
        // Vouchers 1 (15/03/2006), 2 (15/06/2006) and 3 (15/06/2005), two lines each; two lines
        // without header, dated 15/03/2006 and 01/01/2004.
        historique(1, QStringLiteral("#3/15/2006#"));
        historique(2, QStringLiteral("#6/15/2006#"));
        historique(3, QStringLiteral("#6/15/2005#"));
        ligneHistorique(9, QStringLiteral("#3/15/2006#"));
        ligneHistorique(8, QStringLiteral("#1/1/2004#"));
    }

    // date is spliced into the SQL as it stands, so it must carry its # signs and put the month
    // first.
    void historique(long piece, const QString& date)
    {
        execute(QStringLiteral(
            "INSERT INTO HEcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES (%1, 'VE', %2, 2, "
            "10, 10)")
                    .arg(piece)
                    .arg(date));
        ligneHistorique(piece, date);
        ligneHistorique(piece, date);
    }
    // Called directly, without historique(), it leaves a line whose voucher has no row in HEcrEnt.
    void ligneHistorique(long piece, const QString& date)
    {
        execute(QStringLiteral(
            "INSERT INTO HEcritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens) VALUES "
            "(%1, '001', %2, 'VE', '411000', 10, 1)")
                    .arg(piece)
                    .arg(date));
    }
    // Pieces of the headers and of the lines left, in order.
    QString reste()
    {
        QStringList l;
        // Headers come first, then lines, and an emptied table leaves its side of the bar blank.
        for (const QString& sql : { QStringLiteral("SELECT Piece FROM HEcrEnt ORDER BY Piece"),
                 QStringLiteral("SELECT Piece FROM HEcritures ORDER BY Piece") }) {
            QStringList p;
            dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                p << vb::CStr(rs(0).Value());
                rs.MoveNext();
            }
            rs.Close();
            l << p.join(u',');
        }
        return l.join(u'|');
    }
    // The period always starts on 01/01/2000, so cases differ by type, end date and whether the
    // archive was made. fin is an SQL literal with its # signs.
    void archive(const QString& type, const QString& fin, bool realise = true)
    {
        closing::CreeTablesArchive();
        execute(QStringLiteral(
            "INSERT INTO SysArchiveL (Dossier, Session, Type, Realise, DebPer, FinPer, DateArchive) "
            "VALUES ('SOC1', 'S', '%1', %2, #1/1/2000#, %3, #3/20/2008#)")
                    .arg(type, realise ? QStringLiteral("True") : QStringLiteral("False"), fin));
    }
    // Takes day, month, year, the reverse of DateSerial.
    static vb::Variant date(int j, int m, int a) { return vb::Variant(vb::DateSerial(a, m, j)); }
};

TEST_F(PurgeHistorique, UnePeriodeApresLeDebutDeLExerciceEstRefusee)
{
    EXPECT_EQ(consult::RefusPeriodePurge(date(1, 6, 2006), date(2, 1, 2007)),
        QStringLiteral(
            "!#Veuillez saisir une période antérieure@ à l'exercice en cours (01/01/2007 - 31/12/2008)"));
    EXPECT_FALSE(consult::RefusPeriodePurge(date(3, 1, 2007), vb::Variant()).isEmpty());
    // An empty answer means the period is accepted: 01/01/2007 itself passes as an end, while
    // 02/01/2007 does not. A missing bound is not a reason to refuse.
    EXPECT_EQ(consult::RefusPeriodePurge(date(1, 6, 2006), date(1, 1, 2007)), QString());
    EXPECT_EQ(consult::RefusPeriodePurge(vb::Variant(), date(31, 12, 2006)), QString());
}

// Only a made archive of type 'E' whose period reaches the end date covers it; an archive of an
// older year made later covers nothing after its own period.
TEST_F(PurgeHistorique, SeuleUneArchiveDExerciceCouvrantLaFinLAutorise)
{
    // Must come before the first archive() call, which creates the tables: their absence counts as
    // not archived instead of raising an error.
    EXPECT_FALSE(consult::PeriodeArchivee(date(31, 12, 2006))); // no archive table
    // Both rows reach 31/12/2006, but each fails one condition: the first has type M, the second
    // was not made.
    archive(QStringLiteral("M"), QStringLiteral("#12/31/2006#"));
    archive(QStringLiteral("E"), QStringLiteral("#12/31/2006#"), false);
    EXPECT_FALSE(consult::PeriodeArchivee(date(31, 12, 2006)));
    archive(QStringLiteral("E"), QStringLiteral("#12/31/2005#"));
    EXPECT_TRUE(consult::PeriodeArchivee(date(31, 12, 2005)));
    EXPECT_FALSE(consult::PeriodeArchivee(date(1, 1, 2006)));
    // An end date is required here, whereas RefusPeriodePurge accepts an empty one.
    EXPECT_THROW(consult::PeriodeArchivee(vb::Variant()), vb::Erreur);
}

TEST_F(PurgeHistorique, LaPeriodeSeuleEstSupprimee)
{
    struct Cas
    {
        const char* nom;
        vb::Variant debut, fin;
        const char* reste;
        long pieces, lignes;
    };
    const Cas cas[] = {
        { "un jour", date(15, 6, 2006), date(15, 6, 2006), "1,3|1,1,3,3,8,9", 1, 2 },
        { "sans début", vb::Variant(), date(31, 3, 2006), "2|2,2", 2, 6 },
        { "une année", date(1, 1, 2006), date(31, 12, 2006), "3|3,3,8", 2, 5 },
    };
    const QString avant = reste();
    for (const Cas& c : cas) {
        execute(QStringLiteral("DELETE FROM HEcrEnt"));
        execute(QStringLiteral("DELETE FROM HEcritures"));
        historiques();
        // Stops the test if refilling did not restore the starting rows, since the expected
        // remainders would then mean nothing.
        ASSERT_EQ(reste(), avant);
        const consult::ResultatPurge r = consult::PurgeHistorique(c.debut, c.fin);
        EXPECT_TRUE(r.fait) << c.nom;
        EXPECT_EQ(reste(), QString::fromUtf8(c.reste)) << c.nom;
        EXPECT_EQ(r.pieces, c.pieces) << c.nom;
        EXPECT_EQ(r.lignes, c.lignes) << c.nom;
    }
}

// Replaces CommitTrans alone, so the failure comes at the very end, once the deletions have been
// issued.
class ValidationRefusee : public company::MoteurTransactions
{
public:
    void CommitTrans(bool) override { vb::leveErreur(3022, QStringLiteral("Validation refusée")); }
};

TEST_F(PurgeHistorique, UnEchecALaValidationNeSupprimeRien)
{
    const QString avant = reste();
    ValidationRefusee moteur;
    company::installeMoteurTransactions(&moteur);
    const consult::ResultatPurge r = consult::PurgeHistorique(date(1, 1, 2005), date(31, 12, 2006));
    // The engine is a local object, so its pointer is withdrawn before the test ends.
    company::installeMoteurTransactions(nullptr);
    EXPECT_FALSE(r.fait);
    EXPECT_EQ(reste(), avant);
}

} // namespace
