#include "platform/win/machine.h"

#include "platform/win/chemins.h"
#include "platform/win/profil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace win {
namespace {

    struct EtatMachine
    {
        QMutex garde;
        QString racineChoisie;
        QString racinePrete; // the root whose standard contents were made
        QString dossierProgramme;
        QString racineLecteurs;
        QDateTime dateLecteurs;
        bool lecteursLus = false;
        QHash<QChar, Lecteur> lecteursConfigures;
        QList<QChar> lettresSansLecteur;
    };

    EtatMachine& etat()
    {
        static EtatMachine e;
        return e;
    }

    // WIN.INI as a French Windows installation gives it: the printer subsystem writes the
    // default printer in [windows] "device" and the [Devices] list.
    const char* const kWinIni = "[windows]\r\n"
                                "device=\r\n"
                                "\r\n"
                                "[Devices]\r\n"
                                "\r\n"
                                "[Intl]\r\n"
                                "iCountry=33\r\n"
                                "sCountry=France\r\n"
                                "sLanguage=FRA\r\n"
                                "sDecimal=,\r\n"
                                "sThousand= \r\n"
                                "sShortDate=dd/MM/yyyy\r\n"
                                "sDate=/\r\n"
                                "iDate=1\r\n"
                                "sTime=:\r\n"
                                "sCurrency=\x80\r\n"
                                "iCurrDigits=2\r\n"
                                "sList=;\r\n";

    // The folders Windows records for its programs, on the machine's drive C.
    const char* const kRucheMachine = "REGEDIT4\n"
                                      "\n"
                                      "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"
                                      "\"CommonFilesDir\"=\"C:\\\\Program Files\\\\Fichiers communs\"\n"
                                      "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n";

    void creeSiAbsent(const QString& chemin, const char* contenu)
    {
        QFile f(chemin);
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(contenu);
    }

    void prepareRacine(const QString& racine)
    {
        QDir d(racine);
        for (const char* sous : { "C/WINDOWS/SYSTEM32", "C/WINDOWS/TEMP", "C/Program Files/Fichiers communs",
                 "A", "registre", "reseau" })
            d.mkpath(QString::fromLatin1(sous));
        creeSiAbsent(d.filePath(QStringLiteral("C/WINDOWS/WIN.INI")), kWinIni);
        creeSiAbsent(d.filePath(QStringLiteral("registre/HKLM.reg")), kRucheMachine);
    }

    TypeLecteur typeDepuisTexte(const QString& texte, TypeLecteur defaut)
    {
        const QString t = texte.trimmed().toUpper();
        if (t == u"AMOVIBLE") return DRIVE_REMOVABLE;
        if (t == u"FIXE") return DRIVE_FIXED;
        if (t == u"RESEAU" || t == u"RÉSEAU") return DRIVE_REMOTE;
        if (t == u"CDROM") return DRIVE_CDROM;
        return defaut;
    }

    QString lisCle(const QString& fichier, const QString& section, const QString& cle)
    {
        QString valeur;
        GetPrivateProfileString(section, cle, QString(), valeur, 1024, fichier);
        return valeur;
    }

} // namespace

QString racineMachine()
{
    auto& e = etat();
    QMutexLocker verrou(&e.garde);
    QString racine = e.racineChoisie;
    if (racine.isEmpty()) racine = qEnvironmentVariable("VZ_MACHINE");
    if (racine.isEmpty())
        racine = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/vurezo/machine";
    racine = QDir::cleanPath(QDir(racine).absolutePath());
    if (e.racinePrete != racine) {
        prepareRacine(racine);
        e.racinePrete = racine;
    }
    return racine;
}

void definitRacineMachine(const QString& dossier)
{
    auto& e = etat();
    QMutexLocker verrou(&e.garde);
    e.racineChoisie = dossier;
    e.racinePrete.clear();
    e.lecteursLus = false;
}

std::optional<Lecteur> lecteur(QChar lettre)
{
    lettre = lettre.toUpper();
    if (lettre < u'A' || lettre > u'Z') return std::nullopt;
    const QString racine = racineMachine();
    const QString fichier = racine + u"/lecteurs.ini";
    auto& e = etat();
    {
        QMutexLocker verrou(&e.garde);
        const QDateTime date = QFileInfo(fichier).lastModified();
        if (!e.lecteursLus || e.racineLecteurs != racine || e.dateLecteurs != date) {
            e.lecteursLus = true;
            e.racineLecteurs = racine;
            e.dateLecteurs = date;
            e.lecteursConfigures.clear();
            e.lettresSansLecteur.clear();
        }
        if (e.lecteursConfigures.contains(lettre)) return e.lecteursConfigures.value(lettre);
        if (e.lettresSansLecteur.contains(lettre)) return std::nullopt;
    }

    // Without an entry in lecteurs.ini: A and B are floppy units, C the machine's own disk,
    // Z the Linux root; no other letter names a drive.
    std::optional<Lecteur> trouve;
    const QString section(lettre);
    const QString dossier = lisCle(fichier, section, QStringLiteral("Dossier"));
    const QString type = lisCle(fichier, section, QStringLiteral("Type"));
    const TypeLecteur typeDefaut = (lettre == u'A' || lettre == u'B') ? DRIVE_REMOVABLE : DRIVE_FIXED;
    if (!dossier.isEmpty()) {
        trouve = Lecteur { lettre, QDir::cleanPath(QDir(racine).absoluteFilePath(dossier)),
            typeDepuisTexte(type, typeDefaut) };
    } else if (lettre == u'Z') {
        trouve = Lecteur { lettre, QStringLiteral("/"), typeDepuisTexte(type, DRIVE_FIXED) };
    } else if (lettre <= u'C') {
        trouve = Lecteur { lettre, racine + u'/' + lettre, typeDepuisTexte(type, typeDefaut) };
    }

    QMutexLocker verrou(&e.garde);
    if (trouve)
        e.lecteursConfigures.insert(lettre, *trouve);
    else
        e.lettresSansLecteur.append(lettre);
    return trouve;
}

QString GetWindowsDirectory()
{
    return QStringLiteral("C:\\WINDOWS");
}
QString GetSystemDirectory()
{
    return QStringLiteral("C:\\WINDOWS\\SYSTEM32");
}
QString GetTempPath()
{
    QDir().mkpath(cheminLinux(QStringLiteral("C:\\WINDOWS\\TEMP")));
    return QStringLiteral("C:\\WINDOWS\\TEMP\\");
}

static QString dossierExecutableLinux()
{
    auto& e = etat();
    {
        QMutexLocker verrou(&e.garde);
        if (!e.dossierProgramme.isEmpty()) return e.dossierProgramme;
    }
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString dossierProgramme()
{
    QString chemin = cheminWindows(dossierExecutableLinux());
    while (chemin.size() > 3 && chemin.endsWith(u'\\'))
        chemin.chop(1);
    return chemin;
}

void definitDossierProgramme(const QString& dossierLinux)
{
    auto& e = etat();
    QMutexLocker verrou(&e.garde);
    e.dossierProgramme = dossierLinux.isEmpty() ? QString() : QDir(dossierLinux).absolutePath();
}

QString nomExecutable()
{
    if (QCoreApplication::instance()) return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

} // namespace win
