// frmEcri: the list of the journal's shortcut accounts beside the grid's input.

#include "entry/fenetres/frmecri.h"
#include "entry/fenetres/frmecrigrille.h"

namespace entry {

void frmEcri::AfficheGrilleComptes()
{
    if (!estActive() || GrilleComptesOuverte()) return;
    entry::AfficheGrilleComptes(Saisie1, m_saisie.etat().comptesRaccourcis);
}

void frmEcri::FermeGrilleComptes()
{
    entry::FermeGrilleComptes();
}

} // namespace entry
