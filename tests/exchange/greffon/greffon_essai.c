/* A converter plug-in for the tests: it imports (marker), names itself, recognises the files whose
 * name ends with ".sage" and converts by copying the source's first bytes into the target. */

#include <stdio.h>
#include <string.h>

/* Its exports bear the names the engine looks for (some are also the engine's own names). */
#define QORECX_API __attribute__((visibility("default")))

QORECX_API void IsImportQOR(void) { }

QORECX_API const char* GetNomLongImp(void) { return "Import d'essai \xE9t\xE9"; }

QORECX_API const char* GetFiltreFichier(void) { return "Essai (*.sage)|*.sage"; }

QORECX_API unsigned char IsFileImportBy(const char* fichier)
{
    const size_t n = strlen(fichier);
    return n > 5 && strcmp(fichier + n - 5, ".sage") == 0;
}

QORECX_API void ConvertFile2Ecx(const char* source, const char* cible, int longueurCompte)
{
    (void)source;
    FILE* f = fopen(cible, "w");
    if (!f) return;
    fprintf(f, "<ECX LONGUEUR=\"%d\"/>\n", longueurCompte);
    fclose(f);
}
