/*
 * Shows the vouchers of one journal and period as a scrolling band of rows, and works out the
 * texts and totals displayed with it. Two recordsets, headers and lines, are walked together: a
 * filled row keeps bookmarks and a copy of its records, and a move puts the sets back on a row,
 * steps to its neighbour, reads it and shifts the rows. Deplace runs the moves and starts again
 * when a record was deleted meanwhile. Configure comes first, since it gives the journal, dates
 * and mode the searches use. The free functions after the class serve the totals and the refusals
 * to open a voucher.
 */
#include "entry/bandeau.h"

#include "company/preferences.h"
#include "company/reservations.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/ecrituresmaj.h"
#include "entry/lignes.h"
#include "entry/options.h"
#include "entry/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "server/clsjournal.h"
#include "session/acces.h"

namespace entry {

namespace {

    constexpr int kEnregistrementSupprime = 3167;
    constexpr int kRapprochementJournal = 50;
    constexpr int kRapprochementManuel = 51;
    // The journal's totals over the open fiscal years.
    constexpr int kExercicesOuverts = 2;

    long entier(const vb::Variant& v) { return static_cast<long>(core::ValNum(v)); }
    QString courte(const vb::Variant& d)
    {
        return EstDateSaisie(d) ? vb::Format(d, QStringLiteral("dd/mm/yy")) : QString();
    }

    // rangee() returns a reference, so a row number outside the band needs an empty row that
    // outlives the call.
    const RangeeBandeau& rangeeVide()
    {
        static const RangeeBandeau vide;
        return vide;
    }

} // namespace

void AffichageBandeau::DessineLigneBandeau(int) { }
void AffichageBandeau::MontreBandeau() { }
void AffichageBandeau::FocusGrille() { }

// Without a display the band draws on its own one, whose methods do nothing, so no call has to
// test the pointer.
Bandeau::Bandeau(AffichageBandeau* affichage)
    : m_affichage(affichage ? affichage : &m_sansAffichage)
{
    // One row exists from the start: termine() and the filling methods index row 0 without testing
    // the size, and LignesVisibles never goes below one.
    m_rangees.resize(1);
}

Bandeau::~Bandeau()
{
    Ferme();
}

// An error on closing is swallowed so that the second set is still closed and the destructor does
// not throw. Both sets end as Nothing, which makes ouvre() open them again.
void Bandeau::Ferme()
{
    for (dao::Recordset* rs : { &m_entetes, &m_lignes }) {
        try {
            if (!rs->isNothing()) rs->Close();
        } catch (const vb::Erreur&) {
        }
        *rs = dao::Recordset();
    }
}

void Bandeau::Configure(const QString& journal, const vb::Variant& debut, const vb::Variant& fin, int mode)
{
    m_journal = journal;
    m_debut = debut;
    m_fin = fin;
    m_mode = mode;
    Vide();
}

// The header set is closed because its kind depends on the filter: an indexed table without one, a
// dynaset with one. The next ouvre() opens the right kind; the line set does not depend on it and
// stays open.
void Bandeau::Filtre(const QString& criteres)
{
    QString c = criteres.trimmed();
    // Criteria written to follow the band's own: their leading AND is the band's.
    if (c.startsWith(QLatin1String("AND "), Qt::CaseInsensitive)) c = c.mid(4).trimmed();
    m_filtre = c;
    if (!m_entetes.isNothing()) m_entetes.Close();
    m_entetes = dao::Recordset();
    Vide();
}

// Holds the journal and the start of the period, but not its end: derniereEntete adds the end to
// its own search, and EnteteSelectionnable checks it on the record found.
QString Bandeau::Critere() const
{
    QString c = QStringLiteral("Journal =") + jetsql::sqlTexte(m_journal) + QStringLiteral(" And Date >= ")
        + (EstDateSaisie(m_debut) ? jetsql::sqlDate(vb::CDate(m_debut)) : QStringLiteral("#01/01/1900#"))
        + QStringLiteral(" AND PIECE> 0");
    // The parentheses keep an OR inside the filter from escaping the journal and date conditions.
    if (!m_filtre.isEmpty()) c += QStringLiteral(" AND (") + m_filtre + u')';
    return c;
}

// Rows are cut from the bottom, and added rows stay blank until the next fill. With ten rows
// filled, a cut to six brings m_derniere from 9 to 5; an empty band keeps its -1.
void Bandeau::LignesVisibles(int nombre)
{
    nombre = std::max(1, nombre);
    while (m_rangees.size() > nombre)
        m_rangees.removeLast();
    while (m_rangees.size() < nombre)
        m_rangees.append(RangeeBandeau());
    m_derniere = std::min(m_derniere, nombre - 1);
    setCourante(m_courante);
}

void Bandeau::setCourante(int rangee)
{
    // An empty band has m_derniere at -1. The inner max keeps the upper bound at 0, as std::clamp
    // requires bounds in order.
    m_courante = std::clamp(rangee, 0, std::max(m_derniere, 0));
}

const RangeeBandeau& Bandeau::rangee(int p) const
{
    return p >= 0 && p < m_rangees.size() ? m_rangees.at(p) : rangeeVide();
}

void Bandeau::Vide()
{
    efface();
    m_courante = 0;
    cliquee = -1;
    demandeOuverture = false;
}

// The number of rows does not change, and m_courante is left alone so that a refill can keep the
// cursor at the same place on the screen.
void Bandeau::efface()
{
    for (RangeeBandeau& r : m_rangees)
        r = RangeeBandeau();
    m_derniere = -1;
}

// ---------------------------------------------------------------------------------------------
// The sets

bool Bandeau::ouvre()
{
    // Opens what is not open yet, so it can be called before any search. Seek works on a table
    // recordset with its index set, hence the index chosen right after opening; the filtered
    // dynaset is searched with the Find methods, and its ORDER BY gives it the same order as the
    // index.
    dao::Database& db = core::base().DbDossier;
    if (m_lignes.isNothing()) {
        m_lignes = core::OuvreRecordsetTable(db, QStringLiteral("Ecritures"));
        m_lignes.setIndex(QStringLiteral("PieceLigne"));
    }
    if (!m_entetes.isNothing()) return true;
    if (m_filtre.isEmpty()) {
        m_entetes = core::OuvreRecordsetTable(db, QStringLiteral("EcrEnt"));
        m_entetes.setIndex(QStringLiteral("JournalDatePiece"));
    } else {
        m_entetes = db.OpenRecordset(QStringLiteral("SELECT * FROM EcrEnt WHERE Journal = ") + jetsql::sqlTexte(m_journal)
                + QStringLiteral(" ORDER BY Journal, [Date], Piece"),
            dao::dbOpenDynaset);
    }
    return true;
}

// Tells what to do with the header record reached: -1 it can be shown, 1 pass over it, 0 stop.
// Another journal, a date outside the period or a validated voucher gives 0. A carry-forward
// voucher gives 1 when `sauter` is set, else 0.
int Bandeau::EnteteSelectionnable(bool sauter)
{
    if (m_entetes.isNothing() || m_entetes.Eof() || m_entetes.Bof()) return 0;
    if (core::TexteOuVide(m_entetes(QStringLiteral("Journal")).Value())
            .compare(m_journal, Qt::CaseInsensitive)
        != 0)
        return 0;
    const vb::Variant date = m_entetes(QStringLiteral("Date")).Value();
    if (!EstDateSaisie(date)) return 0;
    if (EstDateSaisie(m_fin) && SerieDateSaisie(date) > SerieDateSaisie(m_fin)) return 0;
    if (EstDateSaisie(m_debut) && SerieDateSaisie(date) < SerieDateSaisie(m_debut)) return 0;
    if (entier(m_entetes(QStringLiteral("Etat")).Value()) == EtatValide) return 0;
    if (entier(m_entetes(QStringLiteral("FlReport")).Value()) != 0) return sauter ? 1 : 0;
    return -1;
}

bool Bandeau::EnteteSuivante()
{
    return enteteVoisine(true);
}

bool Bandeau::EntetePrecedente()
{
    return enteteVoisine(false);
}

// The next (previous) voucher, carry-forward ones passed over.
bool Bandeau::enteteVoisine(bool suivante)
{
    // Loops only while the record reached is one to pass over. On false the header set may be past
    // its end or on a voucher that cannot be shown, so callers go back through place() before
    // stepping again.
    for (;;) {
        if (m_filtre.isEmpty()) {
            if (suivante) m_entetes.MoveNext();
            else m_entetes.MovePrevious();
            if (suivante ? m_entetes.Eof() : m_entetes.Bof()) return false;
        } else {
            if (suivante) m_entetes.FindNext(Critere());
            else m_entetes.FindPrevious(Critere());
            if (m_entetes.NoMatch()) return false;
        }
        const int s = EnteteSelectionnable(true);
        if (s != 1) return s == -1;
    }
}

bool Bandeau::premiereEntete()
{
    ouvre();
    if (m_filtre.isEmpty()) {
        // The key gives journal and date without a voucher number, which lands on the first
        // voucher from that date. When the journal has none, the record found may belong to the
        // next journal; EnteteSelectionnable then refuses it.
        m_entetes.Seek(QStringLiteral(">="), m_journal, m_debut);
        if (m_entetes.NoMatch()) return false;
    } else {
        m_entetes.FindFirst(Critere());
        if (m_entetes.NoMatch()) return false;
    }
    const int s = EnteteSelectionnable(true);
    return s == 1 ? EnteteSuivante() : s == -1;
}

bool Bandeau::derniereEntete()
{
    ouvre();
    if (m_filtre.isEmpty()) {
        // Without an end date the key is the journal alone, and the search aims at its last
        // voucher.
        if (EstDateSaisie(m_fin))
            m_entetes.Seek(QStringLiteral("<="), m_journal, m_fin);
        else m_entetes.Seek(QStringLiteral("<="), m_journal);
        if (m_entetes.NoMatch()) return false;
    } else {
        QString c = Critere();
        if (EstDateSaisie(m_fin)) c += QStringLiteral(" AND Date <= ") + jetsql::sqlDate(vb::CDate(m_fin));
        m_entetes.FindLast(c);
        if (m_entetes.NoMatch()) return false;
    }
    const int s = EnteteSelectionnable(true);
    return s == 1 ? EntetePrecedente() : s == -1;
}

// Only the first field of the index is given, so the seek lands on the first line whatever its
// number. If voucher 12 has no line, it lands on a line of a later voucher, and the comparison of
// Piece answers false.
bool Bandeau::premiereLigne(long piece)
{
    m_lignes.Seek(QStringLiteral(">="), static_cast<int>(piece));
    return !m_lignes.NoMatch() && !m_lignes.Eof() && entier(m_lignes(QStringLiteral("Piece")).Value()) == piece;
}

// The last line of voucher 12 is sought as the last record before voucher 13. If 12 has no line,
// an earlier voucher's line is found and the comparison refuses it.
bool Bandeau::derniereLigne(long piece)
{
    m_lignes.Seek(QStringLiteral("<"), static_cast<int>(piece + 1));
    return !m_lignes.NoMatch() && !m_lignes.Bof() && entier(m_lignes(QStringLiteral("Piece")).Value()) == piece;
}

// ---------------------------------------------------------------------------------------------
// Rows

RangeeBandeau Bandeau::lit(QChar genre)
{
    RangeeBandeau r;
    r.genre = genre;
    r.signetEntete = m_entetes.Bookmark();
    LitEntetePiece(m_entetes, r.entete);
    r.piece = r.entete.Piece;
    if (genre == RangeeLigne) {
        r.signetLigne = m_lignes.Bookmark();
        LitLigneEcriture(m_lignes, r.ligne);
    }
    return r;
}

// The sets on the row's records; a record deleted meanwhile raises 3167.
bool Bandeau::place(const RangeeBandeau& r)
{
    if (r.vide() || r.signetEntete.isEmpty()) return false;
    ouvre();
    m_entetes.setBookmark(r.signetEntete);
    // The header set has been moved for a line row too, because the step to the neighbouring
    // voucher starts from it.
    if (r.genre != RangeeLigne) return true;
    if (r.signetLigne.isEmpty()) return false;
    m_lignes.setBookmark(r.signetLigne);
    return true;
}

// The first row of the voucher the header set is on, by the display mode (none in lines-only
// mode for a voucher without lines).
bool Bandeau::premiereDeLaPiece(RangeeBandeau& r)
{
    if (m_mode != bandeau::Simple) {
        r = lit(RangeeEntete);
        return true;
    }
    if (!premiereLigne(entier(m_entetes(QStringLiteral("Piece")).Value()))) return false;
    r = lit(RangeeLigne);
    return true;
}

// Counterpart of premiereDeLaPiece for backward moves. Extended mode shows headers alone, simple
// mode lines alone, and normal mode a header followed by its lines; a voucher without lines
// therefore ends on its header in normal mode and gives no row in simple mode.
bool Bandeau::derniereDeLaPiece(RangeeBandeau& r)
{
    if (m_mode == bandeau::Etendu) {
        r = lit(RangeeEntete);
        return true;
    }
    if (derniereLigne(entier(m_entetes(QStringLiteral("Piece")).Value()))) {
        r = lit(RangeeLigne);
        return true;
    }
    if (m_mode != bandeau::Normal) return false;
    r = lit(RangeeEntete);
    return true;
}

// Take voucher 12 with two lines, 13 with none and 14 with one. Normal mode gives header 12, its
// two lines, header 13, header 14, its line; simple mode gives the two lines of 12 then the line
// of 14; extended mode gives the three headers. `r` is written only when a row is found.
bool Bandeau::suivante(const RangeeBandeau& de, RangeeBandeau& r)
{
    if (!place(de)) return false;
    if (de.genre == RangeeLigne) {
        m_lignes.MoveNext();
        if (!m_lignes.Eof() && entier(m_lignes(QStringLiteral("Piece")).Value()) == de.piece) {
            r = lit(RangeeLigne);
            return true;
        }
    } else if (m_mode == bandeau::Normal && premiereLigne(de.piece)) {
        r = lit(RangeeLigne);
        return true;
    }
    // Reached after the last line of a voucher, or from a header with no line to show. The loop
    // passes over vouchers that give no row in the current mode.
    while (EnteteSuivante())
        if (premiereDeLaPiece(r)) return true;
    return false;
}

bool Bandeau::precedente(const RangeeBandeau& de, RangeeBandeau& r)
{
    if (!place(de)) return false;
    if (de.genre == RangeeLigne) {
        m_lignes.MovePrevious();
        if (!m_lignes.Bof() && entier(m_lignes(QStringLiteral("Piece")).Value()) == de.piece) {
            r = lit(RangeeLigne);
            return true;
        }
        // Above the first line comes the voucher's own header. The header set is still on it,
        // since place() put it there and only the line set has moved since.
        if (m_mode == bandeau::Normal) {
            r = lit(RangeeEntete);
            return true;
        }
    }
    while (EntetePrecedente())
        if (derniereDeLaPiece(r)) return true;
    return false;
}

// A row added above the first one: the rows move down, the last one beyond the band goes.
void Bandeau::monte(const RangeeBandeau& r)
{
    // The size of the band is the same before and after, and m_derniere grows only while there is
    // room: with five rows, 2 becomes 3, but 4 stays 4. The cursor keeps its position, so callers
    // move it if it must follow a row.
    m_rangees.prepend(r);
    m_rangees.removeLast();
    if (m_derniere < m_rangees.size() - 1) ++m_derniere;
}

// A row added after the last one: in the room left, else the rows move up.
void Bandeau::descend(const RangeeBandeau& r)
{
    if (m_derniere < m_rangees.size() - 1) {
        m_rangees[++m_derniere] = r;
        return;
    }
    m_rangees.removeFirst();
    m_rangees.append(r);
}

// Every row of a voucher deleted meanwhile is blanked.
void Bandeau::retire(long piece)
{
    // Rows are blanked in place rather than removed, so the positions of the others and m_derniere
    // still hold until Deplace fills the band again.
    for (int p = 0; p <= m_derniere && p < m_rangees.size(); ++p)
        if (m_rangees[p].piece == piece) m_rangees[p] = RangeeBandeau();
}

// The cursor within the rows filled, the sets on its row, the band shown again.
void Bandeau::termine()
{
    setCourante(m_courante);
    // A record deleted meanwhile must not stop the display; the next move that needs it will meet
    // the error and handle it.
    try {
        place(m_rangees[m_courante]);
    } catch (const vb::Erreur&) {
    }
    m_affichage->MontreBandeau();
}

// The band emptied and filled from `depart`, row after row until it is full or the set ends.
void Bandeau::remplit(const RangeeBandeau& depart)
{
    // Every row is blanked before `depart` is read, so `depart` must not be a reference to a row
    // of the band.
    efface();
    m_rangees[0] = depart;
    m_derniere = 0;
    m_affichage->DessineLigneBandeau(0);
    RangeeBandeau r;
    while (m_derniere + 1 < m_rangees.size() && suivante(m_rangees[m_derniere], r)) {
        m_rangees[++m_derniere] = r;
        m_affichage->DessineLigneBandeau(m_derniere);
    }
    termine();
}

// The last voucher at the bottom of the band, the rows above it filled backwards.
void Bandeau::remplitDepuisLaFin()
{
    efface();
    m_courante = 0;
    if (!m_filtre.isEmpty() && !m_entetes.isNothing()) {
        // A filtered set is read again: vouchers written since show.
        m_entetes.Close();
        m_entetes = dao::Recordset();
    }
    RangeeBandeau bas;
    bool trouve = derniereEntete();
    // Goes back over the vouchers that give no row in the current mode. If none gives one, the
    // band is shown empty, with m_derniere at -1.
    while (trouve && !derniereDeLaPiece(bas))
        trouve = EntetePrecedente();
    if (!trouve) {
        m_affichage->MontreBandeau();
        return;
    }
    m_rangees[0] = bas;
    m_derniere = 0;
    RangeeBandeau r;
    // The last row starts at the top and is pushed down as earlier ones are put above it. With
    // three rows and a set ending in D, E, F, the band goes from F to E F, then D E F. Row 0 is
    // therefore the one to step back from each time.
    for (int i = 0; i + 1 < m_rangees.size() && precedente(m_rangees[0], r); ++i)
        monte(r);
    m_courante = m_derniere;
    termine();
}

// ---------------------------------------------------------------------------------------------
// Moves

bool Bandeau::Deplace(int code, long piece)
{
    // The voucher being read again, so that the error handler knows which one was deleted; 0 means
    // the row under the cursor is taken instead.
    long enCours = 0;
    // After a deletion the request becomes a redraw and is tried again. The bound, one more try
    // than there are rows, keeps repeated deletions from looping without end.
    for (int essai = 0; essai <= m_rangees.size(); ++essai) {
        try {
            switch (code) {
            case deplacement::Precedente:
                recule();
                return true;
            case deplacement::Suivante:
                avance();
                return true;
            case deplacement::PagePrecedente:
                pagePrecedente();
                return true;
            case deplacement::PageSuivante:
                pageSuivante();
                return true;
            case deplacement::PremiereRangee:
                if (m_derniere >= 0) m_courante = 0;
                termine();
                return true;
            case deplacement::DerniereRangee:
                if (m_derniere >= 0) m_courante = m_derniere;
                termine();
                return true;
            case deplacement::Redessine: {
                // The redraw starts from the first row that still has a voucher, read again from
                // the set, so the top of the band stays in place and changed values appear. If all
                // rows are blank, the band is filled from the end.
                int p = 0;
                while (p <= m_derniere && m_rangees[p].vide())
                    ++p;
                if (p > m_derniere) {
                    remplitDepuisLaFin();
                    return m_derniere >= 0;
                }
                enCours = m_rangees[p].piece;
                if (!place(m_rangees[p])) return false;
                remplit(lit(m_rangees[p].genre));
                return true;
            }
            case deplacement::Debut: {
                RangeeBandeau r;
                bool trouve = premiereEntete();
                while (trouve && !premiereDeLaPiece(r))
                    trouve = EnteteSuivante();
                if (!trouve) {
                    efface();
                    m_affichage->MontreBandeau();
                    return false;
                }
                m_courante = 0;
                remplit(r);
                return true;
            }
            case deplacement::Fin:
                // Room left under the last row is taken to mean that the end is already on
                // display, so only the cursor moves.
                if (m_derniere >= 0 && m_derniere < m_rangees.size() - 1) {
                    m_courante = m_derniere;
                    termine();
                    return true;
                }
                remplitDepuisLaFin();
                return m_derniere >= 0;
            case deplacement::AllerA:
                return allerA(piece);
            default:
                return false;
            }
        } catch (const vb::Erreur& e) {
            if (e.numero() != kEnregistrementSupprime) {
                core::GereErreur(QStringLiteral(" (CellDpl)"));
                return false;
            }
            // A voucher of the band was deleted on another workstation: its rows go, the band is
            // filled again from what remains.
            if (enCours == 0 && m_courante <= m_derniere) enCours = m_rangees[m_courante].piece;
            retire(enCours);
            // The other rows are tried too, so that several vouchers deleted together go at once
            // and the redraw starts from a row that can still be reached.
            for (int p = 0; p <= m_derniere; ++p) {
                try {
                    place(m_rangees[p]);
                } catch (const vb::Erreur&) {
                    retire(m_rangees[p].piece);
                }
            }
            code = deplacement::Redessine;
            enCours = 0;
        }
    }
    return false;
}

// The cursor moves up inside the band first. On the top row the band scrolls by one instead, and
// at the start of the set nothing moves but the display is still refreshed.
void Bandeau::recule()
{
    if (m_derniere < 0) return;
    if (m_courante > 0) {
        --m_courante;
        termine();
        return;
    }
    RangeeBandeau r;
    if (precedente(m_rangees[0], r)) monte(r);
    m_courante = 0;
    termine();
}

void Bandeau::avance()
{
    if (m_derniere < 0) return;
    if (m_courante < m_derniere) {
        ++m_courante;
        termine();
        return;
    }
    RangeeBandeau r;
    if (suivante(m_rangees[m_derniere], r)) descend(r);
    // Set after descend(), which moves m_derniere when there was room for the new row.
    m_courante = m_derniere;
    termine();
}

// Back by up to a page less one row; the cursor keeps its place on the screen, or goes to the
// first row when the start was reached.
void Bandeau::pagePrecedente()
{
    if (m_derniere < 0) return;
    RangeeBandeau r;
    // At most one step fewer than the number of rows: in a full band of ten, nine rows come in and
    // the former first row ends at the bottom, which leaves the user a landmark.
    for (int i = 0; i + 1 < m_rangees.size(); ++i) {
        if (!precedente(m_rangees[0], r)) {
            m_courante = 0;
            break;
        }
        monte(r);
    }
    termine();
}

// A band with room left: the cursor to its last row, then the grid. A full band: its last row
// becomes its first, the rows after it follow.
void Bandeau::pageSuivante()
{
    if (m_derniere < 0) return;
    if (m_derniere < m_rangees.size() - 1) {
        if (m_courante != m_derniere) {
            m_courante = m_derniere;
            termine();
        } else {
            m_affichage->FocusGrille();
        }
        return;
    }
    // A copy is needed here, because remplit() blanks the rows before it uses its argument. The
    // cursor keeps its screen position, brought back by termine() if fewer rows follow.
    const RangeeBandeau derniere = m_rangees[m_derniere];
    remplit(derniere);
}

bool Bandeau::allerA(long piece, bool message)
{
    ouvre();
    bool trouve = false;
    if (m_filtre.isEmpty()) {
        // The index runs on journal, date and number, and an exact seek needs all three, so the
        // voucher's date is looked up first. No date means that the voucher is not in this
        // journal.
        const vb::Variant date = core::ValeurRequete(QStringLiteral("SELECT [Date] FROM EcrEnt WHERE Piece = ")
            + QString::number(piece) + QStringLiteral(" AND Journal = ") + jetsql::sqlTexte(m_journal));
        if (EstDateSaisie(date)) {
            m_entetes.Seek(QStringLiteral("="), m_journal, date, static_cast<int>(piece));
            trouve = !m_entetes.NoMatch();
        }
    } else {
        m_entetes.FindFirst(Critere() + QStringLiteral(" AND Piece = ") + QString::number(piece));
        trouve = !m_entetes.NoMatch();
    }
    RangeeBandeau r;
    // Nothing is passed over here: a carry-forward or validated voucher, one outside the period,
    // or one without lines in simple mode is refused. The rows on display are kept in that case,
    // though the sets may have moved.
    if (!trouve || EnteteSelectionnable(false) != -1 || !premiereDeLaPiece(r)) {
        if (!message) return false;
        core::MsgBoite(QStringLiteral("!#La piece ") + QString::number(piece) + QStringLiteral(" n'a pas été trouvée sur le journal@")
                + m_journal + QStringLiteral(" pour la période du ") + courte(m_debut) + QStringLiteral(" au ")
                + courte(m_fin) + u'.',
            TitreAllerA);
        return false;
    }
    m_courante = 0;
    remplit(r);
    return true;
}

// Chooses between a redraw in place and a jump to the voucher. The answer is true only when the
// last loop finds a row of the same date and redraws the band; the other paths answer false.
bool Bandeau::ApresSortie(int modeSortie, const EntetePiece& piece, bool supprimee, bool ecrituresEcrites)
{
    const QString cle = CleTri(piece);
    const bool finie = modeSortie == 1 || modeSortie == 3;
    if (finie && m_filtre.isEmpty() && !supprimee && piece.Piece != 0) {
        if (m_derniere < 0) {
            allerA(piece.Piece, false);
            return false;
        }
        const bool apresLaPremiere = CleTri(m_rangees[0].entete) <= cle;
        const bool avantLaDerniere = CleTri(m_rangees[m_derniere].entete) >= cle;
        // Keys are ordered as text. With rows from 2024031500000012 to 2024032000000018, voucher
        // 15 of 17/03/2024 falls between them and a redraw is enough. After the last row a redraw
        // also does if there is room; otherwise the band is filled from the voucher itself.
        if (apresLaPremiere && (avantLaDerniere || m_derniere + 1 < m_rangees.size())) Deplace(deplacement::Redessine);
        else allerA(piece.Piece, false);
        return false;
    }
    if (ecrituresEcrites && m_filtre.isEmpty()) {
        Deplace(deplacement::Redessine);
        return false;
    }
    for (int p = 0; p <= m_derniere; ++p) {
        // The first eight characters of the key are the date, so another voucher of the same day
        // also causes the redraw.
        if (!m_rangees[p].vide() && CleTri(m_rangees[p].entete).left(8) == cle.left(8)) {
            Deplace(deplacement::Redessine);
            return true;
        }
    }
    return false;
}

// Puts the sets on the records of row `p` without moving the cursor. If the record was deleted,
// the band is redrawn and the answer is still false, since row `p` may now hold another voucher.
bool Bandeau::PositionneRangee(int p)
{
    if (p < 0 || p > m_derniere || p >= m_rangees.size()) return false;
    const RangeeBandeau& r = m_rangees[p];
    try {
        return place(r);
    } catch (const vb::Erreur& e) {
        if (e.numero() == kEnregistrementSupprime) {
            retire(r.piece);
            Deplace(deplacement::Redessine);
        }
        return false;
    }
}

// Fixed widths make text order follow date, then number: voucher 12 of 15/03/2024 gives
// "2024031500000012". A missing date counts as eight zeros and sorts first.
QString CleTri(const EntetePiece& e)
{
    const QString date
        = EstDateSaisie(e.Date) ? vb::Format(e.Date, QStringLiteral("yyyymmdd")) : QStringLiteral("00000000");
    return date + QStringLiteral("%1").arg(e.Piece, 8, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// The text of a band row's field

QString TexteChamp(const QString& id, const RangeeBandeau& r, const ContexteTexteBandeau& ctx, int& alignement)
{
    alignement = 0;
    const bool entete = r.genre == RangeeEntete;
    const LigneEcriture& l = r.ligne;
    const auto format = [&](const vb::Variant& v) { return vb::Format(vb::Variant(core::ValNum(v)), ctx.formatMontants); };
    const auto date = [&](const vb::Variant& d) {
        if (!EstDateSaisie(d)) return QString();
        return vb::Format(d, ctx.dateComplete ? QStringLiteral("dd/mm/yy") : QStringLiteral("dd"));
    };
    // Set before any return, so the caller gets the alignment of an amount or quantity column even
    // when its text is empty.
    if (colonne::estMontant(id) || id == colonne::Qte) alignement = 1;
    if (id == colonne::Ref) return entete ? QString::number(r.piece) : core::TexteOuVide(l.Reference);
    if (id == colonne::LibManu)
        return entete ? core::TexteOuVide(r.entete.LibPiece) : core::TexteOuVide(l.LibManu);
    // In simple mode no header row is on display, so the line's letters are worked out with the
    // header as well.
    if (id == colonne::Ana) return entete ? LettresEntete(r.entete)
                                          : LettresInfo(l, false, ctx.mode == bandeau::Simple ? &r.entete : nullptr);
    if (id == colonne::Date) return date(entete ? r.entete.Date : l.Date);
    if (id == colonne::Devise) return core::TexteOuVide(r.entete.Devise);
    if (id == colonne::Debit || id == colonne::Credit) {
        if (entete) {
            // In normal mode the lines follow their header and carry the amounts, so the header
            // leaves these columns empty.
            if (ctx.mode == bandeau::Normal) return {};
            return format(id == colonne::Debit ? r.entete.Debit : r.entete.Credit);
        }
        const bool debit = entier(l.Sens) == 1;
        // Sens 1 is a debit and any other value a credit. A line with Sens 1 gives its amount in
        // the debit column and an empty text in the credit column.
        return debit == (id == colonne::Debit) ? format(l.Montant) : QString();
    }
    // The columns tested above serve both kinds of row; those below exist for lines only.
    if (entete) return {};
    if (id == colonne::DevDeb || id == colonne::DevCre) {
        const bool debit = entier(l.Sens) == 1;
        if (core::ValNum(l.devMontant) == 0 || debit != (id == colonne::DevDeb)) return {};
        return format(l.devMontant);
    }
    if (id == colonne::DateLett) return courte(l.DateLett);
    if (id == colonne::TypeLett) return core::TexteOuVide(l.TypeLett);
    if (id == colonne::Numero) return QString::number(l.Numero);
    if (id == colonne::Compte) return core::TexteOuVide(l.Compte);
    if (id == colonne::DesCompte)
        return ctx.libelleCompte ? ctx.libelleCompte(core::TexteOuVide(l.Compte)) : QString();
    if (id == QLatin1String("SENS")) return core::TexteOuVide(l.Sens);
    if (id == colonne::Qte) return core::TexteOuVide(l.Qte);
    if (id == colonne::Uni) return core::TexteOuVide(l.Unite);
    if (id == colonne::Com) return core::TexteOuVide(l.Commentaire);
    if (id == colonne::TxTva) return core::TexteOuVide(l.TxTVA);
    if (id == colonne::Lett) return core::TexteOuVide(l.CarLett);
    if (id == colonne::Rapp) return core::TexteOuVide(l.CarRap);
    if (id == colonne::DateCreation) return courte(l.DateCreation);
    if (id == colonne::DateModif) return courte(l.DateDerModif);
    // Supplementary columns are numbered from 0 in the order of Supplements; a column that matches
    // nothing gives an empty text.
    for (int n = 0; n < static_cast<int>(l.Supplements.size()); ++n)
        if (id == colonne::RubSup(n)) return core::TexteOuVide(l.Supplements[n]);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Totals

QChar GenreTotaux(const QString& journal)
{
    const QString g = company::GetPref(QStringLiteral("ESPAS"), journal).trimmed().toUpper();
    return g.isEmpty() ? totaux::Journal : g.at(0);
}

// Goes round from journal to account, voucher, month and back to journal; the month is skipped
// when none was entered, and an unknown kind goes back to journal.
QChar GenreTotauxSuivant(QChar genre, bool moisSaisi, const QString& journal)
{
    QChar suivant = totaux::Journal;
    if (genre == totaux::Journal) suivant = totaux::Compte;
    else if (genre == totaux::Compte) suivant = totaux::Piece;
    else if (genre == totaux::Piece) suivant = moisSaisi ? totaux::Mois : totaux::Journal;
    company::MagasinPreferences& p = company::preferences();
    // The store is shared, so its Parametre is borrowed and put back at the end. The choice is
    // written once with no parameter and, when a journal is given, once more for that journal.
    const QString parametre = p.Parametre;
    p.Parametre.clear();
    p.PutPref(QStringLiteral("ESPAS"), QString(suivant));
    if (!journal.isEmpty()) {
        p.Parametre = journal;
        p.PutPref(QStringLiteral("ESPAS"), QString(suivant));
    }
    p.Parametre = parametre;
    return suivant;
}

// Lines count on their side for their signed amount, as the account's totals do.
void TotauxCompte(const QString& compte, const vb::Variant& debut, const vb::Variant& fin, vb::Currency& debit,
    vb::Currency& credit)
{
    // The account is appended after arg(), so a percent sign in it cannot be taken for a place
    // marker.
    QString sql = QStringLiteral("SELECT Sum(%1) AS Debit, Sum(%2) AS Credit FROM Ecritures WHERE Compte = ")
                      .arg(core::SqlDebitSigne(), core::SqlCreditSigne())
        + jetsql::sqlTexte(compte);
    // Each bound is optional and includes its own day.
    if (EstDateSaisie(debut)) sql += QStringLiteral(" AND [Date] >= ") + jetsql::sqlDate(vb::CDate(debut));
    if (EstDateSaisie(fin)) sql += QStringLiteral(" AND [Date] <= ") + jetsql::sqlDate(vb::CDate(fin));
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    debit = rs.Eof() ? vb::Currency() : MontantSaisi(rs(QStringLiteral("Debit")).Value());
    credit = rs.Eof() ? vb::Currency() : MontantSaisi(rs(QStringLiteral("Credit")).Value());
    core::FermeRecordset(rs);
}

TotauxAffiches CalculeTotaux(QChar genre, const ContexteTotaux& ctx)
{
    TotauxAffiches t;
    if (genre == totaux::Compte) {
        // Without an account there is nothing to add up: the title stays and the amounts are
        // hidden.
        if (ctx.compte.isEmpty()) {
            t.titre = QStringLiteral("Totaux compte ");
            t.montants = false;
            return t;
        }
        t.titre = QStringLiteral("Totaux Compte ") + ctx.compte + u' ' + ctx.nomCompte + QStringLiteral(" du ")
            + courte(ctx.debut) + QStringLiteral(" au ") + courte(ctx.fin);
        TotauxCompte(ctx.compte, ctx.debut, ctx.fin, t.debit, t.credit);
        return t;
    }
    if (genre == totaux::Journal) {
        t.titre = QStringLiteral("Totaux Journal ") + ctx.journal + u' ' + ctx.nomJournal;
        server::ClsJournal j;
        // When there is no journal, or it cannot be read, the title is kept and the amounts keep
        // their initial values.
        if (!ctx.journal.isEmpty() && j.Init(ctx.journal)) {
            t.debit = j.vDebit(kExercicesOuverts);
            t.credit = j.vCredit(kExercicesOuverts);
        }
    } else if (genre == totaux::Piece) {
        t.titre = ctx.numeroPiece ? QStringLiteral(" Totaux Pièce N° ") + QString::number(ctx.entete.Piece)
                                  : QStringLiteral(" Totaux pièce");
        t.debit = MontantSaisi(ctx.entete.Debit);
        t.credit = MontantSaisi(ctx.entete.Credit);
    } else if (genre == totaux::Mois) {
        t.titre = QStringLiteral(" Totaux Journal ") + ctx.journal + QStringLiteral(" Mois : ") + ctx.mois;
        const vb::Variant fin = core::FinDeMois(vb::Variant(ctx.mois));
        // The period runs from the first of the month to the date found: for 31/03/2024, `d` is
        // 01/03/2024. The sums come from the voucher headers, not from their lines. If the month
        // gives no date, no query is made.
        if (EstDateSaisie(fin)) {
            const vb::DateVB f = vb::CDate(fin);
            const vb::DateVB d = vb::DateSerial(vb::Year(fin), vb::Month(fin), 1);
            dao::Recordset rs = core::base().DbDossier.OpenRecordset(
                QStringLiteral("SELECT Sum(EcrEnt.Debit) AS Debit, Sum(EcrEnt.Credit) AS Credit, "
                               "Sum(EcrEnt.Debit) - Sum(EcrEnt.Credit) AS Solde FROM EcrEnt WHERE EcrEnt.Journal = ")
                    + jetsql::sqlTexte(ctx.journal) + QStringLiteral(" AND EcrEnt.[Date] >= ") + jetsql::sqlDate(d)
                    + QStringLiteral(" AND EcrEnt.[Date] <= ") + jetsql::sqlDate(f),
                dao::dbOpenSnapshot);
            if (!rs.Eof()) {
                t.debit = MontantSaisi(rs(QStringLiteral("Debit")).Value());
                t.credit = MontantSaisi(rs(QStringLiteral("Credit")).Value());
            }
            core::FermeRecordset(rs);
        }
    } else {
        t.montants = false;
        return t;
    }
    // The account total has already returned with the account in its title; the other kinds get it
    // added here.
    if (!ctx.compte.isEmpty()) t.titre += QStringLiteral(" - (") + ctx.compte + u' ' + ctx.nomCompte + u')';
    return t;
}

// Drops one character at a time until the title fits with its " ..." ending. When even the ending
// is too wide, it is returned alone; without a measuring function the title comes back whole.
QString TitreTotaux(const QString& titre, double largeurMaxi, const std::function<double(const QString&)>& largeur)
{
    if (!largeur || largeur(titre) <= largeurMaxi) return titre;
    const QString suite = QStringLiteral(" ...");
    QString t = titre;
    while (!t.isEmpty() && largeur(t + suite) > largeurMaxi)
        t.chop(1);
    return t + suite;
}

// ---------------------------------------------------------------------------------------------
// Opening

RefusOuverture RefusRapprochement(const QString& journal)
{
    // The two tasks are looked for as number and journal, such as "50=BQ" and "51=BQ" for a
    // journal BQ. An empty answer means no conflict, and an empty refusal lets the voucher be
    // opened.
    const QString tenant = session::TacheEnConflit({ QString::number(kRapprochementJournal) + u'=' + journal,
        QString::number(kRapprochementManuel) + u'=' + journal });
    if (tenant.isEmpty()) return {};
    return { QStringLiteral("!#") + tenant
            + QStringLiteral("@Vous ne pouvez modifier cette pièce car@ le poste ci-dessus est en rapprochement@ bancaire "
                             "sur ce journal."),
        QStringLiteral("Modification impossible") };
}

// A voucher that carries a VAT declaration is refused, and the message names the declaration.
RefusOuverture RefusDeclaration(const EntetePiece& entete)
{
    const QString declaration = core::TexteOuVide(entete.DeclarationTVA);
    if (declaration.isEmpty()) return {};
    return { QStringLiteral("!#Cette pièce n'est pas modifiable, car elle se trouve dans la déclaration de TVA : ")
            + declaration + u'.',
        QStringLiteral("Accès pièce ") + QString::number(entete.Piece) + QStringLiteral(" refusé") };
}

// Returns the reason of the refusal, or an empty text once the voucher is held. The new one is
// locked before the old one is released: holding 12 and refused 15, the user still holds 12 and
// `tenue` does not change. Asking again for the voucher already held does nothing.
QString ReservePiece(long piece, long& tenue)
{
    if (piece == tenue) return {};
    const QString refus = company::VerrouEnregistrement(OptionPieceEditee, QString::number(piece));
    if (!refus.isEmpty()) return refus;
    if (tenue > 0) session::LibereOptionContexte(OptionPieceEditee, QString::number(tenue));
    tenue = piece;
    return {};
}

} // namespace entry
