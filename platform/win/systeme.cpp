#include "platform/win/systeme.h"

#include <QFile>
#include <QSysInfo>
#include <QVersionNumber>
#include <pwd.h>
#include <unistd.h>

namespace win {

QString GetComputerName()
{
    QString nom = QSysInfo::machineHostName();
    nom = nom.left(nom.indexOf(u'.')); // left(-1) keeps the whole name
    return nom.toUpper().left(15);
}

QString GetUserName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

EtatMemoire GlobalMemoryStatus()
{
    EtatMemoire e;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return e;
    // Lines "MemTotal:  16318412 kB".
    const auto valeur = [](const QByteArray& ligne) {
        return ligne.mid(ligne.indexOf(':') + 1).trimmed().split(' ').value(0).toULongLong() * 1024;
    };
    for (const QByteArray& ligne : f.readAll().split('\n')) {
        if (ligne.startsWith("MemTotal:"))
            e.physiqueTotale = valeur(ligne);
        else if (ligne.startsWith("MemAvailable:"))
            e.physiqueDisponible = valeur(ligne);
        else if (ligne.startsWith("SwapTotal:"))
            e.echangeTotal = valeur(ligne);
        else if (ligne.startsWith("SwapFree:"))
            e.echangeDisponible = valeur(ligne);
    }
    if (e.physiqueTotale > 0)
        e.chargePourcent = static_cast<std::uint32_t>(100 - e.physiqueDisponible * 100 / e.physiqueTotale);
    return e;
}

VersionSysteme GetVersionEx()
{
    VersionSysteme v;
    v.nom = QStringLiteral("Linux");
    const QVersionNumber noyau = QVersionNumber::fromString(QSysInfo::kernelVersion());
    v.majeure = noyau.majorVersion();
    v.mineure = noyau.minorVersion();
    v.build = noyau.microVersion();
    v.description = u"Linux " + QSysInfo::kernelVersion() + u" (" + QSysInfo::prettyProductName() + u')';
    return v;
}

QString TexteVersion(const VersionSysteme& systeme)
{
    if (systeme.nom.isEmpty()) return QStringLiteral("Linux (Unknown)");
    const QString description = systeme.description.isEmpty() ? systeme.nom : systeme.description;
    return description + QStringLiteral(" Version ") + QString::number(systeme.majeure) + QLatin1Char('.')
        + QString::number(systeme.mineure) + QStringLiteral(" (Build ") + QString::number(systeme.build)
        + QLatin1Char(')');
}

} // namespace win
