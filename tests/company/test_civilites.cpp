// The civilities: the list read in index order, the duplicate test, and the writing of an edit,
// which keeps what another workstation changed meanwhile.

#include "fixture.h"

#include "company/civilites.h"
#include "platform/vb/variant.h"

using namespace company;

namespace {

// Each test starts on a new, empty Vurezo.mdb that stays open as the current company's database.
// The functions tested go through that open database, while table() reads the file through a
// second one, so a test checks what reached the file.
class Civilites : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        chemin = donnees() + QStringLiteral("/Vurezo.mdb");
        // Closed at once, so that the handle that created the file is gone when the next line
        // opens it. The database has no Civilite table at this point.
        dao::DBEngine().CreateDatabase(chemin).Close();
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    }
    void TearDown() override
    {
        core::base().DbDossier.Close();
        CompanyTest::TearDown();
    }
    // The table as another workstation finds it, in index order.
    QStringList table()
    {
        dao::Database autre = dao::DBEngine().OpenDatabase(chemin);
        dao::Recordset rs = autre.OpenRecordset(QStringLiteral("SELECT Libelle FROM Civilite ORDER BY Libelle"), dao::dbOpenSnapshot);
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext()) r.append(vb::CStr(rs(0).Value()));
        rs.Close();
        autre.Close();
        return r;
    }
    void remplit(const QStringList& civilites)
    {
        ChargeCivilites(); // makes the table
        for (const QString& c : civilites)
            core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('%1')").arg(c));
    }
    QString chemin;
};

TEST_F(Civilites, UneTableVideDonneUneListeVideEtValiderUneListeVideLaLaisseVide)
{
    EXPECT_TRUE(ChargeCivilites().isEmpty());
    EXPECT_TRUE(EnregistreCivilites({}, {}));
    EXPECT_TRUE(table().isEmpty());
}

TEST_F(Civilites, LaListeSeLitDansLOrdreDeLIndex)
{
    remplit({ QStringLiteral("Monsieur"), QStringLiteral("Madame"), QStringLiteral("Maître") });
    EXPECT_EQ(ChargeCivilites(), QStringList({ "Madame", "Maître", "Monsieur" }));
}

TEST_F(Civilites, LesLignesVidesNeSontPasEcrites)
{
    // The first argument is the list as it was read, the second the list as edited. The empty line
    // and the one of two spaces are both dropped.
    EXPECT_TRUE(EnregistreCivilites({}, { QStringLiteral("Madame"), QString(), QStringLiteral("  "), QStringLiteral("Docteur") }));
    EXPECT_EQ(table(), QStringList({ "Docteur", "Madame" }));
}

TEST_F(Civilites, LeDoublonSeCompareExactement)
{
    const QStringList lignes { QStringLiteral("Madame"), QStringLiteral("madame"), QStringLiteral("Madame"), QString(), QString() };
    EXPECT_FALSE(CiviliteUnique(lignes, 0));
    EXPECT_TRUE(CiviliteUnique(lignes, 1));
    EXPECT_FALSE(CiviliteUnique(lignes, 2));
    EXPECT_TRUE(CiviliteUnique(lignes, 3));
    EXPECT_EQ(MessageDoublon(QStringLiteral("Madame")), QStringLiteral("i#La civilité 'Madame' est déjà présente."));
}

TEST_F(Civilites, UneModificationRemplaceLaCiviliteEtUneSuppressionLaRetire)
{
    remplit({ QStringLiteral("Madame"), QStringLiteral("Mlle"), QStringLiteral("Monsieur") });
    const QStringList lues = ChargeCivilites();
    EXPECT_TRUE(EnregistreCivilites(lues, { QStringLiteral("Madame"), QStringLiteral("Mademoiselle") }));
    EXPECT_EQ(table(), QStringList({ "Madame", "Mademoiselle" }));
}

// Two workstations open the list, each changes it and validates: neither loses the other's work.
TEST_F(Civilites, DeuxPostesQuiEditentLaListeNePerdentRien)
{
    remplit({ QStringLiteral("Madame"), QStringLiteral("Monsieur") });
    // Both writes below pass this same list as the one read, as two windows opened before either
    // was validated would do.
    const QStringList lesDeux = ChargeCivilites();
    // The first adds "Docteur" and takes "Madame" out.
    EXPECT_TRUE(EnregistreCivilites(lesDeux, { QStringLiteral("Monsieur"), QStringLiteral("Docteur") }));
    // The second, opened before, adds "Maître" and "Docteur" as well.
    EXPECT_TRUE(EnregistreCivilites(lesDeux,
        { QStringLiteral("Madame"), QStringLiteral("Monsieur"), QStringLiteral("Maître"), QStringLiteral("Docteur") }));
    // "Madame" is in the second list but was also in the list it had read, so it is no addition
    // and is not put back. "Docteur", added by both, is there once.
    EXPECT_EQ(table(), QStringList({ "Docteur", "Maître", "Monsieur" }));
}

TEST_F(Civilites, ApresLEcritureLesFichesReconstruisentLeurListe)
{
    int appels = 0;
    installeRemplitCivilites([&appels] { ++appels; });
    EXPECT_TRUE(EnregistreCivilites({}, { QStringLiteral("Madame") }));
    // The callback holds a reference to the local counter, so it is withdrawn before the test
    // returns.
    installeRemplitCivilites(nullptr);
    EXPECT_EQ(appels, 1);
}

} // namespace
