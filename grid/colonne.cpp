/*
 * Keeps a grid column's alignment in step with its input type, and its list of value and image
 * pairs within a fixed limit; a refused change shows a message and alters nothing.
 */
#include "grid/colonne.h"

#include "core/msgboite.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

namespace grid {

void Colonne::TypeSaisie(int v)
{
    if (v > types::Maximum) {
        core::MsgBoite(QStringLiteral("Type Saisie incorrect"));
        return;
    }
    m_typeSaisie = v;
    // Overwrites any alignment set earlier, so a different Cadrage must be assigned after the
    // type.
    Cadrage = v == types::Nombre ? CadrageDroite : CadrageGauche;
}

void Colonne::AddRessource(const vb::Variant& valeur, int image)
{
    if (m_ressources.size() >= NombreRessourcesMax) {
        core::MsgBoite(QStringLiteral("Nombre de ressource définissable dépassé !"));
        return;
    }
    m_ressources.append({ valeur, image });
}

int Colonne::Ressource(const vb::Variant& valeur) const
{
    // Searched from the end so that the latest duplicate wins: pairs (5, 1) then (5, 2) give 2 for
    // 5.
    for (auto i = m_ressources.size() - 1; i >= 0; --i)
        try {
            if (vb::Compare(m_ressources[i].first, valeur) == 0) return m_ressources[i].second;
        } catch (const vb::Erreur&) {
            // a value that cannot be compared with this pair's (a text with a number) is another value
        }
    return 0;
}

QString Colonne::description() const
{
    const QString s = QStringLiteral("//");
    return TitreLong + s + TitreCourt + s + QString::number(m_typeSaisie) + s + QString::number(LargeurDansCompl) + s
        + Format + s + QString::number(Style) + s;
}

} // namespace grid
