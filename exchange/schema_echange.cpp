/*
 * Describes the table SysImport to the schema registry. Its columns are built in sequence: the
 * name of the parameter set, then one integer position per field of a delimited file, then the
 * settings for reading that file. Code elsewhere reaches the positions by place, so the sequence
 * is part of the contract, not just the names.
 */
#include "exchange/schema_echange.h"

#include "platform/dao/dao.h"

namespace exchange {

void declareStructureImports(core::schema::Registre& r)
{
    using namespace core::schema;

    // The columns in this order, the parameter window reaching the positions by their place;
    // "Comment" is added by the window.
    Table imports(QStringLiteral("SysImport"), QStringLiteral("exchange"));
    // This assignment starts the list and the later columns are appended to it, so it has to come
    // first.
    imports.champs = { texte(QStringLiteral("Nom"), 20).obligatoire().nomClair(QStringLiteral("Nom")) };
    const char* const positionsImport[][2] = { { "Piece", "Pièce" }, { "Compte", "Compte" },
        { "Date", "Date" }, { "Journal", "Journal" }, { "LibManu", "Libellé" }, { "Debit", "Débit" },
        { "Credit", "Crédit" }, { "Devise", "Devise" }, { "DeviseVal", "DeviseVal" }, { "Qte", "Quantité" },
        { "Unite", "Unité" }, { "Plan Compte", "Plan Compte" }, { "Plan Nom", "Plan Nom" },
        { "Plan Tva", "Plan Tva" }, { "Plan Adresse", "Plan Adresse" }, { "Plan Suite", "Plan Suite" },
        { "PLan Cp", "PLan Cp" }, { "PLan Ville", "PLan Ville" }, { "Plan Identifiant", "Plan Identifiant" },
        { "PLan Civilité", "PLan Civilité" }, { "Plan Interlocuteur", "Plan Interlocuteur" },
        { "Plan Téléphone", "Plan Téléphone" }, { "Plan Fax", "Plan Fax" }, { "Plan Pays", "Plan Pays" } };
    // The names are decoded as UTF-8 because some hold accents, as "Plan Téléphone"; read as
    // Latin-1, each accented letter would turn into two characters.
    for (const auto& [nom, clair] : positionsImport)
        imports.champs.append(
            champ(QString::fromUtf8(nom), dao::dbInteger).nomClair(QString::fromUtf8(clair)));
    // The settings stay behind the positions: a column put in before them would shift every place
    // after it.
    imports.champs.append(
        texte(QStringLiteral("Separateur"), 5).videPermis().nomClair(QStringLiteral("Séparateur")));
    imports.champs.append(
        champ(QStringLiteral("ExtDos"), dao::dbBoolean).nomClair(QStringLiteral("Convers. caractère")));
    imports.champs.append(
        texte(QStringLiteral("FormatDate"), 2).videPermis().nomClair(QStringLiteral("Format Date")));
    imports.champs.append(
        texte(QStringLiteral("Montant"), 5).videPermis().nomClair(QStringLiteral("Type Montant")));
    imports.champs.append(
        texte(QStringLiteral("FicEcr"), 12).videPermis().nomClair(QStringLiteral("Fichier écriture")));
    imports.champs.append(
        texte(QStringLiteral("FicPlan"), 12).videPermis().nomClair(QStringLiteral("Fichier plan")));
    imports.index = { indexSur(QStringLiteral("Nom"), QStringLiteral("Nom"), true, true) };
    // Comes last, so that the registry receives the table with its columns and index filled in.
    r.declare(BaseDossier, imports);
}

} // namespace exchange
