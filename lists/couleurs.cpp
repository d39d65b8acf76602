/*
 * Holds the lines of a colour-rule editor, each with a field, an operator, a value and a colour.
 * Prepare comes first: it gives the database and table from which ChoisitChamp takes display
 * names. SetValeurs loads rules into the lines through ChoisitChamp, and GetValeurs reads the
 * complete ones back.
 */
#include "lists/couleurs.h"

#include "lists/requete.h"
#include "platform/vb/erreur.h"

namespace lists {

int IndexPalette(long couleur)
{
    for (int i = 0; i < CouleursPalette; ++i)
        if (PaletteCouleurs[i] == couleur) return i;
    return -1;
}

void EditionCouleurs::Prepare(const dao::Database& db, const QString& table)
{
    m_db = db;
    m_table = table;
}

void EditionCouleurs::ChoisitChamp(int ligne, const QString& reference)
{
    if (ligne < 0 || ligne >= ReglesCouleurMax) return;
    LigneCouleur& l = lignes[ligne];
    l.reference = reference;
    l.libelle.clear();
    if (!m_db.isNothing() && !reference.isEmpty()) {
        try {
            l.libelle = LibelleChamp(m_db, m_table, reference);
        } catch (const vb::Erreur&) {
        }
    }
    // Without a database, or when the lookup fails, the reference itself is shown; GetValeurs
    // drops a line without libelle.
    if (l.libelle.isEmpty()) l.libelle = reference;
}

void EditionCouleurs::SetValeurs(const QList<RegleCouleur>& regles)
{
    for (int i = 0; i < ReglesCouleurMax && i < regles.size(); ++i) {
        const RegleCouleur& r = regles.at(i);
        if (r.champ.isEmpty()) continue;
        ChoisitChamp(i, r.champ);
        lignes[i].operateur = r.operateur;
        lignes[i].valeur = r.valeur;
        lignes[i].couleur = r.couleur;
        lignes[i].echantillon = true;
    }
}

QList<RegleCouleur> EditionCouleurs::GetValeurs() const
{
    QList<RegleCouleur> regles;
    for (const LigneCouleur& l : lignes)
        if (!l.libelle.isEmpty() && !l.reference.isEmpty() && !l.operateur.isEmpty())
            regles.append({ l.reference, l.operateur, l.valeur, l.couleur });
    return regles;
}

void EditionCouleurs::Efface(int ligne)
{
    if (ligne < 0 || ligne >= ReglesCouleurMax) return;
    lignes[ligne] = LigneCouleur {};
}

void EditionCouleurs::ChoisitCouleur(int ligne, int indexPalette)
{
    if (ligne < 0 || ligne >= ReglesCouleurMax || indexPalette < 0 || indexPalette >= CouleursPalette) return;
    lignes[ligne].couleur = PaletteCouleurs[indexPalette];
    lignes[ligne].echantillon = true;
}

} // namespace lists
