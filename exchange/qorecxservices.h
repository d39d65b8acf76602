#pragma once
/* What the exchange engine QORECX offers its converter plug-ins, the C interface they include
 * (apart from the engine's own routines of exchange/qorecx.h, whose names are those of the plug-ins'
 * exports). A plug-in links against libQORECX.so and nothing else of the program. Texts are 8-bit,
 * in Windows-1252, zero-ended, as the files hold them. */

#ifdef __cplusplus
extern "C" {
#endif

#ifndef QORECX_API
#define QORECX_API __attribute__((visibility("default")))
#endif

/* A plug-in converts through a reader made on its two files:
 * - TParserSage_Create (Sage tagged file, kind "", ECX target): TParser_SetFilter gives the tags
 *   delivered ("#MDOS;#MCJR;", each followed by ";"), TParser_SetOnRecord the callback; Execute
 *   calls it once per record of those tags in file order with the tag and the record's values (the
 *   lines after the tag line, from 0).
 * - TParserFile_Create (text file, kind "" for an ECX target or "BAX", XML target): OnLine for every
 *   line in order, then OnEnd.
 * - TParserEcx_Create (ECX or BAX file, text target): OnElement for every element in document
 *   order with its attributes (TNvpList_Value) and the output of the target (TSortie_Write).
 * TParser_Execute may run several times; each run reads the source from its start. A callback
 * answering 0 stops the run: a conversion error. The target is complete when the reader is freed
 * after successful runs; after a failed run it is deleted, so a failed conversion leaves no file.
 * Reading is bounded (a line of at most 65,536 characters, a Sage record of at most 1 MB): past
 * that the run fails with its reason (TParser_Error). Texts handed to callbacks are valid for the
 * callback's call only; texts are the file's bytes. */
typedef struct TParser TParser;
typedef struct TXmlWriter TXmlWriter;
typedef struct TNvpList TNvpList;
typedef struct TSortie TSortie;

typedef int (*TOnRecord)(
    TParser* lecteur, TXmlWriter* ecrivain, const char* balise, const char* const* valeurs, int nombre);
typedef int (*TOnLine)(TParser* lecteur, TXmlWriter* ecrivain, const char* ligne);
typedef int (*TOnEnd)(TParser* lecteur, TXmlWriter* ecrivain);
typedef int (*TOnElement)(TParser* lecteur, TSortie* sortie, const char* element, const TNvpList* attributs);

/* A reader, or 0 when the target cannot be made (TParser_LastError then says why). */
QORECX_API TParser* TParserSage_Create(const char* source, const char* genre, const char* cible);
QORECX_API TParser* TParserFile_Create(const char* source, const char* genre, const char* cible);
QORECX_API TParser* TParserEcx_Create(const char* source, const char* cible);
QORECX_API void TParser_SetFilter(TParser* lecteur, const char* balises);
QORECX_API void TParser_SetOnRecord(TParser* lecteur, TOnRecord rappel);
QORECX_API void TParser_SetOnLine(TParser* lecteur, TOnLine rappel);
QORECX_API void TParser_SetOnEnd(TParser* lecteur, TOnEnd rappel);
QORECX_API void TParser_SetOnElement(TParser* lecteur, TOnElement rappel);
/* Integer slot 6 of a Sage reader set to 1: the file is read as OEM (code page 850) text and its
 * tags and values are handed over in Windows-1252. */
#define TPARSER_LECTURE_OEM 6
/* What the plug-in keeps in the reader between callbacks: integer slots 0 to 7 (counters, flags,
 * switches; 0 at creation; their address may be handed to InsertMemo), text slots 0 to 3 (copied,
 * "" at creation) and user slots 0 and 1. Out of range: null. */
QORECX_API int* TParser_Int(TParser* lecteur, int slot);
QORECX_API void TParser_SetText(TParser* lecteur, int slot, const char* texte);
QORECX_API const char* TParser_Text(TParser* lecteur, int slot);
QORECX_API void** TParser_User(TParser* lecteur, int slot);
/* The writer of the target of a Sage or text reader (0 for an ECX reader); it exists from the
 * reader's creation and may be used before and between runs. */
QORECX_API TXmlWriter* TParser_Writer(TParser* lecteur);
/* 1 when the source was read whole and no callback stopped the run. */
QORECX_API int TParser_Execute(TParser* lecteur);
/* Why the plug-in's callback is about to answer 0 (French, naming the value): the reader's failure
 * then reads "Conversion du fichier <source> arrêtée à la ligne <n> : <reason>." */
QORECX_API void TParser_SetError(TParser* lecteur, const char* raison);
/* The reason of the reader's failure ("" when none); valid until the reader is freed. */
QORECX_API const char* TParser_Error(TParser* lecteur);
/* The reason the last reader could not be made. */
QORECX_API const char* TParser_LastError(void);
/* Completes (or, after a failed run, deletes) the target and frees the reader; 1 when the target
 * is complete. */
QORECX_API int TParser_Free(TParser* lecteur);

/* The value of the attribute of that name, "" when the element has none. */
QORECX_API const char* TNvpList_Value(const TNvpList* attributs, const char* nom);
/* Writes the bytes as they are; TSortie_WriteOem first turns Windows-1252 text into OEM (850). */
QORECX_API int TSortie_Write(TSortie* sortie, const char* texte, int longueur);
QORECX_API int TSortie_WriteOem(TSortie* sortie, const char* texte, int longueur);

/* As XmlWriter_*, on a reader's writer; the element's name is repeated for the attribute. */
QORECX_API int TXmlWriter_AddStartTag(TXmlWriter* ecrivain, const char* element);
QORECX_API int TXmlWriter_AddAttributeToStartTag(
    TXmlWriter* ecrivain, const char* element, const char* attribut, const char* valeur);
QORECX_API int TXmlWriter_AddEndTag(TXmlWriter* ecrivain, const char* element);

/* A progress line on the progress object (0: none): the prefix, the counter's value and the
 * suffix, a following line of the same prefix taking its place; then the counter moves on by one,
 * so a counter set to 1 numbers the reports. InsertMemoLine adds a line as it is. */
QORECX_API void InsertMemo(int progression, const char* prefixe, int* compteur, const char* suffixe);
QORECX_API void InsertMemoLine(int progression, const char* ligne);

/* What a converter plug-in may also export: the conversions with a progress object. */
typedef void (*QorecxConvertitEx)(const char* source, const char* cible, int longueurCompte, int progression);

#ifdef __cplusplus
}
#endif
