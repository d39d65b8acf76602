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
inline constexpr int ErrFichierIntrouvable = 53;
inline constexpr int ErrAccesFichier = 75; // "Erreur d'accès au chemin/fichier"
inline constexpr int ErrCheminIntrouvable = 76;
inline constexpr int ErrModeleChaine = 93; // "Modèle de chaîne incorrect"
inline constexpr int ErrNullIncorrect = 94; // "Utilisation incorrecte de Null"
inline constexpr int ErrValeurPropriete = 380; // "Valeur de propriété non valide"

} // namespace vb
