#include "company/identification.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/ini.h"
#include "platform/win/profil.h"

namespace company {

namespace {

    const QString Reseau = QStringLiteral("Réseau");

} // namespace

void IdentificationOrdinateur::charge()
{
    m_liste.clear();
    for (int n = 0; n <= 60; ++n) {
        const QString valeur
            = core::LitIni(Reseau, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))).trimmed();
        // The automation server's connections hold numbers too: they are not computers to choose.
        if (!valeur.isEmpty() && !NomDeConnexion(valeur)) m_liste << valeur;
    }
}

QString IdentificationOrdinateur::ajoute(const QString& valeur)
{
    if (valeur.trimmed().size() < 2)
        return QStringLiteral("!#Vous devez saisir des noms d'utilisateur@de deux caractères minimum.");
    for (const QString& i : std::as_const(m_liste))
        if (i.toUpper() == valeur.toUpper()) return QStringLiteral("i#Cet ordinateur existe déjà.");
    if (NomDeConnexion(valeur.trimmed()))
        return QStringLiteral(
            "!#Un identifiant dont le cinquième caractère est \"_\"@est réservé aux connexions "
            "des programmes.");
    m_liste << valeur;
    return {};
}

IdentificationOrdinateur::Refus IdentificationOrdinateur::supprime(int index)
{
    if (index < 0 || index >= m_liste.size()) return {};
    const QString identifiant = m_liste.at(index);
    if (IdentifiantConnecte(identifiant))
        return { QStringLiteral("i#Suppression impossible.@\"") + identifiant
                + QStringLiteral("\" travaille actuellement !"),
            QStringLiteral("Information") };
    const QString numero = NumeroPosteIdentifiant(identifiant);
    if (!numero.isEmpty()) {
        core::LitIni(Reseau, numero); // moves a plain VUREZO.ini to its ".TXT" name first
        win::WritePrivateProfileString(
            Reseau, numero, std::nullopt, core::NomIniTxt(core::programme().FichierIni));
    }
    m_liste.removeAt(index);
    return {};
}

IdentificationOrdinateur::Refus IdentificationOrdinateur::valide(int index)
{
    const QString validation = QStringLiteral("Validation");
    if (m_liste.isEmpty())
        return { QStringLiteral("!#Vous devez saisir un identifiant pour votre ordinateur."), validation };
    if (index < 0 || index >= m_liste.size())
        return { QStringLiteral("!#Vous devez sélectionner un identifiant dans la liste."), validation };
    const QString identifiant = m_liste.at(index);
    if (IdentifiantConnecte(identifiant))
        return { MessageIdentifiantUtilise(identifiant), QStringLiteral("Information") };
    if (!EnregistrePoste(identifiant))
        return { QStringLiteral("!#Vous ne pouvez pas définir d'avantage de postes."),
            QStringLiteral("Attention") };
    for (int i = 0; i < m_liste.size() && i < 61; ++i) {
        if (!NumeroPosteIdentifiant(m_liste.at(i)).isEmpty()) continue;
        const QString numero = PremierNumeroLibre();
        if (numero.isEmpty()) break;
        core::EcritIni(Reseau, numero, m_liste.at(i));
    }
    EcritIdentifiant(identifiant);
    return {};
}

bool InitUtil()
{
    DemandeIdentification demande;
    core::ecran().OuvreFenetre(demande, core::OuvertureModale);
    return demande.valide;
}

bool ServicesPoste::InitUtil()
{
    return company::InitUtil();
}

} // namespace company
