#pragma once
// The purge of the history of past fiscal years: the vouchers of HEcrEnt dated in a period before
// the current fiscal year, with their lines in HEcritures and the history lines of that period left
// without header. Only a period whose end a legal archive of type 'E' covers may be purged; the
// deletion is one workstation-wide transaction: all of it or nothing.

#include "platform/vb/variant.h"

#include <QString>

namespace consult {

inline constexpr int OptionPurge = 137;

inline const QString TitrePurge = QStringLiteral("Suppression des écritures historiques");
inline const QString QuestionArchivagePurge
    = QStringLiteral(
          "?#Avant d'annuler les écritures historiques, vous devez d'abord archiver l'exercice concerné.")
    + QStringLiteral("@@ Confirmez-vous le lancement de l'archivage des données?");
inline const QString QuestionPurge
    = QStringLiteral("!#Voulez-vous vraiment annuler les écritures historiques ?");

// The refusal of a period that does not lie before the current fiscal year ("" when it does: a
// period ending on the first day of N is accepted). Empty dates are not compared.
QString RefusPeriodePurge(const vb::Variant& debut, const vb::Variant& fin);

// Whether a legal archive of type 'E', made, covers the period's end (the end of its period). An empty end
// cannot be compared: a run-time error (13, type mismatch), which the window reports as "Erreur VA".
bool PeriodeArchivee(const vb::Variant& fin);

struct ResultatPurge
{
    bool fait = false; // false: nothing was deleted (told to the user)
    long pieces = 0; // history vouchers deleted
    long lignes = 0; // history lines deleted
};

// Deletes the history of the period (either date may be empty: no bound on that side), in one
// transaction. The checks above are the caller's.
ResultatPurge PurgeHistorique(const vb::Variant& debut, const vb::Variant& fin);

} // namespace consult
