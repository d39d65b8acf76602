#pragma once
// Colonne, the description of one column of a grid: identifier, titles, width, where it is shown,
// how its values are typed, formatted, aligned and coloured, which recordset field feeds it, and
// the pictures that stand for some of its values.

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace grid {

// Where a column is shown (Localisation).
namespace localisation {
    constexpr int Grille = 1;
    constexpr int Complement = 2;
    constexpr int Nulle = 4;
    constexpr int ListeGrille = 8;
} // namespace localisation

// Column styles.
namespace stylecol {
    constexpr int Saisissable = 2;
    constexpr int Popup = 4;
    constexpr int Image = 16;
    constexpr int NonEcrite = 32;
    constexpr int LargeurFixe = 128;
    constexpr int DessineeParHote = 256;
    constexpr int ParDefaut = 10;
} // namespace stylecol

// Input types (TypeSaisie).
namespace types {
    constexpr int Texte = 0;
    constexpr int Nombre = 1;
    constexpr int Date = 2;
    constexpr int Choix = 3;
    constexpr int Code = 4;
    constexpr int Maximum = 6;
} // namespace types

// DrawText flags a column's alignment is made of: single line, vertically centred, no prefix.
constexpr int CadrageGauche = 2084;
constexpr int CadrageDroite = 2086;
constexpr int NombreRessourcesMax = 20;

class Colonne
{
public:
    long ForeColor = 0;
    bool FontBold = false;
    bool MultiColor = false;
    bool Monetaire = false;
    long CouleurInv = 0;
    int Localisation = 0;
    int LargeurDansCompl = 0;
    QString tag;
    QString TitreLong;
    QString TitreCourt;
    int Largeur = 0;
    QString Format;
    QString FormatAff;
    QString Param;
    QString Identifiant;
    int Cadrage = 0;
    long HelpId = 0;
    int Numero = 0;
    int Corres = 0;
    int Index = 0;
    int Style = 0;
    QString Champ;

    int TypeSaisie() const { return m_typeSaisie; }
    // Above 6: "Type Saisie incorrect" and nothing changes. Sets the alignment.
    void TypeSaisie(int v);
    // At most 20 pairs: "Nombre de ressource définissable dépassé !" beyond.
    void AddRessource(const vb::Variant& valeur, int image);
    // The picture of the last pair whose value equals this one; 0 when none.
    int Ressource(const vb::Variant& valeur) const;
    int NbreRessource() const { return static_cast<int>(m_ressources.size()); }

    // Shown in the grid: Localisation bit 1 and a width.
    bool affichee() const { return (Localisation & localisation::Grille) && Largeur != 0; }
    bool saisissable() const { return affichee() && (Style & stylecol::Saisissable); }
    // Painted in its own colour.
    bool enCouleur() const { return CouleurInv != 0 && Style != 0; }
    // What the complement window compares to know whether the host changed the column.
    QString description() const;

private:
    int m_typeSaisie = 0;
    QList<QPair<vb::Variant, int>> m_ressources;
};

using ColonnePtr = std::shared_ptr<Colonne>;

} // namespace grid
