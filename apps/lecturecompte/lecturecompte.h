#pragma once
// The C entry points of libLectureCompte.so, for a program that loads it (dlopen). Texts are UTF-8.
// A result is 0 on success, 1 when the company or the account is refused or missing, otherwise the
// number of the run-time error; vzlcDerniereErreur() then says why, in French.

#define VZLC_EXPORTE __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Opens the company `societe` (its code: a folder of the data folder) of the data folder
// `dossierDonnees` (a path of this machine), closing the one open before. A company that has users
// opens only for one of them with his password; one without users opens without a name.
VZLC_EXPORTE int vzlcOuvreSociete(
    const char* dossierDonnees, const char* societe, const char* utilisateur, const char* motDePasse);
// The name of the account `compte` of the open company, in `intitule` (`taille` bytes, with its end
// zero; cut to fit).
VZLC_EXPORTE int vzlcLitCompte(const char* compte, char* intitule, int taille);
// Closes the open company (nothing when none is).
VZLC_EXPORTE void vzlcFermeSociete(void);
// The message of the last call that failed; "" after a success. Valid until the next call.
VZLC_EXPORTE const char* vzlcDerniereErreur(void);

#ifdef __cplusplus
}
#endif
