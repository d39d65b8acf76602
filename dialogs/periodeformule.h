#pragma once
// The named periods of the period pop-up: a name and a formula relative to today, kept in the
// company table SysSaisie (Code = the group of a pair of fields, Nom, Formule, Ordre).
//
// A formula, read upper-cased: an optional sign, an optional count, a unit, and optionally ","
// and the completeness mark "C" or "COMPLET":
//     -15 JOURS      the last fifteen days up to today
//     +1 MOIS        today to the same day next month
//     -1 MOIS,C      the whole previous calendar month
//     ANNEE,C        the whole calendar year
//     -VIDE          no start, today as the end (for fields that may stay empty)
//     EXEN           a predefined period of the fiscal dates (core::DatesPeriode)
// Units: JOUR(S)/J, SEMAINE(S)/S, MOIS/M, ANNEE(S)/A, VIDE/V.

#include "core/divers.h"
#include "platform/vb/variant.h"

#include <QDate>
#include <QList>
#include <QString>

namespace dialogs {

// A formula's check before it is saved: the message to show under "Erreur" when refused ("" when
// the refusal was already told, by the fiscal periods' own message).
struct VerificationFormule
{
    bool acceptee = false;
    QString message;
};
VerificationFormule VerifieFormule(const QString& formule);

// The check of the set-up window: the name and the formula (trimmed, its trailing line breaks
// removed, written back) before the formula itself. A refusal of the name or an empty formula
// shows under the window's caption, the others under "Erreur".
struct ControleDefinitionResultat
{
    bool acceptee = false;
    QString message;
    QString titre;
};
ControleDefinitionResultat ControleDefinition(const QString& nom, QString& formule, const QString& legende);

// The dates of a formula for a pair of fields whose start field has the input format
// `formatDebut`, today being `aujourdhui`. Empty dates are Empty variants. `message` is the box to
// show (under `titre`) instead, both dates then empty; `change` is false when nothing is to change.
struct DatesFormule
{
    bool change = false;
    vb::Variant debut;
    vb::Variant fin;
    QString message;
    QString titre;
};
// A predefined period name gets its dates from the name, the formula's count and the window that
// owns the fields (the one REFAUTO asks for its own period; none: the active one).
DatesFormule EvalueFormule(const QString& formule, const QDate& aujourdhui, const QString& formatDebut,
    core::SourcePeriode* proprietaire = nullptr);

// A date as written into a field of that input format: "dd/mm/yy" for a format holding "JMA",
// "mm/yy" otherwise; "" for an empty date.
QString TexteDateChamp(const vb::Variant& date, const QString& format);

} // namespace dialogs

namespace dialogs {

// ---------------------------------------------------------------- the named periods of a group

struct PeriodeNommee
{
    int ordre = 0;
    QString nom;
    QString formule;
};

// The periods of the group in their order (SysSaisie of the open company).
QList<PeriodeNommee> PeriodesDuGroupe(const QString& groupe);
// Writes a period: a new one (ordre 0) after the last of its group; the Ordre written.
int EnregistrePeriodeNommee(const QString& groupe, int ordre, const QString& nom, const QString& formule);
void SupprimePeriodeNommee(const QString& groupe, int ordre);
// The two periods exchange their names and formulas, each keeping its Ordre.
void EchangePeriodesNommees(const QString& groupe, int ordre1, int ordre2);
// The formula of a period by its name ("" when there is none).
QString FormulePeriodeNommee(const QString& groupe, const QString& nom);

} // namespace dialogs
