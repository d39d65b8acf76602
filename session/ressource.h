#pragma once
// The thin layer over the resource package (QorRes) through which the program reads its
// identity, behaviour keys, pictures and embedded files. Failures show a plain message (the
// operation, then the library's reason) and give false, 0 or an empty result; nothing raises.

#include "platform/vb/variant.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace session {

// Opens the package unless one is open (then true at once, whatever the path): the explicit
// path, else "<program>.ars" in the program folder, else "config.ars" there.
bool InitRessource(const QString& chemin = QString());
// The key's value (looked up without regard to case). When it cannot be read: the default,
// converted to text, when one is given (no message), else an empty text after the message.
QString LitCleRessource(const QString& cle, const std::optional<vb::Variant>& defaut = std::nullopt);
bool EcritCleRessource(const QString& cle, const QString& valeur);

int BitmapRessource(const QString& nom);
bool LibereBitmapRessource(int bitmap);
// The bytes of a bitmap handle (a picture file), which it releases; nothing for 0. The pictures
// themselves are the windows' (shell/fenetres/ressource.h).
QByteArray DonneesBitmapRessource(int bitmap);

// Negative on failure (-1 when no package is open).
qint32 TailleFichierRessource(const QString& nom);
// The stored file's bytes as text.
QString DonneesRessource(const QString& nom);
// Into a folder; an empty folder is the package's temporary working folder. Non-zero on success.
qint16 ExtraitFichierRessource(const QString& nom, const QString& dossier);
// The same with the stored files it depends on; the extracted file's path.
QString ExtraitAvecDependances(const QString& nom, const QString& dossier);
// Whether the open package holds the file; false without a message otherwise (no package open).
bool FichierRessourcePresent(const QString& nom);
// The package's temporary working folder, with its trailing "\".
QString DossierTravailRessource();

bool FermeRessource();
bool RessourceOuverte();

// Reads the identity keys into the program's start-up values (core::programme()); silent when
// the package cannot be opened; each missing key without a default shows the key message.
void LitIdentiteApplication();

// Deletes the relation named by the two texts joined, in this order, from the open company's
// database; nothing is said when there is none.
void SupprimeRelation(const QString& premier, const QString& second);

// The value preceded by n zeros, keeping its rightmost n characters (7 on 2 digits is "07").
QString NombreSurChiffres(qint32 valeur, qint16 chiffres);

// Closes the package without a message (tests).
void reinitialiseRessource();

} // namespace session
