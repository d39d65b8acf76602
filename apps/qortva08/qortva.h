#pragma once
// The C entry points of the yearly VAT return library (libqorTVA08.so), for the program that
// loads it (dlopen). Names are NUL-terminated Windows-1252 texts, Windows or Linux paths.

#define QORTVA_EXPORTE __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// One VAT return: checks the data and rubric definitions files, shows the return window modally
// and returns once the user has closed it, the result file written (a blank result name writes
// "C:\Resultat.xml"). A failure lets nothing out: the call returns and qorDerniereErreurTVA()
// says why.
QORTVA_EXPORTE void qorDeclarationTVA(
    const char* FichierDonnees, const char* FichierRubriques, const char* FichierResultat);
// The message of the last call's failure, in Windows-1252; "" after a call that did not fail.
// Valid until the next call.
QORTVA_EXPORTE const char* qorDerniereErreurTVA(void);

#ifdef __cplusplus
}
#endif
