/*
 * Answers questions about the system and the disk, and finds which folders of the data folder hold
 * a company. Program paths are in Windows form and go through win::cheminLinux before Qt reads the
 * folders. dossierSociete judges a folder by its name, then litDossier by its content;
 * EntreesDossiers and RaisonDossierIllisible both use this pair, so the list and the reason given
 * for one code agree. The trigger loader sits in a slot held by processus() and runs only on
 * request.
 */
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
#include <optional>
#include <utility>

namespace core {

namespace {

    // No other key is passed to processus().crochet, so this type alone identifies the slot;
    // another hook needs a type of its own.
    struct EmplacementChargeurDeclencheurs
    {
        std::function<void()> valeur {};
    };
    // Returned by reference, as the installer assigns through it and ChargeDeclencheursSiOuvert
    // reads the same object.
    std::function<void()>& crochetChargeurDeclencheurs()
    {
        return core::processus().crochet<EmplacementChargeurDeclencheurs>().valeur;
    }

    QString sansZerosFinaux(QString s)
    {
        s = s.trimmed();
        // trimmed() does not count NUL as white space, so trailing ones are taken off here.
        while (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }

    // Gives an empty text both for a file that cannot be opened and for an empty first line;
    // litDossier reports the two alike. The line ending goes before the Windows-1252 bytes are
    // decoded.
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
        // Linux file names are case-sensitive, so opening "Ste.Dat" directly would miss a file
        // stored as "STE.DAT". Hidden files are included in the search.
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
    // Nothing here deletes the file; that falls to the caller.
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
    // Cut by the returned count and not at the first NUL, because a list of key names holds NULs
    // between its entries.
    return retour.left(n);
}

// The key is set to "0", not removed, so it stays present in the file.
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
    // "C:\A\B" skips "C:\", then tests "C:\A\" and "C:\A\B\". For "\\srv\part\x" the empty parts
    // are passed over and "\\srv\" is the one skipped. "/srv/x" skips nothing and starts at
    // "/srv/". Each level must exist before the next can be made, hence the order.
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
    // Stays 0 when no data folder is set, which the other overload treats as unknown, so no
    // warning appears.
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
    // Zero means unknown and must not warn. 999,999 bytes warns, 1,000,000 does not.
    if (libres > 0 && libres < 1000000) {
        // Answer 2 is the second button, "Continuer"; another answer makes the result false.
        return MsgBoite(QStringLiteral("!#Attention ! Votre disque dur arrive à saturation.")
                       + QStringLiteral("@Nous vous invitons à supprimer les fichiers ou")
                       + QStringLiteral("@les documents devenus inutiles."),
                   QStringLiteral("Place Disque"), QStringLiteral("+-&Quitter;&Continuer"))
            == 2;
    }
    return true;
}

namespace {

    // A folder of the data folder that names a company: its code and its marker file's name;
    // nothing for another folder.
    std::optional<std::pair<QString, QString>> dossierSociete(const QString& nom)
    {
        const int longueur = programme().LongueurCodeDossier();
        if (nom.contains(u'.')) return std::nullopt;
        // With two-character codes, "SOC01" gives code "01" and marker "Ste01.Dat". With other
        // lengths the folder name is itself the code, padded with spaces to the full length, and
        // the marker is the same for every company.
        if (longueur == 2) {
            if (!nom.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive)) return std::nullopt;
            const QString code = nom.mid(3, 2);
            return std::pair { code, QStringLiteral("Ste") + code + QStringLiteral(".Dat") };
        }
        if (nom.trimmed().size() >= 9) return std::nullopt;
        return std::pair { nom.leftJustified(longueur, u' '), QStringLiteral("Ste.Dat") };
    }

    // The company name of a company folder, or why the folder cannot be opened; nothing for a
    // folder that holds no company file at all (the fax pictures, the archives...).
    struct LectureDossier
    {
        QString nom;
        QString raison;
    };
    std::optional<LectureDossier> litDossier(const QDir& dossier, const QString& marqueur)
    {
        // Tested first: a folder without rights would list no files and pass for one that holds no
        // company, so its reason would be lost.
        if (!QFileInfo(dossier.path()).isReadable() || !QFileInfo(dossier.path()).isExecutable())
            return LectureDossier { {}, QStringLiteral("dossier inaccessible (droits insuffisants)") };
        const QString fichier = fichierDans(dossier, marqueur);
        const bool base = !fichierDans(dossier, QStringLiteral("VUREZO.mdb")).isEmpty();
        // One of the two files is enough to make it a company folder; from here on, whatever is
        // lacking becomes a reason.
        if (fichier.isEmpty() && !base) return std::nullopt;
        if (fichier.isEmpty())
            return LectureDossier { {}, QStringLiteral("fichier ") + marqueur + QStringLiteral(" absent") };
        const QString nom = premiereLigne(fichier);
        if (nom.isEmpty())
            return LectureDossier { {}, QStringLiteral("nom de la société illisible dans ") + marqueur };
        // The one result that carries both a name and a reason; EntreesDossiers relies on this.
        if (!base) return LectureDossier { nom, QStringLiteral("base VUREZO.mdb absente") };
        return LectureDossier { nom, {} };
    }

    QString texteIllisible(const QString& raison)
    {
        return QStringLiteral("[Dossier illisible : ") + raison + u']';
    }

} // namespace

QString RaisonDossierIllisible(const QString& code)
{
    const Programme& p = programme();
    // Rebuilds the folder name from the code: "01" becomes "SOC01", and a padded code loses the
    // spaces dossierSociete added.
    const QString nom
        = p.LongueurCodeDossier() == 2 ? QStringLiteral("SOC") + code.trimmed() : code.trimmed();
    const std::optional<std::pair<QString, QString>> societe = dossierSociete(nom);
    const QDir dossier(win::cheminLinux(p.RepDonnees + nom));
    // A name that fits no company, or a folder that does not exist, also gives an empty reason.
    if (!societe || !QFileInfo(dossier.path()).isDir()) return {};
    const std::optional<LectureDossier> lu = litDossier(dossier, societe->second);
    return lu ? lu->raison : QString();
}

QStringList EntreesDossiers(bool sansOuverte, bool avecIllisibles)
{
    QStringList entrees;
    const Programme& p = programme();
    const QDir donnees(win::cheminLinux(p.RepDonnees));
    const QString ouverte = dossier().RepDossier;
    const QStringList noms = donnees.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& nom : noms) {
        // The paths are compared as text, ignoring case, with a closing backslash; RepDossier must
        // end with one for the open company to be recognised.
        if (sansOuverte && !ouverte.isEmpty()
            && QString(p.RepDonnees + nom + u'\\').compare(ouverte, Qt::CaseInsensitive) == 0)
            continue;
        const std::optional<std::pair<QString, QString>> societe = dossierSociete(nom);
        // The listing also returns plain files, which are dropped here.
        if (!societe || !QFileInfo(donnees.filePath(nom)).isDir()) continue;
        const std::optional<LectureDossier> lu = litDossier(QDir(donnees.filePath(nom)), societe->second);
        if (!lu) continue;
        if (lu->raison.isEmpty()) {
            entrees << societe->first + u'\t' + lu->nom;
        } else if (avecIllisibles) {
            entrees << societe->first + u'\t' + texteIllisible(lu->raison);
        } else if (!lu->nom.isEmpty()) {
            // Listed as it always was; the opening tells what is missing.
            entrees << societe->first + u'\t' + lu->nom;
        }
    }
    return entrees;
}

void ChargeDeclencheursSiOuvert()
{
    // The slot is tested before the call because calling an empty std::function throws.
    if (dossier().EtatDossier == 0 && crochetChargeurDeclencheurs()) crochetChargeurDeclencheurs()();
}

// Replaces any earlier loader; an empty function turns loading off.
void installeChargeurDeclencheurs(std::function<void()> chargeur)
{
    crochetChargeurDeclencheurs() = std::move(chargeur);
}

} // namespace core
