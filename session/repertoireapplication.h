#pragma once
// Where a product of the range is installed, and where its data are: the program folder each
// product records under the maker's key at start ("SOFTWARE\BRENNAC\ORVELIA\<publisher>\<range>"),
// else the folder of the program registered for a client's class, else the folder the user
// chooses (written back under the key); the data folder from that folder's PROJET.INI. The
// automation server finds its client programs with them.

#include <QString>
#include <optional>

namespace session {

// The maker's key of a publisher and a range, both in capitals and trimmed.
QString CleCheminProduit(const QString& editeur, const QString& gamme);

inline const QString TitreChoixRepertoireApplication = QStringLiteral(
    "Impossible de trouver le logiciel Zavovuzuziro. Veuillez sélectionner le répertoire ou il se trouve");

// The program folder of the product, ending with "\"; "" when none is known. `demande`: when the
// key names no existing folder, look at the program registered for "<codeClient>.clsprojet", then
// ask the user.
QString RepertoireApplication(
    const QString& editeur, const QString& gamme, bool demande = true, const QString& codeClient = QString());

// The data folder of the product ("UNC" of section "Chemin" of its PROJET.INI when that folder
// exists, else "Nom"), ending with "\". A new folder given replaces it and, when it exists, is
// written back under the entry read last.
QString DossierDonneesApplication(const QString& editeur, const QString& gamme, bool demande,
    const QString& codeClient, const std::optional<QString>& nouveau = std::nullopt);

} // namespace session
