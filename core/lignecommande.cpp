#include "core/lignecommande.h"

namespace core {

QString MajusculesMemeLongueur(const QString& texte)
{
    QString resultat = texte;
    for (QChar& c : resultat)
        c = c.toUpper();
    return resultat;
}

LigneCommande::LigneCommande(QString ligne)
    : m_texte(std::move(ligne))
    , m_majuscules(MajusculesMemeLongueur(m_texte))
{
}

LigneCommande LigneCommande::depuisArguments(const QStringList& arguments)
{
    return LigneCommande(arguments.join(QLatin1Char(' ')));
}

bool LigneCommande::contient(QStringView interrupteur) const
{
    return m_majuscules.contains(MajusculesMemeLongueur(interrupteur.toString()));
}

bool LigneCommande::contientTel(QStringView interrupteur) const
{
    return m_texte.contains(interrupteur);
}

QString LigneCommande::valeur(QStringView interrupteur) const
{
    const qsizetype debut = m_majuscules.indexOf(MajusculesMemeLongueur(interrupteur.toString()));
    if (debut < 0) return {};
    const qsizetype depart = debut + interrupteur.size();
    const qsizetype fin = m_texte.indexOf(QLatin1Char('/'), depart);
    return m_texte.mid(depart, fin < 0 ? -1 : fin - depart);
}

} // namespace core
