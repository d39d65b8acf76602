#pragma once
// The totals a voucher's writes move, gathered before they are written: the header's Debit and
// Credit, the journal totals per fiscal year (with the journal's last reference) and the account
// totals. The writers add each line's change here and write each journal and account once, so
// that a voucher of ten lines on three accounts costs one update per journal and per account.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "server/comptage.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace entry {

class Cumuls
{
public:
    // One line's amount (Signe x Montant) on its side leaves the former journal, account and year
    // and comes to the new ones.
    void ligne(const QString& journal, const QString& ancienJournal, const QString& compte,
        const QString& ancienCompte, vb::Currency montant, vb::Currency ancienMontant, int sens,
        int ancienSens, int exercice, int ancienExercice, bool journaux = true, bool comptes = true);
    void journal(const QString& journal, int exercice, int sens, vb::Currency montant);
    void compte(const QString& compte, int exercice, int sens, vb::Currency montant);
    // The last reference of the journal, for a line written for the first time.
    void reference(const QString& journal, const QString& reference);
    void piece(long piece, int sens, vb::Currency montant);

    // Writes the journal and account totals, one UPDATE by difference per journal and per
    // account, in the caller's transaction. False when one could not be written; a deleted
    // account is told to the user.
    bool ecritJournauxComptes();
    bool vide() const { return m_journaux.isEmpty() && m_comptes.isEmpty() && m_pieces.isEmpty(); }

    struct Mouvement
    {
        server::EcartCumuls ecart;
        QString reference;
    };
    struct MouvementPiece
    {
        qint64 debit = 0, credit = 0;
    };
    const QMap<long, MouvementPiece>& pieces() const { return m_pieces; }
    void videPieces() { m_pieces.clear(); }
    // Hands the journal and account totals gathered here to the run's held totals (CumulsDifferes)
    // and forgets them.
    void verseAuxDifferes();

private:
    QMap<QString, Mouvement> m_journaux;
    QMap<QString, Mouvement> m_comptes;
    QMap<long, MouvementPiece> m_pieces;
};

// Journal and account totals held for a whole run (an import) instead of written voucher by
// voucher: while one lives, EcritPiece hands each written voucher's journal and account totals and
// the journal's last reference to it; ecrit() writes them, one UPDATE per journal and per account.
// The caller's workstation-wide transaction must enclose the whole run, ecrit() included, so that
// other workstations never see vouchers without their totals and a run stopped half way leaves
// nothing. Left without ecrit(), what it held is dropped (the caller rolls its transaction back).
//
//     company::TransactionPoste t;
//     entry::CumulsDifferes cumuls;
//     ... EcritPiece many times ...
//     if (!cumuls.ecrit()) t.annule(); else t.valide();
class CumulsDifferes
{
public:
    CumulsDifferes();
    ~CumulsDifferes();
    CumulsDifferes(const CumulsDifferes&) = delete;
    CumulsDifferes& operator=(const CumulsDifferes&) = delete;
    // Writes and forgets what is held. False when a journal or account could not be written (a
    // deleted account is told to the user).
    bool ecrit();
    // Whether totals are held now.
    static bool actifs();
    // The last reference of `journal` as the held totals will write it, or nothing when the run
    // did not move it.
    static std::optional<QString> referenceJournal(const QString& journal);
    // The voucher writer's own table-type recordset of `table` (EcrEnt, Ecritures), kept open
    // from voucher to voucher while totals are held, and closed with them; nullptr when none
    // are held.
    static dao::Recordset* table(const QString& table);
    // A journal as the run first read it: its last closed month and its numbering mode, read
    // once while totals are held (the run's transaction keeps other workstations from changing
    // them). nullptr when none are held or the journal does not exist.
    struct Journal
    {
        vb::Variant moisClos; // DernMoisClot
        QString numerotation; // NumAuto, trimmed
    };
    static const Journal* journal(const QString& code);
    // The number of the last new voucher the run wrote, or nothing: while the run holds the
    // database's write lock nobody else adds vouchers, so the next one takes the number after it
    // without seeking the last header.
    static std::optional<long> dernierePiece();
    static void notePiece(long piece);
};

// Whether reference `nouvelle` comes after `derniere` in a journal's numbering: the same text
// before the trailing digits and a greater number; a reference of another pattern, or an empty
// last one, counts as later.
bool ReferenceApres(const QString& nouvelle, const QString& derniere);

} // namespace entry
