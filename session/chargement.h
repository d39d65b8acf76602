#pragma once
// The steps of the company loading that live in the shell: the reconciliation mode of the
// treasury journals, the renamed edition codes, the check for unbalanced vouchers, the reminder
// of the monthly closing and the offer to import what other software left in the company
// folder. The company loading (session/miseajour.h) decides when each runs.
//
// The windows these steps open belong to other subsystems; each is asked for through the
// screen by the name below, and a window not built yet is skipped (or, where the user asked for
// it, said to be unavailable).

#include "core/servicesecran.h"

#include <QStringList>

namespace session {

// The window that chooses the reconciliation mode of the treasury journals.
struct ChoixModeRappJournaux : core::LogiqueFenetre
{
    QString nomFenetre() const override { return QStringLiteral("frmJournauxChoixModeRapp"); }
};
// The repair window of the unbalanced vouchers, on these vouchers.
struct ReparationPieces : core::LogiqueFenetre
{
    QStringList pieces;
    QString nomFenetre() const override { return QStringLiteral("FenetreReparationPieces"); }
};
// The monthly closing, on the month to close ("mm/yy"; "" for its default).
struct ClotureMensuelle : core::LogiqueFenetre
{
    QString mois;
    QString nomFenetre() const override { return QStringLiteral("frmClotM"); }
};
// The import of the files of other software.
struct RecuperationEcritures : core::LogiqueFenetre
{
    QString nomFenetre() const override { return QStringLiteral("FrmRecupEcr"); }
};

// Rights catalogue options these steps test.
inline constexpr int OptionClotureMensuelle = 80;
inline constexpr int OptionRecuperation = 121;
// The option under which the unbalanced vouchers are reserved while they are repaired: the
// voucher entry's, so that no entry window works on them meanwhile.
inline constexpr int OptionSaisiePieces = 25;

// Journaux gets ModeRapp when it lacks it; the treasury journals without a mode are offered to
// the choice window. False when the field could not be added (told under "Réorganisation"
// unless `avertir` is false).
bool MajModeRappJournaux(bool avertir = true);
int NbJournauxSansModeRapp();

// Edition models carried to their new codes in the company's edition database.
void RenommeEditionsBilan();
void RenommeEditionsLegales();

// The unbalanced vouchers that no other workstation holds are reserved, repaired in the repair
// window, and released when it closes. Errors go to the error handler ("Erreur VEB").
void ControlePiecesDesequilibrees();

// The reminder of a monthly closing not done. Errors go to the error handler ("Erreur DMC").
void RappelClotureMensuelle();
// The month whose closing is due today, or an invalid date when none is (no journal, no entry
// line up to its end, every journal closed past it, or the user asked not to be reminded this
// month). `jourCloture` is the day of the month from which the previous month is due.
struct ClotureDue
{
    int annee = 0;
    int mois = 0; // 0: none
};
ClotureDue MoisClotureDu(int jourCloture);

// Offers to import the export files of other software found in the company folder.
void ProposeRecuperation();
// The first such file, "" when none.
QString FichierARecuperer();

} // namespace session
