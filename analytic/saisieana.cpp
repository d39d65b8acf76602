/*
 * Edits one month of a journal's analytic lines in memory and writes the differences back
 * together. charge reads the rows into m_lignes and keeps a copy by Numero in m_origine; comparing
 * the two tells which lines are pending, and m_supprimees remembers stored rows removed from the
 * grid. Lines tied to an entry line are restricted by modifiable, and their vouchers are held
 * through reserve until libere. valide checks every pending change, writes them in one
 * transaction, then reloads, so new rows get their Numero in memory. controle is a separate call
 * that valide does not make.
 */
#include "analytic/saisieana.h"

#include "analytic/lignesana.h"
#include "company/reservations.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "session/acces.h"

#include <cmath>
#include "session/acces.h"

namespace analytic {

namespace {

    const QString kTitre = QStringLiteral("Validation");

    QString texteRogne(const vb::Variant& v)
    {
        return core::EstVide(v) ? QString() : vb::CStr(v).trimmed();
    }

    int entier(const vb::Variant& v, int defaut)
    {
        return core::EstVide(v) ? defaut : static_cast<int>(vb::CLng(v));
    }

    // Gives 0 when the entry line can't be read, which reserve takes as no voucher to hold.
    long pieceDe(long numEcr)
    {
        LigneComptable l;
        return LignesAna::LitLigne(numEcr, l) ? l.Piece : 0;
    }

    QString numeroLigne(int n)
    {
        return QStringLiteral("@(ligne ") + QString::number(n + 1) + u')';
    }

} // namespace

// The date does not count, so a line holding only a date is still blank: controle skips it and it
// is never written.
bool LigneSaisieAna::vide() const
{
    return Poste.isEmpty() && Reference.isEmpty() && Compte.isEmpty() && LibManu.isEmpty() && Debit == 0
        && Credit == 0;
}

// Dates are compared by whole day, so a time part does not make a line look changed; a missing
// date equals only another missing one.
bool LigneSaisieAna::operator==(const LigneSaisieAna& o) const
{
    const auto jour = [](const vb::Variant& d) { return core::EstVide(d) ? -1.0 : std::floor(vb::CDate(d).serie); };
    return Numero == o.Numero && NumEcr == o.NumEcr && Poste == o.Poste && Reference == o.Reference
        && Compte == o.Compte && LibManu == o.LibManu && jour(Date) == jour(o.Date) && Debit == o.Debit
        && Credit == o.Credit;
}

// Text of up to five characters is taken as month and year, so "03/24" becomes "01/03/24"; longer
// text is read as a full date and brought back to the first of its month.
vb::Variant PremierJourMois(const QString& mois)
{
    const QString t = mois.trimmed();
    vb::Variant d = core::DateSiecle(vb::Variant(t.size() <= 5 ? QStringLiteral("01/") + t : t));
    if (core::EstVide(d) || !vb::IsDate(d)) return {};
    return vb::Variant(vb::DateSerial(vb::Year(d), vb::Month(d), 1));
}

SaisieAna::SaisieAna(bool ana100)
    : m_ana100(ana100)
{
}

SaisieAna::~SaisieAna()
{
    libere();
}

// The set of held vouchers is emptied too, so that a later reserve takes the hold again instead of
// believing it still has it.
void SaisieAna::libere()
{
    for (long piece : std::as_const(m_piecesTenues))
        session::LibereOptionContexte(entry::OptionPieceEditee, QString::number(piece));
    m_piecesTenues.clear();
}

void SaisieAna::vide()
{
    libere();
    m_journal.clear();
    m_lignes.clear();
    m_origine.clear();
    m_supprimees.clear();
}

void SaisieAna::charge(const QString& journal, const vb::Variant& jour, bool liees)
{
    vide();
    m_journal = journal.trimmed().toUpper();
    m_jour = jour;
    m_liees = liees;
    // Without a date the entry stays empty but remembers its journal.
    if (core::EstVide(jour)) return;
    const vb::Variant debut = vb::Variant(vb::DateSerial(vb::Year(jour), vb::Month(jour), 1));
    // The end bound is the first day of the next month and is excluded, so times on the last day
    // are still included. In December, month 13 rolls over to January of the next year.
    const vb::Variant fin = vb::Variant(vb::DateSerial(vb::Year(jour), vb::Month(jour) + 1, 1));
    QString sql = QStringLiteral(
                      "SELECT Numero, NumEcr, Code, Reference, [Date], Compte, LibManu, Montant, Sens, Signe "
                      "FROM EcrAna WHERE Journal = ")
        + jetsql::sqlTexte(m_journal) + QStringLiteral(" AND [Date] >= ") + jetsql::sqlValeur(debut)
        + QStringLiteral(" AND [Date] < ") + jetsql::sqlValeur(fin);
    if (!liees) sql += QStringLiteral(" AND NumEcr = 0");
    sql += QStringLiteral(" ORDER BY [Date], Numero");
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneSaisieAna l;
        l.Numero = entier(rs(QStringLiteral("Numero")).Value(), 0);
        l.NumEcr = entier(rs(QStringLiteral("NumEcr")).Value(), 0);
        l.Poste = texteRogne(rs(QStringLiteral("Code")).Value());
        l.Reference = texteRogne(rs(QStringLiteral("Reference")).Value());
        l.Date = rs(QStringLiteral("Date")).Value();
        l.Compte = texteRogne(rs(QStringLiteral("Compte")).Value());
        l.LibManu = texteRogne(rs(QStringLiteral("LibManu")).Value());
        // The sign goes into the amount and Sens picks the column: Signe -1, Montant 50 and Sens 1
        // load as a debit of -50. A missing Signe or Sens counts as 1.
        const double montant = entier(rs(QStringLiteral("Signe")).Value(), 1)
            * core::ValNum(rs(QStringLiteral("Montant")).Value());
        (entier(rs(QStringLiteral("Sens")).Value(), 1) == -1 ? l.Credit : l.Debit) = montant;
        m_lignes.append(l);
        m_origine.insert(l.Numero, l);
        rs.MoveNext();
    }
    rs.Close();
}

LigneSaisieAna SaisieAna::ligne(int n) const
{
    return n >= 0 && n < m_lignes.size() ? m_lignes.at(n) : LigneSaisieAna {};
}

double SaisieAna::totalDebit() const
{
    double t = 0;
    for (const LigneSaisieAna& l : m_lignes)
        t += l.Debit;
    return core::Arrondi(t, core::dossier().NbDecimalesDossier);
}

double SaisieAna::totalCredit() const
{
    double t = 0;
    for (const LigneSaisieAna& l : m_lignes)
        t += l.Credit;
    return core::Arrondi(t, core::dossier().NbDecimalesDossier);
}

// A new line is pending as soon as it has an amount; a stored one must also differ from its loaded
// copy.
bool SaisieAna::aEcrire(const LigneSaisieAna& l) const
{
    if (l.vide() || (l.Debit == 0 && l.Credit == 0)) return false;
    return l.Numero == 0 || m_origine.value(l.Numero) != l;
}

bool SaisieAna::modifie() const
{
    if (!m_supprimees.isEmpty()) return true;
    for (const LigneSaisieAna& l : m_lignes)
        if (aEcrire(l)) return true;
    return false;
}

// An index past the end reads as a blank free line, so every column is open there; change relies
// on this to start a new line.
bool SaisieAna::modifiable(int n, Colonne c) const
{
    const LigneSaisieAna l = ligne(n);
    if (!l.liee()) return true;
    switch (c) {
    case Colonne::Date:
    case Colonne::Compte: return false;
    case Colonne::Debit:
    case Colonne::Credit: return !m_ana100;
    default: return true;
    }
}

// Each voucher is taken once, however many of its lines are touched. change does not call this, so
// the caller must do so before changing a tied line; supprime does it itself.
QString SaisieAna::reserve(int n)
{
    const LigneSaisieAna l = ligne(n);
    if (!l.liee()) return {};
    const long piece = pieceDe(l.NumEcr);
    if (piece <= 0 || m_piecesTenues.contains(piece)) return {};
    const QString refus = company::VerrouEnregistrement(entry::OptionPieceEditee, QString::number(piece));
    if (refus.isEmpty()) m_piecesTenues.insert(piece);
    return refus;
}

bool SaisieAna::change(int n, Colonne c, const vb::Variant& valeur)
{
    if (n < 0 || n > m_lignes.size() || !modifiable(n, c)) return false;
    if (n == m_lignes.size()) m_lignes.append(LigneSaisieAna {});
    // The reference is taken after the append, which may move the list's storage.
    LigneSaisieAna& l = m_lignes[n];
    const int decimales = core::dossier().NbDecimalesDossier;
    switch (c) {
    case Colonne::Poste:
        l.Poste = texteRogne(valeur).toUpper();
        break;
    case Colonne::Reference:
        l.Reference = texteRogne(valeur);
        break;
    case Colonne::Compte:
        l.Compte = texteRogne(valeur).toUpper();
        break;
    case Colonne::LibManu:
        l.LibManu = texteRogne(valeur);
        break;
    case Colonne::Date: l.Date = core::EstVide(valeur) ? vb::Variant() : core::DateSiecle(valeur); break;
    case Colonne::Debit:
        l.Debit = core::Arrondi(core::ValNum(valeur), decimales);
        // Only a non-zero amount clears the other side: on a credit of 40, typing a debit of 25
        // leaves debit 25 and credit 0, while typing 0 keeps the credit.
        if (l.Debit != 0) l.Credit = 0;
        break;
    case Colonne::Credit:
        l.Credit = core::Arrondi(core::ValNum(valeur), decimales);
        if (l.Credit != 0) l.Debit = 0;
        break;
    }
    return true;
}

void SaisieAna::insere(int n)
{
    m_lignes.insert(std::clamp<qsizetype>(n, 0, m_lignes.size()), LigneSaisieAna {});
}

// The line leaves the grid at once, but a stored row is only noted for deletion by valide. A line
// never stored leaves no trace. When the voucher can't be held, the line stays.
QString SaisieAna::supprime(int n)
{
    if (n < 0 || n >= m_lignes.size()) return {};
    const LigneSaisieAna l = m_lignes.at(n);
    if (l.liee() && m_ana100)
        return QStringLiteral(
            "Vous ne pouvez effacer une ligne liée comptablement avec une répartition analytique à 100 %");
    if (l.liee()) {
        const QString tenue = reserve(n);
        if (!tenue.isEmpty()) return tenue;
    }
    if (l.Numero != 0) m_supprimees.append(l.Numero);
    m_lignes.removeAt(n);
    return {};
}

// Stops at the first gap. A missing date is still reported after being filled with the current
// day, so the user sees it, and a second call accepts that line. Amounts are not checked here.
std::optional<SaisieAna::Manque> SaisieAna::controle(const vb::Variant& aujourdhui)
{
    for (int i = 0; i < m_lignes.size(); ++i) {
        LigneSaisieAna& l = m_lignes[i];
        if (l.vide()) continue;
        if (l.Poste.isEmpty()) return Manque { i, Colonne::Poste, QStringLiteral("!#Vous devez saisir le poste analytique.") };
        if (core::EstVide(l.Date)) {
            l.Date = vb::Variant(vb::DateSerial(vb::Year(aujourdhui), vb::Month(aujourdhui), vb::Day(aujourdhui)));
            return Manque { i, Colonne::Date, QStringLiteral("!#Vous devez saisir la date.") };
        }
        if (l.Compte.isEmpty())
            return Manque { i, Colonne::Compte, QStringLiteral("!#Vous devez saisir le compte comptable.") };
    }
    return std::nullopt;
}

// Free lines all share NumEcr 0, so their ranks run across every journal and month.
int SaisieAna::GetNextLig()
{
    const vb::Variant v = core::ValeurRequete(QStringLiteral("SELECT Max(Lig) FROM EcrAna WHERE NumEcr = 0"));
    return core::EstVide(v) ? 1 : static_cast<int>(vb::CLng(v)) + 1;
}

// Why line l may not be written (or deleted) under `journal`, "" when it may.
QString SaisieAna::refus(const LigneSaisieAna& l, const QString& journal) const
{
    // A tied line depends first on its entry line, which must still exist and accept changes, and
    // then on the closing check that free lines also go through.
    if (l.liee()) {
        LigneComptable lc;
        if (!LignesAna::LitLigne(l.NumEcr, lc)) return QStringLiteral("!#L'écriture comptable n'existe plus.");
        QString r = LignesAna::RefusModification(lc);
        if (r.isEmpty()) r = entry::RefusCloture(journal, l.Date);
        return r;
    }
    return entry::RefusCloture(journal, l.Date);
}

// Returns true without touching the database when nothing is pending. On a refusal the pending
// changes stay in memory, so the user can correct them and validate again.
bool SaisieAna::valide(const QString& journalDonne, int* ligneRefusee)
{
    const QString journal = journalDonne.isEmpty() ? m_journal : journalDonne.trimmed().toUpper();
    if (ligneRefusee) *ligneRefusee = -1;
    if (!modifie()) return true;
    // An index of -1 means that no grid line is to blame, and an empty message shows no box here.
    const auto refuse = [&](int n, const QString& message) {
        if (ligneRefusee) *ligneRefusee = n;
        if (!message.isEmpty()) core::MsgBoite(message + (n >= 0 ? numeroLigne(n) : QString()), kTitre);
        return false;
    };

    // Every check before anything is written: a refused line stops the whole validation.
    for (long numero : std::as_const(m_supprimees)) {
        // Deleted lines are no longer in the grid, so their loaded copy is checked.
        const QString r = refus(m_origine.value(numero), journal);
        if (!r.isEmpty()) return refuse(-1, r);
    }
    for (int i = 0; i < m_lignes.size(); ++i) {
        const LigneSaisieAna& l = m_lignes.at(i);
        if (!aEcrire(l)) continue;
        QString r = refus(l, journal);
        // A changed stored line is checked with its new values and again as loaded; otherwise
        // moving its date could take a row out of a closed month.
        if (r.isEmpty() && l.Numero != 0) r = refus(m_origine.value(l.Numero), journal);
        if (!r.isEmpty()) return refuse(i, r);
        server::ClsCompte compte;
        if (!compte.MvtOk(l.Compte, l.Debit != 0 ? 1 : -1, journal)) return refuse(i, QString());
    }

    QSet<long> liees; // the entry lines whose FlAna may change
    int enCours = -1;
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    try {
        dao::Recordset rs
            = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrAna"), dao::dbOpenTable);
        rs.setLockEdits(false);
        // Seek searches the current index, so it must be chosen before trouve is used.
        rs.setIndex(QStringLiteral("Numero"));
        const auto trouve = [&](long numero) {
            rs.Seek(QStringLiteral("="), static_cast<int>(numero));
            // A row removed elsewhere since loading raises an error, and the catch below cancels
            // the whole transaction, including the deletions already made.
            if (rs.NoMatch())
                throw vb::Erreur(3021, QStringLiteral("La ligne a été supprimée par une autre tâche."));
        };
        for (long numero : std::as_const(m_supprimees)) {
            trouve(numero);
            // Only deletions can leave an entry line with no analytic row, so only their entry
            // lines are noted.
            if (const long numEcr = m_origine.value(numero).NumEcr; numEcr != 0) liees.insert(numEcr);
            rs.Delete();
        }
        int lig = 0;
        for (int i = 0; i < m_lignes.size(); ++i) {
            const LigneSaisieAna& l = m_lignes.at(i);
            if (!aEcrire(l)) continue;
            enCours = i;
            if (l.Numero == 0) {
                // The next rank is read once, for the first new line, then counted up: with 12 as
                // the highest stored rank, two new lines get 13 and 14.
                if (lig == 0) lig = GetNextLig();
                rs.AddNew();
                rs(QStringLiteral("NumEcr")) = vb::Variant(0);
                rs(QStringLiteral("Lig")) = vb::Variant(lig++);
                rs(QStringLiteral("Journal")) = vb::Variant(journal);
            } else {
                trouve(l.Numero);
                rs.Edit();
            }
            // A tied row's date and account follow its entry line and are left untouched.
            if (!l.liee()) {
                rs(QStringLiteral("Date")) = core::DateSiecle(l.Date);
                rs(QStringLiteral("Compte")) = vb::Variant(l.Compte);
            }
            rs(QStringLiteral("Code")) = vb::Variant(l.Poste);
            rs(QStringLiteral("LibManu")) = vb::Variant(l.LibManu);
            rs(QStringLiteral("Reference")) = vb::Variant(l.Reference);
            rs(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
            // The sign is now carried by Montant, so Signe is written as 1 to avoid applying it
            // twice: a row loaded as Signe -1, Montant 50 on the debit side goes back as Montant
            // -50, Signe 1. A credit of 40 is stored as Montant 40, Sens -1.
            rs(QStringLiteral("Montant")) = vb::Variant(l.Debit != 0 ? l.Debit : l.Credit);
            rs(QStringLiteral("Sens")) = vb::Variant(l.Debit != 0 ? 1 : -1);
            rs(QStringLiteral("Signe")) = vb::Variant(1);
            rs.Update();
        }
        // From here on a failure belongs to no grid line, so the message names none.
        enCours = -1;
        rs.Close();
        for (long numEcr : std::as_const(liees)) {
            // Checked after the deletions: the flag stays true while at least one analytic row
            // remains for the entry line.
            const bool reste = !core::EstVide(core::ValeurRequete(
                QStringLiteral("SELECT TOP 1 Lig FROM EcrAna WHERE NumEcr = ") + QString::number(numEcr)));
            if (!entry::MajChampsLigne(nullptr, numEcr, { { QStringLiteral("FlAna"), vb::Variant(reste) } }))
                throw vb::Erreur(3021, QStringLiteral("L'écriture comptable n'existe plus."));
        }
    } catch (const vb::Erreur& e) {
        transaction.annule();
        return refuse(enCours,
            QStringLiteral("!#Les écritures analytiques n'ont pas été enregistrées :@") + e.description());
    }
    if (!transaction.valide()) return refuse(-1, QString());
    // charge takes its arguments by reference and clears m_journal before reading them, so passing
    // the member itself would reload with an empty journal. The loaded journal is used even when
    // the lines were written under another one.
    const QString journalCharge = m_journal;
    const vb::Variant jour = m_jour;
    charge(journalCharge, jour, m_liees);
    return true;
}

} // namespace analytic
