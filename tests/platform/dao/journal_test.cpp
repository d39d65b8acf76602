// The journal of a database file: write-ahead logging between the connections of one machine,
// the rollback journal where the file is reached through the network, and the file at rest
// whole in itself. Workstations writing without a pause do not keep another one out.

#include "fixture.h"

#include "platform/dao/controle.h"
#include "platform/dao/journal.h"
#include "tests/support/processus.h"

#include <QFile>
#include <memory>
#include <vector>

using namespace dao;

namespace {

const QString kAide = QStringLiteral("dao_aide");
constexpr int kDelaiMs = 15000;

// Bytes 18 and 19 of an SQLite file: 1 for the rollback journal, 2 for WAL.
int versionJournal(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray entete = f.read(20);
    return entete.size() == 20 && entete.at(18) == entete.at(19) ? entete.at(18) : -1;
}

long compte(Database& db)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Ecritures"), dbOpenSnapshot);
    return vb::CLng(rs(QStringLiteral("N")).Value());
}

} // namespace

struct CasSysteme
{
    const char* nom;
    unsigned long magique;
    bool reseau;
};

class SystemeDeFichiers : public ::testing::TestWithParam<CasSysteme>
{
};

TEST_P(SystemeDeFichiers, DecideSIlEstAtteintParLeReseau)
{
    EXPECT_EQ(detail::systemeDeFichiersReseau(GetParam().magique), GetParam().reseau);
}

INSTANTIATE_TEST_SUITE_P(Magiques, SystemeDeFichiers,
    ::testing::Values(CasSysteme { "ext4", 0xEF53, false }, CasSysteme { "xfs", 0x58465342, false },
        CasSysteme { "btrfs", 0x9123683E, false }, CasSysteme { "tmpfs", 0x01021994, false },
        CasSysteme { "nfs", 0x6969, true }, CasSysteme { "cifs", 0xFF534D42, true },
        CasSysteme { "smb2", 0xFE534D42, true }, CasSysteme { "fuse", 0x65735546, true }),
    [](const ::testing::TestParamInfo<CasSysteme>& i) { return std::string(i.param.nom); });

TEST_F(DaoTest, EnWalPendantLUsageEtEnRetourArriereAuRepos)
{
    Database a = creeBaseRemplie();
    Database b = DBEngine().OpenDatabase(chemin());
    b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'x'"), dbFailOnError);
    EXPECT_EQ(versionJournal(chemin()), 2);
    a.Close(); // another connection still uses it: it stays as it is
    EXPECT_EQ(versionJournal(chemin()), 2);
    b.Close();
    EXPECT_EQ(versionJournal(chemin()), 1);
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("Vurezo.mdb-wal"))));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("Vurezo.mdb-shm"))));
}

// What this process does on the file while a connection of its own writes there in WAL (a second
// connection opened beside it, the file's check) must leave that connection's hold on the file:
// were it dropped, another workstation leaving the file would fold the WAL into it and delete it,
// and the writes that follow would reach no one until this program ends (lost at a crash).
TEST_F(DaoTest, CeQueLeProcessusFaitSurLeFichierLaisseSesEcrituresVisiblesAuxAutres)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    const long avant = compte(a);
    const auto compteAilleurs = [this] {
        vztest::ProcessusAide autre(kAide, { QStringLiteral("compte"), chemin() });
        const QString n = autre.lit(kDelaiMs);
        EXPECT_EQ(autre.attendFin(kDelaiMs), 0) << autre.erreurs().toStdString();
        return n.toLong();
    };
    const auto ecrit = [&a](int piece) {
        a.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte) VALUES (%1, 1, '512000')").arg(piece),
            dbFailOnError);
    };
    ecrit(90);
    // A second connection, still open while the other workstation comes and goes.
    Database b = DBEngine().OpenDatabase(chemin());
    EXPECT_EQ(compteAilleurs(), avant + 1);
    ecrit(91);
    EXPECT_EQ(compteAilleurs(), avant + 2);
    // The file's check before a copy.
    EXPECT_EQ(ControleBase(chemin(), { QStringLiteral("Ecritures") }), QString());
    EXPECT_EQ(compteAilleurs(), avant + 2);
    ecrit(92);
    EXPECT_EQ(compteAilleurs(), avant + 3);
    b.Close();
}

TEST_F(DaoTest, SansWalLeFichierResteEnJournalDeRetourArriere)
{
    DBEngine().journalWal = false;
    Database db = creeBaseRemplie();
    DBEngine().Workspaces(0).BeginTrans();
    db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'x'"), dbFailOnError);
    DBEngine().Workspaces(0).CommitTrans();
    EXPECT_EQ(versionJournal(chemin()), 1);
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("Vurezo.mdb-wal"))));
}

// journalWal false stands for a workstation reaching the file through the network: it never
// shares a WAL, and while it is connected no one turns the file to WAL.
TEST_F(DaoTest, UnPosteDuReseauNePartagePasLeWal)
{
    creeBaseRemplie().Close();
    Database local = DBEngine().OpenDatabase(chemin());
    ASSERT_EQ(versionJournal(chemin()), 2);
    DBEngine().journalWal = false;
    EXPECT_JET(3045, DBEngine().OpenDatabase(chemin()));
    EXPECT_JET(3045, DBEngine().OpenDatabase(chemin(), false, true));
    local.Close();
    Database reseau = DBEngine().OpenDatabase(chemin());
    DBEngine().journalWal = true;
    Database second = DBEngine().OpenDatabase(chemin());
    second.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 1"), dbFailOnError);
    EXPECT_EQ(versionJournal(chemin()), 1);
    EXPECT_EQ(compte(reseau), 5);
}

// A second connection of the program on a file in WAL, then another process that reads the file
// and leaves: the WAL stays, and what the first connection commits afterwards is seen by the
// next process at once. The second opening once read the file's header through a descriptor it
// then closed, which dropped the program's locks on the file: the leaving process folded the WAL
// back and deleted it under the program, whose commits went on into the deleted file, seen by
// no one else and lost had the program died.
TEST_F(DaoTest, UnAutreProcessusQuiPasseNeRetirePasLeWalDUnProgrammeOuvert)
{
    Database a = creeBaseRemplie();
    Database b = DBEngine().OpenDatabase(chemin());
    ASSERT_TRUE(QFile::exists(chemin(QStringLiteral("Vurezo.mdb-wal"))));
    const auto compteAilleurs = [this] {
        vztest::ProcessusAide aide(kAide, { QStringLiteral("compte"), chemin() });
        const QString n = aide.lit(kDelaiMs);
        EXPECT_EQ(aide.attendFin(kDelaiMs), 0) << aide.erreurs().toStdString();
        return n;
    };
    EXPECT_EQ(compteAilleurs(), QStringLiteral("6"));
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("Vurezo.mdb-wal"))));
    a.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte) VALUES (90, 1, '512000')"), dbFailOnError);
    EXPECT_EQ(compteAilleurs(), QStringLiteral("7"));
    b.Close();
    a.Close();
    EXPECT_EQ(versionJournal(chemin()), 1);
}

TEST_F(DaoTest, VideJournalRendLeFichierSeulComplet)
{
    Database a = creeBaseRemplie();
    Database b = DBEngine().OpenDatabase(chemin()); // keeps the WAL from being folded at close
    a.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 1"), dbFailOnError);
    DBEngine().videJournal(chemin());
    ASSERT_TRUE(QFile::copy(chemin(), chemin(QStringLiteral("Copie.mdb"))));
    Database copie = DBEngine().OpenDatabase(chemin(QStringLiteral("Copie.mdb")));
    EXPECT_EQ(compte(copie), 4);
}

// A workstation opening the file while others append without a pause, as batch writers do:
// it opens and reads at once, and its own write goes through. On this machine's disk (WAL)
// and as on a network folder (rollback journal, VZ_SANS_WAL=1 for the writers too).
class PostesQuiEcrivent : public DaoTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PostesQuiEcrivent, UnAutrePosteOuvreLitEtEcrit)
{
    const bool reseau = GetParam();
    creeBaseRemplie().Close();
    std::vector<std::unique_ptr<vztest::ProcessusAide>> ecrivains;
    for (const char* poste : { "POSTE2", "POSTE3" }) {
        ecrivains.push_back(std::make_unique<vztest::ProcessusAide>(kAide,
            QStringList { QStringLiteral("ecrivain"), chemin(), QString::fromUtf8(poste) },
            reseau ? QStringList { QStringLiteral("VZ_SANS_WAL=1") } : QStringList {}));
        ASSERT_TRUE(ecrivains.back()->attend(QStringLiteral("pret"), kDelaiMs));
    }
    DBEngine().journalWal = !reseau;
    // The engine's own wait (2 s); under the rollback journal the caller tries again, as the
    // access layer does.
    DBEngine().lockRetry = 20;
    DBEngine().lockDelay = 100;
    auto essaie = [&](const std::function<void()>& f) {
        for (int essai = 0;; ++essai) {
            try {
                f();
                return essai;
            } catch (const vb::Erreur& e) {
                if (e.numero() != 3624 && e.numero() != 3260 && e.numero() != 3218) throw;
                if (essai >= 30) throw;
            }
        }
    };
    for (int tour = 1; tour <= 3; ++tour) {
        Database db;
        Recordset rs;
        const int attentes = essaie([&] {
            db = DBEngine().OpenDatabase(chemin());
            rs = db.OpenRecordset(
                QStringLiteral("SELECT TOP 20 * FROM Ecritures ORDER BY Numero"), dbOpenSnapshot);
        });
        if (!reseau) {
            EXPECT_EQ(attentes, 0) << "tour " << tour; // readers never wait under WAL
        }
        EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("411000"));
        rs.Close();
        essaie([&] {
            db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte) VALUES (%1, 1, '512000')")
                           .arg(90 + tour),
                dbFailOnError);
        });
        Recordset relu = db.OpenRecordset(
            QStringLiteral("SELECT Compte FROM Ecritures WHERE Piece = %1").arg(90 + tour), dbOpenSnapshot);
        EXPECT_EQ(vb::CStr(relu(0).Value()), QStringLiteral("512000"));
        relu.Close();
        db.Close();
    }
    for (auto& e : ecrivains) {
        e->fermeEntree();
        EXPECT_EQ(e->attendFin(kDelaiMs), 0) << e->erreurs().toStdString();
    }
    Database db = DBEngine().OpenDatabase(chemin());
    EXPECT_GT(compte(db), 6 + 2 * 200); // the writers went on meanwhile
}

INSTANTIATE_TEST_SUITE_P(Journal, PostesQuiEcrivent, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Reseau" : "Local"); });
