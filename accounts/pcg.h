#pragma once
// The standard chart of accounts, PCG.TXT of the data folder (read only): one entry a line,
//
//     number ! short label [\ long label] [~digit]
//
// in Windows-1252 with CR LF line ends; a line counts only when its line break follows it, and a
// line without "!" ends the file. A digit other than 0 after "~" marks an entry whose labels
// are given only when asked for. The window "Plan comptable général" (frmPcg) shows it as a
// tree; GetLibPCG gives the standard labels of an account number.
//
// The file lists its entries in descending order of numbers, so that the tree, built from the
// last line to the first, shows every entry before its sub-entries.

#include <QList>
#include <QString>

namespace accounts {

inline const QString FichierPcg = QStringLiteral("PCG.TXT");
constexpr int LongueurLibelleCourt = 30;
constexpr int LongueurLibelleLong = 90;

struct LignePcg
{
    QString numero;
    QString court; // the text after "!" up to "\" (or "~"), blanks removed, not yet cut
    QString long_; // the text after "\" up to "~", blanks removed; may be empty
    bool marquee = false;
};

// The usable lines of a chart file, in file order; none for a missing or empty file. With no
// path, PCG.TXT of the data folder.
QList<LignePcg> LitPcg(const QString& chemin = QString());

struct LibellesPcg
{
    QString court;
    QString long_;
};

// The standard labels of an account number: those of the longest entry of the chart that begins
// the number without its trailing zeros (401100 is looked up as 4011), whatever the order of the
// file. Both empty for a blank number, an unknown one, or a marked entry unless `tous`.
LibellesPcg GetLibPCG(const QString& compte, bool tous = false, const QString& chemin = QString());

// One entry of the tree, in the order the tree adds them (the last line of the file first).
struct EntreePcg
{
    QString texte; // the number, a blank and the short label (30 characters at most)
    int niveau = 0; // the number's length
    bool sousEntrees = false; // the next entries of the tree go deeper under it
};
QList<EntreePcg> EntreesArbrePcg(const QList<LignePcg>& lignes);

// The number an entry's text stands for: its text up to the first blank.
QString NumeroEntreePcg(const QString& texte);

} // namespace accounts
