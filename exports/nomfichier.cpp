/*
 * Decides whether the path a user types is acceptable for an export file, and words the refusal
 * when it is not. RefusNomFichier chains the checks: points and length first, then reserved words,
 * and the first message found is the answer, an empty string meaning the path passes. The length
 * and reserved-word checks look at the file name alone, while the point check also walks the
 * folders. Nothing is opened on disk.
 */
#include "exports/nomfichier.h"

#include "exports/edificas.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <algorithm>

namespace exports {

namespace {

    bool estSeparateur(QChar c)
    {
        return c == u'\\' || c == u'/';
    }

    // The length of the path's beginning that is the user's home folder, in the Linux form or in
    // the Windows forms the path service gives it; 0 when the path does not start there.
    qsizetype debutPersonnel(const QString& chemin)
    {
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == u"/") return 0;
        const QString formes[]
            = { home, win::cheminWindows(home), QStringLiteral("Z:") + QString(home).replace(u'/', u'\\') };
        // The character after the home folder must be a separator, so that "/home/jean" does not
        // match "/home/jeanne/x.txt"; the size test makes that character exist.
        for (const QString& forme : formes)
            if (chemin.size() > forme.size() && chemin.startsWith(forme, Qt::CaseInsensitive)
                && estSeparateur(chemin.at(forme.size())))
                return forme.size();
        return 0;
    }

} // namespace

const QStringList& MotsReserves()
{
    static const QStringList mots { QStringLiteral("ECRITURE"), QStringLiteral("JOURNAL"), QStringLiteral("BALANCE"),
        QStringLiteral("BALANC"), QStringLiteral("CHACCO"), QStringLiteral("ENTREC"), QStringLiteral("PIVOT") };
    return mots;
}

QString MotReserve(const QString& nom)
{
    const QString n = nom.toUpper();
    QString mot;
    // The loop runs to the end, so a later match replaces an earlier one: "BALANCE.TXT" contains
    // both BALANCE and BALANC, and BALANC is returned.
    for (const QString& m : MotsReserves())
        if (n.contains(m)) mot = m;
    return mot;
}

QString DossierDuChemin(const QString& chemin)
{
    const QString nom = ExtraitNomFichier(chemin);
    if (nom == chemin) return QString();
    // The cut is made by length, so the folder keeps its closing separator: "C:\A\B.TXT" gives
    // "C:\A\".
    return chemin.left(chemin.size() - nom.size());
}

qsizetype PointsDuChemin(const QString& chemin)
{
    const QString nom = ExtraitNomFichier(chemin);
    // A path that names no file ("C:\EXPORT\") is its own name.
    const qsizetype fin = nom.size() == chemin.size() ? 0 : chemin.size() - nom.size();
    // The bound by fin keeps the slice below from having a negative length.
    const qsizetype debut = std::min(debutPersonnel(chemin), fin);
    qsizetype points = nom.count(u'.');
    QString dossier;
    const auto finDossier = [&] {
        points += dossier.count(u'.');
        // ".local" counts 0 and "a.b" counts 1, while ".." keeps both its points and is enough to
        // have the path refused.
        if (dossier.size() > 1 && dossier.front() == u'.' && dossier != u"..") --points;
        dossier.clear();
    };
    for (const QChar c : QStringView(chemin).sliced(debut, fin - debut)) {
        if (estSeparateur(c) || c == u':')
            finDossier();
        else
            dossier += c;
    }
    // Counts a last folder that no separator closed; when one did, the buffer is empty and nothing
    // is added.
    finDossier();
    return points;
}

QString RefusPointsEtLongueur(const QString& chemin)
{
    if (PointsDuChemin(chemin) >= 2)
        return QStringLiteral("!#Un nom de fichier ne peut pas contenir plusieurs points .");
    if (ExtraitNomFichier(chemin).size() > 12)
        return QStringLiteral("!#Le Fichier ne peut pas contenir plus de 11 caractères.");
    return QString();
}

QString RefusMotReserve(const QString& chemin)
{
    const QString mot = MotReserve(ExtraitNomFichier(chemin));
    if (mot.isEmpty()) return QString();
    return QStringLiteral("!#Le terme ") + mot
        + QStringLiteral(" est un mot réservé. Veuillez en choisir un autre ");
}

QString RefusNomFichier(const QString& chemin)
{
    const QString refus = RefusPointsEtLongueur(chemin);
    return refus.isEmpty() ? RefusMotReserve(chemin) : refus;
}

} // namespace exports
