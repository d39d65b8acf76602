#include "core/fichiers.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/win/chemins.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace core {

namespace {
    const QChar kAntislash = QLatin1Char('\\');

    QFileInfo infoLocale(const QString& chemin)
    {
        QString c = chemin.trimmed();
        if (c.endsWith(kAntislash))
            c.chop(1);
        if (c.isEmpty())
            return {};
        return QFileInfo(win::cheminLinux(c));
    }
} // namespace

bool FichierExisteBrut(const QString& chemin)
{
    const QFileInfo info = infoLocale(chemin);
    return !info.filePath().isEmpty() && info.isFile();
}

bool FichierExiste(const QString& chemin) { return FichierExisteBrut(chemin); }

bool EstRepertoire(const QString& chemin)
{
    const QFileInfo info = infoLocale(chemin);
    return !info.filePath().isEmpty() && info.isDir();
}

bool DossierExiste(const QString& chemin) { return EstRepertoire(chemin); }

QString AvecAntislash(const QString& chemin)
{
    QString c = chemin.trimmed();
    if (!c.endsWith(kAntislash))
        c += kAntislash;
    return c;
}

QString SansAntislash(const QString& chemin)
{
    QString c = chemin.trimmed();
    if (c.endsWith(kAntislash))
        c.chop(1);
    return c;
}

QString NomFichierSeul(const QString& chemin)
{
    if (chemin.trimmed().isEmpty())
        return {};
    return chemin.mid(chemin.lastIndexOf(kAntislash) + 1);
}

QString CheminSansFichier(const QString& chemin)
{
    if (chemin.trimmed().isEmpty())
        return {};
    if (!chemin.contains(QLatin1Char('.')))
        return chemin;
    return chemin.left(chemin.lastIndexOf(kAntislash) + 1);
}

QString CheminParent(const QString& chemin)
{
    if (chemin.trimmed().isEmpty())
        return {};
    const qsizetype dernier = chemin.lastIndexOf(kAntislash);
    if (dernier <= 0)
        return {};
    const qsizetype avantDernier = chemin.lastIndexOf(kAntislash, dernier - 1);
    if (avantDernier < 0)
        return {};
    return chemin.left(avantDernier + 1);
}

QString CheminCourt(const QString& chemin) { return win::GetShortPathName(chemin).left(255); }

QString CheminLocalPartage(const QString& chemin)
{
    // Linux shares are not named in a registry table: a path through this computer's own
    // share stays as it is, and the path service reaches it.
    return chemin;
}

QString RemplaceTexte(const QString& texte, const QString& cherche, const QString& remplace)
{
    if (cherche.isEmpty())
        return texte;
    QString resultat = texte;
    return resultat.replace(cherche, remplace, Qt::CaseSensitive);
}

bool CreeArborescence(const QString& dossier)
{
    if (dossier.trimmed().isEmpty())
        return false;
    const QString parent = CheminParent(dossier);
    if (!parent.isEmpty() && !DossierExiste(parent) && !CreeArborescence(parent))
        return false;
    const QString local = win::cheminLinux(SansAntislash(dossier));
    if (QFileInfo::exists(local))
        return false;
    return QDir().mkdir(local);
}

bool CreeDossierComplet(const QString& dossier) { return CreeArborescence(dossier); }

bool CopieFichier(const QString& source, const QString& destination, bool creeDossier)
{
    const QString dossier = CheminSansFichier(destination);
    if (!dossier.isEmpty() && !DossierExiste(dossier)) {
        if (!creeDossier || !CreeArborescence(dossier))
            return false;
    }
    const QString de = win::cheminLinux(source);
    const QString vers = win::cheminLinux(destination);
    if (!QFileInfo(de).isFile())
        return false;
    if (QFileInfo::exists(vers) && !QFile::remove(vers))
        return false;
    return QFile::copy(de, vers);
}

bool DeplaceFichier(const QString& source, const QString& destination)
{
    return QFile::rename(win::cheminLinux(source), win::cheminLinux(destination));
}

QString LitFichier(const QString& chemin, bool brut)
{
    if (chemin.isEmpty())
        return {};
    QFile fichier(win::cheminLinux(chemin));
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    const QString texte = codepage::fromCp1252(fichier.readAll());
    if (brut)
        return texte;
    QStringList lignes;
    for (const QString& ligne : texte.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (!ligne.isEmpty())
            lignes.append(ligne);
    }
    return lignes.join(QStringLiteral("\r\n"));
}

void EcritFichier(const QString& chemin, const vb::Variant& valeur)
{
    QString texte;
    try {
        texte = vb::CStr(valeur);
    } catch (...) {
        // Print # writes Null as "Null"; nothing of the program writes it, so the line stays empty.
    }
    QSaveFile fichier(win::cheminLinux(chemin));
    if (!fichier.open(QIODevice::WriteOnly))
        return;
    fichier.write(codepage::toCp1252(texte) + QByteArrayLiteral("\r\n"));
    fichier.commit();
}

void DatesFichier(const QString& chemin, vb::DateVB& creation, vb::DateVB& acces, vb::DateVB& ecriture)
{
    const QFileInfo info(win::cheminLinux(chemin));
    if (!info.exists())
        return;
    const QDateTime ecrit = info.lastModified();
    const QDateTime cree = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    const QDateTime lu = info.lastRead();
    if (!ecrit.isValid())
        return;
    ecriture = vb::depuisQDateTime(ecrit.toLocalTime());
    creation = cree.isValid() ? vb::depuisQDateTime(cree.toLocalTime()) : ecriture;
    acces = lu.isValid() ? vb::depuisQDateTime(lu.toLocalTime()) : ecriture;
}

vb::DateVB DateFichier(const QString& chemin)
{
    vb::DateVB creation, acces, ecriture;
    DatesFichier(chemin, creation, acces, ecriture);
    return ecriture;
}

vb::DateVB DateDepuisHeureFichier(std::uint64_t heureFichier)
{
    // 11644473600 seconds lie between 01/01/1601 and 01/01/1970.
    constexpr std::int64_t kEcartSecondes = 11644473600LL;
    const std::int64_t millisecondes = static_cast<std::int64_t>(heureFichier / 10000) - kEcartSecondes * 1000;
    const QDateTime universel = QDateTime::fromMSecsSinceEpoch(millisecondes, Qt::UTC);
    if (!universel.isValid())
        return {};
    try {
        return vb::depuisQDateTime(universel.toLocalTime());
    } catch (...) {
        return {};
    }
}

QString RepertoireFichiersCommuns()
{
    return QStringLiteral("C:\\Program Files\\Fichiers communs");
}

QString RepertoireProgrammes() { return QStringLiteral("C:\\Program Files"); }

QString FiltreDialogue(bool enregistrer, const QString& extension)
{
    const QString tous = QStringLiteral("Tous les fichiers (*.*)|*.*");
    const bool sansExtension = extension.isEmpty() || extension == QLatin1String("*") || extension == QLatin1String("*.*");
    if (!enregistrer && sansExtension)
        return tous;
    const QString minuscules = extension.toLower();
    const QString filtre = QStringLiteral("Fichiers ") + extension.toUpper() + QStringLiteral(" (*.") + minuscules
        + QStringLiteral(")|*.") + minuscules;
    return enregistrer ? filtre : filtre + QLatin1Char('|') + tous;
}

} // namespace core
