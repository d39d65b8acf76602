#pragma once
// The ECR files of an ECX file: its entry lines in the fixed-width layout that the import of
// other programs' files reads back, one file per journal, "ecr" + the journal's code on four
// characters + ".dat", in the sub-folder "ecr" of a folder. Each line is 920 characters and CR LF,
// in Windows-1252:
//
//     reference 1-8, account 9-17, date 18-23 (DDMMYY), label 24-83, debit 84-103, credit 104-123,
//     due dates 124-383 (up to 10: DDMMYY and a blank + 19 characters of amount), analytic split
//     384-783 (up to 10: post on 20 and amount on 20), currency 784-791, its rate 792-811,
//     voucher label 812-871, new voucher "1" 872, quantity 873-887, unit 888-890, due dates "1" 891.
//
// The debit or credit is the line's company amount (MONTANTREF) in a voucher of the company's
// currency, whose lines carry a currency amount (MONTANT) of 0; once a line of the voucher carries
// a currency amount, the voucher's lines give their currency amount, which the import converts at
// the voucher's rate. Numbers are right-aligned, with the workstation's decimal separator. The
// ECX file is streamed: memory stays flat whatever its size.

#include <QString>

namespace exchange {

inline constexpr int kLongueurLigneECR = 920;

// The sub-folder the ECR files go into, which the export wizard's preview and "open the folder"
// read back: one spelling, as the file system of a workstation may tell case apart.
inline const QString DossierFichiersECR = QStringLiteral("ecr");

// Writes the ECR files of the ECX file into `dossier`/ecr/ (a workstation path). False with the
// reason when the file cannot be read or is not ECX, a journal's code does not fit a file name of
// four characters, a line carries more due dates or analytic entries than the layout holds (the
// reason names the journal, the voucher and the line), or a file cannot be written; the files of
// this run are then removed.
bool EcritFichiersECR(const QString& fichierEcx, const QString& dossier, QString* raison = nullptr);

// The name of a journal's ECR file ("ecrVE  .dat"); "" when the code does not fit.
QString NomFichierECR(const QString& journal);

} // namespace exchange
