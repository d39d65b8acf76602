#pragma once
// frmListeChamps, "Liste des champs": the small pick list of fields that the criteria dialogs and
// the list's search box open beside a field box. What it lists is lists::ListeChamps's; a pick
// writes the field's reference into the target's Tag and its display name into its text (or
// caption), and the chooser unloads. Given a list box as target it stays open and adds each
// picked field to it (ColChamps keeps their references).

#include "lists/champs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/controles.h"

namespace lists {

class frmListeChamps : public forms::Form
{
public:
    frmListeChamps();

    forms::ListBox lstChamps { this, "lstChamps" };
    forms::CommandButton Bouton { this, "Bouton" };

    // What it lists; fill it (Db, NomTable, DefPriorite or flagChercher, Sql, Recordset), then Remplit.
    ListeChamps champs;
    void Remplit();
    void SupprChampClair(const QString& reference);
    // The control that receives the choice: a list box target is deselected.
    void CtlRetour(forms::Control* cible);
    QStringList ColChamps;
    // Picks the selected line.
    void Prend();

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    forms::Control* m_cible = nullptr;
    bool m_appui = false; // a mouse press, the space bar or "Ok": a selection alone picks nothing
};

// Opens the shared chooser over `champs` as a child of `appelant`, its top left corner at (x, y)
// in twips of the screen, for the target `cible`, and waits until it closes. True when a field
// was picked (the target's Tag holds its reference).
bool ChoisitChamp(forms::Form* appelant, const ListeChamps& champs, forms::Control& cible, double x, double y);
// The same, placed at the right of the control (35 pixels above its top).
// `aGauche`: the chooser ends at the field's right edge instead of starting there.
bool ChoisitChampPres(
    forms::Form& appelant, const ListeChamps& champs, forms::Control& cible, bool aGauche = false);

} // namespace lists
