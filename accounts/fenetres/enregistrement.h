#pragma once
// The windows of the chart of accounts and of the reference data, registered under their window
// names with the shell's openers (the journal card "frmjournal", the account card "FrmPlanCp",
// the batch change of account options "FrmPcOptions").

namespace accounts {

void enregistreFenetres();

} // namespace accounts
