#pragma once
// System services of the common module: temporary files, the platform's folders and profile
// file, folder paths, the free-space warning and the list of company folders. What sizes and
// places windows and controls is the windows layer's (core/fenetres/ecran.h).

#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// An empty file of a unique name in the temporary folder (the program folder when there is
// none), named after the first three characters of the prefix; its full name, "" on failure.
QString FichierTemp(const QString& prefixe);
QString RepertoireSysteme();
QString RepertoireWindows();
// A key of the platform's own profile file; with an empty key, the section's key names, each
// followed by a NUL character.
QString LitWinIni(const QString& section, const QString& cle);
void RazCleIni(const QString& fichierIni, const QString& section, const QString& cle);
// Creates the missing folders of a path from the root down; a network server is never created.
void CreeChemin(const QString& chemin);
// False when the data folder's drive is nearly full and the user chose to quit.
bool VerifPlaceDisque();
// The same decision for a number of free bytes (0 when unknown).
bool VerifPlaceDisque(double octetsLibres);
// The company folders of the data folder, each "code, TAB, company name", in name order; with
// sansOuverte, the open company's folder is left out. With avecIllisibles, a folder that holds
// company files but cannot be opened is listed too, with the reason in place of the name
// ("[Dossier illisible : fichier Ste.Dat absent]"); otherwise it is left out.
QStringList EntreesDossiers(bool sansOuverte, bool avecIllisibles = false);
// Why the company folder of that code cannot be opened; empty when it can, or when the folder
// holds no company file.
QString RaisonDossierIllisible(const QString& code);
// Loads the triggers when the open company is in its normal state. The triggers subsystem
// installs its loader; without one nothing is loaded.
void ChargeDeclencheursSiOuvert();
void installeChargeurDeclencheurs(std::function<void()> chargeur);

} // namespace core
