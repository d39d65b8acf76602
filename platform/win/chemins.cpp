#include "platform/win/chemins.h"

#include "platform/win/machine.h"
#include "platform/win/supports.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace win {
namespace {

    // A drive letter without a drive maps under /proc, where nothing can be created, so that
    // every use of such a path fails as it does on Windows.
    const QString kLecteurAbsent = QStringLiteral("/proc/vurezo-lecteur-absent/");

    bool estSeparateur(QChar c)
    {
        return c == u'\\' || c == u'/';
    }

    bool commenceParLecteur(const QString& chemin)
    {
        return chemin.size() >= 2 && chemin.at(1) == u':' && chemin.at(0).isLetter()
            && chemin.at(0).unicode() < 128;
    }

    bool estUnc(const QString& chemin)
    {
        return chemin.size() >= 2 && estSeparateur(chemin.at(0)) && estSeparateur(chemin.at(1));
    }

    QStringList composants(const QString& chemin)
    {
        QStringList liste;
        QString courant;
        for (QChar c : chemin) {
            if (estSeparateur(c)) {
                if (!courant.isEmpty()) liste.append(courant);
                courant.clear();
            } else {
                courant.append(c);
            }
        }
        if (!courant.isEmpty()) liste.append(courant);
        return liste;
    }

    QString joint(const QString& dossier, const QString& nom)
    {
        return dossier.endsWith(u'/') ? QString(dossier + nom) : QString(dossier + u'/' + nom);
    }

    // The entry of a folder whose name equals the given one without regard to case; an exact
    // match wins over the others.
    QString entreeSansCasse(const QString& dossier, const QString& nom)
    {
        const QString exact = joint(dossier, nom);
        if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink()) return nom;
        const QString cherche = nom.normalized(QString::NormalizationForm_C);
        const QStringList entrees
            = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entree : entrees) {
            if (entree.normalized(QString::NormalizationForm_C).compare(cherche, Qt::CaseInsensitive) == 0)
                return entree;
        }
        return {};
    }

    QString resous(const QString& base, const QStringList& parties)
    {
        QString courant = base;
        bool existe = QFileInfo(courant).isDir();
        for (const QString& partie : parties) {
            if (partie == u".") continue;
            if (partie == u"..") {
                const int barre = courant.lastIndexOf(u'/');
                courant = barre <= 0 ? QStringLiteral("/") : courant.left(barre);
                existe = QFileInfo(courant).isDir();
                continue;
            }
            if (existe) {
                const QString trouve = entreeSansCasse(courant, partie);
                if (!trouve.isEmpty()) {
                    courant = joint(courant, trouve);
                    existe = QFileInfo(courant).isDir();
                    continue;
                }
                existe = false;
            }
            courant = joint(courant, partie);
        }
        return courant;
    }

} // namespace

QString cheminLinux(const QString& chemin)
{
    if (chemin.isEmpty()) return {};
    if (commenceParLecteur(chemin)) {
        const auto l = lecteur(chemin.at(0));
        if (!l) return kLecteurAbsent + chemin.at(0).toUpper() + u'/' + composants(chemin.mid(2)).join(u'/');
        return resous(l->dossier, composants(chemin.mid(2)));
    }
    if (estUnc(chemin)) {
        const QStringList parties = composants(chemin);
        return resous(racineMachine() + u"/reseau", parties);
    }
    if (estSeparateur(chemin.at(0))) return resous(QStringLiteral("/"), composants(chemin));
    return resous(QDir::currentPath(), composants(chemin));
}

QString nomDuFichier(const QString& chemin)
{
    return chemin.mid(std::max(chemin.lastIndexOf(u'\\'), chemin.lastIndexOf(u'/')) + 1);
}

QString cheminWindows(const QString& cheminLinux)
{
    if (cheminLinux.isEmpty()) return {};
    if (commenceParLecteur(cheminLinux) || estUnc(cheminLinux)) {
        QString deja = cheminLinux;
        return deja.replace(u'/', u'\\');
    }
    const bool barreFinale = cheminLinux.endsWith(u'/') || cheminLinux.endsWith(u'\\');
    QString absolu = cheminLinux;
    absolu.replace(u'\\', u'/');
    absolu = QDir::cleanPath(QDir::current().absoluteFilePath(absolu));

    auto sous = [&](const QString& dossier) -> std::optional<QString> {
        if (dossier == u"/") return std::nullopt;
        if (absolu == dossier) return QString();
        if (absolu.startsWith(dossier + u'/')) return absolu.mid(dossier.size() + 1);
        return std::nullopt;
    };

    QString resultat;
    qsizetype meilleur = -1;
    for (const Lecteur& l : lecteurs()) {
        if (l.lettre == u'Z' || l.dossier.size() <= meilleur) continue;
        if (const auto reste = sous(l.dossier)) {
            meilleur = l.dossier.size();
            resultat = QString(l.lettre) + u":\\" + QString(*reste).replace(u'/', u'\\');
        }
    }
    const QString reseau = racineMachine() + u"/reseau";
    if (meilleur < 0) {
        if (const auto reste = sous(reseau); reste && composants(*reste).size() >= 2)
            resultat = u"\\\\" + QString(*reste).replace(u'/', u'\\');
    }
    if (resultat.isEmpty()) resultat = u"Z:" + QString(absolu).replace(u'/', u'\\');
    if (barreFinale && !resultat.endsWith(u'\\')) resultat.append(u'\\');
    return resultat;
}

QString cheminPourUtilisateur(const QString& chemin)
{
    const QString c = chemin.trimmed();
    if (!commenceParLecteur(c) || !lecteur(c.at(0))) return chemin;
    QString linux = QDir::cleanPath(cheminLinux(c));
    if (estSeparateur(c.back()) && !linux.endsWith(u'/')) linux.append(u'/');
    return linux;
}

namespace {

    // Where a path met in a text may end: before a blank or a punctuation, or at a hard stop.
    bool finPossible(QChar c)
    {
        return c.isSpace() || QStringLiteral(",;)!?").contains(c);
    }
    bool arretNet(QChar c)
    {
        return c == u'@' || c == u'\n' || c == u'\r' || QStringLiteral("\"«»<>|*").contains(c);
    }

    // The length of the path that starts at `debut` (a drive's root) in the text.
    qsizetype longueurChemin(const QString& texte, qsizetype debut)
    {
        qsizetype arret = debut + 3;
        while (arret < texte.size() && !arretNet(texte.at(arret)))
            ++arret;
        QList<qsizetype> fins;
        for (qsizetype i = debut + 3; i < arret; ++i)
            if (finPossible(texte.at(i))) fins << i;
        fins << arret;
        const auto nettoie = [&](qsizetype fin) {
            // A point or a colon right after a path ends the sentence, not the name.
            while (fin > debut + 3 && QStringLiteral(".:").contains(texte.at(fin - 1)))
                --fin;
            return fin;
        };
        for (qsizetype k = fins.size() - 1; k >= 0; --k) {
            const qsizetype fin = nettoie(fins.at(k));
            if (QFileInfo::exists(cheminLinux(texte.mid(debut, fin - debut)))) return fin - debut;
        }
        // A new file: the shortest prefix whose folder, below the drive's root, exists.
        const QString racine = QDir::cleanPath(cheminLinux(texte.mid(debut, 3)));
        for (const qsizetype f : std::as_const(fins)) {
            const qsizetype fin = nettoie(f);
            const QString dossier = QFileInfo(cheminLinux(texte.mid(debut, fin - debut))).absolutePath();
            if (QDir::cleanPath(dossier) != racine && QFileInfo(dossier).isDir()) return fin - debut;
        }
        return nettoie(fins.constFirst()) - debut;
    }

} // namespace

QString cheminsPourUtilisateur(const QString& texte)
{
    QString r;
    qsizetype i = 0;
    for (qsizetype p = 0; p + 2 < texte.size(); ++p) {
        if (!commenceParLecteur(texte.mid(p, 2)) || !estSeparateur(texte.at(p + 2))) continue;
        if (p > 0 && (texte.at(p - 1).isLetterOrNumber() || estSeparateur(texte.at(p - 1)))) continue;
        if (!lecteur(texte.at(p))) continue;
        const qsizetype n = longueurChemin(texte, p);
        r += texte.mid(i, p - i);
        r += cheminPourUtilisateur(texte.mid(p, n));
        i = p + n;
        p = i - 1;
    }
    return r + texte.mid(i);
}

QString cheminDuProgramme(const QString& saisi)
{
    const QString c = saisi.trimmed();
    if (!c.startsWith(u'/') || estUnc(c)) return saisi;
    return cheminWindows(c);
}

unsigned GetDriveType(const QString& racine)
{
    QString chemin = racine.trimmed();
    if (chemin.isEmpty()) return DRIVE_NO_ROOT_DIR;
    if (estUnc(chemin)) return DRIVE_REMOTE;
    // A folder of a mounted medium (a USB key under /media/<user>/) is on a removable unit,
    // whatever drive its path goes through.
    if (composants(chemin.mid(commenceParLecteur(chemin) ? 2 : 0)).size() > 0
        && !libelleSupport(chemin).isEmpty())
        return DRIVE_REMOVABLE;
    if (!commenceParLecteur(chemin)) chemin = cheminWindows(chemin);
    if (estUnc(chemin)) return DRIVE_REMOTE;
    const auto l = lecteur(chemin.at(0));
    return l ? l->type : DRIVE_NO_ROOT_DIR;
}

bool GetDiskFreeSpaceEx(const QString& chemin, std::uint64_t& libresAppelant, std::uint64_t& total)
{
    // A medium's place: its own space while it is mounted, none once it is taken out.
    if (!libelleSupport(chemin).isEmpty()) {
        const std::optional<SupportAmovible> support = supportDe(chemin);
        return support && espaceSupport(*support, libresAppelant, total);
    }
    if (commenceParLecteur(chemin) && !lecteur(chemin.at(0))) return false;
    // A medium of a stated size: absent while its folder is, else that size less what it holds.
    if (commenceParLecteur(chemin)) {
        const Lecteur l = *lecteur(chemin.at(0));
        if (l.taille > 0)
            return espaceSupport({ QString(l.lettre), l.dossier, l.taille }, libresAppelant, total);
    }
    // The free space of a folder that does not exist yet is that of its nearest existing parent.
    QString dossier = cheminLinux(chemin);
    while (!dossier.isEmpty() && !QFileInfo::exists(dossier)) {
        const int barre = dossier.lastIndexOf(u'/');
        dossier = barre <= 0 ? QStringLiteral("/") : dossier.left(barre);
    }
    QStorageInfo info(dossier);
    if (!info.isValid()) return false;
    libresAppelant = static_cast<std::uint64_t>(info.bytesAvailable());
    total = static_cast<std::uint64_t>(info.bytesTotal());
    return true;
}

QString GetShortPathName(const QString& chemin)
{
    return QFileInfo::exists(cheminLinux(chemin)) ? chemin : QString();
}

} // namespace win
