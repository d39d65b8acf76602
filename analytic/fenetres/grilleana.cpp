/*
 * Connects grids that hold a post column to the post list and to the post's fiche. TouchesPoste
 * reacts to the keys: F4 calls back to the window, which can open the list through OuvrePostes,
 * while F7 takes the code returned by the fiche and writes it straight into the cell. A choice
 * made in the list comes back through ChoixPoste, which passes the code to a callback. Nothing is
 * kept here between calls: grid, key and `copiee` belong to the caller.
 */
#include "analytic/fenetres/grilleana.h"

#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "grid/colonne.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/fenetre.h"
#include "session/listes.h"

namespace analytic {

bool DecritColonne(std::span<const DefColonne> defs, grid::Colonne& c, const QString& identifiant)
{
    for (qsizetype i = 0; i < qsizetype(defs.size()); ++i) {
        const DefColonne& d = defs[i];
        if (d.id != identifiant) continue;
        c.Identifiant = identifiant;
        c.Numero = static_cast<int>(i + 1);
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.Largeur = d.largeur;
        c.TypeSaisie(d.type);
        c.Format = d.format;
        // An empty parameter, like a zero location below, leaves what the column already holds;
        // the other properties are overwritten.
        if (!d.param.isEmpty()) c.Param = d.param;
        c.Style = d.style;
        if (d.localisation != 0) c.Localisation = d.localisation;
        return true;
    }
    return false;
}

void OuvrePostes(forms::Form& fenetre, lists::ProprietaireListe* proprietaire, const QString& texte, bool positionne)
{
    session::DemandeListe d;
    d.code = ListePostes;
    d.proprietaire = fenetre.Name();
    d.selection = true;
    if (session::OuvreListe(d) && positionne) lists::ChercherPremierListe(proprietaire, QStringLiteral("Code"), texte);
}

bool ChoixPoste(lists::Liste& liste, const QString& typeListe, int action, const std::function<void(const QString&)>& prend)
{
    if (typeListe.compare(ListePostes, Qt::CaseInsensitive) != 0) return false;
    if (action == session::ActionChoixListe) {
        const vb::Variant id = liste.GetID();
        // With no identifier `prend` is not called, yet the answer still counts as handled.
        if (!core::EstVide(id)) prend(vb::CStr(id));
    } else if (action == 2) {
        liste.Ferme();
        const QString code = session::OuvreFicheListe(ListePostes, QString());
        if (!code.isEmpty()) prend(code);
    }
    return true;
}

bool TouchesPoste(grid::Scroll& grille, const QString& colonnePoste, int& KeyCode, int Shift, bool& copiee,
    const std::function<void()>& ouvreListe)
{
    // With Shift, Ctrl or Alt held, the key is left untouched for other handlers.
    if (Shift != 0) return false;
    if (KeyCode == forms::vbKeyF4) {
        // Zeroing the code consumes the key even on another column, where no list opens.
        KeyCode = 0;
        if (grille.Curcol() == colonnePoste) ouvreListe();
        return true;
    }
    if (KeyCode == forms::vbKeyF7) {
        KeyCode = 0;
        if (grille.Curcol() != colonnePoste) {
            core::ecran().Bip();
            return true;
        }
        const vb::Variant v = grille.Donnee(colonnePoste);
        const QString code = session::OuvreFicheListe(ListePostes, core::EstVide(v) ? QString() : vb::CStr(v));
        if (!code.isEmpty()) {
            grille.Donnee(colonnePoste, code);
            copiee = true;
        }
        return true;
    }
    if (KeyCode == forms::vbKeyF11) {
        KeyCode = 0;
        core::ecran().Bip();
        return true;
    }
    return false;
}

} // namespace analytic
