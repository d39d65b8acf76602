/* A converter plug-in for the tests of the engine's services: it converts through the engine's
 * readers and writers as the converters do, and links nothing of the program but the engine.
 * - Sage file (".sage") to ECX: the journals ("#MCJR"), then the lines ("#MECG") numbered by the
 *   progress counter; a line of fewer than 18 values is a conversion error.
 * - Text file ("compte;nom" lines) to ECX: a chart opened at the first line, closed at the end; a
 *   line "ERREUR" is a conversion error.
 * - ECX to text: "journal;compte;absent;libellé" per LIGNE, the label in OEM. */

#include "exchange/qorecxservices.h"

#include <stdio.h>
#include <string.h>

#define EXPORTE __attribute__((visibility("default")))

/* Slots of the reader used by the callbacks. */
enum { COMPTEUR = 0, PC_OUVERT = 2, OEM = 3, BASCULE = 7 };

static int g_longueur = 9;

EXPORTE void IsImportQOR(void) { }
EXPORTE void IsExportQOR(void) { }

/* The account brought to the account length: completed with "0", cut. */
static void compte(const char* c, char* sortie)
{
    const size_t n = strlen(c);
    int i;
    for (i = 0; i < g_longueur; ++i)
        sortie[i] = (size_t)i < n ? c[i] : '0';
    sortie[g_longueur] = '\0';
}

static int journal(TParser* lecteur, TXmlWriter* w, const char* balise, const char* const* v, int n)
{
    (void)lecteur;
    (void)balise;
    if (n < 2) return 1;
    TXmlWriter_AddStartTag(w, "JOURNAL");
    TXmlWriter_AddAttributeToStartTag(w, "JOURNAL", "CODE", v[0]);
    TXmlWriter_AddAttributeToStartTag(w, "JOURNAL", "NOM", v[1]);
    TXmlWriter_AddEndTag(w, "JOURNAL");
    return 1;
}

static int ligneSage(TParser* lecteur, TXmlWriter* w, const char* balise, const char* const* v, int n)
{
    char c[64], numero[16];
    (void)balise;
    if (n < 18) return 0;
    snprintf(numero, sizeof numero, "%d", *TParser_Int(lecteur, COMPTEUR));
    InsertMemo(0,
        "Conversion des \xE9"
        "critures - ",
        TParser_Int(lecteur, COMPTEUR),
        " \xE9"
        "criture(s)");
    compte(v[6], c);
    TXmlWriter_AddStartTag(w, "LIGNE");
    TXmlWriter_AddAttributeToStartTag(w, "LIGNE", "COMPTE", c);
    TXmlWriter_AddAttributeToStartTag(w, "LIGNE", "SENS", strcmp(v[16], "0") == 0 ? "1" : "-1");
    TXmlWriter_AddAttributeToStartTag(w, "LIGNE", "MONTANTREF", v[17]);
    TXmlWriter_AddAttributeToStartTag(w, "LIGNE", "LIBMANU", v[10]);
    TXmlWriter_AddAttributeToStartTag(w, "LIGNE", "NUMERO", numero);
    TXmlWriter_AddEndTag(w, "LIGNE");
    return 1;
}

static void convertitSage(const char* source, const char* cible)
{
    TParser* lecteur = TParserSage_Create(source, "", cible);
    TXmlWriter* w;
    if (!lecteur) return;
    w = TParser_Writer(lecteur);
    *TParser_Int(lecteur, BASCULE) = 1;
    TXmlWriter_AddStartTag(w, "INFORMATION");
    TXmlWriter_AddAttributeToStartTag(w, "INFORMATION", "EMETTEUR", "SAGE");
    TXmlWriter_AddEndTag(w, "INFORMATION");
    TParser_SetFilter(lecteur, "#MCJR;");
    TParser_SetOnRecord(lecteur, journal);
    if (TParser_Execute(lecteur)) {
        *TParser_Int(lecteur, COMPTEUR) = 1;
        TParser_SetFilter(lecteur, "#MECG;");
        TParser_SetOnRecord(lecteur, ligneSage);
        TXmlWriter_AddStartTag(w, "PIECE");
        TParser_Execute(lecteur);
        TXmlWriter_AddEndTag(w, "PIECE");
    }
    TParser_Free(lecteur);
}

static int ligneTexte(TParser* lecteur, TXmlWriter* w, const char* ligne)
{
    char c[64], numero[256];
    const char* pv = strchr(ligne, ';');
    size_t n;
    if (strcmp(ligne, "ERREUR") == 0) return 0;
    if (!*TParser_Int(lecteur, PC_OUVERT)) {
        TXmlWriter_AddStartTag(w, "PC");
        *TParser_Int(lecteur, PC_OUVERT) = 1;
    }
    n = pv ? (size_t)(pv - ligne) : strlen(ligne);
    if (n >= sizeof numero) n = sizeof numero - 1;
    memcpy(numero, ligne, n);
    numero[n] = '\0';
    compte(numero, c);
    TXmlWriter_AddStartTag(w, "COMPTE");
    TXmlWriter_AddAttributeToStartTag(w, "COMPTE", "COMPTE", c);
    TXmlWriter_AddAttributeToStartTag(w, "COMPTE", "NOM", pv ? pv + 1 : "");
    TXmlWriter_AddEndTag(w, "COMPTE");
    return 1;
}

static int finTexte(TParser* lecteur, TXmlWriter* w)
{
    if (*TParser_Int(lecteur, PC_OUVERT)) TXmlWriter_AddEndTag(w, "PC");
    return 1;
}

static void convertitTexte(const char* source, const char* cible)
{
    TParser* lecteur = TParserFile_Create(source, "", cible);
    if (!lecteur) return;
    TParser_SetOnLine(lecteur, ligneTexte);
    TParser_SetOnEnd(lecteur, finTexte);
    TParser_Execute(lecteur);
    TParser_Free(lecteur);
}

EXPORTE void ConvertFile2Ecx(const char* source, const char* cible, int longueurCompte)
{
    const size_t n = strlen(source);
    g_longueur = longueurCompte > 0 && longueurCompte < 60 ? longueurCompte : 9;
    if (n > 5 && strcmp(source + n - 5, ".sage") == 0)
        convertitSage(source, cible);
    else
        convertitTexte(source, cible);
}

static int element(TParser* lecteur, TSortie* sortie, const char* nom, const TNvpList* attributs)
{
    char ligne[512];
    const char* libelle;
    if (strcmp(nom, "JOURNAL") == 0) {
        TParser_SetText(lecteur, 0, TNvpList_Value(attributs, "CODE"));
        return 1;
    }
    if (strcmp(nom, "LIGNE") != 0) return 1;
    snprintf(ligne, sizeof ligne, "%s;%s;%s;", TParser_Text(lecteur, 0), TNvpList_Value(attributs, "COMPTE"),
        TNvpList_Value(attributs, "ABSENT"));
    TSortie_Write(sortie, ligne, (int)strlen(ligne));
    libelle = TNvpList_Value(attributs, "LIBMANU");
    if (*TParser_Int(lecteur, OEM))
        TSortie_WriteOem(sortie, libelle, (int)strlen(libelle));
    else
        TSortie_Write(sortie, libelle, (int)strlen(libelle));
    TSortie_Write(sortie, "\r\n", 2);
    return 1;
}

EXPORTE void ConvertEcx2File(const char* source, const char* cible, int longueurCompte)
{
    TParser* lecteur = TParserEcx_Create(source, cible);
    (void)longueurCompte;
    if (!lecteur) return;
    *TParser_Int(lecteur, OEM) = 1;
    TParser_SetOnElement(lecteur, element);
    TParser_Execute(lecteur);
    TParser_Free(lecteur);
}
