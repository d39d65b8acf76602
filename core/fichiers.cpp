/*
 * Works on files and folders named by Windows paths. The path functions are plain string work on
 * backslashes, while the existence tests go through infoLocale, which converts the path for Linux.
 * CopieFichier builds on them: it isolates the target folder, tests it, and has CreeArborescence
 * create the missing levels. Text is read and written in code page 1252, and file dates become VB
 * dates. Most failures come back as false, an empty text or an unset date, not as an exception.
 */
#include "core/fichiers.h"

#include "core/registre.h"

#include "platform/codepage/codepage.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace core {

namespace {
    const QChar kAntislash = QLatin1Char('\\');

    QFileInfo infoLocale(const QString& chemin)
    {
        QString c = chemin.trimmed();
        // One closing backslash is dropped, so "C:\Temp\" and "C:\Temp" give the same answer. A
        // blank path gives an empty QFileInfo, which the callers test through filePath.
        if (c.endsWith(kAntislash)) c.chop(1);
        if (c.isEmpty()) return {};
        return QFileInfo(win::cheminLinux(c));
    }
} // namespace

bool FichierExisteBrut(const QString& chemin)
{
    const QFileInfo info = infoLocale(chemin);
    return !info.filePath().isEmpty() && info.isFile();
}

bool FichierExiste(const QString& chemin)
{
    return FichierExisteBrut(chemin);
}

bool EstRepertoire(const QString& chemin)
{
    const QFileInfo info = infoLocale(chemin);
    return !info.filePath().isEmpty() && info.isDir();
}

bool DossierExiste(const QString& chemin)
{
    return EstRepertoire(chemin);
}

QString AvecAntislash(const QString& chemin)
{
    QString c = chemin.trimmed();
    // A blank path becomes a lone backslash, so callers that accept one must test for it first.
    if (!c.endsWith(kAntislash)) c += kAntislash;
    return c;
}

QString SansAntislash(const QString& chemin)
{
    QString c = chemin.trimmed();
    if (c.endsWith(kAntislash)) c.chop(1);
    return c;
}

QString NomFichierSeul(const QString& chemin)
{
    if (chemin.trimmed().isEmpty()) return {};
    // Without a backslash lastIndexOf gives -1, and the whole text is returned as the name.
    return chemin.mid(chemin.lastIndexOf(kAntislash) + 1);
}

QString CheminSansFichier(const QString& chemin)
{
    if (chemin.trimmed().isEmpty()) return {};
    // A path with no dot anywhere is taken for a folder and returned whole; otherwise all after
    // the last backslash is cut, so "C:\A\b.txt" gives "C:\A\".
    if (!chemin.contains(QLatin1Char('.'))) return chemin;
    return chemin.left(chemin.lastIndexOf(kAntislash) + 1);
}

QString CheminParent(const QString& chemin)
{
    if (chemin.trimmed().isEmpty()) return {};
    const qsizetype dernier = chemin.lastIndexOf(kAntislash);
    if (dernier <= 0) return {};
    // Expects a folder that ends in a backslash: "C:\A\B\" gives "C:\A\". Without the closing one,
    // B counts as a file name and the answer is "C:\".
    const qsizetype avantDernier = chemin.lastIndexOf(kAntislash, dernier - 1);
    // A root such as "C:\" has no second backslash and so no parent, which ends the recursion of
    // CreeArborescence.
    if (avantDernier < 0) return {};
    return chemin.left(avantDernier + 1);
}

QString CheminCourt(const QString& chemin)
{
    return win::GetShortPathName(chemin).left(255);
}

QString CheminLocalPartage(const QString& chemin)
{
    // Linux shares are not named in a registry table: a path through this computer's own
    // share stays as it is, and the path service reaches it.
    return chemin;
}

QString RemplaceTexte(const QString& texte, const QString& cherche, const QString& remplace)
{
    // QString::replace with an empty search text would insert the replacement between all the
    // characters.
    if (cherche.isEmpty()) return texte;
    QString resultat = texte;
    return resultat.replace(cherche, remplace, Qt::CaseSensitive);
}

bool CreeArborescence(const QString& dossier)
{
    if (dossier.trimmed().isEmpty()) return false;
    const QString parent = CheminParent(dossier);
    // Parents are created first, from the top down: for "C:\A\B\" with only "C:\" present, the
    // inner call creates A, then this one creates B. A parent that fails stops the whole chain.
    if (!parent.isEmpty() && !DossierExiste(parent) && !CreeArborescence(parent)) return false;
    return win::CreateDirectory(SansAntislash(dossier));
}

bool CreeDossierComplet(const QString& dossier)
{
    return CreeArborescence(dossier);
}

bool CopieFichier(const QString& source, const QString& destination, bool creeDossier)
{
    const QString dossier = CheminSansFichier(destination);
    // A destination without a folder part skips the test and is copied as given.
    if (!dossier.isEmpty() && !DossierExiste(dossier)) {
        if (!creeDossier || !CreeArborescence(dossier)) return false;
    }
    // A database in use under write-ahead logging has its last commits beside it: they go into
    // the file first, so that the copy is whole.
    dao::DBEngine().videJournal(source);
    return win::CopyFile(source, destination, false);
}

bool DeplaceFichier(const QString& source, const QString& destination)
{
    return win::MoveFile(source, destination);
}

QString LitFichier(const QString& chemin, bool brut)
{
    if (chemin.isEmpty()) return {};
    const std::optional<QByteArray> octets = win::litFichierOctets(chemin);
    // A file that cannot be read gives the same empty text as an empty file.
    if (!octets) return {};
    const QString texte = codepage::fromCp1252(*octets);
    if (brut) return texte;
    QStringList lignes;
    for (const QString& ligne : texte.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Blank lines are dropped and line ends made uniform: "a\n\nb\r\n" comes back as "a\r\nb",
        // without a final line break.
        if (!ligne.isEmpty()) lignes.append(ligne);
    }
    return lignes.join(QStringLiteral("\r\n"));
}

void EcritFichier(const QString& chemin, const vb::Variant& valeur)
{
    QString texte;
    try {
        texte = vb::CStr(valeur);
    } catch (const vb::Erreur&) {
        // Print # writes Null as "Null"; nothing of the program writes it, so the line stays empty.
    }
    // The line break is added here, so LitFichier in raw mode gives it back with the text.
    win::ecritFichierOctets(chemin, codepage::toCp1252(texte) + QByteArrayLiteral("\r\n"));
}

void DatesFichier(const QString& chemin, vb::DateVB& creation, vb::DateVB& acces, vb::DateVB& ecriture)
{
    try {
        const std::optional<win::TempsFichier> temps = win::GetFileTime(chemin);
        if (!temps) return;
        // All three dates are converted before the first is assigned, so an error in one leaves
        // the caller's three values untouched.
        const vb::DateVB cree = vb::depuisQDateTime(temps->creation);
        const vb::DateVB lu = vb::depuisQDateTime(temps->dernierAcces);
        const vb::DateVB ecrit = vb::depuisQDateTime(temps->derniereEcriture);
        creation = cree;
        acces = lu;
        ecriture = ecrit;
    } catch (const vb::Erreur&) {
    }
}

vb::DateVB DateFichier(const QString& chemin)
{
    // These unset dates are what the caller gets when the file's times cannot be read.
    vb::DateVB creation, acces, ecriture;
    DatesFichier(chemin, creation, acces, ecriture);
    return ecriture;
}

vb::DateVB DateDepuisHeureFichier(std::uint64_t heureFichier)
{
    // 11644473600 seconds lie between 01/01/1601 and 01/01/1970.
    constexpr std::int64_t kEcartSecondes = 11644473600LL;
    // The input counts units of 100 nanoseconds, 10000 to the millisecond: 116444736000000000
    // becomes 11644473600000, and less the gap it is 0, the start of 1970. Dividing before the
    // cast keeps the largest unsigned value within the signed range.
    const std::int64_t millisecondes
        = static_cast<std::int64_t>(heureFichier / 10000) - kEcartSecondes * 1000;
    const QDateTime universel = QDateTime::fromMSecsSinceEpoch(millisecondes, Qt::UTC);
    if (!universel.isValid()) return {};
    try {
        // File times are in universal time, so they are moved to local time before the conversion.
        return vb::depuisQDateTime(universel.toLocalTime());
    } catch (const vb::Erreur&) {
        return {};
    }
}

namespace {
    const QString kCleWindows = QStringLiteral("SOFTWARE\\MICROSOFT\\Windows\\CurrentVersion");
}

QString RepertoireFichiersCommuns()
{
    return LitRegistre(HKEY_LOCAL_MACHINE, kCleWindows, QStringLiteral("CommonFilesDir"),
        QStringLiteral("C:\\Program Files\\Fichiers communs"));
}

QString RepertoireProgrammes()
{
    return LitRegistre(HKEY_LOCAL_MACHINE, kCleWindows, QStringLiteral("ProgramFilesDir"),
        QStringLiteral("C:\\Program Files"));
}

QString FiltreDialogue(bool enregistrer, const QString& extension)
{
    const QString tous = QStringLiteral("Tous les fichiers (*.*)|*.*");
    const bool sansExtension
        = extension.isEmpty() || extension == QLatin1String("*") || extension == QLatin1String("*.*");
    // Opening without a particular extension offers all files alone, which avoids listing that
    // choice twice.
    if (!enregistrer && sansExtension) return tous;
    const QString minuscules = extension.toLower();
    const QString filtre = QStringLiteral("Fichiers ") + extension.toUpper() + QStringLiteral(" (*.")
        + minuscules + QStringLiteral(")|*.") + minuscules;
    // Label and pattern alternate, separated by "|": opening "txt" gives "Fichiers TXT
    // (*.txt)|*.txt|Tous les fichiers (*.*)|*.*", while saving stops after the first pair.
    return enregistrer ? filtre : filtre + QLatin1Char('|') + tous;
}

} // namespace core
