#pragma once
// Opening the list window: from a filled descriptor (OuvreListeDef), for the value choice of an
// input field (ChoixDansVue), and for the list codes the shell opens (ServicesListes).

#include "lists/liste.h"
#include "lists/proprietaires.h"
#include "session/listes.h"

namespace forms {
class Control;
class Form;
}

namespace lists {

class frmQORListe;

// The owner of the lists a window opens: the window itself when it is a list owner; for a window
// of a layer below the lists (core::DestinataireListes), the owner made for it and kept in it,
// the same for each list it opens; null for any other window.
ProprietaireListe* ProprietaireDe(forms::Form* fenetre);

// The Init arguments of a descriptor.
InitListe InitDeDescripteur(const session::DefListe& def, ProprietaireListe* feuille, const QString& nomParent);

// Opens a new list window for the descriptor as a child of `appelant` (which is disabled until
// the list closes). When a list of the same code, table, buttons and owner is open, the user is
// asked first ("&Non" brings it forward and gives false). The descriptor's condition restricts
// the rows.
// `garde`: an owner made for this list, which the window keeps until it goes. `optionTenue`: the
// caller registered the open list in the task registry; the window releases it as it goes (at
// once when a drop-down stands for the window).
bool OuvreListeDef(forms::Form* appelant, ProprietaireListe* feuille, const session::DefListe& def,
    long vueForcee = -1, std::shared_ptr<ProprietaireListe> garde = {}, int optionTenue = 0);

// The drop-down of a short list under an input field; the owner is answered as by the list
// window (the Enter button's action with the chosen row, the Escape button's when cancelled).
void AfficheListeValeurs(forms::Control& sous, ProprietaireListe* feuille, const session::DefListe& def);

// The choice of a value in a list for an input field of `appelant`, which receives action 0
// through its FromQorListe. Nothing opens for a code that has no list. With `creation` the list
// offers its create icon and Insert, which send session::ActionCreerListe. `titre`, when given,
// replaces the list's own title.
void ChoixDansVue(forms::Form& appelant, const QString& code, bool choixUnique = false,
    const QString& condition = {}, bool creation = false, const QString& titre = {});

// The open list windows.
QList<frmQORListe*> ListesOuvertes();

// The first search of a list just opened for `proprietaire` on a typed value: its cursor goes to the
// first row whose field `champ` matches `valeur` (the list's own search). Nothing when either is empty
// or no list of that owner is open; false when nothing was found.
bool ChercherPremierListe(ProprietaireListe* proprietaire, const QString& champ, const QString& valeur);

// The list window as the shell's ServicesListes: every list code opens it; the owner of a
// selection list is the calling window when it answers FromQorListe. The sheet of one code opens
// through the sheet registered for its list code (ServicesFiches) over the active window.
class ServicesListesFenetres : public ServicesFiches
{
public:
    bool ListeBranchee(const QString& code) override;
    bool ChargeListe(session::DefListe& def, const QString& proprietaire) override;

protected:
    QString fenetreParent() const override;
};
// Installs the list window in the shell (at start), and the windows its logic opens.
void installeListes();

} // namespace lists
