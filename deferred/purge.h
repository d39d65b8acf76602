#pragma once
// The purge of draft or simulation vouchers of one journal and period, and their switch between
// draft and simulation. Vouchers brought by a transfer from another program ("Transfert
// comptable") and vouchers taken into a VAT return are never touched, nor validated ones; each
// voucher is deleted or switched in a workstation-wide transaction of its own, reserved against
// the other workstations meanwhile.

#include "platform/vb/variant.h"

#include <QString>

namespace deferred {

// The window's face: purge (TypeOpe 1) or switch, of draft (TypeProv non-zero) or simulation.
struct FaceSimubrou
{
    int typeOpe = 1;
    int typeProv = 1;
    bool purge() const { return typeOpe == 1; }
    bool brouillard() const { return typeProv != 0; }
    int etat() const { return brouillard() ? 1 : 0; }
    QString legende() const;
    int aide() const;
    QString question() const;
};

// What a purge may delete beyond a bare voucher.
struct OptionsPurge
{
    bool lettrees = false;
    bool pointees = false;
    bool echeancier = false;
    bool analytique = false;
    bool confirmer = false; // each unlettering, unpointing, schedule or analytic deletion asked
};

struct SelectionPieces
{
    QString journal;
    vb::Variant du, au;
};

// Asks the face's question, journals the action and runs the purge or the switch; the number of
// vouchers deleted or switched, -1 when the user did not confirm. The result is told under
// "Résultat de la suppression" (purge) or "Résultat de la modification" (switch).
int LanceSimubrou(const FaceSimubrou& face, const SelectionPieces& s, const OptionsPurge& o);

// The two runs without the question.
int PurgePieces(int etat, const SelectionPieces& s, const OptionsPurge& o);
int BasculePieces(int etat, const SelectionPieces& s);

// The result text of a count: "Aucune écriture ...", "Une pièce supprimée.", "3 pièces supprimées.".
QString ResultatPurge(int n);
QString ResultatBascule(int n);

} // namespace deferred
