#include "entry/schema_pieces.h"

#include "session/schema_session.h"

namespace entry {

void declareStructurePieces(core::schema::Registre& r)
{
    using namespace core::schema;

    // The fields are those of every copy of a voucher (history, copies before a change), kept in
    // one place below all of them.
    Table entetes(QStringLiteral("EcrEnt"), QStringLiteral("entry"));
    entetes.champs = session::champsEntetePiece();
    entetes.index = session::indexEntetesPiece();
    r.declare(BaseDossier, entetes);

    // Only the current lines number themselves; the copies take the number of the line they keep.
    Table ecritures(QStringLiteral("Ecritures"), QStringLiteral("entry"));
    ecritures.champs = session::champsLigneEcriture();
    ecritures.champs[0] = compteur(QStringLiteral("Numero"));
    ecritures.index = session::indexLignesEcriture();
    ecritures.index.prepend(indexSur(QStringLiteral("Numero"), QStringLiteral("Numero"), true, true));
    r.declare(BaseDossier, ecritures);
}

} // namespace entry
