#include "platform/vb/erreur.h"

#include <QHash>

namespace vb {

Erreur::Erreur(int numero, QString description, QString source)
    : m_numero(numero)
    , m_description(description.isEmpty() ? descriptionStandard(numero) : std::move(description))
    , m_source(std::move(source))
    , m_what(QStringLiteral("Erreur %1 : %2").arg(m_numero).arg(m_description).toUtf8())
{
}

QString Erreur::descriptionStandard(int numero)
{
    static const QHash<int, QString> textes {
        { 3, QStringLiteral("Return sans GoSub") },
        { 5, QStringLiteral("Appel de procédure ou argument incorrect") },
        { 6, QStringLiteral("Dépassement de capacité") },
        { 7, QStringLiteral("Mémoire insuffisante") },
        { 9, QStringLiteral("L'indice n'appartient pas à la sélection") },
        { 10, QStringLiteral("Ce tableau est fixe ou temporairement verrouillé") },
        { 11, QStringLiteral("Division par zéro") },
        { 13, QStringLiteral("Type incompatible") },
        { 14, QStringLiteral("Espace de chaîne insuffisant") },
        { 16, QStringLiteral("Expression trop complexe") },
        { 17, QStringLiteral("Impossible d'effectuer l'opération requise") },
        { 18, QStringLiteral("Interruption par l'utilisateur") },
        { 20, QStringLiteral("Reprendre sans erreur") },
        { 28, QStringLiteral("Espace pile insuffisant") },
        { 35, QStringLiteral("Sub ou Function non définie") },
        { 48, QStringLiteral("Erreur de chargement de la DLL") },
        { 51, QStringLiteral("Erreur interne") },
        { 52, QStringLiteral("Nom ou numéro de fichier incorrect") },
        { 53, QStringLiteral("Fichier introuvable") },
        { 54, QStringLiteral("Mode d'accès au fichier incorrect") },
        { 55, QStringLiteral("Fichier déjà ouvert") },
        { 57, QStringLiteral("Erreur d'entrée/sortie sur périphérique") },
        { 58, QStringLiteral("Ce fichier existe déjà") },
        { 59, QStringLiteral("Longueur d'enregistrement incorrecte") },
        { 61, QStringLiteral("Disque plein") },
        { 62, QStringLiteral("L'entrée dépasse la fin de fichier") },
        { 63, QStringLiteral("Numéro d'enregistrement incorrect") },
        { 67, QStringLiteral("Trop de fichiers") },
        { 68, QStringLiteral("Périphérique non disponible") },
        { 70, QStringLiteral("Permission refusée") },
        { 71, QStringLiteral("Disque non prêt") },
        { 74, QStringLiteral("Impossible de renommer avec un lecteur différent") },
        { 75, QStringLiteral("Erreur d'accès au chemin/fichier") },
        { 76, QStringLiteral("Chemin d'accès introuvable") },
        { 91, QStringLiteral("Variable objet ou variable bloc With non définie") },
        { 92, QStringLiteral("Boucle For non initialisée") },
        { 93, QStringLiteral("Modèle de chaîne incorrect") },
        { 94, QStringLiteral("Utilisation incorrecte de Null") },
        { 321, QStringLiteral("Format de fichier incorrect") },
        { 340, QStringLiteral("L'élément de groupe de contrôles n'existe pas") },
        { 343, QStringLiteral("L'objet n'est pas un tableau") },
        { 360, QStringLiteral("Objet déjà chargé") },
        { 364, QStringLiteral("L'objet a été déchargé") },
        { 380, QStringLiteral("Valeur de propriété non valide") },
        { 401,
            QStringLiteral(
                "Impossible d'afficher une feuille non modale lorsqu'une feuille modale est affichée") },
        { 424, QStringLiteral("Objet requis") },
        { 429, QStringLiteral("Un composant ActiveX ne peut pas créer un objet") },
        { 438, QStringLiteral("Propriété ou méthode non gérée par cet objet") },
        { 440, QStringLiteral("Erreur Automation") },
        { 450, QStringLiteral("Nombre d'arguments incorrect ou affectation de propriété incorrecte") },
        { 32755, QStringLiteral("Annulation sélectionnée") },
    };
    return textes.value(numero, QStringLiteral("Erreur définie par l'application ou par l'objet"));
}

void leveErreur(int numero, const QString& description, const QString& source)
{
    throw Erreur(numero, description, source);
}

} // namespace vb
