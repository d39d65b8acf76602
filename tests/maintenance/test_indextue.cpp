// A workstation changing a user index killed at each step of the change: the table keeps the old
// index or the new one, whole and marked, never neither and never a half-made one, and the
// database stays sound.

#include "maintenance/indexrecherche.h"
#include "platform/dao/controle.h"
#include "tests/maintenance/base_maintenance.h"
#include "tests/support/processus.h"

using namespace maintenance;

namespace {

struct CasArretIndex
{
    const char* etape;
    bool nouveau; // the change committed: the new definition stands
    friend void PrintTo(const CasArretIndex& c, std::ostream* os) { *os << c.etape; }
};

const QString Ancienne = QStringLiteral("DATEECR//Faux//");
const QString Nouvelle = QStringLiteral("COMPTE//Faux//DATEECR//Vrai//");

} // namespace

class IndexTue : public BaseMaintenance, public ::testing::WithParamInterface<CasArretIndex>
{
protected:
    void SetUp() override
    {
        BaseMaintenance::SetUp();
        index(QStringLiteral("Ecritures"), QStringLiteral("Par date"), QStringLiteral("+DateEcr"), false, true);
        m_db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte, Libelle) VALUES (1, '411', 'a')"));
        m_db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte, Libelle) VALUES (2, '512', 'b')"));
        m_db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte, Libelle) VALUES (3, '601', 'c')"));
        m_db.Close();
    }
};

TEST_P(IndexTue, LAncienOuLeNouveauResteEntier)
{
    const CasArretIndex& cas = GetParam();
    const QString chemin = m_dir.filePath(QStringLiteral("Vurezo.mdb"));
    {
        vztest::ProcessusAide poste(QStringLiteral("vz_maintenance_aide_index"), { chemin, QString::fromLatin1(cas.etape) });
        ASSERT_TRUE(poste.attend(QStringLiteral("dedans"))) << poste.erreurs().toStdString();
        poste.tue();
    }
    EXPECT_EQ(dao::ControleBase(chemin), QString());

    m_db = dao::DBEngine().OpenDatabase(chemin);
    const dao::TableDef t = m_db.tableDefs()(QStringLiteral("Ecritures"));
    // One index of that name, marked, with all its fields: the old definition or the new one.
    EXPECT_EQ(nomsIndex(QStringLiteral("Ecritures")),
        (QStringList { QStringLiteral("PrimaryKey"), QStringLiteral("Compte"), QStringLiteral("Par date") }));
    EXPECT_EQ(IndexUtilisateur(t), QStringList { QStringLiteral("Par date") });
    EXPECT_EQ(CleIndex(t.indexes()(QStringLiteral("Par date"))), cas.nouveau ? Nouvelle : Ancienne);
    EXPECT_EQ(vb::CLng(m_db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ecritures")).fields()(0).Value()), 3);

    // The user can change it again: nothing is left half-way to refuse it.
    ChampsIndex champs = ChampsIndex::DeTable(t, QStringLiteral("Par date"));
    champs.enleve({ 0 });
    champs.ajoute({ 0 }, 2); // Numero, descending
    const ResultatIndex r = EnregistreIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Par date"), champs, QStringLiteral("Par date"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(IndexUtilisateur(m_db.tableDefs()(QStringLiteral("Ecritures"))), QStringList { QStringLiteral("Par date") });
}

INSTANTIATE_TEST_SUITE_P(Etapes, IndexTue,
    ::testing::Values(CasArretIndex { "supprime", false }, CasArretIndex { "cree", false }, CasArretIndex { "marque", false },
        CasArretIndex { "valide", true }),
    [](const ::testing::TestParamInfo<CasArretIndex>& i) { return std::string(i.param.etape); });
