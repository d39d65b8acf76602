#include "platform/dao/erreurs.h"

#include "platform/jetsql/erreurs.h"
#include "platform/jetsql/fonctions.h"
#include "platform/vb/erreur.h"

#include <QHash>
#include <sqlite3.h>

namespace dao {

namespace {

    const QHash<int, QString>& textes()
    {
        static const QHash<int, QString> t = {
            { 3000,
                QStringLiteral("Erreur réservée (|) ; aucun message n'est disponible pour cette erreur.") },
            { 3009,
                QStringLiteral(
                    "Vous avez tenté de verrouiller la table '|' lors de son ouverture, mais elle ne peut "
                    "pas être verrouillée car elle est actuellement utilisée.") },
            { 3010, QStringLiteral("La table '|' existe déjà.") },
            { 3011,
                QStringLiteral(
                    "Le moteur de base de données n'a pas pu trouver l'objet '|'. Assurez-vous que "
                    "l'objet existe et que vous avez correctement saisi son nom et son chemin d'accès.") },
            { 3012, QStringLiteral("L'objet '|' existe déjà.") },
            { 3065, QStringLiteral("Impossible d'exécuter une requête Sélection.") },
            { 3191, QStringLiteral("Impossible de définir le champ '|' plusieurs fois.") },
            { 3264, QStringLiteral("Aucun champ défini ; impossible d'ajouter l'objet TableDef ou Index.") },
            { 3283, QStringLiteral("Une clé primaire existe déjà.") },
            { 3356,
                QStringLiteral(
                    "Vous avez tenté d'ouvrir une base de données déjà ouverte par un autre utilisateur ; "
                    "le fichier '|' doit être libre pour cette opération.") },
            { 3375, QStringLiteral("La table possède déjà un index nommé '|'.") },
            { 3376, QStringLiteral("La table '|' n'existe pas.") },
            { 3001, QStringLiteral("Argument non valide.") },
            { 3003,
                QStringLiteral(
                    "Impossible de démarrer la transaction ; trop de transactions déjà imbriquées.") },
            { 3019, QStringLiteral("Opération non valide sans index en cours.") },
            { 3800, QStringLiteral("'|' n'est pas un index de cette table.") },
            { 3020, QStringLiteral("Update ou CancelUpdate sans AddNew ou Edit.") },
            { 3021, QStringLiteral("Aucun enregistrement en cours.") },
            { 3022,
                QStringLiteral("Les modifications apportées à la table n'ont pas été effectuées car elles "
                               "auraient créé des doublons dans l'index, la clé primaire ou la relation.") },
            { 3024, QStringLiteral("Fichier '|' introuvable.") },
            { 3027,
                QStringLiteral(
                    "Mise à jour impossible. La base de données ou l'objet est en lecture seule.") },
            { 3033,
                QStringLiteral(
                    "Vous ne disposez pas des autorisations nécessaires pour utiliser l'objet '|'. "
                    "Demandez à votre administrateur système de vous accorder les autorisations "
                    "appropriées.") },
            { 3034,
                QStringLiteral(
                    "Vous avez tenté de valider ou d'annuler une transaction sans l'avoir commencée.") },
            { 3044, QStringLiteral("'|' n'est pas un chemin d'accès valide.") },
            { 3045, QStringLiteral("Impossible d'utiliser '|' ; fichier déjà en cours d'utilisation.") },
            { 3046,
                QStringLiteral(
                    "Enregistrement impossible ; actuellement verrouillé par un autre utilisateur.") },
            { 3049,
                QStringLiteral(
                    "Impossible d'ouvrir la base de données '|'. Elle n'est peut-être pas une base de "
                    "données reconnue par votre application, ou le fichier est peut-être endommagé.") },
            { 3051,
                QStringLiteral(
                    "Le moteur de base de données ne peut pas ouvrir le fichier '|'. Il est déjà ouvert "
                    "en mode exclusif par un autre utilisateur, ou vous devez avoir l'autorisation de "
                    "visualiser ses données.") },
            { 3061, QStringLiteral("Trop peu de paramètres. | attendu.") },
            { 3078,
                QStringLiteral(
                    "Le moteur de base de données ne peut pas trouver la table source ou la requête "
                    "'|'. Assurez-vous qu'elle existe et que son nom est correctement orthographié.") },
            { 3158,
                QStringLiteral(
                    "Impossible d'enregistrer l'enregistrement ; actuellement verrouillé par un autre "
                    "utilisateur.") },
            { 3159, QStringLiteral("Signet non valide.") },
            { 3163,
                QStringLiteral(
                    "Le champ est trop petit pour accepter la quantité de données que vous avez tenté "
                    "d'ajouter.") },
            { 3164, QStringLiteral("Le champ ne peut pas être mis à jour.") },
            { 3167, QStringLiteral("L'enregistrement est supprimé.") },
            { 3186,
                QStringLiteral(
                    "Enregistrement impossible ; actuellement verrouillé par l'utilisateur '|' sur "
                    "l'ordinateur '|'.") },
            { 3187,
                QStringLiteral(
                    "Lecture impossible ; actuellement verrouillé par l'utilisateur '|' sur l'ordinateur "
                    "'|'.") },
            { 3188,
                QStringLiteral(
                    "Mise à jour impossible ; verrouillé par une autre session sur cet ordinateur.") },
            { 3189,
                QStringLiteral(
                    "La table '|' est verrouillée exclusivement par l'utilisateur '|' sur l'ordinateur "
                    "'|'.") },
            { 3197,
                QStringLiteral("Le moteur de base de données a arrêté le processus car vous et un autre "
                               "utilisateur tentez de modifier les mêmes données au même moment.") },
            { 3202,
                QStringLiteral(
                    "Enregistrement impossible ; actuellement verrouillé par un autre utilisateur.") },
            { 3204, QStringLiteral("La base de données existe déjà.") },
            { 3211,
                QStringLiteral(
                    "Le moteur de base de données n'a pas pu verrouiller la table '|' car elle est en "
                    "cours d'utilisation par une autre personne ou un autre processus.") },
            { 3212,
                QStringLiteral(
                    "Impossible de verrouiller la table '|' ; actuellement utilisée par l'utilisateur "
                    "'|' sur l'ordinateur '|'.") },
            { 3218, QStringLiteral("Mise à jour impossible ; actuellement verrouillé.") },
            { 3219, QStringLiteral("Opération non valide.") },
            { 3251, QStringLiteral("L'opération n'est pas supportée par ce type d'objet.") },
            { 3260,
                QStringLiteral("Mise à jour impossible ; actuellement verrouillé par l'utilisateur '|' sur "
                               "l'ordinateur '|'.") },
            { 3261,
                QStringLiteral(
                    "La table '|' est verrouillée exclusivement par l'utilisateur '|' sur l'ordinateur "
                    "'|'.") },
            { 3262,
                QStringLiteral(
                    "Impossible de verrouiller la table '|' ; actuellement utilisée par l'utilisateur "
                    "'|' sur l'ordinateur '|'.") },
            { 3263, QStringLiteral("Base de données non valide pour ce verrouillage.") },
            { 3265, QStringLiteral("Élément non trouvé dans cette collection.") },
            { 3270, QStringLiteral("Propriété non trouvée.") },
            { 3301, QStringLiteral("Opération non valide sur cet objet : |.") },
            { 3314,
                QStringLiteral(
                    "Le champ '|' ne peut pas contenir une valeur Null car la propriété Required de "
                    "ce champ est True. Entrez une valeur dans ce champ.") },
            { 3315, QStringLiteral("Le champ '|' ne peut pas être une chaîne de longueur nulle.") },
            { 3343, QStringLiteral("Format de base de données '|' non reconnu.") },
            { 3367,
                QStringLiteral(
                    "Impossible d'ajouter. Un objet portant ce nom existe déjà dans la collection.") },
            { 3371, QStringLiteral("Impossible de trouver la table ou la contrainte '|'.") },
            { 3420, QStringLiteral("Objet non valide ou n'est plus défini.") },
            { 3421, QStringLiteral("Erreur de conversion de type de données.") },
            { 3624,
                QStringLiteral("Impossible de lire l'enregistrement ; actuellement verrouillé par un autre "
                               "utilisateur sur l'ordinateur '|'.") },
        };
        return t;
    }

} // namespace

QString descriptionJet(int numero, const QStringList& args)
{
    // A read lock whose holder is unknown names no workstation: an empty name would read as
    // one to those who look for "ordinateur '...'".
    if (numero == 3624 && (args.isEmpty() || args.first().isEmpty()))
        return QStringLiteral(
            "Impossible de lire l'enregistrement ; actuellement verrouillé par un autre utilisateur.");
    const QString modele = textes().value(numero);
    if (modele.isEmpty()) return vb::Erreur::descriptionStandard(numero);
    QString r;
    int n = 0;
    for (QChar c : modele) {
        if (c == QLatin1Char('|'))
            r += n < args.size() ? args.at(n++) : QString();
        else
            r += c;
    }
    return r;
}

void leveJet(int numero, const QStringList& args)
{
    throw vb::Erreur(numero, descriptionJet(numero, args), QStringLiteral("DAO"));
}

namespace {

    bool tropComplexe(const QString& message)
    {
        static const char* const limites[] = { "Expression tree is too large",
            "too many terms in compound SELECT", "at most 64 tables in a join", "parser stack overflow",
            "too many arguments on function", "too many columns in" };
        for (const char* l : limites)
            if (message.contains(QLatin1StringView(l), Qt::CaseInsensitive)) return true;
        return false;
    }

} // namespace

void leveSqlite(sqlite3* db, int rc, const QString& contexte, bool ecriture, const QString& detenteur)
{
    const int primaire = rc & 0xff;
    const int etendu = db ? sqlite3_extended_errcode(db) : rc;
    switch (primaire) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (!ecriture) leveJet(3624, { detenteur });
        if (detenteur.isEmpty()) leveJet(3218);
        leveJet(3260, { QStringLiteral("Admin"), detenteur });
    case SQLITE_CONSTRAINT:
        if (etendu == SQLITE_CONSTRAINT_NOTNULL) {
            // "NOT NULL constraint failed: T.Champ"
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            leveJet(3314, { msg.section(QLatin1Char('.'), -1) });
        }
        leveJet(3022);
    case SQLITE_READONLY:
        leveJet(3027);
    case SQLITE_NOTADB:
        leveJet(3343, { contexte });
    case SQLITE_CANTOPEN:
        leveJet(3024, { contexte });
    case SQLITE_CORRUPT:
        leveJet(3049, { contexte });
    case SQLITE_FULL:
    case SQLITE_IOERR:
        throw vb::Erreur(
            3043, QStringLiteral("Erreur de disque ou de réseau (%1).").arg(contexte), QStringLiteral("DAO"));
    default:
        break;
    }
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::number(rc);
    // A VB function of the dialect failed (13, 11, 94...): the business code sees VB's error.
    int numero = 0;
    QString description;
    if (jetsql::erreurDeFonction(msg, numero, description))
        throw vb::Erreur(numero, description, QStringLiteral("DAO"));
    // SQLite's own bounds on a statement (expression depth, terms of a UNION, tables of a join,
    // its parser's stack) are Jet's "query too complex".
    if (primaire == SQLITE_ERROR && tropComplexe(msg))
        throw vb::Erreur(3360, jetsql::texteErreurJet(3360, QString()), QStringLiteral("DAO"));
    throw vb::Erreur(
        3000, descriptionJet(3000, { msg }) + QStringLiteral(" ") + contexte, QStringLiteral("DAO"));
}

} // namespace dao
