#pragma once
// The analytic entry of one journal and one month as FrmSaisieAna edits it: the free analytic
// lines (`NumEcr` 0) and, on request, the lines tied to entry lines, held in memory until the
// validation writes every pending change (rows added, changed and deleted, the `FlAna` of the
// tied entry lines) in one workstation-wide transaction, or nothing.
//
// Free lines carry `Signe` 1, `Montant` the signed amount and `Sens` its side (1 debit, -1
// credit); lines are read as `Sens` x `Signe` x `Montant`. A tied line keeps its date and account
// (its entry line's); with "ANA100" "O" its amounts stay too and it cannot be deleted. Nothing is
// written in a closed month of the journal nor on a validated voucher. A tied line being changed
// holds its voucher (option 25) until the validation or the clearing of the entry.

#include "platform/vb/variant.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

namespace analytic {

struct LigneSaisieAna
{
    long Numero = 0; // EcrAna.Numero, 0 for a line not stored yet
    long NumEcr = 0; // the entry line of a tied line, 0 for a free one
    QString Poste, Reference, Compte, LibManu;
    vb::Variant Date; // Empty when not typed
    double Debit = 0, Credit = 0;

    bool liee() const { return NumEcr != 0; }
    // No post, reference, account or label and no amount.
    bool vide() const;
    bool operator==(const LigneSaisieAna& o) const;
};

class SaisieAna
{
public:
    enum class Colonne { Poste, Reference, Date, Compte, Debit, Credit, LibManu };

    explicit SaisieAna(bool ana100 = false);
    ~SaisieAna();
    SaisieAna(const SaisieAna&) = delete;
    SaisieAna& operator=(const SaisieAna&) = delete;

    // Loads the lines of `journal` dated in the month of `jour` (free ones; tied ones too with
    // `liees`), in date order. Pending changes are dropped and held vouchers released.
    void charge(const QString& journal, const vb::Variant& jour, bool liees);
    // Empties the entry (nothing loaded), releasing the held vouchers.
    void vide();

    const QString& journal() const { return m_journal; }
    const QList<LigneSaisieAna>& lignes() const { return m_lignes; }
    int nombre() const { return static_cast<int>(m_lignes.size()); }
    LigneSaisieAna ligne(int n) const; // n from 0; an empty line beyond the lines
    double totalDebit() const;
    double totalCredit() const;
    bool modifie() const; // something to write
    bool ana100() const { return m_ana100; }
    void setAna100(bool ana100) { m_ana100 = ana100; }

    // Whether the cell of line n may be typed: a tied line's date and account never, its amounts
    // not with "ANA100" "O".
    bool modifiable(int n, Colonne c) const;
    // Holds the voucher of tied line n (option 25) before it is changed: "" when held (or a free
    // line), else the message saying who has it.
    QString reserve(int n);

    // The cell changes; n may be the line after the last (a new line). A non-zero amount on one
    // side empties the other. False when the cell may not change (see modifiable).
    bool change(int n, Colonne c, const vb::Variant& valeur);
    // An empty line before line n.
    void insere(int n);
    // Deletes line n (its stored row goes at the validation): "" when done, else the message.
    QString supprime(int n);

    struct Manque
    {
        int ligne = -1;
        Colonne colonne = Colonne::Poste;
        QString message;
    };
    // The first line that is not empty and misses its post, date or account, with its message;
    // a missing date is replaced by `aujourdhui` on the way.
    std::optional<Manque> controle(const vb::Variant& aujourdhui);

    // Writes the pending changes under `journal` (the loaded one when empty) in one transaction.
    // A refusal (closed month, validated or held voucher, the account's movement check, a write
    // that fails) is told to the user, names its line in `ligneRefusee` and writes nothing. Lines
    // without an amount are not written. Then the entry holds what the database holds.
    bool valide(const QString& journal = QString(), int* ligneRefusee = nullptr);

    // The next rank `Lig` of a free line: one more than the highest, 1 when there is none.
    static int GetNextLig();

private:
    void libere();
    bool aEcrire(const LigneSaisieAna& l) const;
    QString refus(const LigneSaisieAna& l, const QString& journal) const;

    bool m_ana100;
    QString m_journal;
    vb::Variant m_jour;
    bool m_liees = false;
    QList<LigneSaisieAna> m_lignes;
    QMap<long, LigneSaisieAna> m_origine; // the stored rows as loaded, by Numero
    QList<long> m_supprimees; // Numero of stored rows deleted from the grid
    QSet<long> m_piecesTenues; // vouchers held under option 25
};

// The first day of the month typed "mm/yy" (or any date of it), Empty when it is no month.
vb::Variant PremierJourMois(const QString& mois);

} // namespace analytic
