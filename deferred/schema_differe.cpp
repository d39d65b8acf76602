#include "deferred/schema_differe.h"

#include "platform/dao/dao.h"

namespace deferred {

void declareStructureDifferee(core::schema::Registre& r)
{
    using namespace core::schema;

    // One row per line of a purchase, sales or treasury document typed apart from the books,
    // until its integration into a voucher. `Lien` is True on the rows after a group's first;
    // every row of a group carries the group's reference. The texts are Null until written.
    Table differees(QStringLiteral("EcrSimple"), QStringLiteral("deferred"));
    differees.champs = {
        texte(QStringLiteral("Journal"), 5).videPermis(),
        compteur(QStringLiteral("Compteur")),
        texte(QStringLiteral("Reference"), 15).videPermis(),
        champ(QStringLiteral("Date"), dao::dbDate),
        texte(QStringLiteral("Type"), 1).videPermis(),
        texte(QStringLiteral("LibManu"), 60).videPermis(),
        texte(QStringLiteral("Compte"), 9).videPermis(),
        champ(QStringLiteral("Montant"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texte(QStringLiteral("CompteTva"), 9).videPermis(),
        champ(QStringLiteral("MontantTva"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texte(QStringLiteral("CompteHT"), 9).videPermis(),
        champ(QStringLiteral("MontantHT"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texte(QStringLiteral("Devise"), 4).videPermis(),
        texte(QStringLiteral("Commentaire"), 50).videPermis(),
        champ(QStringLiteral("Lien"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
    };
    differees.index = {
        indexSur(QStringLiteral("Compteur"), QStringLiteral("Compteur"), true, true),
        indexSur(QStringLiteral("JournalReference"), QStringLiteral("Journal;Reference;Compteur")),
    };
    r.declare(BaseDossier, differees);
}

} // namespace deferred
