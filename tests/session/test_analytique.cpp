// The analytic split of a generated entry line: the account's posts, the completion to 100 % on
// the default post, the rounding that keeps the split equal to the line, and the line saved in
// every case.

#include "session/analytique.h"

#include "analytic/schema_analytique.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "tests/session/societe_test.h"

#include <QMap>

using namespace session;

namespace {

class AnalytiqueTest : public ServicesAnalytique
{
public:
    std::optional<QList<PosteRepartition>> RepartitionCompte(const QString& compte) override
    {
        if (!comptes.contains(compte)) return std::nullopt;
        return comptes.value(compte);
    }
    QString Preference(const QString& code) override { return preferences.value(code); }
    void EcritLigne(LigneEcriture& ligne) override { ecrites << ligne.Numero; }
    QMap<QString, QList<PosteRepartition>> comptes;
    QMap<QString, QString> preferences;
    QList<long> ecrites;
};

class Ventilation : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        societe(QStringLiteral("ABC"));
        core::dossier().CodeDossier = QStringLiteral("ABC");
        OuvreSte();
        ASSERT_EQ(core::dossier().EtatDossier, 0);
        installeServicesAnalytique(&services);
        ligne.Numero = 7;
        ligne.Compte = QStringLiteral("601000000");
        ligne.Journal = QStringLiteral("AC");
        ligne.Date = vb::Variant(QStringLiteral("15/01/2009"));
        ligne.Montant = 100;
    }
    void TearDown() override
    {
        installeServicesAnalytique(nullptr);
        SocieteTest::TearDown();
    }
    // "code:amount" of each row of the line, in row order.
    QStringList lignesAna()
    {
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Lig, Code, Montant FROM EcrAna WHERE NumEcr = 7 ORDER BY Lig"));
        while (!rs.Eof()) {
            r << vb::CStr(rs(QStringLiteral("Lig")).Value()) + u':'
                    + vb::CStr(rs(QStringLiteral("Code")).Value()) + u':'
                    + QString::number(vb::CDbl(rs(QStringLiteral("Montant")).Value()), 'f', 2);
            rs.MoveNext();
        }
        return r;
    }
    AnalytiqueTest services;
    LigneEcriture ligne;
};

TEST_F(Ventilation, DeuxPostesSansCompletement)
{
    services.comptes.insert(ligne.Compte, { { QStringLiteral("A"), 60 }, { QStringLiteral("B"), 40 } });
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    services.preferences.insert(QStringLiteral("ANAP"), QStringLiteral("Z"));
    RepartitionAnalytique(ligne);
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("1:A:60.00"), QStringLiteral("2:B:40.00") }));
    EXPECT_TRUE(ligne.Ventilee);
    EXPECT_EQ(services.ecrites, QList<long> { 7 });
}

TEST_F(Ventilation, CompleteeSurLePosteParDefaut)
{
    services.comptes.insert(ligne.Compte, { { QStringLiteral("A"), 60 } });
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    services.preferences.insert(QStringLiteral("ANAP"), QStringLiteral("Z"));
    RepartitionAnalytique(ligne);
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("1:A:60.00"), QStringLiteral("2:Z:40.00") }));
}

TEST_F(Ventilation, LArrondiVaSurLaDerniereLigne)
{
    services.comptes.insert(ligne.Compte,
        { { QStringLiteral("A"), 33.33 }, { QStringLiteral("B"), 33.33 }, { QStringLiteral("C"), 33.34 } });
    ligne.Montant = 0.10;
    RepartitionAnalytique(ligne);
    // 0.0333 and 0.0333 round to 0.03 each; the last row takes 0.04 so that the rows make 0.10.
    EXPECT_EQ(lignesAna(),
        (QStringList { QStringLiteral("1:A:0.03"), QStringLiteral("2:B:0.03"), QStringLiteral("3:C:0.04") }));
}

TEST_F(Ventilation, SansPosteParDefautOuSansAnalytiqueLaLigneEstQuandMemeEnregistree)
{
    services.comptes.insert(ligne.Compte, { { QStringLiteral("A"), 60 } });
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    RepartitionAnalytique(ligne);
    EXPECT_TRUE(lignesAna().isEmpty());
    EXPECT_FALSE(ligne.Ventilee);
    EXPECT_EQ(services.ecrites, QList<long> { 7 });
    ligne.Compte = QStringLiteral("512000000");
    RepartitionAnalytique(ligne);
    EXPECT_EQ(services.ecrites, (QList<long> { 7, 7 }));
    EXPECT_TRUE(lignesAna().isEmpty());
}

TEST_F(Ventilation, DixPostesA90PourCentCompletesEnOnzieme)
{
    QList<PosteRepartition> postes;
    for (int j = 1; j <= 10; ++j)
        postes.append({ QStringLiteral("P%1").arg(j), 9 });
    services.comptes.insert(ligne.Compte, postes);
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    services.preferences.insert(QStringLiteral("ANAP"), QStringLiteral("Z"));
    RepartitionAnalytique(ligne);
    const QStringList r = lignesAna();
    ASSERT_EQ(r.size(), 11);
    EXPECT_EQ(r.last(), QStringLiteral("11:Z:10.00"));
}

} // namespace

// The percentages add up at two decimals: the default post takes 33.34 %, not 34 %, and the rows
// make the whole line whatever the rounding of each.
TEST_F(Ventilation, ClePartielleCompleteeAuCentime)
{
    services.comptes.insert(ligne.Compte, { { QStringLiteral("A"), 33.33 }, { QStringLiteral("B"), 33.33 } });
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    services.preferences.insert(QStringLiteral("ANAP"), QStringLiteral("Z"));
    const struct
    {
        double montant;
        QStringList attendu;
    } cas[] = {
        { 100, { QStringLiteral("1:A:33.33"), QStringLiteral("2:B:33.33"), QStringLiteral("3:Z:33.34") } },
        { 10, { QStringLiteral("1:A:3.33"), QStringLiteral("2:B:3.33"), QStringLiteral("3:Z:3.34") } },
    };
    for (const auto& c : cas) {
        core::base().DbDossier.Execute(QStringLiteral("DELETE FROM EcrAna"));
        ligne.Montant = c.montant;
        RepartitionAnalytique(ligne);
        EXPECT_EQ(lignesAna(), c.attendu) << c.montant;
    }
}

// The key's percentages are added up as whole numbers, each sum rounded half to even; with the
// completion asked, the default post takes what they leave to 100 %, negative above 100 %, and the
// rows make the whole line; without it they make the share the key covers.
TEST(CleDeRepartition, CompleteeAuDessousEtAuDessusDeCentEtArrondieEnEntiers)
{
    const QString z = QStringLiteral("Z");
    const struct
    {
        const char* nom;
        QList<PosteRepartition> postes;
        bool complete;
        double montant;
        QStringList attendu; // "post percent amount"
    } cas[] = {
        { "cent pour cent", { { "A", 60 }, { "B", 40 } }, true, 100, { "A 60 60.00", "B 40 40.00" } },
        { "au-dessous de cent", { { "A", 60 } }, true, 100, { "A 60 60.00", "Z 40 40.00" } },
        { "au-dessus de cent", { { "A", 60 }, { "B", 50 } }, true, 200,
            { "A 60 120.00", "B 50 100.00", "Z -10 -20.00" } },
        { "au-dessus de cent, arrondi sur la ligne negative", { { "A", 70 }, { "B", 70 } }, true, 100.01,
            { "A 70 70.01", "B 70 70.01", "Z -40 -40.01" } },
        { "sans completement au-dessus de cent", { { "A", 60 }, { "B", 50 } }, false, 200,
            { "A 60 120.00", "B 50 100.00" } },
        { "99,6 fait cent en entiers", { { "A", 99.6 } }, true, 100, { "A 99.6 100.00" } },
        { "100,4 fait cent en entiers", { { "A", 100.4 } }, true, 100, { "A 100.4 100.00" } },
        { "les demis vont au pair", { { "A", 33.5 }, { "B", 33.5 } }, true, 100,
            { "A 33.5 33.50", "B 33.5 33.50", "Z 32 33.00" } },
        { "un demi seul fait zero", { { "A", 0.5 } }, true, 100, { "A 0.5 0.50", "Z 100 99.50" } },
        { "cle partielle au centime", { { "A", 33.33 }, { "B", 33.33 } }, true, 10,
            { "A 33.33 3.33", "B 33.33 3.33", "Z 34 3.34" } },
    };
    for (const auto& c : cas) {
        QStringList lignes;
        for (const PartRepartition& p : MontantsRepartition(c.montant, c.postes, c.complete, z, 2))
            lignes << p.poste + u' ' + QString::number(p.pourcent) + u' '
                    + QString::number(p.montant, 'f', 2);
        EXPECT_EQ(lignes, c.attendu) << c.nom;
    }
}

namespace {

// A failure half way rolls the rebuild back: the former rows of the line stay whole and the line
// is still saved, without being marked as split by this rebuild.
TEST_F(Ventilation, UnEchecAMiCheminLaisseLAncienneRepartition)
{
    services.comptes.insert(ligne.Compte, { { QStringLiteral("A"), 60 }, { QStringLiteral("B"), 40 } });
    RepartitionAnalytique(ligne);
    ASSERT_EQ(lignesAna(), (QStringList { QStringLiteral("1:A:60.00"), QStringLiteral("2:B:40.00") }));
    // The second post is too long for its field: the first row is written when it fails.
    services.comptes.insert(
        ligne.Compte, { { QStringLiteral("C"), 50 }, { QStringLiteral("D2345678901234567890"), 50 } });
    ligne.Ventilee = false;
    RepartitionAnalytique(ligne);
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("1:A:60.00"), QStringLiteral("2:B:40.00") }));
    EXPECT_FALSE(ligne.Ventilee);
    EXPECT_EQ(services.ecrites, (QList<long> { 7, 7 }));
    // A rebuild that succeeds replaces the former rows instead of adding to them.
    services.comptes.insert(ligne.Compte, { { QStringLiteral("C"), 100 } });
    RepartitionAnalytique(ligne);
    EXPECT_EQ(lignesAna(), QStringList { QStringLiteral("1:C:100.00") });
    EXPECT_TRUE(ligne.Ventilee);
}

// A company made before the analytic lines had their own number and their date of change gets
// them at its upgrade, with the indexes the analytic entry reads by; its rows are kept and every
// row added afterwards has a number of its own.
TEST_F(Ventilation, LaMiseAJourCompleteLaTableDesLignesAnalytiques)
{
    dao::Database& db = core::base().DbDossier;
    db.Execute(QStringLiteral("DROP TABLE EcrAna"));
    core::schema::Table ancienne(QStringLiteral("EcrAna"), QStringLiteral("analytic"));
    ancienne.champs = {
        core::schema::champ(QStringLiteral("NumEcr"), dao::dbLong),
        core::schema::champ(QStringLiteral("Lig"), dao::dbInteger),
        core::schema::texte(QStringLiteral("Code"), 10).videPermis(),
        core::schema::champ(QStringLiteral("Montant"), dao::dbCurrency),
    };
    ancienne.index = { core::schema::indexSur(QStringLiteral("NumEcr"), QStringLiteral("NumEcr;Lig"), true, true) };
    core::schema::CreeTable(db, ancienne);
    db.Execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (7, 1, 'A', 60)"));
    db.Execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant) VALUES (7, 2, 'B', 40)"));

    core::schema::Registre r;
    analytic::declareStructureVentilation(r);
    core::schema::Base dossier;
    dossier.tables = { *r.table(core::schema::BaseDossier, QStringLiteral("EcrAna")) };
    EXPECT_TRUE(core::schema::CompleteStructure(db, dossier).isEmpty());

    const dao::TableDef td = db.tableDefs()(QStringLiteral("EcrAna"));
    EXPECT_TRUE(td.fields()(QStringLiteral("Numero")).Attributes() & dao::dbAutoIncrField);
    EXPECT_EQ(td.fields()(QStringLiteral("DateDerModif")).Type(), dao::dbDate);
    EXPECT_TRUE(td.indexes()(QStringLiteral("Numero")).Unique());
    EXPECT_EQ(td.indexes()(QStringLiteral("JournalDate")).fields().Count(), 2);
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("1:A:60.00"), QStringLiteral("2:B:40.00") }));

    ligne.Numero = 8;
    services.comptes.insert(ligne.Compte, { { QStringLiteral("A"), 50 }, { QStringLiteral("B"), 50 } });
    RepartitionAnalytique(ligne);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(*) AS N, Count(Numero) AS Numerotees, Min(Numero) AS Premier, "
                       "Max(Numero) AS Dernier FROM EcrAna WHERE NumEcr = 8"));
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("N")).Value()), 2);
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numerotees")).Value()), 2);
    EXPECT_NE(vb::CLng(rs(QStringLiteral("Premier")).Value()), vb::CLng(rs(QStringLiteral("Dernier")).Value()));
    rs.Close();
}

} // namespace
