// Fiscal years: the table made when missing, the first fill with the history row, a second run
// that writes nothing, a carry-forward that keeps the closed year's row, a corrected year.

#include "tests/session/base_societe.h"

#include "session/exercices.h"

#include <QDate>

namespace {

// Checks the table of fiscal years by running the session functions on a real company database and
// comparing its rows as short strings. Tests first put the situation in place, with fiscal() for
// the dates of years N and N+1 and historique() for old entries, then call SynchroniseExercices
// and read the result back through lignes(). The order matters, since the synchronisation works
// from what the database holds when it is called. Each test starts without the table.
class Exercices : public BaseSocieteTest
{
protected:
    void SetUp() override
    {
        BaseSocieteTest::SetUp();
        // The base class has to open the database first. Four of the five tests then call
        // SynchroniseExercices alone, so it must make the missing table itself.
        execute(QStringLiteral("DROP TABLE Exercices"));
    }
    // "Code:debut-fin:N|N1|-" per row, in the order of Code.
    QStringList lignes()
    {
        QStringList t;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Exercices ORDER BY Code"));
        while (!rs.Eof()) {
            auto jour = [&](const char* champ) {
                const vb::Variant v = rs(QString::fromLatin1(champ)).Value();
                // A Null date gives an empty string, so a row without dates reads "2:-:N1" instead
                // of failing in CDate.
                return v.isNull() ? QString() : vb::versQDate(vb::CDate(v)).toString(QStringLiteral("dd/MM/yyyy"));
            };
            // N is tested before N1: a row carrying both flags would show as N.
            const QString drapeau = vb::CBool(rs("ExerciceN").Value()) ? QStringLiteral("N")
                : vb::CBool(rs("ExerciceN1").Value())                  ? QStringLiteral("N1")
                                                                       : QStringLiteral("-");
            t << vb::CStr(rs("Code").Value()) + u':' + jour("DateDeb") + u'-' + jour("DateFin") + u':' + drapeau;
            rs.MoveNext();
        }
        rs.Close();
        return t;
    }
    void historique(const QString& jjmmaaaa)
    {
        // The date literal between # signs is read month first, hence mdy(): 15/06/2006 has to
        // arrive as 06/15/2006. Date is bracketed because it is a reserved word.
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, [Date], Compte, Montant, Sens) VALUES (%1, 1, #%2#, '411', 10, 1)")
                    .arg(++m_numero)
                    .arg(mdy(jjmmaaaa)));
    }

private:
    int m_numero = 0;
};

TEST_F(Exercices, LaTableEstCreeeAvecSesChampsEtIndex)
{
    session::CreeTableExercices();
    ASSERT_TRUE(db().tableDefs().contains(QStringLiteral("Exercices")));
    dao::TableDef td = db().tableDefs()(QStringLiteral("Exercices"));
    EXPECT_EQ(td.fields().Count(), 8);
    EXPECT_EQ(td.indexes().Count(), 3);
    EXPECT_TRUE(td.fields()(QStringLiteral("UtilDroitCloture")).AllowZeroLength());
}

TEST_F(Exercices, PremierRemplissageAvecLHistoriqueLePlusAncien)
{
    // The first line read is not the earliest one.
    historique(QStringLiteral("15/06/2006"));
    historique(QStringLiteral("01/01/2005"));
    fiscal(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"), QStringLiteral("01/01/2008"), QStringLiteral("31/12/2008"));
    session::SynchroniseExercices();
    // The history row runs from the oldest entry, 01/01/2005, to the eve of year N, 31/12/2006,
    // and takes code 1 ahead of the two current years.
    const QStringList attendu { QStringLiteral("1:01/01/2005-31/12/2006:-"), QStringLiteral("2:01/01/2007-31/12/2007:N"),
        QStringLiteral("3:01/01/2008-31/12/2008:N1") };
    EXPECT_EQ(lignes(), attendu);
    session::SynchroniseExercices();
    EXPECT_EQ(lignes(), attendu);
}

TEST_F(Exercices, SansHistoriqueSeulesLesAnneesNEtN1)
{
    fiscal(QStringLiteral("01/07/2029"), QStringLiteral("30/06/2030"), QStringLiteral("01/07/2030"), QStringLiteral("30/06/2031"));
    session::SynchroniseExercices();
    EXPECT_EQ(lignes(),
        (QStringList { QStringLiteral("1:01/07/2029-30/06/2030:N"), QStringLiteral("2:01/07/2030-30/06/2031:N1") }));
}

TEST_F(Exercices, LeReportGardeLaLigneDeLAnneeCloturee)
{
    fiscal(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"), QStringLiteral("01/01/2008"), QStringLiteral("31/12/2008"));
    session::SynchroniseExercices();
    // These values exist only in the row itself, so finding MARTIN again later proves the row was
    // kept and not rebuilt.
    execute(QStringLiteral("UPDATE Exercices SET DateCloture = #01/15/2008#, UtilDroitCloture = 'MARTIN' WHERE ExerciceN"));
    fiscal(QStringLiteral("01/01/2008"), QStringLiteral("31/12/2008"), QStringLiteral("01/01/2009"), QStringLiteral("31/12/2009"));
    session::SynchroniseExercices();
    // 2008 was N+1 and becomes N under the same code 2; 2007 loses its flag and 2009 is added as
    // row 3.
    EXPECT_EQ(lignes(),
        (QStringList { QStringLiteral("1:01/01/2007-31/12/2007:-"), QStringLiteral("2:01/01/2008-31/12/2008:N"),
            QStringLiteral("3:01/01/2009-31/12/2009:N1") }));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT UtilDroitCloture FROM Exercices WHERE Code = 1"))), QStringLiteral("MARTIN"));
    // Without dates of year N+1, the row flagged N+1 keeps its dates.
    fiscal(QStringLiteral("01/01/2009"), QStringLiteral("31/12/2010"), QString(), QString());
    session::SynchroniseExercices();
    // Year N now starts like row 3 but ends on 31/12/2010, so it gets its own row 4, and row 2
    // loses the N flag.
    EXPECT_EQ(lignes(),
        (QStringList { QStringLiteral("1:01/01/2007-31/12/2007:-"), QStringLiteral("2:01/01/2008-31/12/2008:-"),
            QStringLiteral("3:01/01/2009-31/12/2009:N1"), QStringLiteral("4:01/01/2009-31/12/2010:N") }));
}

TEST_F(Exercices, DesDatesCorrigeesModifientLaLigneEnPlace)
{
    fiscal(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"), QString(), QString());
    session::SynchroniseExercices();
    EXPECT_EQ(lignes(), (QStringList { QStringLiteral("1:01/01/2007-31/12/2007:N"), QStringLiteral("2:-:N1") }));
    fiscal(QStringLiteral("01/02/2007"), QStringLiteral("31/01/2008"), QString(), QString());
    session::SynchroniseExercices();
    // Both dates moved by a month, yet there are still two rows: code 1 was changed where it
    // stood, unlike a carry-forward, which adds a row.
    EXPECT_EQ(lignes(), (QStringList { QStringLiteral("1:01/02/2007-31/01/2008:N"), QStringLiteral("2:-:N1") }));
}

} // namespace
