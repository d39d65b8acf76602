/*
 * Turns an error number into the advice shown to the user and a flag saying whether the error is
 * fatal. ConseilPourErreur treats the subscript error first, because its text can be replaced by
 * one from the shared messages, then looks the number up in a hash built from a list of grouped
 * entries. A number found in neither place falls back on the description given by the caller.
 * Results are returned by value, so a caller can change its copy without touching the table.
 */
#include "core/conseilerreur.h"

#include "core/etat.h"
#include "platform/vb/numeroserreur.h"

#include <QHash>
#include <initializer_list>

namespace core {

namespace {

    // One advice shared by several error numbers. The number list doesn't own its elements: they
    // live as long as the local array of entries, so an Entree must not be kept after the table is
    // built.
    struct Entree
    {
        std::initializer_list<int> numeros;
        const char* texte;
        // False for just three groups: end of file (626), no current record (3021) and the record
        // locks (3046, 3186 and the others beside them).
        bool fatal;
    };

    // Used when the messages hold no text of their own for the subscript error. The '@' marks stay
    // in the string as they are; nothing here splits on them.
    const QString kIndice = QStringLiteral("Cette erreur peut provenir d'un problème sur les colonnages@"
                                           "des tableaux de saisie.@"
                                           "Contactez le Service Technique afin qu'il vous fasse parvenir@"
                                           "un fichier de retour à l'origine de ces tableaux.@"
                                           "(état d'origine à la création du dossier).@@"
                                           "Cette erreur est due à des problèmes d'environnement.");

    const QHash<int, ConseilErreur>& table()
    {
        // Built on the first call and kept until the program ends; C++ runs this initialisation
        // once even if several threads arrive together. After that the hash is const, so looking
        // up needs no lock.
        static const QHash<int, ConseilErreur> conseils = [] {
            const Entree entrees[] = {
                { { 5 }, "Type incompatible.@@Si le problème persiste, contactez le service technique.",
                    true },
                { { 7 },
                    "Mémoire insuffisante.@@"
                    "La machine n'a plus assez de ressources pour faire fonctionner le produit.@"
                    "Fermez les applications.@"
                    "Supprimez les fichiers temporaires de Windows (*.tmp)@"
                    "et redémarrez votre ordinateur.@@"
                    "Note: Certaines versions de Windows gèrent mieux les@"
                    "ressources que d'autres systèmes d'exploitations.@",
                    true },
                { { 53, 623 }, "Fichier non trouvé.", true },
                { { 57, 3040 }, "Problème de lecture ou d'écriture.", true },
                { { 61, 3026, 3183 },
                    "Votre disque ou votre répertoire est saturé.@Libérez de la place sur votre disque.",
                    true },
                { { 67, 75, 3025, 3037, 3042, 3048 },
                    "Vérifiez le nombre de fichier définis dans votre config.sys (Files = xx),"
                    "@ ou bien limitez le nombre d'applications en cours.",
                    true },
                { { 70 },
                    "Accès non autorisé.@@"
                    "Vous avez essayé d'écrire sur un disque protégé@"
                    "en écriture ou d'accéder à un fichier verrouillé@"
                    "par un autre processus. Attendez que l'autre processus@"
                    "ait libéré le fichier avant de l'ouvrir.",
                    true },
                { { 71 }, "Disque non prêt.", true },
                { { 321, 639, 640, 3015, 3041, 3265 },
                    "La structure des fichiers est incompatible avec cette version."
                    "@Veuillez lancer la procédure de réorganisation des fichiers.",
                    true },
                { { 367 },
                    "Cette erreur est due à une mauvaise version d'un fichier système@"
                    "utilisé par notre logiciel.@"
                    "Si vous avez installé un autre logiciel récemment, il se peut@"
                    "que les 2 logiciels soient en conflit.@"
                    "Essayez de réinstaller notre logiciel, ou contactez@"
                    "votre revendeur afin de résoudre ce conflit.",
                    true },
                { { 607, 3160 }, "Fichier non ouvert.", true },
                { { 626 }, "Fin de fichier.", false },
                { { 627, 630, 632, 636, 3020, 3023, 3027, 3034 }, "Opération non autorisée.", true },
                { { 3021 }, "Pas d'enregistrement courant.", false },
                { { 3036 },
                    "Votre base a atteint sa taille maximale.@Veuillez réaliser une purge de vos données.",
                    true },
                { { 3043 },
                    "Impossible de lire ou d'écrire@@"
                    "Erreur mettant en évidence un problème sur votre réseau.@"
                    "Vérifiez les connexions, les cartes réseaux...@"
                    "De nombreux cas ont révélé qu'une homogénéité du@"
                    "matériel réduisait la présence possible de ces erreurs.@",
                    true },
                { { 3046, 3186, 3187, 3188, 3189, 3211, 3212, 3218 },
                    "L'enregistrement a déjà été réservé. Opération rejetée.@"
                    "Attendez que l'enregistrement soit libre.@",
                    false },
                { { 3050 }, "Sortez de l'application, SHARE.EXE n'a pas été chargé.", true },
                { { 3052 },
                    "Le nombre de fichiers vérouillés définis par SHARE@est incorrect. Vérifier le paramètre "
                    "/L",
                    true },
                { { 3056 }, "La base ne peut être réparée.@Restaurez votre dernière sauvegarde.", true },
            };
            QHash<int, ConseilErreur> resultat;
            for (const Entree& entree : entrees) {
                // Spreads each group into one hash entry per number, so 61, 3026 and 3183 give the
                // same full-disk advice. insert replaces an existing key: a number added to a
                // second group would silently take the later text and flag. The texts are decoded
                // as UTF-8, so the source must stay in that encoding for the accents to come out
                // right.
                for (int numero : entree.numeros)
                    resultat.insert(numero, ConseilErreur { QString::fromUtf8(entree.texte), entree.fatal });
            }
            return resultat;
        }();
        return conseils;
    }

} // namespace

ConseilErreur ConseilPourErreur(int numero, const QString& description)
{
    if (numero == vb::ErrIndiceHorsSelection) {
        // Read at each call rather than stored in the table, so a text loaded or changed after the
        // first error is still taken into account.
        const QString& indice = messages().MessageErreurIndice;
        return { indice.isEmpty() ? kIndice : indice, true };
    }
    // When the number is known, the table's text wins and the description is ignored. Searching by
    // iterator tells a missing number from an entry, where a plain value lookup would return a
    // default-built advice.
    const auto trouve = table().constFind(numero);
    if (trouve != table().constEnd()) return *trouve;
    // An unknown number is treated as fatal. A description "Echec" becomes "Echec.", and an empty
    // one gives the general sentence about files or hardware, so the user doesn't get a blank
    // message.
    return { (description.isEmpty() ? QStringLiteral("Problème de fichiers ou de matériel") : description)
            + QLatin1Char('.'),
        true };
}

} // namespace core
