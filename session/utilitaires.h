#pragma once
// Small services of the shell: the lists of recently used files of the import and export
// wizards (ten at most per wizard, in the company's Ste.ini under "FILE0" to "FILE9"), the
// question asked when a company was created by an older version of the program, and the hook
// asked before a company is deleted.

#include <QString>

namespace session {

// The wizards' sections.
inline const QString SectionIntegreEcritures = QStringLiteral("INTEGREECRITURES");
inline const QString SectionIntegreBalance = QStringLiteral("INTEGREBALANCE");
inline const QString SectionExportBalance = QStringLiteral("EXPORTBALANCE");

// The choice list of a section: each file followed by ";", then "Autre fichier ... "; or the
// single entry "Choisir un fichier ... " when none is listed.
QString ListeFichiersRecents(const QString& section);
// Puts the file at the head of the list (names compared exactly).
void AjouteFichierRecent(const QString& section, const QString& fichier);

// "Réorganiser" gives true; any other answer sets EtatDossier to 1 and gives false.
bool DemandeReorganisation();

// Asked by the company list before it deletes a company: always true.
bool SuppressionDossierPermise(const QString& code);

} // namespace session
