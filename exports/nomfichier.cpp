#include "exports/nomfichier.h"

#include "exports/edificas.h"

namespace exports {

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
    for (const QString& m : MotsReserves())
        if (n.contains(m)) mot = m;
    return mot;
}

QString DossierDuChemin(const QString& chemin)
{
    const QString nom = ExtraitNomFichier(chemin);
    if (nom == chemin) return QString();
    return chemin.left(chemin.size() - nom.size());
}

QString RefusNomFichier(const QString& chemin)
{
    // The points of the file's own name: a folder such as "/home/jean.dupont/" holds its own.
    const QString nom = ExtraitNomFichier(chemin);
    if (nom.count(u'.') >= 2) return QStringLiteral("!#Un nom de fichier ne peut pas contenir plusieurs points .");
    if (nom.size() > 12) return QStringLiteral("!#Le Fichier ne peut pas contenir plus de 11 caractères.");
    const QString mot = MotReserve(nom);
    if (!mot.isEmpty())
        return QStringLiteral("!#Le terme ") + mot + QStringLiteral(" est un mot réservé. Veuillez en choisir un autre ");
    return QString();
}

} // namespace exports
