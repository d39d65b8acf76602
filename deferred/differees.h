#pragma once
// The deferred entries: rows of EcrSimple typed one line per document in the purchase, sales and
// treasury entry windows, kept apart from the books until they are integrated into vouchers.
// This is what those windows decide without showing anything: the journal chosen, its rows
// loaded into lines and stored back, the groups of a head line and its linked lines, their totals,
// and the VAT and HT amounts proposed.
//
// Storing never drops a line silently: a line that cannot be stored (date outside the journal's
// open dates, no account or no amount) is named to the user and stays in the window's lines,
// while the others are written in one workstation-wide transaction.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace deferred {

// The face of an entry window: its journal type "A", "V" or "T".
enum class Face { Achats, Ventes, Tresorerie };
QString TypeJournal(Face face);

// One line of an entry window, one row of EcrSimple. On the treasury face `Compte`/`Montant` are
// the receipt and `CompteTva`/`MontantTva` the expense.
struct LigneSimple
{
    long Compteur = 0; // 0: never stored
    QString Reference;
    vb::Variant Date;
    QString Type = QStringLiteral("F"); // "F" invoice, "A" credit note
    QString LibManu;
    QString Compte;
    double Montant = 0;
    QString CompteTva;
    double MontantTva = 0;
    QString CompteHT;
    double MontantHT = 0;
    QString Devise;
    QString Commentaire;
    int LigneLiee = 0; // purchase/sales: the line number (from 1) of the group's head; 0 on a head

    // No account and every amount 0.
    bool vide() const;
};

// A journal chosen in an entry window, as the window keeps it.
struct JournalSaisie
{
    QString code;
    QString nom;
    QString type;
    vb::Variant premiereDate; // the first date open for entry
    vb::Variant derniereDate; // the end of the open fiscal years
    QString compteAttente; // the journal's suspense account, else the company's (J10)
    QString compteSolde; // treasury: the journal's balancing account
    QStringList comptesPredefinis; // its preset accounts, without gaps
    QString racines;
    // The list filters of the account columns: TTC (receipt), VAT (expense), HT.
    std::array<QString, 3> filtres;
};

// The checks of the journal field, in order: a code that does not exist (`inconnu`, nothing
// told: the window opens the journal list), a closed journal, a journal of another type; the
// refusal's message in `refus`.
struct ChoixJournal
{
    std::optional<JournalSaisie> journal;
    bool inconnu = false;
    QString refus;
};
ChoixJournal ChoisitJournal(const QString& code, Face face);

// The list filters of the account columns from the journal's roots ("" : the face's defaults).
std::array<QString, 3> FiltresComptes(Face face, const QString& racines);

// The rows of the journal in the window's order, each group's linked rows after its head with
// `LigneLiee` pointing at it (purchase/sales: Reference, Compteur; treasury: Compteur).
QList<LigneSimple> ChargeJournal(const QString& journal, Face face);

// Why a line cannot be stored; "" when it can.
QString MotifRefus(const QList<LigneSimple>& lignes, int ligne, const JournalSaisie& j, Face face);

struct ResultatEnregistrement
{
    bool arrete = false; // stopped before writing anything (the user was told or chose to correct)
    int ecrites = 0;
    QList<int> refusees; // the lines not stored (from 1), named to the user
};
// Stores the lines into EcrSimple under the journal: a line with a counter rewrites its row,
// a new line gets a row and its counter. Unbalanced groups stop everything when there is no
// suspense account or their TTC is below VAT+HT; a currency without a rate asks whether to
// correct. The other lines are written together or not at all.
ResultatEnregistrement EnregistreJournal(const JournalSaisie& j, QList<LigneSimple>& lignes, Face face);

// Deletes line `ligne` (from 1) and its stored row at once; a head takes its linked lines with it.
// The links of the lines below follow. False when the rows could not be deleted (nothing was).
bool SupprimeLigne(QList<LigneSimple>& lignes, int ligne);
// A blank line inserted at `ligne`: the links to heads at or below it follow them.
void InsereLigne(QList<LigneSimple>& lignes, int ligne);

// The head of a line (itself for a head) and the totals of its group: TTC of the head, VAT+HT
// of the head and of its linked lines.
int TeteDe(const QList<LigneSimple>& lignes, int ligne);
struct Cumul
{
    double ttc = 0;
    double tvaHt = 0;
    double ecart() const { return ttc - tvaHt; }
};
Cumul CumulMontant(const QList<LigneSimple>& lignes, int ligne);

// The VAT rate of an account as a fraction (TxTVA of PlanCp / 100); 0 when unknown.
double TauxTva(const QString& compte);
// The VAT of a line: on its HT amount when it has one, else, on a head, the VAT included in its
// TTC amount; rounded to the company's decimals.
double MontantTvaPropose(const LigneSimple& l, bool tete, double taux, int decimales);
// The HT amount proposed for a line's HT cell: what the group still lacks, or on a head whose
// VAT is TTC x rate, TTC / (1 + rate).
double MontantHtPropose(const QList<LigneSimple>& lignes, int ligne, double taux, int decimales);

// The reference proposed for a new head line under `ligne` - 1 (SIMP06): the next one after the
// reference of the line above, or of its head when that is a linked line.
QString ReferenceProposee(const QList<LigneSimple>& lignes, int ligne);

// The text of an automatic label for a code of 1 to `longueurMaxi` characters typed in the label
// followed by a blank; nothing when it is no such code.
std::optional<QString> LibelleAutomatique(const QString& saisie, int longueurMaxi);

// The preset accounts the pop-up lists in an account column, in order: on the purchase and sales
// faces those beginning with the column's root ("401"/"411" for the TTC account, "4456"/"4457" for
// the VAT, "6"/"7" for the HT); on the treasury face every one.
QStringList ComptesProposes(const QStringList& predefinis, const QString& colonne, Face face);

// The name of an account, "" when it does not exist or has none.
QString NomCompte(const QString& compte);
bool CompteExiste(const QString& compte);

} // namespace deferred
