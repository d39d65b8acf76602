#pragma once
// The links of a stored entry line: its lettering with the other entries of its account, its
// analytic distribution and its due dates, opened on request (the buttons of the entry window) or
// by themselves after the line is written, as the line's account allows; the financial module's
// say before a linked line's account, amount, date or currency changes; and the question asked
// when a payment's reference matches no open entry of its customer or supplier.
//
// The windows open through HoteLiens (the entry window hands them to the shell's guarded
// openings); every message is shown here.

#include "entry/options.h"

#include <QString>

namespace accounts {
class ClsPiece;
}
namespace server {
class ClsCompte;
}

namespace entry {

// The openings of the link windows.
class HoteLiens
{
public:
    virtual ~HoteLiens() = default;
    virtual void OuvreLettrage(long numero, bool automatique);
    // `modele`, `ligneModele`: the model line whose analytic split starts the distribution (none:
    // nullptr); `mode` 1 automatic, 0 on request.
    virtual void OuvreAnalytique(long numero, accounts::ClsPiece* modele, int ligneModele, int mode);
    // `argument`: handed on to the due-date window on request.
    virtual void OuvreEcheancier(long numero, bool automatique, const QString& reference, const QString& argument);
};

// The line whose links are opened. The account object is positioned on `compte` first.
struct LigneLiee
{
    QString compte;
    long numero = 0; // 0: not stored yet
    QString reference;
    QString typeJournal;
    // The active model block's object and this line's model line, for an automatic distribution.
    accounts::ClsPiece* modele = nullptr;
    int ligneModele = 0;
};

void LettrageLigne(HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, bool automatique = false);
void AnalytiqueLigne(HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, bool automatique = false);
// False (after its message) when the due dates cannot open: a line without reference.
bool EcheancierLigne(HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, bool automatique = false,
    const QString& argument = {});

// What a line's write opens by itself: a line saved again that has no due-date split (`flEch` 0)
// reopens only its due dates; a line stored for the first time opens its due dates, lettering and
// analytic split, in that order, unless the focus goes to one of the window's command buttons
// (the button's own work comes first). Each opening keeps its account's own conditions.
struct EcritureFaite
{
    bool premiereEcriture = false; // the line had no number before this write
    bool versBouton = false; // the focus goes to a command button of the window
    int flEch = 0; // the written line's due-date mark
};
void LiensApresEcriture(
    HoteLiens& hote, server::ClsCompte& compte, const LigneLiee& l, const EcritureFaite& e);

// Whether the financial module lets `quoi` ("le compte", "le montant", "la date", "la devise")
// change on a line whose info letters are `informations` (only an "E" asks), with its amounts.
bool ControleFinancier(const QString& informations, const QString& quoi, const QString& compte,
    const QString& reference, long numero, double debit, double credit);

// The payment reference check of a treasury line on a customer or supplier account (options E29
// on, E30 off): an unlettered entry of the same account and reference in another voucher, or the
// user's consent. `attribut`: the account's kind (bits of ClsCompte).
struct PaiementReference
{
    QString compte, reference, lettrage, typeJournal;
    int attribut = 0;
    long piece = 0;
};
bool ControleReferenceLettrage(const OptionsSaisie& options, const PaiementReference& p);

} // namespace entry
