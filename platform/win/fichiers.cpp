#include "platform/win/fichiers.h"

#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/fichieratomique.h"
#include "platform/win/fichierpartage.h"
#include "platform/win/renommage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

    bool echec(DWORD numero)
    {
        SetLastError(numero);
        return false;
    }

    bool echecErrno()
    {
        return echec(erreurDepuisErrno(errno));
    }

    bool dossierParentExiste(const QString& cheminLinux)
    {
        return QFileInfo(QFileInfo(cheminLinux).absolutePath()).isDir();
    }

    DWORD attributsDe(const QFileInfo& info)
    {
        DWORD a = 0;
        if (info.isDir()) a |= FILE_ATTRIBUTE_DIRECTORY;
        if (!info.isWritable() && info.exists()) a |= FILE_ATTRIBUTE_READONLY;
        if (info.fileName().startsWith(u'.') && info.fileName() != u"." && info.fileName() != u"..")
            a |= FILE_ATTRIBUTE_HIDDEN;
        return a == 0 ? DWORD(FILE_ATTRIBUTE_NORMAL) : a;
    }

    QRegularExpression expressionDuMotif(QString motif)
    {
        if (motif == u"*.*") motif = QStringLiteral("*");
        QString re;
        for (QChar c : motif) {
            if (c == u'*')
                re += QStringLiteral(".*");
            else if (c == u'?')
                re += u'.';
            else
                re += QRegularExpression::escape(QString(c));
        }
        return QRegularExpression(
            QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption);
    }

} // namespace

bool CopyFile(const QString& source, const QString& destination, bool echecSiExiste)
{
    const QString de = cheminLinux(source);
    const QString vers = cheminLinux(destination);
    if (!QFileInfo(de).isFile()) return echec(ERROR_FILE_NOT_FOUND);
    if (!dossierParentExiste(vers)) return echec(ERROR_PATH_NOT_FOUND);
    if (QFileInfo::exists(vers)) {
        if (echecSiExiste) return echec(ERROR_FILE_EXISTS);
        if (QFileInfo(vers).isDir()) return echec(ERROR_ACCESS_DENIED);
    }
    // Copied beside the destination then renamed over it: a reader of the destination sees
    // the old file or the new one, never half of it.
    const QFileInfo infoVers(vers);
    const QString temporaire
        = infoVers.absolutePath() + u"/." + infoVers.fileName() + u".~" + QString::number(::getpid());
    QFile::remove(temporaire);
    if (!QFile::copy(de, temporaire)) return echec(ERROR_ACCESS_DENIED);
    QFile(temporaire).setPermissions(QFile::permissions(temporaire) | QFileDevice::WriteOwner);
    if (!renomme(temporaire, vers)) {
        const bool r = echecErrno();
        QFile::remove(temporaire);
        return r;
    }
    return true;
}

bool MoveFile(const QString& source, const QString& destination)
{
    const QString de = cheminLinux(source);
    QString vers = cheminLinux(destination);
    if (!QFileInfo::exists(de)) return echec(ERROR_FILE_NOT_FOUND);
    if (QFileInfo::exists(vers)) {
        if (QFileInfo(vers).canonicalFilePath() != QFileInfo(de).canonicalFilePath())
            return echec(ERROR_ALREADY_EXISTS);
        // The same name in another case: a rename to the case given.
        QString nom = destination;
        while (nom.endsWith(u'\\') || nom.endsWith(u'/'))
            nom.chop(1);
        nom = nom.mid(std::max(nom.lastIndexOf(u'\\'), nom.lastIndexOf(u'/')) + 1);
        vers = QFileInfo(vers).absolutePath() + u'/' + nom;
    }
    if (!dossierParentExiste(vers)) return echec(ERROR_PATH_NOT_FOUND);
    if (renomme(de, vers)) return true;
    if (errno != EXDEV || QFileInfo(de).isDir()) return echecErrno();
    if (!QFile::copy(de, vers)) return echec(ERROR_ACCESS_DENIED);
    QFile::remove(de);
    return true;
}

bool DeleteFile(const QString& chemin)
{
    const QString nom = cheminLinux(chemin);
    const QFileInfo info(nom);
    if (!info.exists() && !info.isSymLink()) return echec(ERROR_FILE_NOT_FOUND);
    if (info.isDir()) return echec(ERROR_ACCESS_DENIED);
    // A read-only file cannot be deleted on Windows.
    if (!info.isWritable() && !info.isSymLink()) return echec(ERROR_ACCESS_DENIED);
    if (::unlink(QFile::encodeName(nom).constData()) != 0) return echecErrno();
    return true;
}

bool CreateDirectory(const QString& chemin)
{
    const QString nom = cheminLinux(chemin);
    if (QFileInfo::exists(nom)) return echec(ERROR_ALREADY_EXISTS);
    if (::mkdir(QFile::encodeName(nom).constData(), 0777) != 0)
        return echec(errno == ENOENT ? ERROR_PATH_NOT_FOUND : erreurDepuisErrno(errno));
    return true;
}

bool RemoveDirectory(const QString& chemin)
{
    const QString nom = cheminLinux(chemin);
    if (!QFileInfo(nom).isDir())
        return echec(QFileInfo::exists(nom) ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    if (::rmdir(QFile::encodeName(nom).constData()) != 0) return echecErrno();
    return true;
}

DWORD GetFileAttributes(const QString& chemin)
{
    const QFileInfo info(cheminLinux(chemin));
    if (!info.exists()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributsDe(info);
}

bool SetFileAttributes(const QString& chemin, DWORD attributs)
{
    const QString nom = cheminLinux(chemin);
    struct stat st
    {
    };
    const QByteArray n = QFile::encodeName(nom);
    if (::stat(n.constData(), &st) != 0) return echecErrno();
    mode_t mode = st.st_mode & 07777;
    if (attributs & FILE_ATTRIBUTE_READONLY)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(n.constData(), mode) != 0) return echecErrno();
    return true;
}

std::optional<TempsFichier> GetFileTime(const QString& chemin)
{
    const QFileInfo info(cheminLinux(chemin));
    if (!info.exists()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    TempsFichier t;
    t.derniereEcriture = info.lastModified().toLocalTime();
    t.dernierAcces = info.lastRead().toLocalTime();
    t.creation = info.birthTime().isValid() ? info.birthTime().toLocalTime() : t.derniereEcriture;
    return t;
}

bool SetFileTime(const QString& chemin, const QDateTime& derniereEcriture)
{
    QFile f(cheminLinux(chemin));
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return echec(ERROR_ACCESS_DENIED);
    return f.setFileTime(derniereEcriture, QFileDevice::FileModificationTime) || echec(ERROR_ACCESS_DENIED);
}

std::int64_t tailleFichier(const QString& chemin)
{
    const QFileInfo info(cheminLinux(chemin));
    return info.exists() ? info.size() : -1;
}

QList<EntreeRepertoire> FindFiles(const QString& motif)
{
    QList<EntreeRepertoire> entrees;
    const qsizetype barre = std::max(motif.lastIndexOf(u'\\'), motif.lastIndexOf(u'/'));
    QString dossier = barre < 0 ? QString() : motif.left(barre + 1);
    QString nom = motif.mid(barre + 1);
    if (barre < 0 && motif.size() >= 2 && motif.at(1) == u':') {
        dossier = motif.left(2) + u'\\';
        nom = motif.mid(2);
    }
    if (nom.isEmpty()) return entrees;
    const QString dossierLinux = dossier.isEmpty() ? QDir::currentPath() : cheminLinux(dossier);
    QDir d(dossierLinux);
    if (!d.exists()) return entrees;
    const QRegularExpression re = expressionDuMotif(nom);
    QDir::Filters filtres = QDir::AllEntries | QDir::Hidden | QDir::System;
    if (d.isRoot() || cheminWindows(dossierLinux + u'/').size() <= 3) filtres |= QDir::NoDotAndDotDot;
    const QFileInfoList infos = d.entryInfoList(filtres, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        if (!re.match(info.fileName()).hasMatch()) continue;
        entrees.append({ info.fileName(), attributsDe(info), info.isDir() ? 0 : info.size(),
            info.lastModified().toLocalTime() });
    }
    // Windows lists "." and ".." first; the rest in the order of names without regard to case.
    std::stable_sort(
        entrees.begin(), entrees.end(), [](const EntreeRepertoire& a, const EntreeRepertoire& b) {
            const bool pa = a.nom == u"." || a.nom == u"..";
            const bool pb = b.nom == u"." || b.nom == u"..";
            if (pa != pb) return pa;
            return a.nom.compare(b.nom, Qt::CaseInsensitive) < 0;
        });
    return entrees;
}

namespace {
    struct EtatDir
    {
        QList<EntreeRepertoire> restantes;
    };
    thread_local EtatDir etatDir;
} // namespace

QString Dir(const QString& motif, int attributs)
{
    QString m = motif;
    // A folder named with its backslash lists its content.
    if (m.endsWith(u'\\') || m.endsWith(u'/')) m += u"*.*";
    etatDir.restantes.clear();
    for (const EntreeRepertoire& e : FindFiles(m)) {
        const bool dossier = e.attributs & FILE_ATTRIBUTE_DIRECTORY;
        if (dossier && !(attributs & vbDirectory)) continue;
        if ((e.attributs & FILE_ATTRIBUTE_HIDDEN) && !(attributs & vbHidden)) continue;
        etatDir.restantes.append(e);
    }
    return Dir();
}

QString Dir()
{
    if (etatDir.restantes.isEmpty()) return {};
    return etatDir.restantes.takeFirst().nom;
}

std::optional<QByteArray> litFichierOctets(const QString& chemin)
{
    return litFichierEntier(cheminLinux(chemin));
}

std::optional<QString> litFichierTexte(const QString& chemin)
{
    const auto octets = litFichierOctets(chemin);
    if (!octets) return std::nullopt;
    return codepage::fromCp1252(*octets);
}

bool ecritFichierOctets(const QString& chemin, const QByteArray& octets)
{
    QFile f(cheminLinux(chemin));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return echec(dossierParentExiste(f.fileName()) ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    return f.write(octets) == octets.size() || echec(ERROR_DISK_FULL);
}

bool ecritFichierTexte(const QString& chemin, const QString& texte)
{
    return ecritFichierOctets(chemin, codepage::toCp1252(texte));
}

QString GetTempFileName(const QString& dossier, const QString& prefixe, unsigned unique)
{
    QString base = dossier;
    if (!base.endsWith(u'\\') && !base.endsWith(u'/')) base += u'\\';
    const QString debut = prefixe.left(3);
    if (unique != 0) return base + debut + QString::number(unique & 0xFFFF, 16).toUpper() + u".TMP";
    if (!QFileInfo(cheminLinux(base)).isDir()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    unsigned numero = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (int essai = 0; essai < 0x10000; ++essai, numero = numero % 0xFFFF + 1) {
        const QString nom = base + debut + QString::number(numero, 16).toUpper() + u".TMP";
        const HANDLE h = CreateFile(nom, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return nom;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return {};
    }
    SetLastError(ERROR_FILE_EXISTS);
    return {};
}

FichierAleatoire::FichierAleatoire(const QString& chemin, int longueurEnregistrement)
    : m_handle(OuvreFichierPartage(chemin))
    , m_longueur(std::max(1, longueurEnregistrement))
{
}

FichierAleatoire::~FichierAleatoire()
{
    if (ouvert()) CloseHandle(m_handle);
}

bool FichierAleatoire::ouvert() const
{
    return m_handle != INVALID_HANDLE_VALUE;
}

std::optional<QByteArray> FichierAleatoire::lit(std::int64_t numero) const
{
    if (!ouvert() || numero < 1) return std::nullopt;
    QByteArray tampon(m_longueur, ' ');
    LitOctets(m_handle, (numero - 1) * m_longueur + 1, tampon);
    return tampon;
}

bool FichierAleatoire::ecrit(std::int64_t numero, const QByteArray& octets)
{
    if (!ouvert() || numero < 1) return false;
    QByteArray enregistrement = octets.left(m_longueur);
    enregistrement.append(QByteArray(m_longueur - enregistrement.size(), ' '));
    return EcritOctets(m_handle, (numero - 1) * m_longueur + 1, enregistrement) == m_longueur;
}

std::int64_t FichierAleatoire::nombreEnregistrements() const
{
    const std::int64_t taille = ouvert() ? GetFileSize(m_handle) : 0;
    return taille < 0 ? 0 : taille / m_longueur;
}

} // namespace win
