// The path of the financial module's database from its link (its program folder and linked file,
// its "Projet.ini" naming its data folder), and that database opened only while the company is
// linked to it.

#include "exchange/basefinanciere.h"
#include "tests/company/fixture.h"
#include "tests/exchange/financier/module_financier.h"

namespace {

// Sets up a linked financial module under the company's data folder for each test. attendu()
// rebuilds the expected path from the folder the module was installed in, so both tests compare
// what the link resolves to with where the module really lies.
class BaseFinanciere : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        module = vztest::installeModuleFinancier(donnees());
    }
    void TearDown() override
    {
        // The module lives in the data folder of the fixture below, so it is closed before that
        // fixture is taken down.
        module.ferme();
        CompanyTest::TearDown();
    }
    QString attendu() const
    {
        return win::cheminWindows(module.donnees) + QStringLiteral("\\FIN1\\Finance.mdb");
    }

    vztest::ModuleFinancier module;
};

TEST_F(BaseFinanciere, LeCheminSelonLeProjetDuModule)
{
    ASSERT_FALSE(company::etatFinancier().LienFinancier.IsNothing());
    const QString dossier = win::cheminWindows(module.donnees);
    const QString absent = win::cheminWindows(donnees()) + QStringLiteral("\\absent");
    const struct
    {
        const char* nom;
        QString unc;
        QString nomDonnees;
        QString code;
        QString chemin;
    } cas[] = {
        { "UNC avec son antislash", dossier + u'\\', QString(), QStringLiteral("FIN1"), attendu() },
        { "UNC sans antislash", dossier, QString(), QStringLiteral("FIN1"), attendu() },
        { "UNC absent, Nom", absent, dossier, QStringLiteral("FIN1"), attendu() },
        { "UNC vide, Nom", QString(), dossier + u'\\', QStringLiteral("FIN1"), attendu() },
        { "ni UNC ni Nom", QString(), QString(), QStringLiteral("FIN1"), QString() },
        { "le dossier du fichier manque", dossier, QString(), QStringLiteral("FIN2"), QString() },
        { "un code qui remonte", dossier + QStringLiteral("\\FIN1"), QString(), QStringLiteral("..\\FIN1"),
            QString() },
        { "un code vide", dossier, QString(), QString(), QString() },
    };
    // Both path keys and the code are rewritten on every turn, so no case inherits a value from
    // the one before. In "UNC absent, Nom" the first key names a folder that is not there and the
    // second one gives the path.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        module.ecritChemin(QStringLiteral("UNC"), c.unc);
        module.ecritChemin(QStringLiteral("Nom"), c.nomDonnees);
        // With "..\FIN1" under a base of dossier\FIN1 the joined path would reach the real file,
        // yet an empty path is expected: the refusal comes from the code, not from a missing file.
        company::etatFinancier().LienFinancier.ecrit(QStringLiteral("Dossier"), vb::Variant(c.code));
        EXPECT_EQ(exchange::CheminBaseFinanciere(), c.chemin);
    }
    // Without the link object, no path.
    company::etatFinancier().LienFinancier = automation::Objet();
    EXPECT_EQ(exchange::CheminBaseFinanciere(), QString());
}

TEST_F(BaseFinanciere, OuverteSeulementPourUneSocieteLiee)
{
    EXPECT_EQ(exchange::CheminBaseFinanciere(), attendu());
    // The row is written through the module's own connection and read back through the one under
    // test, which shows that both reach the same file.
    module.base.Execute(QStringLiteral("INSERT INTO REGLEMENT (NUMECR, LIBELLE) VALUES (7, 'Banque')"));
    dao::Database base = exchange::OuvreBaseFinanciere();
    ASSERT_FALSE(base.isNothing());
    dao::Recordset rs
        = base.OpenRecordset(QStringLiteral("SELECT LIBELLE FROM REGLEMENT"), dao::dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("Banque"));
    rs.Close();
    base.Close();
    company::etatFinancier().LienFinancierDefini = false;
    EXPECT_TRUE(exchange::OuvreBaseFinanciere().isNothing());
    // Linked, but the file is not there.
    company::etatFinancier().LienFinancierDefini = true;
    // The module's handle is closed and dropped before the file is removed, so the last check
    // meets a company still flagged as linked whose file is gone.
    module.base.Close();
    module.base = dao::Database();
    QFile::remove(win::cheminLinux(attendu()));
    EXPECT_TRUE(exchange::OuvreBaseFinanciere().isNothing());
}

} // namespace
