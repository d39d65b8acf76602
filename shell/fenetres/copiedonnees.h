#pragma once
// The copy of data between companies as the shell plugs it in: the menu's "frmCopyData" opens
// company::frmCopyData, and the copy's login to the source company is frmPassBaseAux.

namespace shell {

void enregistreFenetresCopie();

} // namespace shell
