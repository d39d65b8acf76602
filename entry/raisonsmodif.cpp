/*
 * Records how transferred vouchers stood before they were changed, with the reason, time, user and
 * session of the change. The window first has copies taken of the header and the current line, or
 * of a whole voucher; the trace methods later write these copies to the trail tables, while a
 * header change is compared with the stored row instead. The session ties the rows together:
 * within one session the reason is asked once for a voucher, and the first copy of a header or
 * line is the one that stays. The reasons offered come from a short list kept in the settings, the
 * last used first.
 */
#include "entry/raisonsmodif.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/ecrituresmaj.h"
#include "entry/lignes.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/servicessaisie.h"
#include "session/societe.h"

#include <cmath>
#include <optional>
#include <utility>

namespace entry {

namespace {

    const QString kCle = QStringLiteral("RaisonsModifEcr");

    bool memeTexte(const vb::Variant& a, const vb::Variant& b)
    {
        return core::TexteOuVide(a) == core::TexteOuVide(b);
    }
    // Amounts are compared to four decimals, so that floating-point noise is not taken for a
    // change: 12.00001 and 12 both become 120000, while 12.0001 becomes 120001 and differs.
    bool memeNombre(const vb::Variant& a, const vb::Variant& b)
    {
        return std::llround(core::ValNum(a) * 10000) == std::llround(core::ValNum(b) * 10000);
    }
    // Two empty dates are equal and an empty one differs from a filled one; only when both are
    // filled are they converted and compared.
    bool memeDate(const vb::Variant& a, const vb::Variant& b)
    {
        if (core::EstVide(a) || core::EstVide(b)) return core::EstVide(a) == core::EstVide(b);
        return vb::CDate(core::DateSiecle(a)).serie == vb::CDate(core::DateSiecle(b)).serie;
    }

    // A table-type recordset of the company database on its index.
    dao::Recordset table(const QString& nom, const QString& index)
    {
        // Seek needs a table-type recordset with its index already chosen. Its arguments follow
        // the columns of that index, so a caller's keys depend on the index named here.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(nom, dao::dbOpenTable);
        rs.setIndex(index);
        return rs;
    }

} // namespace

QStringList RaisonsModifEcr(const QString& section)
{
    QStringList raisons;
    // Empty slots are skipped, so a gap in the settings does not show as a blank reason.
    for (int i = 0; i < MaxRaisons; ++i) {
        const QString r = core::LitIniAux(section, kCle + QString::number(i));
        if (!r.isEmpty()) raisons << r;
    }
    return raisons;
}

// Gives the choices as one text separated by semicolons: reasons A and B give "A;B;Autre raison".
// With none stored, the only choice is "Pas de raison".
QString GetRaisonsModifEcr(const QString& section)
{
    const QStringList raisons = RaisonsModifEcr(section);
    if (raisons.isEmpty()) return QStringLiteral("Pas de raison");
    return raisons.join(u';') + QStringLiteral(";Autre raison");
}

void SetRaisonsModifEcrFichiers(const QString& section, const QString& raison)
{
    if (raison.isEmpty()) return;
    QStringList raisons = RaisonsModifEcr(section);
    // Removed before it is put in front, so a reason used again moves up and is not listed twice:
    // A, B, C with C used again becomes C, A, B.
    raisons.removeAll(raison);
    raisons.prepend(raison);
    // All the slots are rewritten. Those past the end of the list are emptied, and a reason pushed
    // beyond MaxRaisons is lost.
    for (int i = 0; i < MaxRaisons; ++i)
        core::EcritIniAux(section, kCle + QString::number(i), i < raisons.size() ? raisons.at(i) : QString());
}

// Only the fields compared here make a line count as changed; a new field that should leave a
// trail has to be added.
bool LignesIdentiques(const LigneEcriture& a, const LigneEcriture& b)
{
    return a.Piece == b.Piece && memeTexte(a.Ligne, b.Ligne) && memeDate(a.Date, b.Date)
        && memeTexte(a.Reference, b.Reference) && memeTexte(a.Compte, b.Compte) && memeNombre(a.Montant, b.Montant)
        && memeNombre(a.devMontant, b.devMontant) && memeNombre(a.Sens, b.Sens) && memeTexte(a.LibManu, b.LibManu)
        && memeNombre(a.Qte, b.Qte) && memeTexte(a.Unite, b.Unite);
}

// ---------------------------------------------------------------------------------------------
// The trail copies

void TraceModifications::PrendCopies(const EntetePiece& enteteFenetre, const CellulesLigne& c)
{
    // Must run before the line is edited, as TraceModifLigne compares the edited line with this
    // copy and writes the copy to the trail.
    entete = enteteFenetre;
    const QString code = c.texte(colonne::Ligne);
    if (enteteFenetre.Piece != 0 && !code.isEmpty()) {
        dao::Recordset rs = table(QStringLiteral("Ecritures"), QStringLiteral("PieceLigne"));
        rs.Seek(QStringLiteral("="), static_cast<int>(enteteFenetre.Piece), code);
        // The stored row comes first because the cells do not supply every field, the date for
        // one; the values shown in the grid then replace their own fields.
        if (!rs.NoMatch()) LitLigneEcriture(rs, ligne);
        rs.Close();
    }
    ligne.Piece = enteteFenetre.Piece;
    ligne.Ligne = code;
    ligne.Reference = c.texte(colonne::Ref);
    ligne.Compte = c.texte(colonne::Compte);
    // An amount in either debit column makes the line a debit: Debit 0 and DevDeb 50 give Sens 1,
    // Montant 0 and devMontant 50. Everything else is read as a credit, even a line with no amount
    // at all.
    if (c.nombre(colonne::Debit) != 0 || c.nombre(colonne::DevDeb) != 0) {
        ligne.Sens = 1;
        ligne.Montant = c.nombre(colonne::Debit);
        ligne.devMontant = c.nombre(colonne::DevDeb);
    } else {
        ligne.Sens = -1;
        ligne.Montant = c.nombre(colonne::Credit);
        ligne.devMontant = c.nombre(colonne::DevCre);
    }
    ligne.LibManu = c.texte(colonne::LibManu);
    ligne.Qte = c.nombre(colonne::Qte);
    ligne.Unite = c.texte(colonne::Uni);
}

void TraceModifications::NouvellePiece(const QString& sessionSaisie)
{
    entete.OrigineCreation = QString();
    session = sessionSaisie;
    lignesPiece.clear();
}

// Both copies take the new date, so that the date alone does not make the next line comparison
// find a difference.
void TraceModifications::ChangeDate(const vb::Variant& date)
{
    entete.Date = date;
    ligne.Date = date;
}

// Prepares TraceModifPiece, which writes the lines kept here. They are read only for a transferred
// voucher, since no other leaves a trail.
void TraceModifications::PrendPiece(const EntetePiece& e)
{
    entete = e;
    lignesPiece.clear();
    if (!transferee(e)) return;
    dao::Recordset rs = table(QStringLiteral("Ecritures"), QStringLiteral("PieceLigne"));
    // Sought by voucher number alone, ">=" stops at the voucher's first line, or at a later
    // voucher when it has none. The test on Piece in the loop ends the reading in both cases.
    rs.Seek(QStringLiteral(">="), static_cast<int>(e.Piece));
    for (; !rs.NoMatch() && !rs.Eof() && vb::CLng(rs(QStringLiteral("Piece")).Value()) == e.Piece; rs.MoveNext()) {
        LigneEcriture l;
        LitLigneEcriture(rs, l);
        lignesPiece << l;
    }
    rs.Close();
}

// The condition for any trail: for a voucher of another origin, the trace methods return true
// without asking or writing.
bool TraceModifications::transferee(const EntetePiece& e) const
{
    return core::TexteOuVide(e.OrigineCreation) == OrigineTransfert;
}

// The reason dialog lets the window's events run: the focus coming back to the band prepares a
// new voucher (copies forgotten, a new session), to the grid takes new copies. What a change
// records is what stood before the question, in the session it was made in.
struct TraceModifications::Reprise
{
    explicit Reprise(TraceModifications& t)
        : t(t)
        , entete(t.entete)
        , ligne(t.ligne)
        , session(t.session)
    {
    }
    // After the question: the rows go to the session of the change, the window's own comes back
    // once they are written.
    void reprend() { sessionFenetre = std::exchange(t.session, session); }
    // Runs on every way out, errors included. If the question failed before reprend, there is no
    // saved session and the current one is left alone.
    ~Reprise()
    {
        if (sessionFenetre) t.session = *sessionFenetre;
    }

    TraceModifications& t;
    // Copies and not references: the window may replace the originals while the dialog is open.
    const EntetePiece entete;
    const LigneEcriture ligne;
    const QString session;
    std::optional<QString> sessionFenetre;
};

// Leaves in raison the text that the trail rows will carry. When the session already has a header
// row for this voucher, nothing is asked and the earlier reason, with the action it began with,
// serves again.
void TraceModifications::raisonSession(long piece, const QString& action)
{
    dao::Recordset rs = table(QStringLiteral("EcrEntModif"), QStringLiteral("PieceSession"));
    rs.Seek(QStringLiteral("="), static_cast<int>(piece), session);
    const bool dejaTracee = !rs.NoMatch();
    // Closed before the dialog opens, so that this recordset is not held while the user thinks.
    rs.Close();
    if (dejaTracee) return;
    DemandeRaison demande;
    core::ecran().OuvreFenetre(demande, core::OuvertureModale);
    raison = action + demande.raison;
}

bool TraceModifications::TraceModifLigne(const LigneEcriture& l, const QString& action)
{
    try {
        // A deleted line may equal its copy and still has to be traced; for any other action,
        // equal lines mean that nothing changed.
        if (action != ActionSupprLigne && LignesIdentiques(l, ligne)) return true;
        if (!transferee(entete)) return true;
        // The session must be named before Reprise copies it, because the rows are sought and
        // written under that copy.
        if (session.isEmpty()) session = session::HorodatageNom();
        Reprise avant(*this);
        raisonSession(avant.entete.Piece, action);
        avant.reprend();
        // The header row goes first, and if it cannot be written the line is not tried.
        return CopieEnteteModif(avant.entete) && CopieLigneModif(avant.ligne);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("SRML"));
        return false;
    }
}

bool TraceModifications::TraceModifPiece(const QString& action)
{
    try {
        if (!transferee(entete)) return true;
        Reprise avant(*this);
        // Taken out before the question, because the window's events may clear the list and
        // Reprise does not hold it. The list is also left empty, so a second call does not write
        // the same lines.
        const QList<LigneEcriture> lignes = std::exchange(lignesPiece, {});
        raisonSession(avant.entete.Piece, action);
        avant.reprend();
        bool ecrit = CopieEnteteModif(avant.entete);
        // The copy stands to the left of &&, so the remaining lines are still tried after one
        // fails, and the result stays false.
        for (const LigneEcriture& l : lignes)
            ecrit = CopieLigneModif(l) && ecrit;
        return ecrit;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("SRMP"));
        return false;
    }
}

// Compares with the header still stored in EcrEnt, so it has to run before the new one is saved.
bool TraceModifications::TraceModifEntete(const EntetePiece& nouvelle)
{
    try {
        // Number 0, or a number not found below, means that no earlier state exists to keep.
        if (nouvelle.Piece == 0) return true;
        dao::Recordset rs = table(QStringLiteral("EcrEnt"), QStringLiteral("Piece"));
        rs.Seek(QStringLiteral("="), static_cast<int>(nouvelle.Piece));
        if (rs.NoMatch()) return true;
        EntetePiece stockee;
        LitEntetePiece(rs, stockee);
        rs.Close();
        if (!transferee(stockee)) return true;
        // A difference in date, label, currency or note leaves a trail; other header fields do not
        // count.
        if (memeDate(stockee.Date, nouvelle.Date) && memeTexte(stockee.LibPiece, nouvelle.LibPiece)
            && memeTexte(stockee.Devise, nouvelle.Devise) && memeTexte(stockee.Note, nouvelle.Note))
            return true;
        if (session.isEmpty()) session = session::HorodatageNom();
        Reprise avant(*this);
        raisonSession(stockee.Piece, ActionModifEntete);
        avant.reprend();
        return CopieEnteteModif(stockee);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("SRMP"));
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The trail rows

namespace {

    // The caller must have a new row open for writing. Workstation and user share one field: "3"
    // and "ABC" give "3 - ABC".
    void signeTrace(dao::Recordset& rs, const QString& raison, const QString& session)
    {
        rs(QStringLiteral("RaisonModif")) = vb::Variant(raison);
        rs(QStringLiteral("DateModif")) = vb::Variant(vb::Now());
        rs(QStringLiteral("UtilModif"))
            = vb::Variant(core::programme().NumPoste + QStringLiteral(" - ") + session::session().UtilisateurCourant);
        rs(QStringLiteral("SessionModif")) = vb::Variant(session);
    }

    // The creation and last change dates of the source row, when it still exists (a deleted
    // voucher has none).
    void datesSource(dao::Recordset& trace, dao::Recordset& source)
    {
        // Relies on the Seek the caller has just made on the source; without a match both dates
        // are written as Null.
        const bool trouvee = !source.NoMatch();
        trace(QStringLiteral("DateCreation")) = trouvee ? source(QStringLiteral("DateCreation")).Value() : vb::Variant(vb::Null);
        trace(QStringLiteral("DateDerModif")) = trouvee ? source(QStringLiteral("DateDerModif")).Value() : vb::Variant(vb::Null);
    }

} // namespace

// True also when the session already has its row, so callers can read false as a failure to write.
bool TraceModifications::CopieEnteteModif(const EntetePiece& e)
{
    dao::Recordset trace = table(QStringLiteral("EcrEntModif"), QStringLiteral("PieceSession"));
    trace.Seek(QStringLiteral("="), static_cast<int>(e.Piece), session);
    // The row of this session holds the voucher as it was before the session's first change:
    // later copies (taken after that change) would overwrite the original with a changed state.
    if (!trace.NoMatch()) {
        trace.Close();
        return true;
    }
    dao::Recordset source = table(QStringLiteral("EcrEnt"), QStringLiteral("Piece"));
    core::AjouteEnregistrement(trace);
    EcritChampsEntete(trace, e);
    source.Seek(QStringLiteral("="), static_cast<int>(e.Piece));
    datesSource(trace, source);
    signeTrace(trace, raison, session);
    // The row counts as written only when the validation answers StatutOk; any other status
    // reaches the caller as false.
    const bool ecrit = core::ValideEnregistrement(trace) == core::StatutOk;
    trace.Close();
    source.Close();
    return ecrit;
}

bool TraceModifications::CopieLigneModif(const LigneEcriture& l)
{
    dao::Recordset trace = table(QStringLiteral("EcrituresModif"), QStringLiteral("PieceLigneSession"));
    // The key includes the line, so one session can hold several lines of a voucher, each of them
    // once.
    trace.Seek(QStringLiteral("="), static_cast<int>(l.Piece), core::TexteOuVide(l.Ligne), session);
    // As for the header: the line's row keeps the line as it was before its first change.
    if (!trace.NoMatch()) {
        trace.Close();
        return true;
    }
    dao::Recordset source = table(QStringLiteral("Ecritures"), QStringLiteral("PieceLigne"));
    core::AjouteEnregistrement(trace);
    trace(QStringLiteral("Numero")) = vb::Variant(static_cast<int>(l.Numero));
    EcritChampsLigne(trace, l);
    source.Seek(QStringLiteral("="), static_cast<int>(l.Piece), core::TexteOuVide(l.Ligne));
    datesSource(trace, source);
    signeTrace(trace, raison, session);
    const bool ecrit = core::ValideEnregistrement(trace) == core::StatutOk;
    trace.Close();
    source.Close();
    return ecrit;
}

} // namespace entry
