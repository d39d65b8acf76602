#pragma once
// The lines of payment terms (ModereglementL): up to five, each a percentage of the amount, a
// type of payment date, a number of days, a day of the month, a whole-months switch and a means
// of payment. What the record class ClsRgl does when a line's value changes, the checks before
// it writes, and the rules of the payment terms window's grid (which cells a type opens, with
// which defaults, and the tests of a cell left).
//
// Types of payment date: "C" cash, "N" net, "L" net on a day, "D" end of ten-day period, "F" end
// of month, "M" end of month on a day. Means: "C" cheque, "B" bank card, "E" cash, "P" direct
// debit, "V" transfer, "L" and "R" bills of exchange, "T" traite; a cash line takes only the first
// five.

#include <QString>
#include <array>

namespace accounts {

constexpr int LignesReglement = 5;

inline const QString TypesPaiement = QStringLiteral("&Comptant;&Net;Net &Le;Fin de &Décade;&Fin de Mois;Fin de &Mois Le");
inline const QString ModesPaiement = QStringLiteral(
    "&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;&L.C.R.;L.C.&R. papier;&Traite");
inline const QString ModesComptant = QStringLiteral("&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement");

struct LigneReglement
{
    double pour = 0; // single precision in the table
    QString typeP;
    QString modeP;
    int nj = 0;
    int jour = 0;
    bool moisEntier = false;
    bool operator==(const LigneReglement&) const = default;
};
using LignesDeReglement = std::array<LigneReglement, LignesReglement>;

// The record class's lets: a percentage of 0 blanks the line; "C" clears days, day and whole
// months, "N" the day, "D" sets whole months; days on a cash (or untyped) line make it net, no
// days on another line make it cash.
void AppliquePour(LigneReglement& l, double pour);
void AppliqueTypeP(LigneReglement& l, const QString& type);
void AppliqueNj(LigneReglement& l, int nj);

// The checks of the lines before the record is written: "" when they pass. A line with no days
// and a type other than cash; whole months with days not a multiple of 30 (the multiple below is
// proposed); the percentages not adding up to 100 (to 2 decimals).
QString ControleLignesReglement(const LignesDeReglement& lignes);

// ---------------------------------------------------------------- the window's grid

// The defaults of new lines, from the preferences MODRME, MODRJ, MODRNJ and MODRMP.
struct DefautsReglement
{
    QString moisEntier; // "O" or "N"
    int jour = 0;
    int nj = 0;
    QString modeP;
};

// One grid line as the rules see it: values as shown ("O"/"N" for whole months) and which
// cells may be typed.
struct LigneGrilleReglement
{
    double pour = 0;
    QString t;
    QString me;
    int nj = 0;
    int jour = 0;
    QString mp;
    bool tOuvert = true, meOuvert = true, njOuvert = true, jourOuvert = true, mpOuvert = true;
    QString formatMP = ModesPaiement + QStringLiteral(";#F");
    QString formatNJ = QStringLiteral("3.0;>1;B");
};

// Adapts the line to a type (empty: no type, the line empties and locks but its percentage).
void PrepareLigne(LigneGrilleReglement& l, const QString& type, const DefautsReglement& defauts);

// The refusal of a cell left, "" when it passes (messages with "!#", shown under "Erreur saisie").
QString ControleNombreJours(int nj, const QString& moisEntier, const QString& type);
QString ControleJourDuMois(int jour, const QString& type);

// What a new percentage cell proposes: the rest of 100 when the total is below it, else 0.
double PourcentagePropose(double total);
// The total brought to 2 decimals, as every change of a percentage keeps it.
double Total2(double total);

} // namespace accounts
