// Writes `texte` only as a member, which no name of a namespace can meet.
#include "fiche.h"
std::string lit(const Fiche& f, const Fiche* p)
{
    return f.texte + p->texte;
}
