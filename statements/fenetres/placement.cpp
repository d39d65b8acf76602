/*
 * Creates the indexed controls of the criteria windows and sets them out in rows. The small
 * helpers each set up a control or a label and box pair, and the period row is built from them.
 * That row hands back the y of the next one, so a window can chain its rows downwards.
 */
#include "statements/fenetres/placement.h"

#include "statements/fenetres/frmcriteres.h"

namespace statements::placement {

void libelle(qorctl::StdLabel& l, const QString& texte, double gauche, double haut, double largeur)
{
    l.Caption(texte);
    // Lowered by 30 to centre the 255-high label on a 315-high field given the same top.
    l.Move(gauche, haut + 30, largeur, 255);
}

qorctl::StdSais& champ(forms::ControlArray<qorctl::StdSais>& saisie, int index, const QString& param, double gauche,
    double haut, double largeur, const QString& texte)
{
    qorctl::StdSais& s = saisie.cree(index);
    s.Param(param);
    if (!texte.isEmpty()) s.Text(texte);
    s.Move(gauche, haut, largeur, 315);
    return s;
}

qorctl::StdCoche& coche(FenetreCriteresEdition& f, int index, const QString& texte, double gauche, double haut, int valeur)
{
    // Taking 30 off cancels what libelle adds, so label and box share one top.
    libelle(f.Texte1.cree(index), texte, gauche, haut - 30, 1800);
    qorctl::StdCoche& c = f.Coche.cree(index);
    c.Valeur(valeur);
    c.Move(gauche + 1800, haut, 255, 255);
    return c;
}

double periode(FenetreCriteresEdition& f, int du, int au, const QString& param, double y)
{
    f.StdLabel3.Caption(QStringLiteral("Critères principaux"));
    f.StdLabel3.FontBold(true);
    f.StdLabel3.Move(120, 120, 3000, 255);
    libelle(f.Texte.cree(du), QStringLiteral("Date du :"), Libelle, y);
    champ(f.Saisie, du, param, Champ, y, 1200);
    libelle(f.Texte.cree(au), QStringLiteral("au"), 3240, y, 360);
    champ(f.Saisie, au, param, 3600, y, 1200);
    // Index 2 is used here, so du and au need other indexes to keep their own fields.
    qorctl::StdSais& code = champ(f.Saisie, 2, QStringLiteral("A30"), 4920, y, 2280, QStringLiteral("Exercices N et N+1"));
    code.Enabled(false);
    return y + Ligne;
}

} // namespace statements::placement
