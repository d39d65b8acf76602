#include "core/fenetres/periodes.h"

#include "core/fenetres/chainefenetre.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "platform/forms/execution.h"

#include <QHash>
#include <QPointer>
#include <map>

namespace core {

namespace {

FabriquePeriode g_fabrique;
std::map<const forms::Control*, EnregistrementPeriode> g_champs;
QHash<const forms::Form*, forms::Form*> g_popups;

bool formEstVivante(const forms::Form* f)
{
    for (forms::Form* x : forms::Forms())
        if (x == f) return true;
    return false;
}

void fermePopup(forms::Form& fenetre)
{
    forms::Form* popup = g_popups.take(&fenetre);
    if (popup && formEstVivante(popup) && popup->Loaded()) forms::Unload(*popup);
}

} // namespace

void installeFenetrePeriode(FabriquePeriode fabrique)
{
    g_fabrique = std::move(fabrique);
}

void EnregistrePeriode(const QString& parametres, qorctl::StdSais& debut, qorctl::StdSais* fin, forms::ComboBox* combo)
{
    CreeSysSaisie();
    g_champs[&debut] = { &debut, fin, combo, parametres, true };
    if (fin) g_champs[fin] = { fin, &debut, combo, parametres, false };
    if (combo) {
        combo->Enabled(false);
        AppliquePeriode(debut, combo->Text());
    }
}

EnregistrementPeriode* ChampPeriodeEnregistre(const forms::Control& champ)
{
    const auto it = g_champs.find(&champ);
    return it == g_champs.end() ? nullptr : &it->second;
}

bool PeriodeOuverte(forms::Form& fenetre)
{
    forms::Form* popup = g_popups.value(&fenetre);
    return popup && formEstVivante(popup) && popup->Loaded();
}

void BasculePeriode(forms::Form& fenetre)
{
    if (PeriodeOuverte(fenetre)) {
        fermePopup(fenetre);
        return;
    }
    g_popups.remove(&fenetre);
    EnregistrementPeriode* e = forms::Screen::ActiveControl() ? ChampPeriodeEnregistre(*forms::Screen::ActiveControl()) : nullptr;
    if (!e) return;
    if (!g_fabrique) {
        MsgBoite(QStringLiteral("i#Cette option n'est pas encore disponible."));
        return;
    }
    if (forms::Form* popup = g_fabrique(*e)) {
        g_popups.insert(&fenetre, popup);
        popup->SetFocus();
    }
}

void FermePeriode(forms::Form& fenetre)
{
    if (!PeriodeOuverte(fenetre)) return;
    forms::Form* active = forms::Screen::ActiveForm();
    if (active) {
        const QString nom = active->Name().toUpper();
        if (active == g_popups.value(&fenetre) || nom == QLatin1String("FRMPERIODEPARAM") || nom == QLatin1String("FRMMESSAGE"))
            return;
    }
    fermePopup(fenetre);
}

void LiberePeriodes(forms::Form& fenetre)
{
    fermePopup(fenetre);
    for (auto it = g_champs.begin(); it != g_champs.end();) {
        if (&it->first->Parent() == &fenetre) it = g_champs.erase(it);
        else ++it;
    }
}

void EffacePeriode(forms::Control& champ)
{
    EnregistrementPeriode* e = ChampPeriodeEnregistre(champ);
    if (!e || !e->combo) return;
    forms::Form* active = forms::Screen::ActiveForm();
    if (forms::Screen::ActiveControl() == &champ
        || (active && active->Name().compare(QLatin1String("frmCalendrier"), Qt::CaseInsensitive) == 0))
        e->combo->Text(QString());
}

void MasquePeriodes()
{
    forms::Form* principale = FenetrePrincipale();
    if (!principale || principale->WindowState() != forms::vbMinimized) return;
    for (forms::Form* f : forms::Forms())
        if (f->Loaded() && f->Name().compare(QLatin1String("FrmPeriode"), Qt::CaseInsensitive) == 0) f->Visible(false);
}

QString FiltreDate(qorctl::StdSais& debut, qorctl::StdSais* fin, const QString& table, const QString& champ)
{
    ChampPeriode du { debut.Text(), debut.Format() };
    ChampPeriode au { fin ? fin->Text() : QString(), fin ? fin->Format() : QString() };
    const QString condition = core::FiltreDate(&du, fin ? &au : nullptr, table, champ);
    if (du.texte != debut.Text()) debut.Text(du.texte);
    if (fin && au.texte != fin->Text()) fin->Text(au.texte);
    return condition;
}

void AppliquePeriode(qorctl::StdSais& champ, const QString& periode)
{
    EnregistrementPeriode* e = ChampPeriodeEnregistre(champ);
    // The period goes to the pair in its order: start field first.
    qorctl::StdSais* debut = e && !e->estDebut && e->paire ? e->paire : &champ;
    qorctl::StdSais* fin = e ? (e->estDebut ? e->paire : &champ) : nullptr;
    ChampPeriode du { debut->Text(), debut->Format() };
    ChampPeriode au { fin ? fin->Text() : QString(), fin ? fin->Format() : QString() };
    if (!core::AppliquePeriode(du, fin ? &au : nullptr, periode)) return;
    debut->Text(du.texte);
    if (fin) fin->Text(au.texte);
}

} // namespace core
