/* The separate financial module's automation server as the tests install it: its project object
 * keeps every property written to it and answers every method with True; opening a file
 * ("DossierOuvre") makes that file's code its "Dossier". */

#include "platform/automation/interface.h"

#include <strings.h>

/* Limits distinct names per object: a 65th is refused with error 7, while the 64 known ones can
   still be rewritten. */
enum { kProprietes = 64 };

/* Names and values are parallel arrays whose first nombre slots are in use; the object owns the
   names and the texts. */
struct VzObjet
{
    int references;
    int nombre;
    char* noms[kProprietes];
    VzValeur valeurs[kProprietes];
};

#include "tests/exchange/financier/serveurautomation.h"

/* Overwrites the target without freeing it, so callers pass a blank or emptied value. Text is
   duplicated; an object is stored as empty, since no reference is taken on it. */
static void copieValeur(VzValeur* cible, const VzValeur* source)
{
    memset(cible, 0, sizeof *cible);
    if (!source) return;
    *cible = *source;
    cible->objet = NULL;
    if (source->type == VZ_OBJET) cible->type = VZ_VIDE;
    if (source->type == VZ_TEXTE) cible->texte = copie(source->texte);
}

static void videValeur(VzValeur* v)
{
    if (v->type == VZ_TEXTE) free(v->texte);
    memset(v, 0, sizeof *v);
}

/* Ignores case, so "dossier" and "Dossier" are one property; gives -1 when absent. */
static int indexDe(const VzObjet* o, const char* nom)
{
    for (int i = 0; i < o->nombre; ++i)
        if (strcasecmp(o->noms[i], nom) == 0) return i;
    return -1;
}

static int ecrit(VzObjet* o, const char* nom, const VzValeur* valeur)
{
    int i = indexDe(o, nom);
    if (i < 0) {
        if (o->nombre == kProprietes) {
            g_erreur = "Trop de propriétés";
            return 7;
        }
        i = o->nombre++;
        o->noms[i] = copie(nom);
    } else {
        /* Frees the old text before copieValeur overwrites its pointer. */
        videValeur(&o->valeurs[i]);
    }
    copieValeur(&o->valeurs[i], valeur);
    return 0;
}

VZ_EXPORTE int vzLitPropriete(VzObjet* o, const char* membre, VzValeur* resultat)
{
    const int i = indexDe(o, membre);
    if (i < 0) {
        g_erreur = "Propriété inconnue";
        return 438;
    }
    /* The caller receives its own copy, to be released with vzLibereValeur. */
    copieValeur(resultat, &o->valeurs[i]);
    return 0;
}

VZ_EXPORTE int vzEcritPropriete(VzObjet* o, const char* membre, const VzValeur* valeur)
{
    return ecrit(o, membre, valeur);
}

VZ_EXPORTE int vzAppelle(VzObjet* o, const char* membre, VzValeur* arguments, int nombre, VzValeur* resultat)
{
    if (strcasecmp(membre, "DossierOuvre") == 0 && nombre > 0) {
        const int rc = ecrit(o, "Dossier", &arguments[0]);
        if (rc != 0) return rc;
    }
    memset(resultat, 0, sizeof *resultat);
    resultat->type = VZ_BOOLEEN;
    /* Automation's True is -1, not 1. */
    resultat->booleen = -1;
    return 0;
}

VZ_EXPORTE void vzLibere(VzObjet* o)
{
    /* Only the last reference frees the object. */
    if (!o || --o->references > 0) return;
    for (int i = 0; i < o->nombre; ++i) {
        free(o->noms[i]);
        videValeur(&o->valeurs[i]);
    }
    free(o);
}

VZ_EXPORTE void vzLibereValeur(VzValeur* valeur)
{
    if (!valeur) return;
    /* The object must be released first, because videValeur zeroes the pointer. */
    if (valeur->type == VZ_OBJET) vzLibere(valeur->objet);
    videValeur(valeur);
}
