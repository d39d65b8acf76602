/*
 * Describes the VerifCompte table and enters it in the schema registry under BaseDossier.
 */
#include "statements/schema_etats.h"

#include "platform/dao/dao.h"

namespace statements {

void declareStructureEtats(core::schema::Registre& r)
{
    using namespace core::schema;

    // Which accounts the lines of the last statement took and how often: "000000000" rows are
    // its headings, "RESULTEXE" the year's result, "999999999" the closing bound.
    Table verif(QStringLiteral("VerifCompte"), QStringLiteral("statements"));
    // Compte holds 20 characters and Libelle 50, and both accept an empty string. The other
    // columns default to 0, so an insert may omit them. Ordre is a 16-bit DAO integer, at most
    // 32767, while OrdreImpression is a 32-bit long; dbCurrency keeps amounts in fixed point with
    // four decimals.
    verif.champs = {
        texte(QStringLiteral("Compte"), 20).videPermis(),
        texte(QStringLiteral("Libelle"), 50).videPermis(),
        champ(QStringLiteral("Nombre"), dao::dbLong).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("FlagDebitCredit"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Ordre"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("OrdreImpression"), dao::dbLong).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("MontantN"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Passif"), dao::dbBoolean).parDefaut(QStringLiteral("0")).nomClair(QStringLiteral("Passif"))
            .format(QStringLiteral("{OUI/NON}")),
    };
    verif.index = { indexSur(QStringLiteral("OrdreImpression"), QStringLiteral("OrdreImpression")) };
    // The registry receives the table once its columns and index are set, so additions belong
    // above this call.
    r.declare(BaseDossier, verif);
}

} // namespace statements
