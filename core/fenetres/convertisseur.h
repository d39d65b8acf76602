#pragma once
// The currency inputs and the converter button (F8) of a window, as core/devises.h decides them.

#include "core/devises.h"

#include <functional>

namespace forms {
class Form;
class Label;
} // namespace forms
namespace qorctl {
class StdSais;
}

namespace core {

// Sets up a currency input (and its caption, when given).
void InitSaisieDevise(qorctl::StdSais& saisie, forms::Label* libelle = nullptr, bool modeFiltre = false);

// Shows the converter's next step on the window's button Bouton(13): its caption
// "Convertisseur&z;F8" and, as its tool-tip text (Tag), what it offers. A window without the
// button is left alone.
void MenuConvertisseurFenetre(forms::Form& fenetre, int etat, const QString& devise = QString());

// One press of the converter: every input tagged "MS" takes the rate, `grilles` is given it for
// the window's grids; the new state.
int PanneauConvertisseurFenetre(forms::Form& fenetre, int etat, const QString& devise = QString(),
    const std::function<void(double taux, bool inverse)>& grilles = {});

} // namespace core
