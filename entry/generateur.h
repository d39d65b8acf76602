#pragma once
// The subscription voucher generator: one line of the subscriptions window (entry/abonnements.h)
// becomes, when marked "G", one voucher built from its model at the line's date, written in one
// workstation-wide transaction; "S" writes nothing; both then move the model's programme
// (`vDateProg`) on to the line's date, never back. "A" changes nothing.
//
// Everything the user is asked (the currency at that date, the balancing line) is asked before
// the transaction begins, so that no other workstation waits on an answer. After the commit each
// line goes to the analytic split window with its model line (written at once when the split
// passes its check, shown otherwise), then the due dates of the financial module are written: a
// voucher rolled back leaves neither behind.
//
//     entry::GenerateurAbonnements g;
//     for (const auto& l : lignes) g.GenereAbonnement(l);

#include "entry/abonnements.h"
#include "entry/calculmodele.h"
#include "entry/ecritures.h"

#include <QList>

namespace accounts {
class ClsPiece;
}

namespace entry {

enum class IssueAbonnement {
    Ignore, // "A", no date, or a model that cannot be read: nothing changed
    Genere, // the voucher written (or none when every amount was 0), the programme moved on
    Supprime, // "S": the programme moved on, nothing written
    Echec, // refused or failed: nothing written, the programme where it was
};

// A voucher prepared from a model, before it is written.
struct PieceGeneree
{
    EntetePiece entete;
    QList<LigneEcriture> lignes;
    QList<int> lignesModele; // the model line of each line (0 for the balancing line)
    vb::Currency solde, soldeDevise; // S and D: sums of side x amount
};

class GenerateurAbonnements
{
public:
    GenerateurAbonnements();
    ~GenerateurAbonnements();

    IssueAbonnement GenereAbonnement(const LigneAbonnement& ligne);

    // The amounts of the model loaded, line by line up to its first line without an account.
    QList<LigneModeleCalculee> EvalueModele(accounts::ClsPiece& modele);
    // The voucher of the model at `date` (lines of amount 0 left out), before balancing.
    PieceGeneree PrepareModele(accounts::ClsPiece& modele, const vb::Variant& date, const QString& reference);

private:
    bool equilibre(PieceGeneree& p, const QString& compteAttente);
    bool ecrit(PieceGeneree& p);
    void repartit(const PieceGeneree& p, accounts::ClsPiece& modele);
    void echeances(PieceGeneree& p);
    bool avanceProgramme(accounts::ClsPiece& modele, const vb::Variant& date);
};

} // namespace entry
