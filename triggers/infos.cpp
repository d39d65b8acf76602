// The information keys of the script host (GetInfo) and the workstation's facts they read.

#include "company/poste.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/profil.h"
#include "session/ressource.h"
#include "triggers/hote.h"
#include "triggers/variables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStorageInfo>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cmath>

namespace declencheurs {

// ---------------------------------------------------------------- the workstation

SystemePoste::~SystemePoste() = default;

win::EtatMemoire SystemePoste::Memoire()
{
    return win::GlobalMemoryStatus();
}

// Both outputs are written only after the validity test: an invalid QStorageInfo reports -1 for
// its sizes, which the unsigned casts would turn into an enormous figure. The free size is what
// the current user may use, which can be less than all the free blocks.
bool SystemePoste::Disque(const QString& dossier, std::uint64_t& total, std::uint64_t& libre)
{
    const QStorageInfo s(dossier);
    if (!s.isValid()) return false;
    total = static_cast<std::uint64_t>(s.bytesTotal());
    libre = static_cast<std::uint64_t>(s.bytesAvailable());
    return true;
}

QString SystemePoste::Utilisateur()
{
    return win::GetUserName();
}

QString SystemePoste::Ordinateur()
{
    return win::GetComputerName();
}

namespace {

    // An empty text means "try the next address": both loops of AdresseIP go on while they hold
    // one. The null test is needed because getifaddrs may list an interface that has no address.
    // The shifts rely on host byte order, hence ntohl: 0x0A01020F gives the parts 10, 1, 2 and 15.
    QString texteIPv4(const sockaddr* a)
    {
        if (a == nullptr || a->sa_family != AF_INET) return {};
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(a);
        const quint32 n = ntohl(v4->sin_addr.s_addr);
        // The whole 127 block is loopback, and a host name is often mapped into it by the hosts
        // file.
        if ((n >> 24) == 127) return {};
        return QStringLiteral("%1.%2.%3.%4").arg(n >> 24).arg((n >> 16) & 255).arg((n >> 8) & 255).arg(n & 255);
    }

} // namespace

QString SystemePoste::AdresseIP()
{
    // The buffer starts zeroed and its last byte is held back from gethostname, so the name stays
    // terminated even when it is cut.
    char nom[256] = {};
    if (gethostname(nom, sizeof nom - 1) == 0) {
        addrinfo indice {};
        indice.ai_family = AF_INET;
        addrinfo* liste = nullptr;
        if (getaddrinfo(nom, nullptr, &indice, &liste) == 0) {
            QString r;
            for (addrinfo* a = liste; a != nullptr && r.isEmpty(); a = a->ai_next)
                r = texteIPv4(a->ai_addr);
            freeaddrinfo(liste);
            if (!r.isEmpty()) return r;
        }
    }
    // Reached when the host name did not resolve, or resolved to loopback addresses alone.
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return {};
    QString r;
    for (ifaddrs* i = interfaces; i != nullptr && r.isEmpty(); i = i->ifa_next)
        r = texteIPv4(i->ifa_addr);
    freeifaddrs(interfaces);
    return r;
}

win::VersionSysteme SystemePoste::Version()
{
    return win::GetVersionEx();
}

// ---------------------------------------------------------------- the keys

namespace {

    // The integer divisions drop the remainder: 1,572,864 bytes (one and a half megabytes) give
    // "1".
    QString megaOctets(std::uint64_t octets)
    {
        return QString::number(octets / 1024 / 1024);
    }

    // Whole part of bytes / 1024 / 1024 × 100, divided by 100.
    QString megaOctetsDecimaux(std::uint64_t octets)
    {
        // Floor keeps two decimals without rounding up: 1,600,000,000 bytes are 1525.878... MB,
        // then 152587 hundredths, hence 1525.87.
        const double mo = std::floor(static_cast<double>(octets) / 1024.0 / 1024.0 * 100.0) / 100.0;
        return ValeurTexte(vb::Variant(mo));
    }

    // "SELECT [field] FROM DefSte" without pasting the name: the field must be one of the table's.
    vb::Variant champDefSte(const QString& champ)
    {
        if (core::base().DbDossier.isNothing()) vb::leveErreur(vb::ErrObjetNonDefini);
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT * FROM DefSte"), dao::dbOpenSnapshot);
        // The field is looked up before the end-of-rows test, so an unknown name raises its error
        // even when the table is empty. The value is copied into v before the recordset closes.
        const dao::Field f = rs(champ); // 3265 for a name the table lacks
        const vb::Variant v = rs.Eof() ? vb::Variant(vb::Null) : f.Value();
        rs.Close();
        return v;
    }

} // namespace

// Cuts the key at its first '/', compares the category in capitals and leaves the rest to that
// category. Only the first '/' of each cut counts, so a file name may hold others:
// "file/get/sub/a.txt" asks for "sub/a.txt". Several categories go back through Appelle with a
// member name in capitals, and so get the same treatment as a script calling that member. A key
// without '/' or with an unknown category gives "".
QString DclClsScriptHost::GetInfo(const QString& info)
{
    QString reste = info, categorie;
    if (!SepareDebut(reste, categorie)) return {};
    categorie = categorie.toUpper();
    QString partie;
    if (categorie == QLatin1String("INI")) {
        QString section;
        if (!SepareDebut(reste, section)) return {};
        // Works on a copy so that `reste` is still whole if there is no further '/'. "ini/Sec/Cle"
        // reads Cle through LitIni, while "ini/Sec/Cle/a.ini" reads it from a.ini.
        QString fichier = reste, cle;
        if (!SepareDebut(fichier, cle)) return ValeurTexte(vb::Variant(core::LitIni(section, reste)));
        QString lu;
        // CheminScript raises error 70 here for a refused file. A missing or empty value gives a
        // length of 0 and is answered as "0", not as an empty text.
        const int n = win::GetPrivateProfileString(section, cle, QString(), lu, 500, CheminScript(fichier));
        return n > 0 ? lu.left(n) : QStringLiteral("0");
    }
    if (categorie == QLatin1String("PREF")) return ValeurTexte(vb::Variant(company::GetPref(reste)));
    if (categorie == QLatin1String("DEFSTE")) return ValeurTexte(champDefSte(reste));
    if (categorie == QLatin1String("SQL")) {
        return ValeurTexte(PremiereValeurSelect(reste));
    }
    if (categorie == QLatin1String("FILE")) {
        if (!SepareDebut(reste, partie)) return {};
        partie = partie.toUpper();
        QList<vbscript::Valeur> args { vbscript::Valeur(vb::Variant(reste)) };
        if (partie == QLatin1String("GET")) return ValeurTexte(Appelle(QStringLiteral("GETFILECONTENT"), args).v);
        if (partie == QLatin1String("DATE")) return ValeurTexte(Appelle(QStringLiteral("GETFILEDATE"), args).v);
        if (partie == QLatin1String("EXISTS")) return ValeurTexte(Appelle(QStringLiteral("FILEEXISTS"), args).v);
        return {};
    }
    if (categorie == QLatin1String("PROP")) {
        QList<vbscript::Valeur> args { vbscript::Valeur(vb::Variant(reste)) };
        return ValeurTexte(Appelle(QStringLiteral("PROPGET"), args).v);
    }
    if (categorie == QLatin1String("RES")) {
        try {
            QString cle = reste, fichier = reste;
            // The cut comes first in the condition because `cle` must lose its file part even when
            // a resource is already open. The file named is opened only when none is; otherwise
            // the key is read from the open one.
            if (SepareDebut(fichier, cle) && !session::RessourceOuverte()) {
                const std::optional<QString> chemin = CheminAutorise(fichier);
                if (!chemin || !session::InitRessource(*chemin)) return {};
            }
            if (!session::RessourceOuverte()) return {};
            return session::LitCleRessource(cle, vb::Variant(QString()));
        } catch (const std::exception&) {
            return {};
        }
    }
    if (categorie == QLatin1String("REG")) {
        if (!SepareDebut(reste, partie)) return {};
        // The second argument carries the type: a Long 0 for DWORD, an empty string for any other
        // part.
        QList<vbscript::Valeur> args { vbscript::Valeur(vb::Variant(reste)),
            partie.toUpper() == QLatin1String("DWORD") ? vbscript::Valeur(vb::Variant(qint32(0))) : vbscript::Valeur(vb::Variant(QString())) };
        return ValeurTexte(Appelle(QStringLiteral("REGKEYGET"), args).v);
    }
    if (categorie == QLatin1String("POSTE")) {
        const QString cle = reste.toUpper();
        if (cle == QLatin1String("OS")) return win::TexteVersion(m_systeme->Version());
        if (cle == QLatin1String("DISKTOTAL") || cle == QLatin1String("DISKFREE")) {
            std::uint64_t total = 0, libre = 0;
            // Disque expects a Linux path, so the data folder is converted first. An unknown
            // volume is answered as "0".
            if (!m_systeme->Disque(win::cheminLinux(core::programme().RepDonnees), total, libre)) return QStringLiteral("0");
            return megaOctets(cle == QLatin1String("DISKTOTAL") ? total : libre);
        }
        if (cle == QLatin1String("MEM") || cle == QLatin1String("MEMTOTAL")) return megaOctetsDecimaux(m_systeme->Memoire().physiqueTotale);
        if (cle == QLatin1String("MEMFREE")) return megaOctetsDecimaux(m_systeme->Memoire().physiqueDisponible);
        if (cle == QLatin1String("USERNAME")) return m_systeme->Utilisateur().trimmed();
        if (cle == QLatin1String("COMPUTERNAME")) return m_systeme->Ordinateur().trimmed();
        if (cle == QLatin1String("IP")) return m_systeme->AdresseIP();
        return {};
    }
    if (categorie == QLatin1String("LOGICIEL")) return infoLogiciel(reste.toUpper());
    return {};
}

// The key must arrive in capitals, as GetInfo passes it; the comparisons here are exact.
QString DclClsScriptHost::infoLogiciel(const QString& cle)
{
    const auto& p = core::programme();
    if (cle == QLatin1String("CODEEDITEUR") || cle == QLatin1String("EDITEUR")) return GetInfo(QStringLiteral("res/company_name"));
    if (cle == QLatin1String("NOMLOGICIEL") || cle == QLatin1String("LOGICIEL")) return GetInfo(QStringLiteral("res/application_name"));
    if (cle == QLatin1String("CODEDOSSIER") || cle == QLatin1String("DOSSIER")) return core::dossier().CodeDossier;
    if (cle == QLatin1String("NOMDOSSIER")) return core::dossier().RaisonSocialeDossier;
    if (cle == QLatin1String("FILEAPPINI")) return p.FichierIni;
    if (cle == QLatin1String("FILESOCINI")) return core::dossier().FichierIniSte;
    if (cle == QLatin1String("EXEPATH")) return p.RepProgramme;
    if (cle == QLatin1String("DATAPATH")) return p.RepDonnees;
    if (cle == QLatin1String("DERNIEREINSTALL")) {
        QList<vbscript::Valeur> args { vbscript::Valeur(vb::Variant(QStringLiteral("DERINSTALL"))) };
        QString valeur = ValeurTexte(Appelle(QStringLiteral("REGKEYGET"), args).v), mois, jour;
        // The stored text is read as month-day-year and turned round: "3-7-2024" leaves mois "3",
        // jour "7" and valeur "2024", giving "07/03/2024". With fewer than two dashes the answer
        // is empty.
        if (!SepareDebut(valeur, mois, u'-') || !SepareDebut(valeur, jour, u'-')) return {};
        const auto deux = [](const QString& t) { return t.size() == 1 ? u'0' + t : t; };
        return deux(jour) + u'/' + deux(mois) + u'/' + valeur;
    }
    const QString exe = QCoreApplication::applicationFilePath();
    if (cle == QLatin1String("EXEFILENAME")) return QFileInfo(exe).completeBaseName();
    // Unknown keys leave here, before the executable's date and the computer's identifier are
    // worked out for nothing.
    const QStringList gardees { QStringLiteral("UTILISATEUR"), QStringLiteral("DATEEXE"), QStringLiteral("IDENTORDI") };
    if (!gardees.contains(cle)) return {};
    // m_dateExe alone is tested, but the two values are filled together; keep both in this block,
    // since the end of the method dereferences either one.
    if (!m_dateExe) {
        const QFileInfo f(exe);
        m_dateExe = f.exists() ? f.lastModified().toString(QStringLiteral("dd/MM/yyyy")) : QString();
        m_identOrdi = company::IdentifiantOrdinateur();
    }
    if (cle == QLatin1String("UTILISATEUR")) return company::LitLogUtil(company::LettrePoste());
    if (cle == QLatin1String("DATEEXE")) return *m_dateExe;
    // Only IDENTORDI gets this far, as the list above lets three keys through and two have
    // returned.
    return *m_identOrdi;
}

} // namespace declencheurs
