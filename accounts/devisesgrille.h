#pragma once
// The currencies window's rules, without the window: one line a currency with its rate ("Cours")
// and its value of one euro in force at the window's update date; which cells of a line can be
// typed, the checks when a cell or a line is left, and the writes of DeviseE and DeviseL.
//
// A currency is 'out' (a foreign currency whose rate moves) or 'in' (a national currency of the
// euro zone, whose value of one euro is fixed from its official switch date; declaring it is
// one-way). The window keeps its lines here, hands each edited cell over before it calls a rule,
// and reads back the values, the cells' styles and where the cursor must go:
//
//     accounts::GrilleDevises grille(dateMaj);
//     grille.ChargeDevises();
//     grille.courante = 2; grille.LigneGotFocus();
//     grille.ligne().val = "1.25";
//     if (!grille.LigneLostFocus()) ... stay on the line, at grille.colonneDemandee ...
//
// Rows of DeviseL are dated: the rate in force at a date is the last row dated on or before it.

#include "platform/vb/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace accounts {

// The grid's columns, by identifier.
namespace colonnes_devise {
    inline const QString Code = QStringLiteral("CODE");
    inline const QString Nom = QStringLiteral("NOM");
    inline const QString Symb = QStringLiteral("SYMB");
    inline const QString Note = QStringLiteral("NOTE");
    inline const QString In = QStringLiteral("IN");
    inline const QString Val = QStringLiteral("VAL");
    inline const QString ValEuro = QStringLiteral("VALEURO");
    inline const QString DateIn = QStringLiteral("DATEIN");
} // namespace colonnes_devise

// One line of the grid as texts. The o... members hold the values as last loaded or written:
// the line is changed when the switch date, the rate, the euro value or the 'in' flag differs.
struct LigneDevise
{
    QString code;
    QString nom;
    QString symbole;
    QString note;
    QString in; // "O", "N", or "" on a line without a code
    QString dateIn; // "dd/mm/yy" or ""
    QString val; // "" stands for 0
    QString valeuro;
    QString oIn, oDateIn, oVal, oValeuro;

    bool modifiee() const;
    bool estIn() const { return in == QLatin1String("O"); }
    // The o... members take the values shown.
    void fixe();
    // The value of a column ("" for an unknown one), and its change.
    QString valeur(const QString& colonne) const;
    void definit(const QString& colonne, const QString& valeur);
};

// The company's currencies at an update date, as the currencies window edits them.
class GrilleDevises
{
public:
    explicit GrilleDevises(vb::DateVB dateMaj);

    vb::DateVB dateMaj() const { return m_dateMaj; }

    QList<LigneDevise> lignes;
    int courante = 0; // index in lignes
    LigneDevise& ligne() { return lignes[courante]; }

    // Which cells of the current line can be typed (true) or are read-only (false).
    QHash<QString, bool> editables;
    bool editable(const QString& colonne) const { return editables.value(colonne, false); }
    // Set by a refusal: the column the cursor must go to ("" where it is), the complement zone
    // to open so that the switch date can be typed.
    QString colonneDemandee;
    bool complementDemande = false;

    // Every currency but the euro, with the rate and euro value in force at the update date;
    // makes sure of the franc and the euro rows first.
    void ChargeDevises();

    // The cells of the current line that can be typed, given the code (column CODE) or the 'in'
    // flag (column IN) being typed. The code cell itself is the window's: typed only on a line
    // without a code.
    void StylesLigneDevise(const QString& colonne, const QString& valeur);
    // The cursor enters the line: its cells are set for its code.
    void LigneGotFocus();
    // The cursor enters a cell: its value is kept, and an empty switch date is offered the day
    // after the franc cut-off.
    void CelluleGotFocus(const QString& colonne);
    // The cursor leaves a cell; false keeps it there. `passeOutre`: the focus goes to the quit or
    // delete button, or the grid leaves on its own (nothing checked). `erreurSaisie`: the
    // editor's message for an invalid input ("" when valid).
    bool CelluleLostFocus(const QString& colonne, bool passeOutre = false, const QString& erreurSaisie = {});
    // The cursor leaves the line; false keeps it there. An accepted line is written.
    bool LigneLostFocus(bool passeOutre = false);

    // Writes the current line (DeviseE, and its DeviseL row at the date it applies from) in one
    // workstation transaction; false when nothing was written (the user was told).
    bool MajOk();
    // A change of the current line's rate or euro value from `date`: refused when entries of the
    // history or closed entries use the currency; otherwise, after the user agreed, the line is
    // written and the currency's entries from that date (up to its next rate) are converted, in
    // one transaction. True when applied.
    bool ControleCoursDevise(const vb::DateVB& date);

    // Whether the current line's currency may go (asks the user); the euro and the franc never.
    bool DeviseSupprimable();
    // Removes the currency's rates and its row in one transaction; true on success.
    static bool SupprimeLignesDevise(const QString& code);

    // The date from which a written line's rate applies: the update date, or the switch date of
    // an 'in' currency already switched at that date.
    vb::DateVB dateCours(const LigneDevise& l) const;

private:
    bool euroRegitLigne(const LigneDevise& l) const;
    bool ecritLigne(const LigneDevise& l, const vb::DateVB& date);
    bool refuseLigne(const QString& texte, const QString& titre, const QString& colonne);

    vb::DateVB m_dateMaj;
    QString m_valeurEntree; // the current cell's value when it got the focus
};

// ---------------------------------------------------------------- the currency in the entries

// Deletion: asks the confirmation, then refuses a currency used by the vouchers or by their
// history. True when the currency may go.
bool DeviseSupprimableEcritures(const QString& code);

// A change of rate from `debut` (to `fin` excluded, Empty: no end): refuses a currency used by
// the history or by closed vouchers of that period; asks before the vouchers are brought into
// line. True when the change may go on; `aConvertir` tells whether vouchers are to be converted.
bool ControleDeviseEcritures(const QString& code, const vb::DateVB& debut, const vb::Variant& fin, bool& aConvertir);

// Converts the lines of the currency's vouchers of the period at the rate now in DeviseL and
// books each voucher's difference on an "Ecart de conversion" line (debit on the account of the
// preference L11, credit on L12). Runs inside the caller's transaction; errors reach it.
void ConvertitEcrituresDevise(const QString& code, const vb::DateVB& debut, const vb::Variant& fin);

} // namespace accounts
