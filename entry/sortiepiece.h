#pragma once
// Leaving a voucher: what the entry window decides when the user leaves the grid, the voucher or
// the window (`QuittePiece`, steps 1 to 3 and the deletion of a voucher left without lines). An
// unbalanced voucher is balanced, when the journal's option E20 is "O", by a line on the euro
// rounding account, the journal's treasury account or its suspense account, after a question when
// E21 is "O"; otherwise it is left unbalanced, after a warning when E21 is "O".
//
//     entry::PieceASolder p { &entete, totaux..., journal's accounts, last line... };
//     const entry::IssueSortie r = entry::SoldePiece(p);
//     if (!r.quitter) ... // the focus goes back to the voucher
//     if (r.ligneEcrite) ... // show r.ligne in the grid; the header was read back into *p.entete

#include "entry/ecritures.h"

#include <QString>

namespace entry {

// What the window knows of the voucher being left.
struct PieceASolder
{
    EntetePiece* entete = nullptr; // written when `enteteModifie`, read back after a balancing line
    bool enteteModifie = false;
    // The running totals of the grid (company currency, then the voucher's currency).
    vb::Currency debit, credit, debitDevise, creditDevise;
    // The journal (`ClsJournal`): its type ("T" treasury), suspense and treasury accounts.
    QString typeJournal;
    QString compteAttente;
    QString compteTresorerie;
    // The reference and label of the line last edited in the window.
    QString reference;
    QString libelle;
};

struct IssueSortie
{
    bool quitter = false; // the voucher may be left
    bool ligneEcrite = false; // a balancing line was written (the last one in `ligne`)
    LigneEcriture ligne;
};

// Steps 1 to 3 of the exit decision: balanced, balanced by a line, refused, or left unbalanced.
// The journal's options E20, E21, E28 and E35 are read from the preferences under its code.
IssueSortie SoldePiece(PieceASolder& p);

// The line that balances a difference D (debit - credit) and Dc (its currency difference) on
// `compte`: a credit of D, or a debit of -D when D is negative (or nil with Dc negative); when
// none of the totals is positive the amounts keep their sign on the other side.
LigneEcriture LigneDeSolde(
    const PieceASolder& p, const QString& compte, const QString& libelle, vb::Currency d, vb::Currency dc);

// A voucher left without any stored line loses its header (no question: nothing is lost); false
// when it still has lines or could not be deleted.
bool SupprimePieceSansLignes(long piece);

} // namespace entry
