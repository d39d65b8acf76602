#pragma once
// The reconciliation mode of each treasury journal, chosen once for the journals that have none
// (frmJournauxChoixModeRapp): the next journal to set, in code order, the saving of its mode
// through the journal object, and the answer "Non" (no reconciliation wanted), which gives the
// account mode to the treasury journals still without a mode and leaves the others as they are.

#include <QString>
#include <optional>

namespace lettering {

inline constexpr int OptionChoixModesRapprochement = 141;

struct JournalSansMode
{
    QString code;
    QString nom;
};
// The first treasury journal without a mode, by code; nothing when none is left.
std::optional<JournalSansMode> ProchainJournalSansMode();
// Writes the mode of the journal ("C" on the account, else "T"); false when the journal could
// not be loaded or written (it then keeps no mode).
bool EnregistreModeJournal(const QString& code, bool surCompte);
// "Non": the treasury journals without a mode get "C".
void ModeCompteSansMode();

// The texts of the wizard.
QString TexteIntroduction();
QString TexteJournal(const JournalSansMode& j);

} // namespace lettering
