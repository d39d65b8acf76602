/*
 * Links date fields to their period pop-up through two tables in the process state: one from each
 * field to its registration, the other from each window to its open pop-up. EnregistrePeriode must
 * come first, since the toggle, the clearing of the code and the filling of a pair all look the
 * field up there. The pop-up comes from an installed maker, and LiberePeriodes removes a window's
 * entries from both tables when it goes. The date arithmetic is left to the core functions, which
 * work on copies of the texts that are then written back.
 */
#include "core/fenetres/periodes.h"
#include "core/processus.h"

#include "core/fenetres/chainefenetre.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "platform/forms/execution.h"

#include <QHash>
#include <QPointer>
#include <map>

namespace core {

namespace {

struct EmplacementFabrique
{
    FabriquePeriode valeur {};
};
FabriquePeriode& crochetFabrique()
{
    return core::processus().crochet<EmplacementFabrique>().valeur;
}
// A pair takes two entries, each pointing at the other field. ChampPeriodeEnregistre hands out
// pointers into this map; std::map keeps them valid while other fields are added, until their own
// entry is erased.
struct EmplacementChamps
{
    std::map<const forms::Control*, EnregistrementPeriode> valeur {};
};
std::map<const forms::Control*, EnregistrementPeriode>& etatChamps()
{
    return core::processus().etat<EmplacementChamps>().valeur;
}
// The pop-up may be destroyed without its entry being removed, so a stored pointer is checked with
// formEstVivante before it is used.
struct EmplacementPopups
{
    QHash<const forms::Form*, forms::Form*> valeur {};
};
QHash<const forms::Form*, forms::Form*>& etatPopups()
{
    return core::processus().etat<EmplacementPopups>().valeur;
}

// Compares addresses without dereferencing f, so it can be given a pointer to a form already
// destroyed.
bool formEstVivante(const forms::Form* f)
{
    for (forms::Form* x : forms::Forms())
        if (x == f) return true;
    return false;
}

// The entry is taken out before the unload, so a call coming back from the unload's events finds
// no pop-up to close again.
void fermePopup(forms::Form& fenetre)
{
    forms::Form* popup = etatPopups().take(&fenetre);
    if (popup && formEstVivante(popup) && popup->Loaded()) forms::Unload(*popup);
}

} // namespace

// The combo prevails when set, then the input field; a code field built from neither reads as
// empty.
QString ChampCodePeriode::Text() const
{
    return m_combo ? m_combo->Text() : m_saisie ? m_saisie->Text() : QString();
}

void ChampCodePeriode::Text(const QString& texte) const
{
    if (m_combo)
        m_combo->Text(texte);
    else if (m_saisie)
        m_saisie->Text(texte);
}

void ChampCodePeriode::Enabled(bool actif) const
{
    if (m_combo)
        m_combo->Enabled(actif);
    else if (m_saisie)
        m_saisie->Enabled(actif);
}

void installeFenetrePeriode(FabriquePeriode fabrique)
{
    crochetFabrique() = std::move(fabrique);
}

// Both fields are registered before the code's text is applied, because AppliquePeriode finds the
// end field through the start field's entry. Registering a field again replaces its entry.
void EnregistrePeriode(
    const QString& parametres, qorctl::StdSais& debut, qorctl::StdSais* fin, ChampCodePeriode code)
{
    CreeSysSaisie();
    etatChamps()[&debut] = { &debut, fin, code, parametres, true };
    if (fin) etatChamps()[fin] = { fin, &debut, code, parametres, false };
    if (code) {
        code.Enabled(false);
        AppliquePeriode(debut, code.Text());
    }
}

EnregistrementPeriode* ChampPeriodeEnregistre(const forms::Control& champ)
{
    const auto it = etatChamps().find(&champ);
    return it == etatChamps().end() ? nullptr : &it->second;
}

bool PeriodeOuverte(forms::Form& fenetre)
{
    forms::Form* popup = etatPopups().value(&fenetre);
    return popup && formEstVivante(popup) && popup->Loaded();
}

void BasculePeriode(forms::Form& fenetre)
{
    if (PeriodeOuverte(fenetre)) {
        fermePopup(fenetre);
        return;
    }
    // Drops the entry of a pop-up that was closed by other means before a new one is recorded.
    etatPopups().remove(&fenetre);
    // The registration is that of the control active on the screen; with no active control, or one
    // not registered, nothing opens.
    EnregistrementPeriode* e = forms::Screen::ActiveControl() ? ChampPeriodeEnregistre(*forms::Screen::ActiveControl()) : nullptr;
    if (!e) return;
    if (!crochetFabrique()) {
        MsgBoite(QStringLiteral("i#Cette option n'est pas encore disponible."));
        return;
    }
    if (forms::Form* popup = crochetFabrique()(*e)) {
        etatPopups().insert(&fenetre, popup);
        popup->SetFocus();
    }
}

// With no active form, the pop-up is closed.
void FermePeriode(forms::Form& fenetre)
{
    if (!PeriodeOuverte(fenetre)) return;
    forms::Form* active = forms::Screen::ActiveForm();
    if (active) {
        const QString nom = active->Name().toUpper();
        if (active == etatPopups().value(&fenetre) || nom == QLatin1String("FRMPERIODEPARAM") || nom == QLatin1String("FRMMESSAGE"))
            return;
    }
    fermePopup(fenetre);
}

// The pop-up goes first, since its maker was given a reference to one of the registrations erased
// below. Call this while the fields still exist: the loop asks each registered field for its
// parent.
void LiberePeriodes(forms::Form& fenetre)
{
    fermePopup(fenetre);
    for (auto it = etatChamps().begin(); it != etatChamps().end();) {
        // erase returns the next entry, which keeps the loop valid after a removal.
        if (&it->first->Parent() == &fenetre) it = etatChamps().erase(it);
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
        e->combo.Text(QString());
}

void MasquePeriodes()
{
    forms::Form* principale = FenetrePrincipale();
    if (!principale || principale->WindowState() != forms::vbMinimized) return;
    for (forms::Form* f : forms::Forms())
        if (f->Loaded() && f->Name().compare(QLatin1String("FrmPeriode"), Qt::CaseInsensitive) == 0) f->Visible(false);
}

// A format already set on the field prevails, and a field with neither format nor parameters gives
// its empty format. Otherwise a month-and-year date that is not mandatory gives "MA;F", and a
// mandatory full date gives "JMA".
QString FormatChampDate(const qorctl::StdSais& champ)
{
    if (!champ.Format().trimmed().isEmpty() || champ.Param().trimmed().isEmpty()) return champ.Format();
    const saisie::ParametresSaisie& p = champ.champ().parametres();
    if (p.genre != saisie::Genre::Date) return champ.Format();
    QString format;
    if (p.genreDate == saisie::GenreDate::JourMoisAnnee) format = QStringLiteral("JMA");
    else if (p.genreDate == saisie::GenreDate::MoisAnnee) format = QStringLiteral("MA");
    else return champ.Format();
    if (!p.estObligatoire()) format += QStringLiteral(";F");
    return format;
}

QString FiltreDate(qorctl::StdSais& debut, qorctl::StdSais* fin, const QString& table, const QString& champ)
{
    ChampPeriode du { debut.Text(), FormatChampDate(debut) };
    ChampPeriode au { fin ? fin->Text() : QString(), fin ? FormatChampDate(*fin) : QString() };
    const QString condition = core::FiltreDate(&du, fin ? &au : nullptr, table, champ);
    // A field is written back only when the core function changed its text, which spares the
    // screen an update that changes nothing.
    if (du.texte != debut.Text()) debut.Text(du.texte);
    if (fin && au.texte != fin->Text()) fin->Text(au.texte);
    return condition;
}

// Either field of a pair can be given: called on the end field, it swaps to the pair's start field
// and keeps the given one as the end. A field not registered is filled alone, as a start. When the
// core function returns false, neither field is touched.
void AppliquePeriode(qorctl::StdSais& champ, const QString& periode)
{
    EnregistrementPeriode* e = ChampPeriodeEnregistre(champ);
    // The period goes to the pair in its order: start field first.
    qorctl::StdSais* debut = e && !e->estDebut && e->paire ? e->paire : &champ;
    qorctl::StdSais* fin = e ? (e->estDebut ? e->paire : &champ) : nullptr;
    ChampPeriode du { debut->Text(), FormatChampDate(*debut) };
    ChampPeriode au { fin ? fin->Text() : QString(), fin ? FormatChampDate(*fin) : QString() };
    if (!core::AppliquePeriode(du, fin ? &au : nullptr, periode)) return;
    debut->Text(du.texte);
    if (fin) fin->Text(au.texte);
}

} // namespace core
