#include "platform/jetsql/erreurs.h"

#include "platform/vb/erreur.h"

namespace jetsql {

QString texteErreurJet(int numero, const QString& detail)
{
    const QString d = detail.trimmed();
    switch (numero) {
    case 3000:
        return QStringLiteral("Erreur réservée (%1) ; il n'y a aucun message pour cette erreur.").arg(d);
    case 3061:
        return QStringLiteral("Trop peu de paramètres. %1 attendu.").arg(d);
    case 3067:
        return QStringLiteral("La requête doit comporter au moins une table ou une requête source.");
    case 3070:
        return QStringLiteral(
            "Le moteur de base de données Microsoft Jet ne reconnaît pas « %1 » comme un nom de "
            "champ ou une expression correct.")
            .arg(d);
    case 3073:
        return QStringLiteral("L'opération doit utiliser une requête qui peut être mise à jour.");
    case 3075:
        return QStringLiteral("Erreur de syntaxe (opérateur absent) dans l'expression « %1 ».").arg(d);
    case 3078:
        return QStringLiteral("Le moteur de base de données Microsoft Jet ne peut pas trouver la table ou la "
                              "requête source « %1 ». Assurez-vous qu'elle existe et que son nom est "
                              "correctement orthographié.")
            .arg(d);
    case 3079:
        return QStringLiteral("Le champ « %1 » peut faire référence à plusieurs tables de la clause FROM "
                              "de l'instruction SQL.")
            .arg(d);
    case 3085:
        return QStringLiteral("Fonction « %1 » non définie dans l'expression.").arg(d);
    case 3010:
        return QStringLiteral("La table « %1 » existe déjà.").arg(d);
    case 3376:
        return QStringLiteral("La table « %1 » n'existe pas.").arg(d);
    case 3086:
        return QStringLiteral("Impossible de supprimer dans les tables spécifiées.");
    case 3128:
        return QStringLiteral("Spécifiez la table contenant les enregistrements que vous voulez supprimer.");
    case 3307:
        return QStringLiteral(
            "Le nombre de colonnes dans les deux tables ou requêtes sélectionnées d'une requête "
            "Union ne correspond pas.");
    case 3346:
        return QStringLiteral(
            "Le nombre de valeurs de la requête et de champs de destination n'est pas le même.");
    case 3024:
        return QStringLiteral("Fichier « %1 » introuvable.").arg(d);
    case 3127:
        return QStringLiteral("L'instruction INSERT INTO contient le nom de champ inconnu suivant : « %1 ». "
                              "Assurez-vous que vous avez tapé le nom correctement et recommencez "
                              "l'opération.")
            .arg(d);
    case 3129:
        return QStringLiteral("Instruction SQL non valide ; 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' ou "
                              "'UPDATE' attendu.");
    case 3131:
        return QStringLiteral("Erreur de syntaxe dans la clause FROM.");
    case 3134:
        return QStringLiteral("Erreur de syntaxe dans l'instruction INSERT INTO.");
    case 3138:
        return QStringLiteral("Erreur de syntaxe dans la clause ORDER BY.");
    case 3141:
        return QStringLiteral("L'instruction SELECT contient un mot réservé ou un argument dont le nom est "
                              "mal orthographié ou absent, ou la ponctuation est incorrecte.");
    case 3142:
        return QStringLiteral("Caractères trouvés après la fin de l'instruction SQL.");
    case 3144:
        return QStringLiteral("Erreur de syntaxe dans l'instruction UPDATE.");
    case 3145:
        return QStringLiteral("Erreur de syntaxe dans la clause WHERE.");
    case 3289:
        return QStringLiteral("Erreur de syntaxe dans la clause CONSTRAINT.");
    case 3290:
        return QStringLiteral("Erreur de syntaxe dans l'instruction CREATE TABLE.");
    case 3292:
        return QStringLiteral("Erreur de syntaxe dans la définition de champ.");
    case 3293:
        return QStringLiteral("Erreur de syntaxe dans l'instruction ALTER TABLE.");
    case 3295:
        return QStringLiteral("Erreur de syntaxe dans l'instruction DROP TABLE ou DROP INDEX.");
    case 3360:
        return QStringLiteral("Requête trop complexe.");
    case 3319:
        return QStringLiteral("Erreur de syntaxe dans la requête Union.");
    case 3320:
        return QStringLiteral("%1 dans l'expression de champ de table.").arg(d);
    }
    return vb::Erreur::descriptionStandard(numero);
}

void erreurJet(int numero, const QString& detail, const QString& instruction)
{
    // A message quotes a statement or an expression of any length: only its start.
    constexpr qsizetype longueurCitee = 1000;
    const auto cite = [](const QString& t) {
        return t.size() > longueurCitee ? t.left(longueurCitee) + QStringLiteral("…") : t;
    };
    QString texte = texteErreurJet(numero, cite(detail));
    if (!instruction.isEmpty())
        texte += QStringLiteral(" (instruction : %1)").arg(cite(instruction.trimmed()));
    throw vb::Erreur(numero, texte, QStringLiteral("DAO.Database"));
}

} // namespace jetsql
