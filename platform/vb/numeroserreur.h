#pragma once
// The numbers of VB's run-time errors the code raises or traps, by name; their French texts are
// Erreur::descriptionStandard's.

namespace vb {

inline constexpr int ErrAppelIncorrect = 5; // "Appel de procédure ou argument incorrect"
inline constexpr int ErrDepassement = 6; // "Dépassement de capacité"
inline constexpr int ErrMemoireInsuffisante = 7;
inline constexpr int ErrIndiceHorsSelection = 9; // "L'indice n'appartient pas à la sélection"
inline constexpr int ErrDivisionParZero = 11;
inline constexpr int ErrTypeIncompatible = 13;
inline constexpr int ErrInterruption = 18; // "Interruption par l'utilisateur"
inline constexpr int ErrPileInsuffisante = 28; // "Espace pile insuffisant"
inline constexpr int ErrInterne = 51; // "Erreur interne"
inline constexpr int ErrFichierIntrouvable = 53;
inline constexpr int ErrAccesFichier = 75; // "Erreur d'accès au chemin/fichier"
inline constexpr int ErrPermissionRefusee = 70;
inline constexpr int ErrCheminIntrouvable = 76;
inline constexpr int ErrObjetNonDefini = 91; // "Variable objet ou variable bloc With non définie"
inline constexpr int ErrModeleChaine = 93; // "Modèle de chaîne incorrect"
inline constexpr int ErrNullIncorrect = 94; // "Utilisation incorrecte de Null"
inline constexpr int ErrElementDeGroupeAbsent = 340; // "L'élément de groupe de contrôles n'existe pas"
inline constexpr int ErrPasUnTableau = 343; // "L'objet n'est pas un tableau"
inline constexpr int ErrDejaCharge = 360; // "Objet déjà chargé"
inline constexpr int ErrElementDeConception = 362; // a control array element placed at design time cannot be unloaded
inline constexpr int ErrObjetDecharge = 364; // "L'objet a été déchargé"
inline constexpr int ErrValeurPropriete = 380; // "Valeur de propriété non valide"
inline constexpr int ErrIndicePropriete = 381; // a property array index not valid
inline constexpr int ErrLectureSeule = 383; // a property read only
inline constexpr int ErrDejaAffichee = 400; // a form already shown cannot be shown modal
inline constexpr int ErrNonModaleSousModale = 401; // a modeless form while a modal one is shown
inline constexpr int ErrCreationObjet = 429; // "Un composant ActiveX ne peut pas créer un objet"
inline constexpr int ErrMethodeNonGeree = 438; // "Propriété ou méthode non gérée par cet objet"
inline constexpr int ErrNombreArguments = 450; // "Nombre d'arguments incorrect ou affectation de propriété incorrecte"
inline constexpr int ErrCleDejaAssociee = 457; // a key already associated with an element of the collection
// The common controls' numbers (lists, tree views, status bars, tabs).
inline constexpr int ErrIndiceHorsLimites = 35600;
inline constexpr int ErrElementIntrouvable = 35601;
inline constexpr int ErrCleEnDouble = 35602; // a key already held by the collection

} // namespace vb
