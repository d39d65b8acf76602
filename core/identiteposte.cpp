#include "core/identiteposte.h"
#include "core/processus.h"

namespace core {

namespace {
    IdentitePoste g_identiteParDefaut;
    IdentitePoste*& crochetIdentite()
    {
        return core::processus().crochet<IdentitePoste*>();
    }
} // namespace

void installeIdentitePoste(IdentitePoste* identite)
{
    crochetIdentite() = identite;
}

IdentitePoste& identitePoste()
{
    return crochetIdentite() ? *crochetIdentite() : g_identiteParDefaut;
}

} // namespace core
