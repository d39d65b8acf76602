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

namespace {

    // The drive table, read again when the root or its lecteurs.ini changes. Without an entry in
    // lecteurs.ini: A and B are floppy units, C the machine's own disk, Z the Linux root; no other
    // letter names a drive.
    QHash<QChar, Lecteur> tableLecteurs()
    {
        const QString racine = racineMachine();
        const QString fichier = racine + u"/lecteurs.ini";
        auto& e = etat();
        const QDateTime date = QFileInfo(fichier).lastModified();
        {
            QMutexLocker verrou(&e.garde);
            if (e.lecteursLus && e.racineLecteurs == racine && e.dateLecteurs == date)
                return e.lecteursConfigures;
        }
        QHash<QChar, Lecteur> table;
        for (char16_t c = u'A'; c <= u'Z'; ++c) {
            const QChar lettre(c);
            const TypeLecteur typeDefaut = (c == u'A' || c == u'B') ? DRIVE_REMOVABLE : DRIVE_FIXED;
            if (c == u'Z')
                table.insert(lettre, { lettre, QStringLiteral("/"), DRIVE_FIXED });
            else if (c <= u'C')
                table.insert(lettre, { lettre, racine + u'/' + lettre, typeDefaut });
        }
        if (QFileInfo::exists(fichier)) {
            QString sections;
            GetPrivateProfileString(QString(), QString(), QString(), sections, 4096, fichier);
            for (const QString& section : sections.split(QChar(0), Qt::SkipEmptyParts)) {
                if (section.size() != 1 || !section.at(0).isLetter() || section.at(0).unicode() > 127)
                    continue;
                const QChar lettre = section.at(0).toUpper();
                const TypeLecteur typeDefaut = table.value(lettre, Lecteur { lettre, {}, DRIVE_FIXED }).type;
                const QString dossier = lisCle(fichier, section, QStringLiteral("Dossier"));
                const TypeLecteur type
                    = typeDepuisTexte(lisCle(fichier, section, QStringLiteral("Type")), typeDefaut);
                bool lu = false;
                const qint64 taille = lisCle(fichier, section, QStringLiteral("Taille")).toLongLong(&lu);
                if (!dossier.isEmpty())
                    table.insert(
                        lettre, { lettre, QDir::cleanPath(QDir(racine).absoluteFilePath(dossier)), type });
                else if (table.contains(lettre))
                    table[lettre].type = type;
                if (table.contains(lettre) && lu && taille > 0) table[lettre].taille = taille;
            }
        }
        QMutexLocker verrou(&e.garde);
        e.lecteursLus = true;
        e.racineLecteurs = racine;
        e.dateLecteurs = date;
        e.lecteursConfigures = table;
        return table;
    }

} // namespace

std::optional<Lecteur> lecteur(QChar lettre)
{
    const QHash<QChar, Lecteur> table = tableLecteurs();
    const auto it = table.constFind(lettre.toUpper());
    if (it == table.constEnd()) return std::nullopt;
    return *it;
}

QList<Lecteur> lecteurs()
{
    QList<Lecteur> liste = tableLecteurs().values();
    std::sort(
        liste.begin(), liste.end(), [](const Lecteur& a, const Lecteur& b) { return a.lettre < b.lettre; });
    return liste;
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
