#pragma once
// QIF bank files: the movements of a bank account as a bank or a home-banking program writes
// them, in Windows-1252:
//
//     !Type:Bank
//     D15/03/2008          date, day first; "15/03/08" and "15/03'08" too
//     T-1 234,56           amount, a deposit positive ("," or "." as decimal separator)
//     N1234567             cheque number
//     PPrélèvement EDF      payee
//     MFacture 03/08       memo
//     ^                    end of the movement
//
// ImportFichierQIF reads a file into Releve under the journal's bank account number (CompteBqe):
// record code 4, Traite 0. The file is read whole first: a file with a fault anywhere imports
// nothing, and the movements of a good one are written in one transaction.

#include "platform/vb/variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lettering {

// Bounds of what is read.
inline constexpr qint64 TailleMaxQIF = 8 * 1024 * 1024;
inline constexpr int LongueurMaxLigneQIF = 1024;
inline constexpr int MouvementsMaxQIF = 100000;
// Faults listed one by one; the others are counted.
inline constexpr int ErreursListeesQIF = 100;

struct MouvementQIF
{
    vb::Variant date;
    vb::Currency montant; // a deposit positive, as the file gives it
    QString numero; // N
    QString tiers; // P
    QString memo; // M
};

struct LectureQIF
{
    QList<MouvementQIF> mouvements;
    // "Ligne n : ..." for each of the first ErreursListeesQIF faults met, then "... et N autres"
    // when there were more.
    QStringList erreurs;
    int nombreErreurs = 0; // every fault met, listed or not
    bool valide() const { return erreurs.isEmpty(); }
};

// Reads the bytes of a QIF bank file; every fault is listed with its line.
LectureQIF LitQIF(const QByteArray& octets);

// A QIF date: day, month, then a year of two or four digits after "/", "-", "." or "'"; Empty
// when the text is no such date.
vb::Variant DateQIF(const QString& texte);
// A QIF amount: blanks and thousands separators dropped, "," or "." as decimal separator.
bool MontantQIF(const QString& texte, vb::Currency& montant);

// Imports the file (a Windows path) for the journal; false when nothing was imported (the user
// was told why).
bool ImportFichierQIF(const QString& fichier, const QString& journal);

} // namespace lettering
