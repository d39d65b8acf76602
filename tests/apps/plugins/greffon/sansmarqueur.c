/* A converter plug-in that imports only: it has the import marker and not the export one. */
#define EXPORTE __attribute__((visibility("default")))

EXPORTE void IsImportQOR(void) { }
EXPORTE const char* GetNomLongImp(void) { return "Import sans marqueur d'export"; }
