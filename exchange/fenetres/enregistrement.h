#pragma once
// The exchange windows the shell opens by name: "frmExportXML" (the ECR and ECX export window),
// "FrmAssistantExport" (the export wizard), "FrmRecupEcr" (the import of the files other
// software leaves, also opened at the company's opening) and "FrmParamImport" (the import
// parameter sets of delimited files).

namespace exchange {

void enregistreFenetres();

} // namespace exchange
