/*
 * Points accounting lines against a statement amount and keeps the running total, the link and the
 * balances in step. LitLignes loads the lines; for each amount, montant sets the work up,
 * apresRecherche takes account of lines already linked, and espace or PointeLignes changes marks
 * through ecrit, which calls EcritMarques for the database. SetPointage then either rebuilds the
 * link or undoes a pointing that does not balance. MajTotauxEcritures passes the change of total
 * on to the panels, whose starting figures come from TotauxLignes and CalculTotauxMontants, and
 * AfficheEcart words the difference left.
 */
#include "lettering/pointage.h"

#include "company/reservations.h"
#include "company/transaction.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "entry/ecrituresmaj.h"
#include "lettering/montants.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/acces.h"

namespace lettering {

namespace {

    vb::Currency montantChamp(const dao::Recordset& rs, const QString& champ)
    {
        return VersMontant(core::ValeurChamp(rs, champ));
    }

    // Rounds to the company's decimals, so that sums made in floating point can be compared
    // exactly afterwards.
    vb::Currency arrondi(double v) { return vb::Currency::fromDouble(core::Arrondi(v, core::dossier().NbDecimalesDossier)); }

} // namespace

// Line numbers start at 1 while the list starts at 0; a number outside 1 to nombre() is ignored.
// This changes memory alone, the database being written by EcritMarques.
void LignesMemoire::marque(int i, const QString& carRap, const QString& dateRap, const QString& typeRap)
{
    if (i < 1 || i > nombre()) return;
    LigneRap& l = lignes[i - 1];
    l.carRap = carRap;
    l.dateRap = dateRap;
    l.typeRap = typeRap;
}

// The query must return every column named below. Its order fixes the line numbers used by
// Pointage, and a missing date becomes an empty string.
LignesMemoire LitLignes(const QString& requete)
{
    LignesMemoire m;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(requete, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneRap l;
        l.numero = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Numero")));
        l.piece = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Piece")));
        l.journal = TexteChamp(rs, QStringLiteral("Journal"));
        l.compte = TexteChamp(rs, QStringLiteral("Compte"));
        l.reference = TexteChamp(rs, QStringLiteral("Reference"));
        const vb::Variant date = core::ValeurChamp(rs, QStringLiteral("Date"));
        l.date = core::EstVide(date) ? QString() : vb::Format(date, QStringLiteral("dd/mm/yy"));
        l.libelle = TexteChamp(rs, QStringLiteral("Libmanu"));
        l.devise = TexteChamp(rs, QStringLiteral("Devise"));
        l.debit = montantChamp(rs, QStringLiteral("Debit"));
        l.credit = montantChamp(rs, QStringLiteral("Credit"));
        l.devDebit = montantChamp(rs, QStringLiteral("DevDeb"));
        l.devCredit = montantChamp(rs, QStringLiteral("DevCre"));
        l.carRap = TexteChamp(rs, QStringLiteral("CarRap"));
        const vb::Variant d = core::ValeurChamp(rs, QStringLiteral("DateRap"));
        l.dateRap = core::EstVide(d) ? QString() : vb::Format(d, QStringLiteral("dd/mm/yy"));
        l.typeRap = TexteChamp(rs, QStringLiteral("TypeRap"));
        m.lignes << l;
        rs.MoveNext();
    }
    rs.Close();
    return m;
}

QString TexteAttentePiece(long piece, const QString& journal, const QString& reference)
{
    return QStringLiteral("La pièce ") + QString::number(piece) + QStringLiteral(" (Journal ") + journal
        + QStringLiteral(", référence ") + reference
        + QStringLiteral(") est indisponible. Il faut la libérer afin que le traitement continue.");
}

// Reserves the piece, updates the single line in its own transaction, then releases the piece.
// False means the caller must leave its copy of the line unchanged.
bool EcritMarques(const LigneRap& l, bool pointer, const Marques& m, Mode mode, const QString& attente)
{
    const QString piece = QString::number(l.piece);
    if (!company::VerrouEnregistrementAttente(entry::OptionPieceEditee, piece,
            attente.isEmpty() ? TexteAttentePiece(l.piece, l.journal, l.reference) : attente,
            { QString::number(entry::OptionPieceEditee), QString::number(entry::OptionPieceSupprimee) }))
        return false;
    bool fait = false;
    try {
        company::TransactionPoste transaction;
        if (transaction.debutee()) {
            deferred::Requete r;
            const vb::Variant date = pointer ? core::DateSiecle(vb::Variant(m.date)) : vb::Variant(vb::Null);
            const QString sql = QStringLiteral("UPDATE Ecritures SET CarRap = ")
                + r.texte(pointer ? m.caractere : QString()) + QStringLiteral(", DateRap = ")
                + (pointer ? r.valeur(date) : QStringLiteral("Null")) + QStringLiteral(", TypeRap = ")
                + r.texte(pointer ? TypePointe(mode) : TypeDepointe(mode)) + QStringLiteral(" WHERE Numero = ")
                + r.valeur(vb::Variant(static_cast<long long>(l.numero)));
            // Exactly one row must have been updated before the transaction is validated; a line
            // that has disappeared gives 0 rows and therefore false.
            fait = r.execute(sql) == 1 && transaction.valide();
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Rapprochement bancaire (PointeLignes)"));
        fait = false;
    }
    // Reached after a success, a failed update or a caught error. The transaction object has gone
    // out of scope by now, so the reservation covers the whole write.
    session::LibereOptionContexte(entry::OptionPieceEditee, piece);
    return fait;
}

Pointage::Pointage(Mode mode, const Marques& marques, const QString& monnaieTenue)
    : m_mode(mode)
    , m_marques(marques)
    , m_monnaieTenue(monnaieTenue)
{
}

// Starts an amount in single-line mode (m_m false) with a total of 0. It must come before
// apresRecherche, which relies on the link set here and may switch to cumulative mode.
void Pointage::montant(vb::Currency a, const QString& devise, const QString& lien, int etat)
{
    m_a = a;
    m_devise = devise;
    m_lien = lien;
    m_etat = etat;
    m_m = false;
    m_t = {};
}

// The line's value in the currency of the amount, so that it can be compared with m_a: the
// currency columns for a foreign amount, the ordinary ones when the currency is empty or is the
// ledger's. A credit of 80 alone gives -80 times the sign of the mode.
vb::Currency Pointage::valeur(const LigneRap& l) const
{
    const bool devise = !m_devise.isEmpty() && m_devise != m_monnaieTenue;
    const vb::Currency d = devise ? l.devDebit : l.debit;
    const vb::Currency c = devise ? l.devCredit : l.credit;
    return Fois(Moins(d, c), SigneMode(m_mode));
}

void Pointage::apresRecherche(int lignesTrouvees)
{
    if (m_lien.isEmpty()) return;
    m_n = lignesTrouvees;
    // Several linked lines open as a balanced set: the total starts at the amount itself. With an
    // amount of 100, unpointing a line worth 30 then leaves 70 and the state becomes unreconciled.
    if (m_n > 1) {
        m_m = true;
        m_t = m_a;
    }
}

bool Pointage::ecrit(LignesRap& lignes, int i, bool pointer)
{
    // The database is written first, and the line in memory is marked only if that succeeds, so a
    // piece that could not be reserved keeps its displayed marks.
    const LigneRap l = lignes.ligne(i);
    if (!EcritMarques(l, pointer, m_marques, m_mode)) return false;
    if (pointer)
        lignes.marque(i, m_marques.caractere, m_marques.date, TypePointe(m_mode));
    else
        lignes.marque(i, QString(), QString(), TypeDepointe(m_mode));
    return true;
}

// Toggles one line. False is returned for a line without a number; true means that the line
// exists, even if the write was refused.
bool Pointage::espace(LignesRap& lignes, int i)
{
    const LigneRap l = lignes.ligne(i);
    if (l.numero == 0) {
        core::ecran().Bip();
        core::ecran().Bip();
        return false;
    }
    if (!l.pointee()) {
        // In single-line mode the other pointed lines are released before the new one is pointed.
        // A refused write does not lower m_n, and the search goes on to the next line.
        if (m_n > 0 && !m_m) {
            for (int j = 1; j <= lignes.nombre() && m_n > 0; ++j)
                if (j != i && lignes.ligne(j).pointee() && ecrit(lignes, j, false)) --m_n;
        }
        if (PointeLignes(lignes, true, i) > 0) ++m_n;
    } else if (PointeLignes(lignes, false, i) > 0) {
        --m_n;
    }
    return true;
}

// Handles the given line, or all lines when none is given, and returns how many were really
// written. The total before the change is kept in m_t0 for MajTotauxEcritures.
int Pointage::PointeLignes(LignesRap& lignes, bool pointer, std::optional<int> ligne)
{
    m_t0 = m_t;
    int ecrites = 0;
    const int de = ligne.value_or(1);
    const int a = ligne.value_or(lignes.nombre());
    std::optional<vb::Currency> valeurPointee;
    for (int i = de; i <= a; ++i) {
        const LigneRap l = lignes.ligne(i);
        // Lines already in the requested state are passed over, so their value is not added or
        // subtracted twice.
        if (l.pointee() == pointer) continue;
        if (!ecrit(lignes, i, pointer)) continue;
        ++ecrites;
        const vb::Currency v = valeur(l);
        if (pointer) {
            m_lien = AjouteAuLien(m_lien, l.numero);
            // In cumulative mode with an amount of 100, pointing 60 then 40 brings the total from
            // 0 to 60, still unreconciled, then to 100, reconciled. In single-line mode the total
            // simply takes the amount.
            if (m_m)
                m_t = Plus(m_t, v);
            else
                m_t = m_a;
            valeurPointee = v;
        } else {
            // The link is dropped as soon as one line is unpointed; in cumulative mode SetPointage
            // builds it again from the lines still pointed.
            m_lien.clear();
            m_t = m_m ? Moins(m_t, v) : vb::Currency();
        }
    }
    if (pointer) {
        if (m_m)
            m_etat = m_t == m_a ? EtatRapprochePointage : EtatNonRapproche;
        else if (valeurPointee && *valeurPointee == m_a)
            m_etat = EtatRapprochePointage;
    } else if (ecrites > 0) {
        m_etat = m_t == m_a ? EtatRapprochePointage : EtatNonRapproche;
    }
    return ecrites;
}

// Closes the work on a cumulative amount; a single-line pointing is left as it is. If the total
// misses the amount, the pointed lines are released, otherwise the link is rebuilt.
void Pointage::SetPointage(LignesRap& lignes)
{
    if (!m_m) return;
    m_lien.clear();
    if (m_t != m_a) {
        int depointees = 0;
        // Stops after m_n releases. Lines whose write is refused are not counted, so m_n then
        // keeps the number still to be released.
        for (int i = 1; i <= lignes.nombre() && depointees < m_n; ++i)
            if (lignes.ligne(i).pointee() && ecrit(lignes, i, false)) ++depointees;
        m_n -= depointees;
        m_t = {};
        m_t0 = {};
        m_etat = EtatNonRapproche;
        return;
    }
    vb::Currency somme;
    for (int i = 1; i <= lignes.nombre(); ++i) {
        const LigneRap l = lignes.ligne(i);
        if (!l.pointee()) continue;
        m_lien = AjouteAuLien(m_lien, l.numero);
        somme = Plus(somme, valeur(l));
        // The link ends where the sum reaches the total: with a total of 100 and pointed lines of
        // 60, 40 and 25 in that order, it holds the first two.
        if (somme == m_t) break;
    }
}

std::optional<Pointage::Bilan> Pointage::TraitementInversion(LignesRap& lignes)
{
    const QString question = QStringLiteral("!#Attention ! Vous avez demandé à inverser le pointage ")
        + QStringLiteral("@@Toutes les écritures non pointées vont être pointées avec ")
        + QStringLiteral("@le caractère et la date de pointage :") + m_marques.caractere + QStringLiteral(" et ")
        + m_marques.date + QStringLiteral("@@Toutes les écritures affichées et pointées vont être dépointées")
        + QStringLiteral("@Confirmez-vous la procédure ? ");
    if (core::MsgBoite(question, QStringLiteral("Procédure inversion pointage"), QStringLiteral("&Oui;&Non")) != 1)
        return std::nullopt;
    Bilan b;
    {
        core::SablierEcran sablier;
        core::AfficheStatut(QStringLiteral("Traitement en cours..."));
        // The total restarts at 0 in cumulative mode and counts just the lines pointed by this
        // run, which is why unpointing subtracts nothing below. For an amount of 100, a pointed
        // line of 60 and unpointed lines of 70 and 30 end with a total of 100, reconciled.
        m_t = {};
        m_m = true;
        m_lien.clear();
        for (int i = 1; i <= lignes.nombre(); ++i) {
            const LigneRap l = lignes.ligne(i);
            if (l.journal.isEmpty() && l.compte.isEmpty()) continue;
            if (l.pointee()) {
                if (!ecrit(lignes, i, false)) continue;
                --m_n;
                ++b.depointees;
            } else {
                // A line that cannot be written keeps its former marks and enters neither the
                // total nor the summary.
                if (!ecrit(lignes, i, true)) continue;
                m_lien = AjouteAuLien(m_lien, l.numero);
                m_t = Plus(m_t, valeur(l));
                ++m_n;
                ++b.pointees;
            }
        }
        m_etat = m_t == m_a ? EtatRapprochePointage : EtatNonRapproche;
        core::AfficheStatut(QString());
    }
    core::MsgBoite(TexteBilan(b), QStringLiteral("Traitement terminé"));
    return b;
}

QString Pointage::TexteBilan(const Bilan& b)
{
    QString t = QStringLiteral("!#");
    if (b.pointees == 1)
        t += QStringLiteral("1 écriture a été pointée.@");
    else if (b.pointees > 1)
        t += QString::number(b.pointees) + QStringLiteral(" écritures ont été pointées.@");
    if (b.depointees == 1)
        t += QStringLiteral("1 écriture a été dépointée.@");
    else if (b.depointees > 1)
        t += QString::number(b.depointees) + QStringLiteral(" écritures ont été dépointées.@");
    if (b.pointees == 0 && b.depointees == 0) t += QStringLiteral("Aucune écriture n'a subi de traitement.");
    return t;
}

// Moves the change of total from one panel to the other, leaving their sum unchanged. If the total
// goes from 0 to 100 in account mode, the reconciled entries change by -100 and the others by
// +100; the signs are reversed in the other mode. Aligning m_t0 at the end makes a second call add
// nothing.
void Pointage::MajTotauxEcritures(Panneaux& p, bool calculerActif)
{
    if (calculerActif) return;
    const int k = m_mode == Mode::Compte ? 1 : -1;
    p.ecrituresRapprochees = Plus(p.ecrituresRapprochees, Fois(Moins(m_t0, m_t), k));
    p.ecrituresNonRapprochees = Plus(p.ecrituresNonRapprochees, Fois(Moins(m_t, m_t0), k));
    m_t0 = m_t;
}

// Returns the pointed total first, then the unpointed one. Account mode sums the account's own
// lines; the other mode sums the counterpart lines of the journal, in pieces that touch the
// account, leaving out the account's lines.
std::pair<vb::Currency, vb::Currency> TotauxLignes(Mode mode, const QString& compte, const QString& journal)
{
    core::SablierEcran sablier;
    deferred::Requete r;
    const QString c = r.texte(compte);
    QString sql = QStringLiteral("SELECT SUM(IIF(Ecritures.CarRap <> '', %1, 0)) AS EcrRapp, "
                                 " SUM(IIF(Ecritures.CarRap = '', %1, 0)) AS EcrNonRapp FROM Ecritures ")
                      .arg(core::SqlMontantSigne(QStringLiteral("Ecritures")));
    if (mode == Mode::Compte)
        sql += QStringLiteral(" WHERE Ecritures.Compte = ") + c;
    else
        sql += QStringLiteral(" WHERE Ecritures.Piece IN (SELECT Ecritures.Piece FROM Ecritures WHERE Ecritures.Compte = ")
            + c + QStringLiteral(")") + QStringLiteral(" AND Ecritures.Compte <> ") + r.texte(compte)
            + QStringLiteral(" AND (Ecritures.Journal = ") + r.texte(journal) + QStringLiteral(")");
    dao::Recordset rs = r.ouvre(sql, dao::dbOpenSnapshot);
    std::pair<vb::Currency, vb::Currency> t;
    if (!rs.Eof()) {
        // SUM over no line gives Null in SQL, hence the passage through ValNum before rounding.
        t.first = arrondi(core::ValNum(core::ValeurChamp(rs, QStringLiteral("EcrRapp"))));
        t.second = arrondi(core::ValNum(core::ValeurChamp(rs, QStringLiteral("EcrNonRapp"))));
    }
    rs.Close();
    return t;
}

// Recomputes both statement totals from zero, in the ledger's currency; foreign amounts are
// converted at today's date. Both reconciled states go into the same total.
void CalculTotauxMontants(const QList<MontantReleve>& montants, const QString& monnaieTenue, Panneaux& p)
{
    p.montantsRapproches = {};
    p.montantsNonRapproches = {};
    const vb::Variant aujourdhui(vb::Date());
    for (const MontantReleve& m : montants) {
        const vb::Currency v = m.devise.isEmpty() || m.devise == monnaieTenue
            ? m.montant
            : core::ConvertitMontantSaisie(m.montant.toDouble(), aujourdhui, m.devise, monnaieTenue);
        if (m.etat == EtatNonRapproche)
            p.montantsNonRapproches = Plus(p.montantsNonRapproches, v);
        else
            p.montantsRapproches = Plus(p.montantsRapproches, v);
    }
}

// Account mode reverses the sign of the entries before comparing. With reconciled entries of -250
// and a statement balance of 300, 250 is compared with 300 and 50 remains; a balance of 250 gives
// the reconciled message and true.
EcartReleve AfficheEcart(Mode mode, vb::Currency ecrituresRapprochees, vb::Currency soldeReleve)
{
    const int j = mode == Mode::Compte ? -1 : 1;
    const vb::Currency p = arrondi(Fois(ecrituresRapprochees, j).toDouble());
    const vb::Currency b = arrondi(soldeReleve.toDouble());
    if (p == b) return { QStringLiteral("Relevé rapproché."), true };
    const vb::Currency reste = arrondi(Moins(soldeReleve, Fois(ecrituresRapprochees, j)).toDouble());
    return { QStringLiteral("Reste ") + vb::Format(vb::Variant(reste), core::formatsMontant().FormatMontant)
            + QStringLiteral(" à rapprocher."),
        false };
}

} // namespace lettering
