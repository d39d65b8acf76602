#pragma once
// Operations on Windows paths ("\" separators, folders usually written with a trailing "\"),
// files and folders. None raises: failures show as false, empty texts or unchanged values.

#include "platform/vb/variant.h"

#include <QString>
#include <cstdint>


namespace core {

// Existence tests: the path trimmed and one trailing "\" dropped; any error counts as absent.
bool FichierExisteBrut(const QString& chemin);
bool FichierExiste(const QString& chemin);
bool EstRepertoire(const QString& chemin);
bool DossierExiste(const QString& chemin);

QString AvecAntislash(const QString& chemin);
QString SansAntislash(const QString& chemin);
QString NomFichierSeul(const QString& chemin);
// With a "." anywhere, the part up to and including the last "\"; otherwise the path itself,
// taken as a folder.
QString CheminSansFichier(const QString& chemin);
// Up to and including the next-to-last "\"; empty with fewer than two.
QString CheminParent(const QString& chemin);
QString CheminCourt(const QString& chemin);
// "\\<this computer>\<share>\rest" as the local folder of the share followed by the rest.
QString CheminLocalPartage(const QString& chemin);
// Every occurrence, left to right and without overlap, with regard to case.
QString RemplaceTexte(const QString& texte, const QString& cherche, const QString& remplace);

// Creates the folder (given with its "\") after its missing parents; an existing folder is a
// failure.
bool CreeArborescence(const QString& dossier);
bool CreeDossierComplet(const QString& dossier);
bool CopieFichier(const QString& source, const QString& destination, bool creeDossier = false);
bool DeplaceFichier(const QString& source, const QString& destination);

// Text mode: the non-empty lines joined by CR LF, without a break after the last one. Raw
// mode: the file's bytes as text.
QString LitFichier(const QString& chemin, bool brut = false);
// Replaces the file by the value as one line followed by a line break.
void EcritFichier(const QString& chemin, const vb::Variant& valeur);

// Local dates; left unchanged when the file cannot be read.
void DatesFichier(const QString& chemin, vb::DateVB& creation, vb::DateVB& acces, vb::DateVB& ecriture);
// The last-write date; the empty date (0) when it cannot be read.
vb::DateVB DateFichier(const QString& chemin);
// A file time (100-nanosecond intervals since 01/01/1601, universal time) as a local date.
vb::DateVB DateDepuisHeureFichier(std::uint64_t heureFichier);

QString RepertoireFichiersCommuns();
QString RepertoireProgrammes();

// The filter a file dialog offers when the caller gives none.
QString FiltreDialogue(bool enregistrer, const QString& extension);

} // namespace core
