#include "core/etat.h"

namespace core {

namespace {
    Programme g_programme;
    DossierOuvert g_dossier;
    Messages g_messages;
}

Programme& programme()
{
    return g_programme;
}
DossierOuvert& dossier()
{
    return g_dossier;
}
Messages& messages()
{
    return g_messages;
}

void reinitialiseEtat()
{
    g_programme = Programme {};
    g_dossier = DossierOuvert {};
    g_messages = Messages {};
}

} // namespace core
