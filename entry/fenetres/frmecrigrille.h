#pragma once
// FrmEcriGrille: the small floating list, without caption, of the journal's shortcut accounts
// beside the entry grid's input. Ctrl+1 to Ctrl+9, Enter, a click or a double click put the
// account of a row into the input control; the focus always goes back to the input's window.

#include "entry/grillecomptes.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"

namespace qorctl {
class StdSais;
}

namespace entry {

class FrmEcriGrille : public forms::Form
{
public:
    FrmEcriGrille();

    // One row per account: the key, the code and the name, separated by tabs.
    forms::ListBox Grid1 { this, QStringLiteral("Grid1") };

    // Fills the list; nothing shows when there is no account.
    void Init(const QStringList& comptes);
    // Fills the list and shows it beside `saisie` without taking the focus from it.
    void Affiche(qorctl::StdSais& saisie, const QStringList& comptes);
    int NbLignes() const { return m_lignes.size(); }
    const QList<RaccourciCompte>& lignes() const { return m_lignes; }

protected:
    void Construit() override;
    void Form_Unload(int& Cancel) override;

private:
    void Grid1_KeyDown(int& KeyCode, int Shift);
    void choisit(int ligne);
    void rendFocus();
    void place();
    bool proprietaireCharge() const;

    QList<RaccourciCompte> m_lignes;
    qorctl::StdSais* m_saisie = nullptr;
    forms::Form* m_proprietaire = nullptr;
    bool m_placement = false;
};

// The list of the entry window: shown beside `saisie` when the journal has shortcut accounts
// (nullptr otherwise), unloaded by FermeGrilleComptes.
FrmEcriGrille* AfficheGrilleComptes(qorctl::StdSais& saisie, const QStringList& comptes);
void FermeGrilleComptes();
bool GrilleComptesOuverte();

} // namespace entry
