#pragma once
// The exchange windows the shell opens by name: "frmExportXML" (the ECR and ECX export window),
// "FrmAssistantExport" (the export wizard), "FrmRecupEcr" (the import of the files other
// software leaves, also opened at the company's opening), "FrmParamImport" (the import
// parameter sets of delimited files) and "FrmRecupAut" (the import of a delimited file by a
// parameter set, opened by the parameter window with the set's name).

namespace exchange {

void enregistreFenetres();

} // namespace exchange
