#pragma once
// The recording of a VAT return once the return library has answered: the result file read as
// Windows-1252, the declaration's header and rubric values written with, when it has just become
// final, the marking of the movements it took, all in one workstation transaction; the unmarking,
// the deletion, and a stored declaration written back as a result file to be shown again.

#include "vat/declaration.h"

#include <QList>
#include <QString>

namespace vat {

// One rubric value of a result file.
struct ValeurResultat
{
    QString CodeImprime;
    QString CodeRubrique;
    QString Valeur;
    bool Force = false;
};

// The result file read whole: its bytes taken as Windows-1252 whatever its declaration names.
// vb::Erreur for a file missing, too large or not XML.
QList<ValeurResultat> LitResultatTVA(const QString& fichier);
inline constexpr qint64 TailleMaxResultatTVA = qint64(16) << 20;

// The declaration is final (rubric AADEFINITIVE: a number other than 0, or True). vb::Erreur
// when the file cannot be read or holds no AADEFINITIVE.
bool LitDeclarationDefinitive(const QString& fichier);

// Records the library's result for the declaration: its header (inserted or updated), Edition
// set to the final flag, every rubric value (updated in place, inserted when missing; dates in
// the date form), and, when it was not final before and the result says final, the marking of
// the movements it took; one workstation transaction. False, nothing written, when the result
// cannot be read or a write fails (told under "Erreur Enregistrement Ecritures").
bool EnregistreDeclaration(DeclarationCourante& declaration, const QString& fichier, bool etaitDefinitive);

// Writes the reference into the undeclared movements the declaration took (its voucher headers
// and register rows, then the headers of the entries of those rows). Inside the caller's
// transaction; errors reach the caller.
void MarqueDeclaration(const QString& reference);
// Gives the movements of that reference back the undeclared value, in one transaction; false on
// failure (told).
bool DemarqueDeclaration(const QString& reference);

// Deletes a declaration: header, rubric values, kept movements and its marks, in one
// transaction, written in the company's journal; false on failure (told).
bool SupprimeDeclaration(const QString& reference);

// A new result file (root RESULTATTVA) holding the stored values of the declaration; its full
// name. vb::Erreur on failure.
QString EcritResultatReedition(const QString& reference);

inline const QString ContexteEnregistrementTVA = QStringLiteral("Erreur Enregistrement Ecritures");

} // namespace vat
