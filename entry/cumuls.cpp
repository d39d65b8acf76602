/*
 * Gathers what voucher lines move on journals, accounts and vouchers, so that each total is
 * written once by difference. Cumuls fills maps keyed by code in capitals; its totals then go
 * either straight to the database through ecritJournauxComptes() or, through verseAuxDifferes(),
 * into one process-wide state. That state is shared by the live CumulsDifferes objects, which
 * count themselves in it; ecrit() writes and empties it, and the end of the last object drops
 * whatever was not written. ReferenceApres decides in both paths whether a journal's last
 * reference moves forward.
 */
#include "entry/cumuls.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/operations.h"

#include <QHash>

namespace entry {

namespace {

    // The trailing digits of a reference and the text before them.
    std::pair<QString, QString> decoupe(const QString& r)
    {
        // Walks back from the end while it meets digits: "FA0012" gives "FA" and "0012", "12B"
        // gives "12B" and no digits.
        qsizetype debut = r.size();
        while (debut > 0 && r.at(debut - 1).isDigit())
            --debut;
        return { r.left(debut), r.mid(debut) };
    }

    // The totals a CumulsDifferes holds: per journal and account what the run's vouchers moved;
    // per journal whose last reference a voucher gave, that reference as the vouchers written one
    // by one would have left it, and the stored one it started from.
    struct Differes
    {
        // How many CumulsDifferes objects are alive. Held state is used only while this is above
        // zero, and nested objects share it.
        int vivants = 0;
        QMap<QString, server::EcartCumuls> journaux, comptes;
        // The starting reference is kept beside the running one so that ecrit() can tell a journal
        // whose reference really moved from one that only received an older reference.
        QHash<QString, QString> references, referencesDepart;
        QMap<QString, dao::Recordset> tables;
        QHash<QString, CumulsDifferes::Journal> journauxLus; // by code in capitals
        std::optional<long> dernierePiece;
    };
    Differes& differes()
    {
        return core::processus().etat<Differes>();
    }

    void ajoute(server::EcartCumuls& a, const server::EcartCumuls& b)
    {
        for (int i = 0; i < 2; ++i) {
            a.debit[i] += b.debit[i];
            a.credit[i] += b.credit[i];
        }
    }

    QString referenceStockee(const QString& journal)
    {
        const vb::Variant stockee = core::ValeurRequete(
            QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = ") + jetsql::sqlTexte(journal));
        // A null reference becomes empty, which ReferenceApres treats as a journal with no last
        // reference: the first one given is then accepted.
        return stockee.isNull() ? QString() : vb::CStr(stockee);
    }

    bool ecritCompte(const QString& compte, const server::EcartCumuls& ecart)
    {
        // A zero difference succeeds without an update, so a deleted account is reported only when
        // some amount has to reach it.
        if (ecart.nul() || server::AjouteCumulsCompte(compte, ecart)) return true;
        core::MsgBoite(QStringLiteral("!#Le compte ") + compte
                + QStringLiteral(" a été supprimé@ par une autre tache. Veuillez en choisir un autre."),
            QStringLiteral("Compte ") + compte + QStringLiteral(" inexistant"));
        return false;
    }

} // namespace

bool ReferenceApres(const QString& nouvelle, const QString& derniere)
{
    // "FA10" comes after "FA9" because 10 > 9, though as text it would sort before; "FA09" does
    // not, since both numbers are 9.
    if (derniere.isEmpty()) return true;
    const auto [prefixeN, chiffresN] = decoupe(nouvelle);
    const auto [prefixeD, chiffresD] = decoupe(derniere);
    // Without a common pattern there is no number to compare, so any different text counts as
    // later: "FB1" after "FA9" is true. Differences of case alone do not count.
    if (chiffresN.isEmpty() || chiffresD.isEmpty() || prefixeN.compare(prefixeD, Qt::CaseInsensitive) != 0)
        return nouvelle.compare(derniere, Qt::CaseInsensitive) != 0;
    return chiffresN.toULongLong() > chiffresD.toULongLong();
}

void Cumuls::ligne(const QString& journal, const QString& ancienJournal, const QString& compte,
    const QString& ancienCompte, vb::Currency montant, vb::Currency ancienMontant, int sens, int ancienSens,
    int exercice, int ancienExercice, bool journaux, bool comptes)
{
    // The former amount is taken off by adding its opposite on its former side. A debit changed
    // from 100 to 80 on the same account adds -100 then 80, a net -20; a line moved to another
    // account leaves -100 on the old one and 80 on the new.
    const vb::Currency oppose = vb::Currency::fromRaw(-ancienMontant.raw());
    if (journaux) {
        if (!ancienJournal.isEmpty() && ancienMontant.raw() != 0)
            this->journal(ancienJournal, ancienExercice, ancienSens, oppose);
        if (!journal.isEmpty()) this->journal(journal, exercice, sens, montant);
    }
    if (comptes) {
        if (!ancienCompte.isEmpty() && ancienMontant.raw() != 0)
            this->compte(ancienCompte, ancienExercice, ancienSens, oppose);
        if (!compte.isEmpty()) this->compte(compte, exercice, sens, montant);
    }
}

void Cumuls::journal(const QString& journal, int exercice, int sens, vb::Currency montant)
{
    // Capitals make "ve" and "VE" one entry, hence one update.
    m_journaux[journal.toUpper()].ecart.ajoute(exercice, sens, montant);
}

void Cumuls::compte(const QString& compte, int exercice, int sens, vb::Currency montant)
{
    m_comptes[compte.toUpper()].ecart.ajoute(exercice, sens, montant);
}

void Cumuls::reference(const QString& journal, const QString& reference)
{
    // This may create an entry with no amounts; the journal is then written for its reference
    // alone. Among several references the furthest one is kept, whatever order they arrive in.
    Mouvement& m = m_journaux[journal.toUpper()];
    if (m.reference.isEmpty() || ReferenceApres(reference, m.reference)) m.reference = reference;
}

void Cumuls::piece(long piece, int sens, vb::Currency montant)
{
    // Any side other than 1 goes to the credit. Amounts are added as raw integers, so no rounding
    // builds up.
    MouvementPiece& m = m_pieces[piece];
    (sens == 1 ? m.debit : m.credit) += montant.raw();
}

bool Cumuls::ecritJournauxComptes()
{
    // A failure does not stop the loop: the remaining journals and accounts are still tried, and
    // the result is false if one failed. The maps are emptied either way, so a second call cannot
    // retry; the voucher totals in m_pieces stay until videPieces().
    bool ok = true;
    for (auto it = m_journaux.cbegin(); it != m_journaux.cend(); ++it) {
        const Mouvement& m = it.value();
        QString reference;
        // In every numbering the last reference only moves forward, so that a workstation that
        // proposed an older one does not take the journal back.
        if (!m.reference.isEmpty()) {
            const vb::Variant stockee = core::ValeurRequete(
                QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = ") + jetsql::sqlTexte(it.key()));
            if (ReferenceApres(m.reference, stockee.isNull() ? QString() : vb::CStr(stockee)))
                reference = m.reference;
        }
        // Here an empty reference means that the journal's last reference does not move; with no
        // amounts either, there is nothing to write.
        if (m.ecart.nul() && reference.isEmpty()) continue;
        if (!server::AjouteCumulsJournal(it.key(), m.ecart, reference)) ok = false;
    }
    for (auto it = m_comptes.cbegin(); it != m_comptes.cend(); ++it)
        if (!ecritCompte(it.key(), it.value().ecart)) ok = false;
    m_journaux.clear();
    m_comptes.clear();
    return ok;
}

void Cumuls::verseAuxDifferes()
{
    Differes& d = differes();
    for (auto it = m_journaux.cbegin(); it != m_journaux.cend(); ++it) {
        ajoute(d.journaux[it.key()], it.value().ecart);
        const QString& reference = it.value().reference;
        if (reference.isEmpty()) continue;
        // Each voucher moves the journal's last reference forward from where the previous one
        // left it, exactly as when it wrote it itself.
        auto r = d.references.find(it.key());
        // The stored reference is read only the first time the run meets the journal, since the
        // database keeps the old value until ecrit(). With "FA9" stored, vouchers "FA10" and
        // "FA11" leave "FA9" as the start and "FA11" to be written.
        if (r == d.references.end()) {
            const QString stockee = referenceStockee(it.key());
            d.referencesDepart.insert(it.key(), stockee);
            r = d.references.insert(it.key(), stockee);
        }
        if (ReferenceApres(reference, *r)) *r = reference;
    }
    for (auto it = m_comptes.cbegin(); it != m_comptes.cend(); ++it)
        ajoute(d.comptes[it.key()], it.value().ecart);
    m_journaux.clear();
    m_comptes.clear();
}

CumulsDifferes::CumulsDifferes()
{
    ++differes().vivants;
}

namespace {

    void fermeTables(Differes& d)
    {
        // The recordsets are closed before the map forgets them; afterwards, pointers obtained
        // from table() are no longer valid.
        for (dao::Recordset& rs : d.tables)
            core::FermeRecordset(rs);
        d.tables.clear();
    }

} // namespace

CumulsDifferes::~CumulsDifferes()
{
    Differes& d = differes();
    // An inner object ending leaves the totals to the outer one; only the last closes the tables
    // and resets the state.
    if (--d.vivants > 0) return;
    fermeTables(d);
    d = Differes();
}

bool CumulsDifferes::ecrit()
{
    Differes& d = differes();
    bool ok = true;
    // Works on a copy that also takes in journals known only by their reference. Inserting the
    // value already held keeps the amounts of the others unchanged.
    QMap<QString, server::EcartCumuls> journaux = d.journaux;
    for (auto it = d.references.cbegin(); it != d.references.cend(); ++it)
        journaux.insert(it.key(), d.journaux.value(it.key()));
    for (auto it = journaux.cbegin(); it != journaux.cend(); ++it) {
        const QString reference = d.references.value(it.key());
        // When the reference did not move, an empty one is passed below, and a journal with no
        // amounts is skipped altogether.
        const bool bouge = d.references.contains(it.key()) && reference != d.referencesDepart.value(it.key());
        if (it.value().nul() && !bouge) continue;
        if (!server::AjouteCumulsJournal(it.key(), it.value(), bouge ? reference : QString())) ok = false;
    }
    for (auto it = d.comptes.cbegin(); it != d.comptes.cend(); ++it)
        if (!ecritCompte(it.key(), it.value())) ok = false;
    // The count survives the reset because the objects are still alive: without it actifs() would
    // turn false and later vouchers of the run would no longer be held. The journals read and the
    // last voucher number are forgotten with the totals.
    const int vivants = d.vivants;
    fermeTables(d);
    d = Differes();
    d.vivants = vivants;
    return ok;
}

dao::Recordset* CumulsDifferes::table(const QString& table)
{
    Differes& d = differes();
    if (d.vivants <= 0) return nullptr;
    auto it = d.tables.find(table);
    if (it == d.tables.end())
        it = d.tables.insert(
            table, core::OuvreRecordsetTable(core::base().DbDossier, table, dao::dbOpenTable));
    // The recordset belongs to the held state: callers use it without closing it, and not beyond
    // ecrit() or the end of the last object.
    return &*it;
}

const CumulsDifferes::Journal* CumulsDifferes::journal(const QString& code)
{
    Differes& d = differes();
    if (d.vivants <= 0 || code.isEmpty()) return nullptr;
    const QString cle = code.toUpper();
    auto it = d.journauxLus.constFind(cle);
    if (it != d.journauxLus.cend()) return &*it;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT DernMoisClot, NumAuto FROM Journaux WHERE Code = ") + jetsql::sqlTexte(code),
        dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return nullptr; // not kept: the run may still create it
    }
    Journal j;
    j.moisClos = rs(QStringLiteral("DernMoisClot")).Value();
    const vb::Variant mode = rs(QStringLiteral("NumAuto")).Value();
    j.numerotation = mode.isNull() || mode.isEmpty() ? QString() : vb::CStr(mode).trimmed();
    rs.Close();
    // The pointer leads into a QHash, where a later insertion may move the entries: use it before
    // asking for another journal.
    return &*d.journauxLus.insert(cle, j);
}

std::optional<long> CumulsDifferes::dernierePiece()
{
    const Differes& d = differes();
    return d.vivants > 0 ? d.dernierePiece : std::nullopt;
}

void CumulsDifferes::notePiece(long piece)
{
    Differes& d = differes();
    // Only a greater number replaces the one noted, so rewriting an older voucher does not bring
    // the next number back.
    if (d.vivants > 0 && (!d.dernierePiece || piece > *d.dernierePiece)) d.dernierePiece = piece;
}

bool CumulsDifferes::actifs()
{
    return differes().vivants > 0;
}

std::optional<QString> CumulsDifferes::referenceJournal(const QString& journal)
{
    const Differes& d = differes();
    const auto r = d.references.constFind(journal.toUpper());
    // A journal that was given a reference no later than its stored one still has an entry here,
    // and answers with the stored one.
    if (r == d.references.cend()) return std::nullopt;
    return *r;
}

} // namespace entry
