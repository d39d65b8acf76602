#include "core/lecteurtexte.h"

namespace core {

namespace {
    constexpr int kToucheHaut = 38;
    constexpr int kToucheBas = 40;
    constexpr int kPageHaut = 33;
    constexpr int kPageBas = 34;
    constexpr double kHauteurLigne = 13;
} // namespace

int LecteurTexte::Lignes(const QString& texte)
{
    return static_cast<int>(texte.count(QStringLiteral("\r\n")));
}

void LecteurTexte::Initialise(const QString& texte, double hauteurBoite)
{
    m_premierAffichage = true;
    m_lignes = Lignes(texte);
    m_parPage = static_cast<int>(hauteurBoite / kHauteurLigne);
    m_courante = 0;
    m_precedente = 0;
    m_lu = false;
}

int LecteurTexte::TexteDeplacement(int touche, int valeurBarre, int ligneCaret)
{
    m_courante = touche == 0 ? ligneCaret : valeurBarre;
    switch (touche) {
    case kToucheBas:
        ++m_courante;
        break;
    case kToucheHaut:
        --m_courante;
        break;
    case kPageBas:
        if (m_courante + m_parPage - 1 < m_lignes) m_courante += m_parPage - 2;
        if (m_courante + m_parPage - 1 >= m_lignes) marqueLu();
        break;
    case kPageHaut:
        m_courante = 0;
        break;
    default:
        break;
    }
    if (m_courante < 0) m_courante = 0;
    if (m_courante >= m_lignes) {
        m_courante = m_lignes;
        marqueLu();
    }
    m_precedente = m_courante;
    return m_courante;
}

void LecteurTexte::ScrollChange(int valeur)
{
    m_courante = valeur;
    if (valeur == m_lignes) marqueLu();
    m_precedente = valeur;
}

QString LecteurTexte::GetMessageTexteNonLu()
{
    return QStringLiteral("!#Vous devez lire le texte en entier@avant de pouvoir passer à la page suivante.@(utilisez "
                          "l'ascenseur à droite du texte)");
}

} // namespace core
