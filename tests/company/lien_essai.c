/* An accounting server whose project object takes the data folder it is given, accepts the first
 * "Init" and fails every later one with error 5: the failure of the link's second "Init". */

#include "platform/automation/interface.h"

#include <strings.h>

struct VzObjet
{
    int references;
    int inits;
};

#include "tests/exchange/financier/serveurautomation.h"

VZ_EXPORTE int vzLitPropriete(VzObjet* o, const char* membre, VzValeur* resultat)
{
    (void)o;
    (void)membre;
    (void)resultat;
    g_erreur = "Propriété inconnue";
    return 438;
}

VZ_EXPORTE int vzEcritPropriete(VzObjet* o, const char* membre, const VzValeur* valeur)
{
    (void)o;
    (void)membre;
    (void)valeur;
    return 0;
}

VZ_EXPORTE int vzAppelle(VzObjet* o, const char* membre, VzValeur* arguments, int nombre, VzValeur* resultat)
{
    memset(resultat, 0, sizeof *resultat);
    if (strcasecmp(membre, "RepertDonnees") == 0 && nombre > 0 && arguments[0].type == VZ_TEXTE) {
        resultat->type = VZ_TEXTE;
        resultat->texte = copie(arguments[0].texte);
        return resultat->texte ? 0 : 7;
    }
    if (strcasecmp(membre, "Init") == 0 && ++o->inits > 1) {
        g_erreur = "Initialisation refusée";
        return 5;
    }
    resultat->type = VZ_BOOLEEN;
    resultat->booleen = -1;
    return 0;
}

VZ_EXPORTE void vzLibere(VzObjet* o)
{
    if (o && --o->references == 0) free(o);
}

VZ_EXPORTE void vzLibereValeur(VzValeur* valeur)
{
    if (!valeur) return;
    if (valeur->type == VZ_TEXTE) free(valeur->texte);
    if (valeur->type == VZ_OBJET) vzLibere(valeur->objet);
    memset(valeur, 0, sizeof *valeur);
}
