/* A plain C program that loads the VAT return library and calls its entry point, as an outside
 * caller without any application object: prints the message of the call's failure, or "ok". */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc < 5) return 2;
    void* h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    void (*declaration)(const char*, const char*, const char*) =
        (void (*)(const char*, const char*, const char*))dlsym(h, "qorDeclarationTVA");
    const char* (*erreur)(void) = (const char* (*)(void))dlsym(h, "qorDerniereErreurTVA");
    if (!declaration || !erreur) return 4;
    declaration(argv[2], argv[3], argv[4]);
    const char* message = erreur();
    printf("%s\n", message[0] ? message : "ok");
    return 0;
}
