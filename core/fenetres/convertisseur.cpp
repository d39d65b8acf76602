/*
 * Applies the decisions taken in core/devises.h to the controls of a window. A press of the
 * converter works out the new state, relabels the button for the step after it, then hands the
 * rate to the tagged inputs and the grids. No state is kept here, so the caller passes the current
 * one in and must store the one returned.
 */
#include "core/fenetres/convertisseur.h"

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace core {

namespace {
    constexpr int kBoutonConvertisseur = 13;

    forms::Control* boutonConvertisseur(forms::Form& f)
    {
        for (forms::Control* c : f.Controls())
            if (c->Index() == kBoutonConvertisseur && c->Name().compare(QLatin1String("Bouton"), Qt::CaseInsensitive) == 0)
                return c;
        return nullptr;
    }
} // namespace

void InitSaisieDevise(qorctl::StdSais& saisie, forms::Label* libelle, bool modeFiltre)
{
    const ReglageSaisieDevise r = ReglageDevise(modeFiltre);
    saisie.TypeChamp(r.typeChamp);
    saisie.Format(r.format);
    // An empty parameter or a zero width leaves the input's own setting as it is.
    if (!r.param.isEmpty()) saisie.Param(r.param);
    if (r.largeur > 0) saisie.Width(r.largeur);
    saisie.Text(r.valeur);
    if (libelle) libelle->Caption(r.libelle);
}

void MenuConvertisseurFenetre(forms::Form& fenetre, int etat, const QString& devise)
{
    const EtapeConvertisseur e = MenuConvertisseur(etat, devise);
    if (auto* b = dynamic_cast<forms::CommandButton*>(boutonConvertisseur(fenetre))) {
        b->Tag(e.offre);
        b->ToolTipText(e.offre);
        b->Caption(LegendeConvertisseur);
    }
}

int PanneauConvertisseurFenetre(forms::Form& fenetre, int etat, const QString& devise,
    const std::function<void(double, bool)>& grilles)
{
    const PressionConvertisseur p = PanneauConvertisseur(etat, devise);
    // Passing p.etat, not etat, makes the button offer what the next press will do.
    MenuConvertisseurFenetre(fenetre, p.etat, devise);
    for (forms::Control* c : fenetre.Controls()) {
        auto* s = dynamic_cast<qorctl::StdSais*>(c);
        if (!s || s->Tag() != QLatin1String("MS")) continue;
        s->TauxInverse(p.taux.inverse);
        s->Taux(p.taux.taux);
    }
    if (grilles) grilles(p.taux.taux, p.taux.inverse);
    return p.etat;
}

} // namespace core
