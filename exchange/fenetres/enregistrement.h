#pragma once
// The exchange windows the shell opens by name: "frmExportXML" (the ECR and ECX export window)
// and "FrmAssistantExport" (the export wizard).

namespace exchange {

void enregistreFenetres();

} // namespace exchange
