#include "platform/win/chemins.h"
#include "platform/win/processus.h"
#include "platform/win/profil.h"
#include "platform/win/systeme.h"
#include "racine.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace win;

using ProcessusTest = RacineTemporaire;

namespace {

// Waits for the end of process `pid`, which need not be a child of the test (a program started
// detached): its process descriptor becomes readable when it ends. False when it cannot be
// watched; one that never ends fails the wait rather than hold the test.
bool attendFinProcessus(qint64 pid)
{
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd < 0) return errno == ESRCH; // already ended
    pollfd p { fd, POLLIN, 0 };
    int pret;
    do
        pret = ::poll(&p, 1, 60000);
    while (pret < 0 && errno == EINTR);
    ::close(fd);
    return pret == 1;
}

} // namespace

TEST(LigneDeCommande, MotsSepares)
{
    EXPECT_EQ(motsLigneDeCommande(QStringLiteral("fin.exe /Uti:POSTE1 /DerSoc:SOC1/UTIMOT:A:B")),
        QStringList({ QStringLiteral("fin.exe"), QStringLiteral("/Uti:POSTE1"),
            QStringLiteral("/DerSoc:SOC1/UTIMOT:A:B") }));
    EXPECT_EQ(motsLigneDeCommande(QStringLiteral("\"C:\\Program Files\\x.exe\"  \"\" a\"b c\"")),
        QStringList({ QStringLiteral("C:\\Program Files\\x.exe"), QString(), QStringLiteral("ab c") }));
}

TEST_F(ProcessusTest, LanceUnProgrammeDontLeCheminATDesBlancs)
{
    QDir(tmp.path()).mkpath(QStringLiteral("Mon Dossier"));
    ASSERT_TRUE(QFile::link(aide(), tmp.path() + u"/Mon Dossier/aide"));
    const QString programme = cheminWindows(tmp.path() + u"/MON DOSSIER/AIDE.EXE");
    const QString ini = donneesWin() + u"lance.ini";
    EXPECT_EQ(Shell(QStringLiteral("Z:\\absent\\rien.exe /x")), 0);
    for (const QString& ligne : QStringList { programme + u" ini " + ini + u" Lance 1",
             u'"' + programme + u"\" ini " + ini + u" Guillemets 1" }) {
        const qint64 pid = Shell(ligne, vbMinimizedNoFocus);
        EXPECT_GT(pid, 0) << ligne.toStdString();
        if (pid > 0) {
            EXPECT_TRUE(attendFinProcessus(pid)) << ligne.toStdString();
        }
    }
    QString valeur;
    EXPECT_GT(GetPrivateProfileString(QStringLiteral("Lance"), QStringLiteral("0"), QString(), valeur, 100, ini), 0);
    EXPECT_EQ(valeur, QStringLiteral("Lance0"));
    EXPECT_GT(
        GetPrivateProfileString(QStringLiteral("Guillemets"), QStringLiteral("0"), QString(), valeur, 100, ini), 0);
    EXPECT_EQ(valeur, QStringLiteral("Guillemets0"));
}

TEST(Processus, ProgrammeEnCoursSansEgardALaCasse)
{
    const QString moi = QCoreApplication::applicationFilePath().section(u'/', -1);
    EXPECT_TRUE(programmeEnCours(moi));
    EXPECT_TRUE(programmeEnCours(moi.toUpper() + u".EXE"));
    EXPECT_FALSE(programmeEnCours(QStringLiteral("QORNEXISTEPAS.EXE")));
}

namespace {
class FenetresDeTest : public FenetresPropres
{
public:
    QStringList titres() const override { return { QStringLiteral("BRENNAC - Vurezo") }; }
    bool active(const QString& titre) override
    {
        return titre.compare(titres().first(), Qt::CaseInsensitive) == 0;
    }
};
} // namespace

TEST(Processus, SeulesNosFenetresSontActivees)
{
    EXPECT_FALSE(AppActivate(QStringLiteral("Communication ETEBAC")));
    EXPECT_TRUE(titresFenetres().isEmpty());
    FenetresDeTest fenetres;
    installeFenetresPropres(&fenetres);
    EXPECT_TRUE(AppActivate(QStringLiteral("brennac - vurezo")));
    EXPECT_FALSE(AppActivate(QStringLiteral("Communication ETEBAC")));
    installeFenetresPropres(nullptr);
    EXPECT_FALSE(AppActivate(QStringLiteral("BRENNAC - Vurezo")));
}

TEST(Systeme, IdentiteDeLOrdinateur)
{
    const QString nom = GetComputerName();
    EXPECT_FALSE(nom.isEmpty());
    EXPECT_LE(nom.size(), 15);
    EXPECT_EQ(nom, nom.toUpper());
    EXPECT_FALSE(GetUserName().isEmpty());
    const EtatMemoire m = GlobalMemoryStatus();
    EXPECT_GT(m.physiqueTotale, 0u);
    EXPECT_LE(m.physiqueDisponible, m.physiqueTotale);
    EXPECT_LE(m.chargePourcent, 100u);
    const VersionSysteme v = GetVersionEx();
    EXPECT_EQ(v.nom, QStringLiteral("Linux"));
    EXPECT_GT(v.majeure, 0);
    EXPECT_TRUE(v.description.startsWith(u"Linux "));
}

TEST_F(ProcessusTest, ExecuteEtAttendRendLeCodeDeSortieMemeQuandLesEvenementsVoientLaFinAvant)
{
    // The program waits on a pipe until the events run during the wait let it go: the wait has
    // run them at least once, and the end may come while they run.
    const QByteArray tube = QFile::encodeName(tmp.path() + u"/tube");
    ASSERT_EQ(::mkfifo(tube.constData(), 0600), 0);
    int appels = 0;
    bool libere = false;
    const auto evenements = [&] {
        ++appels;
        if (!libere) {
            // Opened once the program reads it (before, there is no reader yet: tried again).
            const int f = ::open(tube.constData(), O_WRONLY | O_NONBLOCK);
            if (f >= 0) {
                ::close(f);
                libere = true;
            }
        }
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(ExecuteEtAttend(QStringLiteral("cat ") + QString::fromLocal8Bit(tube), evenements), 0);
    EXPECT_TRUE(libere);
    EXPECT_GT(appels, 0);
    EXPECT_EQ(ExecuteEtAttend(QStringLiteral("false"), evenements), 1);
    EXPECT_EQ(ExecuteEtAttend(QStringLiteral("Z:\\absent\\rien.exe /x"), evenements), -1);
}

TEST_F(ProcessusTest, UnProgrammeAvecSesArgumentsSAttendEtSArreteALaDemande)
{
    // Each argument reaches the program as it is: a blank or a quote splits nothing.
    const QString sortie = tmp.path() + u"/sortie";
    EXPECT_EQ(ExecuteProgrammeEtAttend(QStringLiteral("/bin/sh"),
                  { QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\" > \"$0\"; exit 3"), sortie,
                      QStringLiteral("a b"), QStringLiteral("\"c\"") },
                  0),
        3);
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a b|\"c\"|"));
    // Asked to stop, the program is stopped.
    int appels = 0;
    EXPECT_EQ(ExecuteProgrammeEtAttend(QStringLiteral("/bin/sleep"), { QStringLiteral("60") }, 0, [&] { return ++appels == 2; }),
        ProgrammeArrete);
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(ExecuteProgrammeEtAttend(tmp.path() + u"/absent", {}, 0), -1);
}
