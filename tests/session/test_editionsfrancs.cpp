// The euro conversion's binding of the franc editions of the financial statements: the sets of
// "ED_BILAN_STDFRS" and its kin that exist become sets of their statements' rubric sets and the
// parameter version comes up; where none exists nothing is bound; a company already at 21002 is
// left alone.

#include "tests/session/societe_complete.h"

#include "installation/installation.h"
#include "session/editions.h"
#include "session/versions.h"
#include "tests/support/fichiers.h"

namespace {

// Checks how the euro conversion ties franc editions to the rubric sets of their statements. Each
// test prepares Ste.Dat with a parameter version and may insert franc sets in the company's
// editions base, then runs LieRubriquesFrancs. modeles() reads the Param table back as sorted
// "type number" lines, and the version is checked through VersionParam or the bytes of Ste.Dat.
class EditionsFrancs : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        installation::EcritFichierVersion(donnees());
        // The parameters start at 2.1.1, below the 21002 threshold, so the conversion has work to
        // do. The last test rewrites the file with 2.1.2 to reach the threshold.
        ste("Ma société\r\nStructure : 6.0.0\r\nParamètres : 2.1.1\r\n");
    }
    void ste(const QByteArray& octets) { vztest::ecrit(societe(QStringLiteral("Ste.Dat")), octets); }
    QStringList modeles()
    {
        session::OuvreParamEdition();
        QStringList t;
        dao::Recordset rs = core::base().DbParam.OpenRecordset(
            QStringLiteral("SELECT TypParam, NumParam FROM Param ORDER BY TypParam, NumParam"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            t << vb::CStr(rs(0).Value()) + u' ' + vb::CStr(rs(1).Value());
        rs.Close();
        return t;
    }
};

TEST_F(EditionsFrancs, LesEditionsEnFrancsQuiExistentSontLieesEtLaVersionMonte)
{
    ensemble(1, "x"); // a toolbox set: not a statement, left alone
    dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
    prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('ED_BILAN_STDFRS', 1, 'Bilan F')"),
        dao::dbFailOnError);
    prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('ED_SIG_STDFRS', 2, 'SIG F')"),
        dao::dbFailOnError);
    // The rows go in through a separate connection, closed before the conversion works on the same
    // base.
    prm.Close();
    ASSERT_LT(session::VersionParam(QStringLiteral("SOC1")), 21002);
    session::ServicesConversionEditions services;
    company::installeServicesConversion(&services);
    company::servicesConversion().LieRubriquesFrancs();
    // The installed pointer refers to a local object, so it is withdrawn before the test returns;
    // otherwise the global would dangle.
    company::installeServicesConversion(nullptr);
    // Each franc set gains a row with the bare statement name and the same number: ED_SIG_STDFRS 2
    // yields SIG 2. The franc rows stay.
    EXPECT_EQ(modeles(), (QStringList { "BILAN 1", "BOITEOUTIL 1", "ED_BILAN_STDFRS 1", "ED_SIG_STDFRS 2", "SIG 2" }));
    EXPECT_EQ(session::VersionParam(QStringLiteral("SOC1")), session::VersionParam(QString()));
}

TEST_F(EditionsFrancs, SansEditionEnFrancsRienNEstLie)
{
    session::LieRubriquesFrancs();
    EXPECT_TRUE(modeles().isEmpty());
    // The version rises even with nothing to bind.
    EXPECT_EQ(session::VersionParam(QStringLiteral("SOC1")), session::VersionParam(QString()));
}

TEST_F(EditionsFrancs, UneSocieteDejaAJourNEstPasTouchee)
{
    ste("Ma société\r\nStructure : 6.0.0\r\nParamètres : 2.1.2\r\n");
    dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
    prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('ED_CAFDETAIL_STDFRS', 1, 'CAF F')"),
        dao::dbFailOnError);
    prm.Close();
    session::LieRubriquesFrancs();
    // No CAFDETAIL row appears beside the franc one, and Ste.Dat keeps exactly the same bytes.
    EXPECT_EQ(modeles(), QStringList { "ED_CAFDETAIL_STDFRS 1" });
    EXPECT_EQ(vztest::contenu(societe(QStringLiteral("Ste.Dat"))), QByteArray("Ma société\r\nStructure : 6.0.0\r\nParamètres : 2.1.2\r\n"));
}

} // namespace
