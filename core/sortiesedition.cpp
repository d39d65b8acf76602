/*
 * Keeps one process-wide SortiesEdition and turns its captions into an entry format closed by
 * "#F", whether or not the list already ends with it.
 */
#include "core/sortiesedition.h"

#include "core/processus.h"

namespace core {

namespace {
    struct EmplacementSorties
    {
        SortiesEdition valeur {};
    };
} // namespace

SortiesEdition& sortiesEdition()
{
    return processus().etat<EmplacementSorties>().valeur;
}

QString FormatSorties()
{
    const QString& liste = sortiesEdition().ListeSorties;
    if (liste.endsWith(QLatin1String("#F"), Qt::CaseInsensitive)) return liste;
    return liste + QStringLiteral(";#F");
}

} // namespace core
