/*
 * Gathers helpers that move the focus, set tab stops, size windows and format dates. The focus
 * routines let pending events run between their steps, so that the screen state is current before
 * they go on; those events can call the same routines again or unload a window, hence the flags
 * kept in the process state and the checks made after the events. Errors raised by controls are
 * mostly swallowed, leaving the focus where it was.
 */
#include "core/fenetres/outils.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/processus.h"
#include "core/valeurs.h"

#include <QScopedValueRollback>
#include <QStringList>
#include <QWidget>

#include "platform/forms/clavier.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/mdi.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"

namespace core {

namespace {

    // Separate guards: the focus routines must not run again from an event fired while they let
    // the pending events run.
    struct EmplacementDansDonneFocus
    {
        bool valeur = false;
    };
    bool& etatDansDonneFocus()
    {
        return core::processus().etat<EmplacementDansDonneFocus>().valeur;
    }
    struct EmplacementDansToucheFiche
    {
        bool valeur = false;
    };
    bool& etatDansToucheFiche()
    {
        return core::processus().etat<EmplacementDansToucheFiche>().valeur;
    }

    // Raises a flag for the length of a scope, early returns and exceptions included. It lowers
    // the flag to false rather than to its former value, so the caller tests the flag before
    // building one.
    struct Garde
    {
        explicit Garde(bool& d)
            : drapeau(d)
        {
            drapeau = true;
        }
        ~Garde() { drapeau = false; }
        bool& drapeau;
    };

    constexpr int AlignementBas = 2;

} // namespace

void reinitialiseOutilsFenetres()
{
    etatDansDonneFocus() = false;
    etatDansToucheFiche() = false;
}

// Without a tab number, or when the control is no SSTab, the control itself takes the focus.
// Otherwise the focus is not set: the tab is only selected, after the pending events have run.
void DonneFocusOnglet(forms::Control* controle, int onglet)
{
    if (etatDansDonneFocus() || !controle) return;
    try {
        if (!controle->Visible() || !controle->Enabled()) return;
        auto* onglets = dynamic_cast<forms::SSTab*>(controle);
        if (onglet < 0 || !onglets) {
            controle->SetFocus();
            return;
        }
        if (!onglets->TabVisible(onglet) || !onglets->TabEnabled(onglet)) return;
        {
            // The guard covers the events alone and is released before the tab changes, so
            // handlers fired by that change can call this routine.
            Garde g(etatDansDonneFocus());
            forms::DoEvents();
        }
        onglets->Tab(onglet);
    } catch (const vb::Erreur&) {
        // The caller goes on as if the focus had moved.
    }
}

// Compares created widgets, so a control or tabbed dialog without one gives false.
bool EstDansOnglet(forms::Form& fenetre, forms::Control& controle, forms::Control& onglets)
{
    QWidget* w = controle.widgetCree();
    QWidget* cible = onglets.widgetCree();
    QWidget* haut = fenetre.widgetCree();
    if (!w || !cible) return false;
    // The climb starts at the parent, so the tabbed dialog is not counted as inside itself, and it
    // stops at the window's own widget.
    for (QWidget* p = w->parentWidget(); p && p != haut; p = p->parentWidget()) {
        if (p == cible) return true;
    }
    return false;
}

void OngletRecoitFocus(forms::Form& fenetre, bool& enCours, const std::function<void()>& ongletChoisi)
{
    if (enCours) return;
    try {
        {
            const QScopedValueRollback<bool> garde(enCours, true);
            forms::DoEvents();
        }
        // The events just run may have unloaded the window; the callback would then work on
        // controls of a closed sheet.
        if (fenetre.Loaded()) ongletChoisi();
    } catch (const vb::Erreur&) {
        // GereErreur may let events run too, so the window's state is read again before the
        // unload.
        if (GereErreur(QStringLiteral("(OG)")) && fenetre.Loaded()) forms::Unload(fenetre);
    }
}

void PremierControleOnglet(forms::Form& fenetre, forms::Control& onglets)
{
    forms::Control* premier = nullptr;
    for (forms::Control* c : fenetre.Controls()) {
        try {
            if (c->Left() <= 0 || !c->TabStop() || !c->Visible() || !c->Enabled()) continue;
            if (!EstDansOnglet(fenetre, *c, onglets)) continue;
            // The strict comparison keeps the first control met when two share the lowest
            // TabIndex.
            if (!premier || c->TabIndex() < premier->TabIndex()) premier = c;
        } catch (const vb::Erreur&) {
            // A control whose properties cannot be read is left aside.
        }
    }
    if (!premier) return;
    forms::DoEvents();
    try {
        premier->SetFocus();
    } catch (const vb::Erreur&) {
    }
    forms::DoEvents();
}

// PageUp maps to button 0 and PageDown to button 1. Giving the button the focus makes the current
// field go through its exit checks before the record changes. The sheet must also implement
// FichePrecedentSuivant, or the key is ignored.
void ToucheRaccourciFiche(forms::Form& fiche, int codeTouche, int maj)
{
    if (etatDansToucheFiche() || maj != 0) return;
    if (codeTouche != forms::vbKeyPageUp && codeTouche != forms::vbKeyPageDown) return;
    const int index = codeTouche == forms::vbKeyPageUp ? 0 : 1;
    forms::Control* bouton = fiche.controle(QStringLiteral("PrecSuiv"), index);
    auto* cible = dynamic_cast<FichePrecedentSuivant*>(&fiche);
    if (!bouton || !cible || !bouton->Enabled()) return;
    bool arrive = false;
    {
        // Holding the key down fires it again while events run; the flag drops those repeats until
        // the focus test is done.
        Garde g(etatDansToucheFiche());
        forms::DoEvents();
        try {
            bouton->SetFocus();
        } catch (const vb::Erreur&) {
            return;
        }
        forms::DoEvents();
        forms::Control* actif = fiche.ActiveControl();
        // The active control is recognised by its TabIndex, not by its address.
        arrive = actif && actif->TabIndex() == bouton->TabIndex();
    }
    // The field being left kept the focus: no move.
    if (arrive) cible->PRECSUIV_CLICK(index);
}

// Pieces that are not whole numbers are skipped: "40; 90;x" sets 40 and 90. When no number is
// found, the list keeps the stops it had.
void DefinitTabulations(forms::ListBox& liste, const QString& positions)
{
    QList<int> tabs;
    for (const QString& p : positions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        if (ok) tabs.append(n);
    }
    if (!tabs.isEmpty()) liste.TabStops(tabs);
}

void TabulationsListe(forms::ListBox& liste, int premiere, const QList<int>& suivantes)
{
    QList<int> tabs { premiere };
    tabs.append(suivantes);
    liste.TabStops(tabs);
}

// The limits apply to an MDI child whose frame is loaded: a height of 9000 in a frame 7500 high
// becomes 7500, in the caller's variable too. A frame dimension of zero or less sets no limit.
void TailleFormulaire(forms::Form& fenetre, double& hauteur, double& largeur, forms::Control* panneauBoutons)
{
    if (fenetre.MDIChild()) {
        if (forms::MDIForm* cadre = forms::MDIForm::cadre(); cadre && cadre->Loaded()) {
            if (cadre->ScaleHeight() > 0 && hauteur > cadre->ScaleHeight()) hauteur = cadre->ScaleHeight();
            if (cadre->ScaleWidth() > 0 && largeur > cadre->ScaleWidth()) largeur = cadre->ScaleWidth();
        }
    }
    fenetre.Height(hauteur);
    fenetre.Width(largeur);
    if (panneauBoutons) panneauBoutons->Align(AlignementBas);
}

QString JjMmAa(const vb::Variant& date)
{
    return EstVide(date) ? QString() : vb::Format(date, QStringLiteral("dd/mm/yy"));
}

QString MmAa(const vb::Variant& date)
{
    return EstVide(date) ? QString() : vb::Format(date, QStringLiteral("mm/yy"));
}

vb::Variant DateDuTexte(const QString& texte)
{
    return texte.trimmed().isEmpty() ? vb::Variant() : DateSiecle(vb::Variant(texte.trimmed()));
}

// Cuts to the last two characters, then pads on the left: "3" gives "03" and "112" gives "12".
QString PosteDeuxChiffres()
{
    return programme().NumPoste.right(2).rightJustified(2, u'0');
}

} // namespace core
