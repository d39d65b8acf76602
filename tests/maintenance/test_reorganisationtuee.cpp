// A reorganising workstation killed at each step: every database of the company stays whole, as
// it was before the run or as the run made it, and the next run leaves nothing behind.

#include "platform/dao/controle.h"
#include "platform/win/renommage.h"
#include "tests/maintenance/base_reorganisation.h"
#include "tests/support/processus.h"

using namespace maintenance;

struct CasArret
{
    const char* etape;
    bool commeAvant; // every database byte for byte as before
    friend void PrintTo(const CasArret& c, std::ostream* os) { *os << c.etape; }
};

class ReorganisationTuee : public BaseReorganisation, public ::testing::WithParamInterface<CasArret>
{
};

TEST_P(ReorganisationTuee, LesBasesRestentEntieres)
{
    const CasArret& cas = GetParam();
    const QMap<QString, QByteArray> avant = fichiers();
    {
        vztest::ProcessusAide poste(QStringLiteral("vz_maintenance_aide_reorganisation"),
            { m_dir.path(), QStringLiteral("SOC1"), QString::fromLatin1(cas.etape) });
        ASSERT_TRUE(poste.attend(QStringLiteral("dedans"))) << poste.erreurs().toStdString();
        poste.tue();
    }
    const QMap<QString, QByteArray> apres = fichiers();
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".mdb"))) continue;
        EXPECT_EQ(dao::ControleBase(it.key()), QString()) << it.key().toStdString();
        if (cas.commeAvant) EXPECT_EQ(apres.value(it.key()), it.value()) << it.key().toStdString();
    }
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    EXPECT_EQ(vb::CLng(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ecritures")).fields()(0).Value()), 3);
    db.Close();

    // The next run takes no leftover for a database and removes them.
    const ResultatReorganisation r = lance();
    EXPECT_FALSE(r.interrompu) << r.alertes.join(u'\n').toStdString();
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("SOC1"))).entryList({ QStringLiteral("*VZR*") }, QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Etapes, ReorganisationTuee,
    ::testing::Values(CasArret { "sauvegarde 2", true }, CasArret { "reparation 3", true }, CasArret { "compactage 0", true },
        CasArret { "structure 2", true }, CasArret { "compactage 2", true }, CasArret { "remplacement 0", true },
        CasArret { "remplacement 2", false }),
    [](const ::testing::TestParamInfo<CasArret>& i) { return QString::fromLatin1(i.param.etape).replace(u' ', u'_').toStdString(); });

// Killed just before each rename it makes in turn (a compacted copy over its working file, a copy
// over a database), then the start of the program: every database whole, nothing of the run left
// in the company folder, nothing else in the data folder.
TEST_F(BaseReorganisation, UneReorganisationTueeAChaqueRenommageNeLaisseRienApresLeDemarrage)
{
    const QMap<QString, QByteArray> avant = fichiers();
    // The engine's lock files come and go with the openings.
    const auto entrees = [&](const QString& dossier) {
        QStringList r
            = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        r.removeIf([](const QString& nom) { return nom.endsWith(QLatin1String(".ldb")); });
        return r;
    };
    const QStringList donneesAvant = entrees(m_dir.path());
    const QStringList societeAvant = entrees(m_dir.filePath(QStringLiteral("SOC1")));
    int n = 1;
    for (;; ++n) {
        vztest::ProcessusAide poste(QStringLiteral("vz_maintenance_aide_reorganisation"),
            { m_dir.path(), QStringLiteral("SOC1"), QStringLiteral("renommage %1").arg(n) });
        const QString ligne = poste.lit();
        if (ligne != QLatin1String("dedans")) {
            EXPECT_EQ(ligne, QStringLiteral("fini 0")) << poste.erreurs().toStdString();
            break;
        }
        poste.tue();
        EXPECT_EQ(RepriseReorganisations(core::programme().RepDonnees), 1) << n;
        EXPECT_EQ(entrees(m_dir.path()), donneesAvant) << n;
        QStringList dansSociete = entrees(m_dir.filePath(QStringLiteral("SOC1")));
        dansSociete.removeAll(QStringLiteral("Analyse.txt"));
        EXPECT_EQ(dansSociete, societeAvant) << n;
        for (auto it = avant.cbegin(); it != avant.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".mdb")))
                EXPECT_EQ(dao::ControleBase(it.key()), QString()) << it.key().toStdString() << ' ' << n;
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        EXPECT_EQ(
            vb::CLng(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ecritures")).fields()(0).Value()),
            3)
            << n;
        db.Close();
    }
    EXPECT_GT(n, 2);
    // A run still working is left alone.
    const std::optional<win::MarqueTravail> enCours
        = win::MarqueTravail::prend(m_dir.filePath(QStringLiteral("SOC1/Reorganisation.encours")), false);
    ASSERT_TRUE(enCours.has_value());
    vztest::ecrit(societe(QStringLiteral("~VZRDB1-1.tmp")), "copie");
    EXPECT_EQ(RepriseReorganisations(core::programme().RepDonnees), 0);
    EXPECT_TRUE(QFile::exists(societe(QStringLiteral("~VZRDB1-1.tmp"))));
}
