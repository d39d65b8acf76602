#pragma once
/* The C interface of the exchange engine QORECX (libQORECX.so, beside the program): what the
 * program and the converter plug-ins call. Texts are 8-bit, in Windows-1252, zero-ended; paths are
 * the workstation's; integer results are non-zero for yes. A text result is written into the
 * caller's buffer of QORECX_TAMPON bytes, zero-ended, cut when longer.
 * Plug-in calls take the plug-in's path, which must name a library of the engine's own folder
 * (the program's): any other path is refused (result 0, empty text). */

#ifdef __cplusplus
extern "C" {
#endif

#define QORECX_API __attribute__((visibility("default")))
#define QORECX_TAMPON 255

#include "exchange/qorecxservices.h"

/* The XML writer, one document at a time: a handle (non-zero) or 0 when the file cannot be made. */
QORECX_API int Create_XmlWriter(const char* fichier, const char* vide);
QORECX_API int XmlWriter_AddStartTag(int ecrivain, const char* element);
QORECX_API int XmlWriter_AddAttributeToStartTag(int ecrivain, const char* element, const char* attribut,
    const char* valeur);
QORECX_API int XmlWriter_AddEndTag(int ecrivain, const char* element);
/* Completes the document (open elements, document element) and closes the file. */
QORECX_API int Delete_XmlWriter(int ecrivain);

/* The file is an ECX file. */
QORECX_API int IsFileImportByEcx(const char* fichier);

/* The converter plug-ins. */
QORECX_API int IsImportable(const char* greffon);
QORECX_API int IsExportable(const char* greffon);
QORECX_API int IsFileImportBy(const char* greffon, const char* fichier);
QORECX_API int GetNomLongImp(const char* greffon, char* tampon);
QORECX_API int GetNomLongExp(const char* greffon, char* tampon);
QORECX_API int GetNomFichier(const char* greffon, char* tampon);
QORECX_API int GetNomFiltre(const char* greffon, char* tampon);
/* A plug-in's item of balance information (qorEbpV3: "TITRE", "MEMO", "SAISIE1", "SAISIE2"): its
 * label, the value given (in: the one typed; out: the value kept or its default) and its input
 * format, each a buffer of QORECX_TAMPON bytes; 1 for an item the plug-in knows, 0 otherwise (and
 * for a plug-in that asks nothing). */
QORECX_API int GetObjBalance(const char* greffon, const char* item, char* libelle, char* valeur, char* format);
QORECX_API int ConvertFile2Ecx(const char* greffon, const char* source, const char* cible);
QORECX_API int ConvertEcx2File(const char* greffon, const char* source, const char* cible);
/* Why the last conversion left no target (French, naming the file and its line), "" after one that
 * succeeded. */
QORECX_API int GetErreurConversion(char* tampon);

/* Writes "ecr*.dat" of an ECX file into the sub-folder "ecr" of a folder. */
QORECX_API int ConvertEcx2Ecr(const char* fichier, const char* dossier);
/* 0 when the file fails the ECX schema, the reason in the message buffer. */
QORECX_API int VerifyEcxByXSD(const char* fichier, char* message);

/* What a converter plug-in exports, found by name: its markers (do nothing) and its entries. */
typedef void (*QorecxMarqueur)(void);
typedef unsigned char (*QorecxReconnait)(const char* fichier);
typedef const char* (*QorecxTexte)(void);
typedef void (*QorecxConvertit)(const char* source, const char* cible, int longueurCompte);

#ifdef __cplusplus
}
#endif
