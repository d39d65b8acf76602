#pragma once
// The windows of the chart of accounts that the menus open by name, registered with the shell.

namespace accounts {

// "frmPcg" (the standard chart, read only from the menu) and "FrmPcPrefOpt" (default options by
// root), each opened through the window chain from the active window; the record cards
// "FrmFiches" (automatic labels) and "frmModReg" (payment terms), opened by their record class.
void enregistreFenetresReferences();

} // namespace accounts
