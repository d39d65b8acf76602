#include "platform/win/chemins.h"
#include "platform/win/processus.h"
#include "platform/win/profil.h"
#include "platform/win/systeme.h"
#include "racine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace win;

using ProcessusTest = RacineTemporaire;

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
        EXPECT_GT(Shell(ligne, vbMinimizedNoFocus), 0) << ligne.toStdString();
    }
    QElapsedTimer t;
    t.start();
    QString valeur;
    while (t.elapsed() < 20000) {
        if (GetPrivateProfileString(QStringLiteral("Lance"), QStringLiteral("0"), QString(), valeur, 100, ini)
                > 0
            && GetPrivateProfileString(
                   QStringLiteral("Guillemets"), QStringLiteral("0"), QString(), valeur, 100, ini)
                > 0)
            break;
        QThread::msleep(20);
    }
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
    int appels = 0;
    const auto evenements = [&] {
        ++appels;
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(ExecuteEtAttend(QStringLiteral("sleep 0.3"), evenements), 0);
    EXPECT_GT(appels, 0);
    EXPECT_EQ(ExecuteEtAttend(QStringLiteral("false"), evenements), 1);
    EXPECT_EQ(ExecuteEtAttend(QStringLiteral("Z:\\absent\\rien.exe /x"), evenements), -1);
}
