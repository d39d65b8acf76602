#include "core/ecran.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace core {

namespace {

    struct EmplacementChargeurDeclencheurs
    {
        std::function<void()> valeur {};
    };
    std::function<void()>& crochetChargeurDeclencheurs()
    {
        return core::processus().crochet<EmplacementChargeurDeclencheurs>().valeur;
    }

    QString sansZerosFinaux(QString s)
    {
        s = s.trimmed();
        while (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }

    QString premiereLigne(const QString& cheminLinux)
    {
        QFile f(cheminLinux);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray l = f.readLine();
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return codepage::fromCp1252(l);
    }

    // A file of the folder by its name, without regard to case.
    QString fichierDans(const QDir& dossier, const QString& nom)
    {
        for (const QString& f : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (f.compare(nom, Qt::CaseInsensitive) == 0) return dossier.filePath(f);
        return {};
    }

    // Free bytes where the path lies; 0 when unknown.
    double octetsLibres(const QString& cheminLinux)
    {
        const QStorageInfo info(cheminLinux);
        return info.isValid() ? double(info.bytesAvailable()) : 0.0;
    }

} // namespace

QString FichierTemp(const QString& prefixe)
{
    QString dossier = win::GetTempPath();
    if (dossier.isEmpty()) dossier = programme().RepProgramme;
    return win::GetTempFileName(dossier, prefixe.left(3));
}

QString RepertoireSysteme()
{
    return sansZerosFinaux(win::GetSystemDirectory());
}

QString RepertoireWindows()
{
    return sansZerosFinaux(win::GetWindowsDirectory());
}

QString LitWinIni(const QString& section, const QString& cle)
{
    QString retour;
    const int n = win::GetProfileString(section, cle, QString(), retour, 1024);
    return retour.left(n);
}

void RazCleIni(const QString& fichierIni, const QString& section, const QString& cle)
{
    EcritProfil(section, cle, QStringLiteral("0"), fichierIni);
}

void CreeChemin(const QString& chemin)
{
    // A Linux path ("/srv/x") has no drive to pass over.
    const bool cheminUnix = chemin.startsWith(u'/');
    const QChar separateur = cheminUnix ? u'/' : u'\\';
    const QStringList parties = chemin.split(separateur);
    // "\\server\share\...": the server is reached, never made.
    const bool reseau = chemin.startsWith(QLatin1String("\\\\"));
    QString prefixe = reseau ? QStringLiteral("\\\\") : cheminUnix ? QStringLiteral("/") : QString();
    bool premier = !cheminUnix;
    for (const QString& partie : parties) {
        if (partie.isEmpty()) continue;
        prefixe += partie + separateur;
        if (premier) {
            premier = false;
            continue;
        }
        if (!DossierExiste(prefixe)) win::CreateDirectory(prefixe);
    }
}

bool VerifPlaceDisque()
{
    const QString donnees = programme().RepDonnees;
    double libres = 0;
    // A drive letter counts as the Windows code does; a network or Linux path is measured as such.
    if (donnees.size() >= 2 && donnees.at(1) == u':' && donnees.at(0).isLetter())
        libres = octetsLibres(win::cheminLinux(donnees.left(1).toUpper() + QStringLiteral(":\\")));
    else if (!donnees.isEmpty())
        libres = octetsLibres(donnees);
    return VerifPlaceDisque(libres);
}

bool VerifPlaceDisque(double libres)
{
    if (libres > 0 && libres < 1000000) {
        return MsgBoite(QStringLiteral("!#Attention ! Votre disque dur arrive à saturation.")
                       + QStringLiteral("@Nous vous invitons à supprimer les fichiers ou")
                       + QStringLiteral("@les documents devenus inutiles."),
                   QStringLiteral("Place Disque"), QStringLiteral("+-&Quitter;&Continuer"))
            == 2;
    }
    return true;
}

QStringList EntreesDossiers(bool sansOuverte)
{
    QStringList entrees;
    const Programme& p = programme();
    const int longueur = p.LongueurCodeDossier();
    const QDir donnees(win::cheminLinux(p.RepDonnees));
    const QString ouverte = dossier().RepDossier;
    const QStringList noms = donnees.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& nom : noms) {
        if (sansOuverte && !ouverte.isEmpty()
            && QString(p.RepDonnees + nom + u'\\').compare(ouverte, Qt::CaseInsensitive) == 0)
            continue;
        if (nom.contains(u'.') || !QFileInfo(donnees.filePath(nom)).isDir()) continue;
        QString code;
        QString marqueur;
        if (longueur == 2) {
            if (!nom.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive)) continue;
            code = nom.mid(3, 2);
            marqueur = QStringLiteral("Ste") + code + QStringLiteral(".Dat");
        } else {
            if (nom.trimmed().size() >= 9) continue;
            code = nom.leftJustified(longueur, u' ');
            marqueur = QStringLiteral("Ste.Dat");
        }
        const QString fichier = fichierDans(QDir(donnees.filePath(nom)), marqueur);
        const QString raison = fichier.isEmpty() ? QString() : premiereLigne(fichier);
        if (raison.isEmpty()) continue;
        entrees << code + u'\t' + raison;
    }
    return entrees;
}

void ChargeDeclencheursSiOuvert()
{
    if (dossier().EtatDossier == 0 && crochetChargeurDeclencheurs()) crochetChargeurDeclencheurs()();
}

void installeChargeurDeclencheurs(std::function<void()> chargeur)
{
    crochetChargeurDeclencheurs() = std::move(chargeur);
}

} // namespace core
