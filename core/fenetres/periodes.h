#pragma once
// Period fields on screen: a window registers its pairs of "from" and "to" fields (with the combo
// of period codes beside them, if any); the period pop-up opens for the field that has the focus
// and is closed when the focus leaves it or the window unloads; typing a date clears the combo;
// FiltreDate turns a pair into the SQL condition (core/periodes.h). The pop-up window itself
// belongs to the common dialogs, which install its maker; until then the pop-up says it is not
// available.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/stdsais.h"

#include <QString>
#include <cstddef>
#include <functional>

namespace core {

// The period-code field of a pair: the combo box of the edition windows or the input field of the
// deferred entry's windows. It shows the name of the period applied; nothing when none is given.
class ChampCodePeriode
{
public:
    ChampCodePeriode() = default;
    ChampCodePeriode(std::nullptr_t) { }
    ChampCodePeriode(forms::ComboBox* combo)
        : m_combo(combo)
    {
    }
    ChampCodePeriode(qorctl::StdSais* saisie)
        : m_saisie(saisie)
    {
    }
    explicit operator bool() const { return m_combo || m_saisie; }
    QString Text() const;
    void Text(const QString& texte) const;
    void Enabled(bool actif) const;

private:
    forms::ComboBox* m_combo = nullptr;
    qorctl::StdSais* m_saisie = nullptr;
};

struct EnregistrementPeriode
{
    qorctl::StdSais* champ = nullptr;
    qorctl::StdSais* paire = nullptr;
    ChampCodePeriode combo;
    QString parametres;
    bool estDebut = true; // the start field of its pair
};

// Makes the pop-up for a field: shows it without activating it and returns it (nullptr: none).
using FabriquePeriode = std::function<forms::Form*(EnregistrementPeriode& champ)>;
void installeFenetrePeriode(FabriquePeriode fabrique); // nullptr: none again

// Registers the start field (its pair: the end field) and, when given, the end field; makes sure
// SysSaisie exists; a period-code field given is disabled and its text applied to the pair.
void EnregistrePeriode(const QString& parametres, qorctl::StdSais& debut, qorctl::StdSais* fin = nullptr,
    ChampCodePeriode code = {});
// The registration of a field; nullptr when it has none.
EnregistrementPeriode* ChampPeriodeEnregistre(const forms::Control& champ);
// Opens the pop-up for the window's active field, or closes the one open.
void BasculePeriode(forms::Form& fenetre);
// Closes the window's pop-up, unless the active window is that pop-up, FrmPeriodeParam or frmMessage.
void FermePeriode(forms::Form& fenetre);
// From the window's unload: its pop-up and its registrations go.
void LiberePeriodes(forms::Form& fenetre);
// A registered field's content changed: its period-code field is emptied when the field is the
// active control (or the calendar is the active window).
void EffacePeriode(forms::Control& champ);
// While the main window is minimised, the pop-ups are hidden.
void MasquePeriodes();
// Whether the window has its pop-up open.
bool PeriodeOuverte(forms::Form& fenetre);

// The input format the period rules read from a date field ("JMA", "MA;F"...): its Format, or for a
// field described by its parameter string ("D JMA RCH Obl=N") the format that says the same: the
// kind of date, and "F" when it may stay empty.
QString FormatChampDate(const qorctl::StdSais& champ);

// The SQL condition of a pair of fields; the fields are exchanged on screen when the start is after
// the end.
QString FiltreDate(qorctl::StdSais& debut, qorctl::StdSais* fin, const QString& table = QString(),
    const QString& champ = QString());
// Fills the field and its pair with the dates of a period code ("EXEN", "SEM1"... or the code at the
// start of a line of the pop-up).
void AppliquePeriode(qorctl::StdSais& champ, const QString& periode);

} // namespace core
