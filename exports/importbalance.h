#pragma once
// The accountant's closing balance brought in as the previous year's totals: the ";" file read
// (Windows-1252, a line ended by CR LF or CR alone, at most 4 KB a line and 64 MB a file), each
// line judged on its own (account of 9 characters not of classes 6 or 7, label, debit, credit,
// kept at its net balance), then every account's N-1 amounts written as the account object
// writes them (server::MajReportsN1EnLot for the accounts that take nothing else, the object for
// the others), and the difference put on the suspense
// account of preference J10, all in one workstation-wide transaction: whole or not at all.
//
//     const exports::LectureBalance l = exports::LitFichierBalance(chemin);  // the preview
//     const exports::ResultatImportBalance r = exports::ImporteBalance(chemin); // the run

#include "platform/vb/variant.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>

namespace exports {

inline constexpr qsizetype LongueurMaxLigneBalance = 4096;
inline constexpr qint64 TailleMaxFichierBalance = qint64(64) << 20;

// One line of the file: account, label, debit, credit. A rejected line has all four empty; an
// accepted one the trimmed account, the label of 30 characters and its net amounts as numbers in
// the convention's form (one of them "0").
struct LigneBalance
{
    QString compte, libelle, debit, credit;
    vb::Currency montantDebit, montantCredit;
    bool acceptee() const { return !compte.isEmpty(); }
};

// Splits the line at its first three ";" (none of the three fields empty; the fourth runs to the
// end, its last character dropped when it is no digit), then checks it (ControleLigne).
LigneBalance DecoupeLigne(const QString& ligne);
// The checks of a split line; a rejected line comes back empty.
LigneBalance ControleLigne(LigneBalance ligne);

struct LectureBalance
{
    QList<LigneBalance> lignes; // the accepted lines, in file order
    QString erreur; // "" when read whole, else the message ("!#...") saying why nothing is taken
};
// The file's accepted lines; a line over 4 KB is refused with its number, a file over 64 MB or
// unreadable refused whole.
LectureBalance LitBalance(const QByteArray& contenu);
// The bytes the open device holds, never more than the bound allows.
LectureBalance LitBalance(QIODevice& fichier);
LectureBalance LitFichierBalance(const QString& chemin);

// The lines the import writes: an account on two lines keeps the later line's amounts, at the
// place of its first line.
QList<LigneBalance> LignesRetenues(const QList<LigneBalance>& lignes);

struct TotauxBalance
{
    vb::Currency debit, credit;
    bool debordement = false; // the sums do not fit the currency type
};
TotauxBalance Totaux(const QList<LigneBalance>& lignes);

// The information message of an unbalanced file, naming the suspense account.
QString MessageDesequilibre(const QString& compteAttente);

struct ResultatImportBalance
{
    bool ecrit = false; // every account written and committed
    long comptes = 0; // the accounts written
    QString compteEnEchec; // the account whose update failed, when one did
};
// The run on the file's kept lines. Told to the user: a file that cannot be read, an unbalanced
// file (the suspense account named; refused before any write when J10 is empty), an account
// that cannot be written (named; everything is rolled back). PAFFN1 is "N" during the account
// updates and back to its value before the suspense update and on every way out.
// `progression` gets (accounts written, accounts to write) every 20 accounts and at the end.
ResultatImportBalance ImporteBalance(const QString& chemin, const std::function<void(long, long)>& progression = {});

} // namespace exports
