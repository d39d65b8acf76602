#pragma once
// What the windows of every subsystem share around their controls: giving the focus to a control
// or a tab of a tabbed sheet, the PageUp and PageDown keys of the record sheets, the tab stops of
// list boxes, and the size a grid window takes as it loads.

#include <QList>
#include <QString>
#include <functional>

namespace forms {
class Control;
class Form;
class ListBox;
class SSTab;
} // namespace forms

namespace vb {
class Variant;
} // namespace vb

namespace core {

// Gives the focus to the control; with a tab number on a tabbed dialog, shows that tab instead
// (when it is visible and enabled). Nothing for a missing or hidden control, nothing when called
// again from an event that fires meanwhile; its errors are ignored.
void DonneFocusOnglet(forms::Control* controle, int onglet = -1);
// True when the control lies inside the tabbed dialog (whatever the tab), climbing its parents
// up to the window.
bool EstDansOnglet(forms::Form& fenetre, forms::Control& controle, forms::Control& onglets);
// The focus to the first control, in tab order, of the tab shown: among the controls inside the
// tabbed dialog placed at a positive Left (the other tabs' lie far to the left) that are tab
// stops, visible and enabled, the lowest TabIndex.
void PremierControleOnglet(forms::Form& fenetre, forms::Control& onglets);
// The GotFocus of a record card's tabbed dialog (a tab chosen with the mouse or its accelerator):
// unless it is already running (`enCours`), pending events run once, so that the chosen tab is
// the one shown, then `ongletChoisi` hands the focus to that tab's first control. An error goes
// to GereErreur under "(OG)"; a fatal one unloads the window.
void OngletRecoitFocus(forms::Form& fenetre, bool& enCours, const std::function<void()>& ongletChoisi);

// A record sheet with previous and next buttons (the control array "PrecSuiv", 0 previous,
// 1 next) and the routine that moves to the previous or next record.
class FichePrecedentSuivant
{
public:
    virtual ~FichePrecedentSuivant() = default;
    virtual void PRECSUIV_CLICK(int index) = 0;
};
// The key handler of the record sheets: PageUp and PageDown without shift move through the
// buttons "PrecSuiv" when enabled, and only once the focus did reach the button (a field that
// refuses to be left keeps it, and then nothing moves). Any other key does nothing.
void ToucheRaccourciFiche(forms::Form& fiche, int codeTouche, int maj);

// Tab positions separated by ";" (each trimmed, read as a whole number) for a list box.
void DefinitTabulations(forms::ListBox& liste, const QString& positions);
// The list's tab stops: a first position, then the others.
void TabulationsListe(forms::ListBox& liste, int premiere, const QList<int>& suivantes = {});

// Called by a grid window as it loads, before its columns are set: the window takes the default
// height and width (twips) it is given, within the space of the main window, and its button
// panel goes to its foot. The sizes kept are written back.
void TailleFormulaire(forms::Form& fenetre, double& hauteur, double& largeur, forms::Control* panneauBoutons);

// A date as the grids and lists show it, "dd/mm/yy"; empty for Null, Empty or an empty text.
QString JjMmAa(const vb::Variant& date);
// A month as "mm/yy"; empty for Null, Empty or an empty text.
QString MmAa(const vb::Variant& date);
// The date a field's text gives, its two-digit year placed by DateSiecle; Null for a blank text.
vb::Variant DateDuTexte(const QString& texte);
// The workstation's number on two digits ("07"), under which the grids keep their settings.
QString PosteDeuxChiffres();

// The two re-entry guards, for tests.
void reinitialiseOutilsFenetres();

} // namespace core
