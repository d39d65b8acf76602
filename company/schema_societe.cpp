/*
 * Builds the description of table DefSte in memory and hands it to the schema registry in a single
 * call at the end. Column names, types, sizes and defaults sit together in one initializer list,
 * and two local helpers carry the settings shared by the plain text columns and by the yes/no
 * columns.
 */
#include "company/schema_societe.h"

namespace company::schema {

// Works on a local Table, so r is untouched until the last statement. A default is given as text:
// a bare 0 or 2 for a number, but "N" with its own double quotes inside the string for the text
// column RegFiscal. The names DatDebN+1 and DatFinN+1 hold a plus sign, so SQL has to put them in
// brackets.
void declareDefSte(core::schema::Registre& r)
{
    using namespace core::schema;
    // A column made here also accepts an empty text. The second argument is its size: Monnaie and
    // RegFiscal, with 1, hold a single character.
    auto vide = [](const QString& nom, int taille) { return texte(nom, taille).videPermis(); };
    // The default 0 means False, so a new row that gives no value for Financier or FlEnc gets
    // False.
    auto booleen = [](const QString& nom) { return champ(nom, dao::dbBoolean).parDefaut(QStringLiteral("0")); };
    Table ste(QStringLiteral("DefSte"), QStringLiteral("company"));
    ste.champs = {
        vide(QStringLiteral("Nom"), 50),
        vide(QStringLiteral("Adresse"), 30),
        vide(QStringLiteral("Suite"), 30),
        vide(QStringLiteral("CpVille"), 30),
        vide(QStringLiteral("Telephone"), 30),
        vide(QStringLiteral("Fax"), 30),
        vide(QStringLiteral("TelMobile"), 30),
        vide(QStringLiteral("Internet"), 100),
        vide(QStringLiteral("SiteInternet"), 255),
        vide(QStringLiteral("Siret"), 30),
        vide(QStringLiteral("APE"), 30),
        vide(QStringLiteral("NII"), 30),
        champ(QStringLiteral("DatDebN"), dao::dbDate),
        champ(QStringLiteral("DatFinN"), dao::dbDate),
        champ(QStringLiteral("DatDebN+1"), dao::dbDate),
        champ(QStringLiteral("DatFinN+1"), dao::dbDate),
        champ(QStringLiteral("ExerEnCours"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("NbreDec"), dao::dbInteger).parDefaut(QStringLiteral("2")),
        vide(QStringLiteral("JournalOD"), 5),
        vide(QStringLiteral("Monnaie"), 1),
        vide(QStringLiteral("RegFiscal"), 1)
            .parDefaut(QStringLiteral("\"N\""))
            .nomClair(QStringLiteral("Régime fiscal"))
            .format(QStringLiteral("{REGIMEFISCAL}")),
        vide(QStringLiteral("DossierF"), 8),
        booleen(QStringLiteral("Financier")),
        champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
        booleen(QStringLiteral("FlEnc")),
        champ(QStringLiteral("RegulGestion"), dao::dbDate),
        vide(QStringLiteral("DernCarLett"), 5),
        champ(QStringLiteral("DecimalePu"), dao::dbInteger),
        champ(QStringLiteral("DecimaleTot"), dao::dbInteger),
        champ(QStringLiteral("ctrlsoldes"), dao::dbDate),
        vide(QStringLiteral("NomTresor"), 50),
        vide(QStringLiteral("AdresseTresor"), 50),
        vide(QStringLiteral("AdresseTresorSuite"), 50),
        vide(QStringLiteral("VilleTresor"), 50),
        vide(QStringLiteral("CDITresor"), 10),
        vide(QStringLiteral("CleTresor"), 10),
        vide(QStringLiteral("CptTresor"), 20),
        vide(QStringLiteral("DossierTresor"), 20),
        vide(QStringLiteral("InspTresor"), 20),
        vide(QStringLiteral("RecetteTresor"), 20),
        vide(QStringLiteral("Regime"), 10),
        // The last legal number drawn by a closing: the sequence goes on from it even when the
        // carry-forward deleted the numbered vouchers.
        champ(QStringLiteral("DernIdentDGI"), dao::dbLong).parDefaut(QStringLiteral("0")),
    };
    r.declare(BaseDossier, ste);
}

} // namespace company::schema
