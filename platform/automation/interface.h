#pragma once
/* The automation interface between a client program and an in-process server library (Velnor):
 * plain C, so that any program of the range can load the library and drive its objects by
 * member name, as COM's IDispatch allowed.
 *
 * A server library exports these functions under these names:
 *
 *   VzObjet* vzCreeObjet(const char* progId);
 *       a new object of a creatable class, or NULL (vzDerniereErreur says why);
 *   int vzLitPropriete(VzObjet*, const char* membre, VzValeur* resultat);
 *   int vzEcritPropriete(VzObjet*, const char* membre, const VzValeur* valeur);
 *   int vzAppelle(VzObjet*, const char* membre, VzValeur* arguments, int nombre, VzValeur* resultat);
 *       a method; every argument is passed by reference: the server writes back the ones the
 *       method changes (an "out" argument), freeing the text it replaces;
 *   void vzLibere(VzObjet*);
 *       the caller's reference is given back; the object goes when no reference is left (an
 *       object returned in a VzValeur is a reference of its own);
 *   void vzLibereValeur(VzValeur*);
 *       frees the text a value holds and gives back the object it holds, then makes it empty;
 *   int vzTexte(VzValeur*, const char* utf8);
 *       makes a value a copy of a text, allocated by the library (texts in values are always
 *       allocated by the library, so that either side can free them through vzLibereValeur);
 *   const char* vzDerniereErreur(void);
 *       the text of the last failure of this thread's calls (UTF-8), valid until the next call;
 *   int vzEnregistreServeur(const char* cheminBibliotheque);
 *       writes the library's classes into the registry (ProgID, class identifier, library path).
 *
 * Results: 0 on success; otherwise the VB error number (438 unknown member, 450 wrong number of
 * arguments, 13 type mismatch, 429 class not found) and vzDerniereErreur tells the text.
 * Texts are UTF-8. Dates are VB serials (days since 30/12/1899). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VzObjet VzObjet;

enum VzType {
    VZ_VIDE = 0,
    VZ_NULL = 1,
    VZ_ENTIER = 3, /* Long; an Integer travels the same way */
    VZ_REEL = 5, /* Double */
    VZ_DATE = 7,
    VZ_TEXTE = 8,
    VZ_OBJET = 9,
    VZ_BOOLEEN = 11
};

typedef struct VzValeur
{
    int32_t type;
    int32_t booleen; /* VZ_BOOLEEN: 0 or -1 */
    int64_t entier; /* VZ_ENTIER */
    double reel; /* VZ_REEL, VZ_DATE */
    char* texte; /* VZ_TEXTE: allocated by the library */
    VzObjet* objet; /* VZ_OBJET: a reference of its own, NULL for Nothing */
} VzValeur;

typedef VzObjet* (*VzCreeObjet)(const char*);
typedef int (*VzLitPropriete)(VzObjet*, const char*, VzValeur*);
typedef int (*VzEcritPropriete)(VzObjet*, const char*, const VzValeur*);
typedef int (*VzAppelle)(VzObjet*, const char*, VzValeur*, int, VzValeur*);
typedef void (*VzLibere)(VzObjet*);
typedef void (*VzLibereValeur)(VzValeur*);
typedef int (*VzTexte)(VzValeur*, const char*);
typedef const char* (*VzDerniereErreur)(void);
typedef int (*VzEnregistreServeur)(const char*);

#ifdef __cplusplus
}
#endif
