/* What the tests' small automation servers share: their last error, the copy of a text they
 * allocate, the creation of a project object with its one reference, and the text values.
 * Included once by each server's single source, after its struct VzObjet (which has an int
 * `references`). */
#pragma once

#include "platform/automation/interface.h"

#include <stdlib.h>
#include <string.h>

#define VZ_EXPORTE __attribute__((visibility("default")))

static const char* g_erreur = "";

static char* copie(const char* texte)
{
    const size_t n = strlen(texte ? texte : "");
    char* c = malloc(n + 1);
    if (c) memcpy(c, texte ? texte : "", n + 1);
    return c;
}

VZ_EXPORTE VzObjet* vzCreeObjet(const char* progId)
{
    (void)progId;
    VzObjet* o = calloc(1, sizeof *o);
    if (!o) {
        g_erreur = "Mémoire insuffisante";
        return NULL;
    }
    o->references = 1;
    return o;
}

VZ_EXPORTE int vzTexte(VzValeur* valeur, const char* utf8)
{
    memset(valeur, 0, sizeof *valeur);
    valeur->type = VZ_TEXTE;
    valeur->texte = copie(utf8);
    return valeur->texte ? 0 : 7;
}

VZ_EXPORTE const char* vzDerniereErreur(void)
{
    return g_erreur;
}
