#include "platform/win/registre.h"
#include "racine.h"

#include <memory>
#include <vector>

using namespace win;

using RegistreTest = RacineTemporaire;

namespace {

QString litValeurRegistre(HKEY racine, const QString& cle, const QString& nom)
{
    HKEY h = 0;
    if (RegOpenKeyEx(racine, cle, h) != ERROR_SUCCESS) return QStringLiteral("<pas de clé>");
    ValeurRegistre v;
    const LONG r = RegQueryValueEx(h, nom, v);
    RegCloseKey(h);
    return r == ERROR_SUCCESS ? v.texte : QStringLiteral("<pas de valeur>");
}

} // namespace

TEST_F(RegistreTest, DossiersDesProgrammesConnusDeLaMachine)
{
    EXPECT_EQ(
        litValeurRegistre(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\MICROSOFT\\Windows\\CurrentVersion"),
            QStringLiteral("commonfilesdir")),
        QStringLiteral("C:\\Program Files\\Fichiers communs"));
    EXPECT_EQ(
        litValeurRegistre(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion"),
            QStringLiteral("ProgramFilesDir")),
        QStringLiteral("C:\\Program Files"));
}

TEST_F(RegistreTest, CreeEcritEtRelitSansEgardALaCasse)
{
    HKEY h = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA"), h),
        LONG(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\Vurezo"), h),
        LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegSetValueEx(
                  h, QStringLiteral("Chemin"), ValeurRegistre::sz(QStringLiteral("Z:\\opt\\\"vurezo\"\\"))),
        LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegSetValueEx(h, QString(), ValeurRegistre::sz(QStringLiteral("défaut"))), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegSetValueEx(h, QStringLiteral("Version"), ValeurRegistre::dword(0x0A)), LONG(ERROR_SUCCESS));
    RegCloseKey(h);

    EXPECT_EQ(litValeurRegistre(HKEY_LOCAL_MACHINE, QStringLiteral("software\\brennac\\orvelia\\VUREZO"),
                  QStringLiteral("CHEMIN")),
        QStringLiteral("Z:\\opt\\\"vurezo\"\\"));
    EXPECT_EQ(litValeurRegistre(
                  HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\Vurezo"), QString()),
        QStringLiteral("défaut"));
    EXPECT_EQ(
        litValeurRegistre(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\Vurezo"), QString()),
        QStringLiteral("<pas de clé>"));

    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("software\\brennac"), h), LONG(ERROR_SUCCESS));
    QString nom;
    EXPECT_EQ(RegEnumKeyEx(h, 0, nom), LONG(ERROR_SUCCESS));
    EXPECT_EQ(nom, QStringLiteral("ORVELIA")); // the case it was created with
    EXPECT_EQ(RegEnumKeyEx(h, 1, nom), LONG(ERROR_NO_MORE_ITEMS));
    HKEY sous = 0;
    ASSERT_EQ(RegOpenKeyEx(h, QStringLiteral("Orvelia\\vurezo"), sous), LONG(ERROR_SUCCESS));
    ValeurRegistre v;
    EXPECT_EQ(RegQueryValueEx(sous, QStringLiteral("version"), v), LONG(ERROR_SUCCESS));
    EXPECT_EQ(v.type, DWORD(REG_DWORD));
    EXPECT_EQ(v.nombre, 10u);
    EXPECT_EQ(RegEnumValue(sous, 0, nom, v), LONG(ERROR_SUCCESS));
    EXPECT_EQ(nom, QString()); // the default value sorts first
    EXPECT_EQ(RegEnumValue(sous, 3, nom, v), LONG(ERROR_NO_MORE_ITEMS));
    RegCloseKey(sous);
    RegCloseKey(h);
}

TEST_F(RegistreTest, TailleDuTampon)
{
    HKEY h = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, QStringLiteral("Software\\T"), h), LONG(ERROR_SUCCESS));
    RegSetValueEx(h, QStringLiteral("V"), ValeurRegistre::sz(QString(254, u'é')));
    ValeurRegistre v;
    DWORD taille = 255;
    EXPECT_EQ(RegQueryValueEx(h, QStringLiteral("V"), v, taille), LONG(ERROR_SUCCESS));
    EXPECT_EQ(taille, 255u);
    RegSetValueEx(h, QStringLiteral("V"), ValeurRegistre::sz(QString(255, u'x')));
    taille = 255;
    EXPECT_EQ(RegQueryValueEx(h, QStringLiteral("V"), v, taille), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(taille, 256u);
    RegCloseKey(h);
}

TEST_F(RegistreTest, SuppressionsDeValeursEtDeCles)
{
    HKEY h = 0;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("VELNOR.ClsProJet\\CLSID"), h), LONG(ERROR_SUCCESS));
    RegSetValueEx(h, QString(), ValeurRegistre::sz(QStringLiteral("{0000}")));
    RegCloseKey(h);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("velnor.clsprojet")), LONG(ERROR_ACCESS_DENIED));
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("VELNOR.ClsProJet\\CLSID"), h), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegDeleteValue(h, QString()), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegDeleteValue(h, QString()), LONG(ERROR_FILE_NOT_FOUND));
    RegCloseKey(h);
    EXPECT_EQ(
        RegDeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("VELNOR.ClsProJet\\clsid")), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("VELNOR.ClsProJet")), LONG(ERROR_SUCCESS));
    EXPECT_EQ(
        RegOpenKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("VELNOR.ClsProJet"), h), LONG(ERROR_FILE_NOT_FOUND));
    RegCreateKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("A\\B\\C"), h);
    RegCloseKey(h);
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, QStringLiteral("a")), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, QStringLiteral("A\\B"), h), LONG(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegCloseKey(0x12345), LONG(ERROR_INVALID_HANDLE));
}

TEST_F(RegistreTest, ChaineMultipleAvecSeparateursNuls)
{
    HKEY h = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE,
                  QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares"), h),
        LONG(ERROR_SUCCESS));
    const QString definition
        = QStringLiteral("CSCFlags=0") + QChar(0) + u"Path=C:\\Compta" + QChar(0) + u"Type=0";
    RegSetValueEx(h, QStringLiteral("Compta"), { REG_MULTI_SZ, definition, 0 });
    RegCloseKey(h);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE,
                  QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares"), h),
        LONG(ERROR_SUCCESS));
    ValeurRegistre v;
    EXPECT_EQ(RegQueryValueEx(h, QStringLiteral("COMPTA"), v), LONG(ERROR_SUCCESS));
    EXPECT_EQ(v.type, DWORD(REG_MULTI_SZ));
    EXPECT_EQ(v.texte, definition);
    RegCloseKey(h);
}

TEST_F(RegistreTest, ProcessusConcurrentsSansPerte)
{
    std::vector<std::unique_ptr<vztest::ProcessusAide>> processus;
    for (const char* cle : { "Software\\P1", "Software\\P2", "Software\\P3" })
        processus.push_back(std::make_unique<vztest::ProcessusAide>(aide(),
            QStringList { QStringLiteral("registre"), QString::fromLatin1(cle), QStringLiteral("30") },
            QStringList { QStringLiteral("VZ_MACHINE=") + racine() }));
    for (auto& p : processus)
        EXPECT_EQ(p->attendFin(60000), 0) << p->erreurs().toStdString();
    for (const char* cle : { "Software\\P1", "Software\\P2", "Software\\P3" }) {
        HKEY h = 0;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, QString::fromLatin1(cle), h), LONG(ERROR_SUCCESS));
        QString nom;
        ValeurRegistre v;
        EXPECT_EQ(RegEnumValue(h, 29, nom, v), LONG(ERROR_SUCCESS)) << cle;
        EXPECT_EQ(RegEnumValue(h, 30, nom, v), LONG(ERROR_NO_MORE_ITEMS)) << cle;
        RegCloseKey(h);
    }
}
