#pragma once
// EvenementsScroll: what a grid calls on its host window. The grid calls a member only when its
// Style bits and columns ask for it, with the grid's NomScroll as first argument (empty for a
// grid without a name). Each member's default is what a host without that member gives: error
// 438 reaches the grid's caller, except for the members whose errors the grid ignores
// (SortieScroll, TriScroll, AvertirTriScroll, ParamCharge), which do nothing.

#include "grid/ecran.h"
#include "platform/vb/variant.h"

#include <QString>

namespace grid {

class Colonne;

class EvenementsScroll
{
public:
    virtual ~EvenementsScroll() = default;

    // Fills a new empty column for an identifier the grid does not know; false: unknown.
    virtual bool DescriptionColonne(const QString& nomScroll, Colonne& colonne, const QString& identifiant);
    virtual void CelluleGotFocus(const QString& nomScroll);
    // -1 accepts leaving the cell; any other value refuses.
    virtual int CelluleLostFocus(const QString& nomScroll);
    virtual void LigneGotFocus(const QString& nomScroll);
    // False keeps the cursor on the line.
    virtual bool LigneLostFocus(const QString& nomScroll);
    // True: the grid moves the cursor to the clicked cell.
    virtual bool SimpleClick(const QString& nomScroll, QString& identifiant, double ligne);
    virtual void SetFormatLigne(const QString& nomScroll, double ligne);
    virtual void SetFormatCol(const QString& nomScroll, int& ligne, Colonne& colonne);
    virtual void DessineRessource(const QString& nomScroll, long hdc, const QString& identifiant,
        const vb::Variant& valeur, long& gauche, long& haut, long& droite, long& bas);
    // Never preceded by the grid's name.
    virtual void GetStyles(int& ligne, const QString& identifiant, QString& texte, long& couleur, Police& police);
    virtual void SortieScroll(const QString& nomScroll);
    virtual void ForcerSortie(const QString& nomScroll);
    virtual void retourentete2(const QString& nomScroll);
    virtual void TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant);
    virtual void AvertirTriScroll(const QString& nomScroll, const QString& identifiant);
    virtual void ParamCharge(const QString& nomScroll);
    // Never preceded by the grid's name.
    virtual void ModificationColonnage();

    // The complement window's call-backs. The description shown beside a zone whose column has
    // Style bit 64, for that column's identifier (its number when the grid asks by number) and
    // the value the zone holds (never preceded by the grid's name).
    virtual QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur);
    // Events of the complement's zones: 2 a value changed, 4 key down (key, shift), 8 key press
    // (character), 16 key up (key, shift). A host without it ignores them.
    virtual void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a = {},
        const vb::Variant& b = {});
};

} // namespace grid
