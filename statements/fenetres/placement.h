#pragma once
// The placing of the criteria windows' controls in their rows: a label beside its field, a field,
// a box with its label, and the period row every window of the books begins with.

#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QString>

namespace statements {

class FenetreCriteresEdition;

namespace placement {

    inline constexpr double Libelle = 360; // the labels' left
    inline constexpr double Champ = 1920; // the fields' left
    inline constexpr double Ligne = 360; // a row's height

    void libelle(qorctl::StdLabel& l, const QString& texte, double gauche, double haut, double largeur = 1500);
    // A field described by its parameter string ("A255 @FILTRE RCH Sel=-1", "D JMA RCH"): with
    // "RCH", F4 raises its search.
    qorctl::StdSais& champ(forms::ControlArray<qorctl::StdSais>& saisie, int index, const QString& param, double gauche,
        double haut, double largeur, const QString& texte = QString());
    // Texte1(index) and Coche(index), the box right of its label.
    qorctl::StdCoche& coche(FenetreCriteresEdition& f, int index, const QString& texte, double gauche, double haut, int valeur = 1);
    // "Critères principaux", then the period row: "Date du :" Saisie(du), "au" Saisie(au) and the
    // period code Saisie(2); returns the next row.
    double periode(FenetreCriteresEdition& f, int du, int au, const QString& param, double y);

} // namespace placement

} // namespace statements
