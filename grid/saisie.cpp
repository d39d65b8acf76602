// Focus and the edit cycle: the grid getting the focus, the entry field placed over the current
// cell, the typed value stored into the cell, entry mode switched, the focus leaving the grid,
// and the current line kept across a full redraw.

#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/valeurs.h"
#include "print/formatage.h"
#include "platform/vb/erreur.h"

namespace grid {

namespace {
    // Pads with zeros to at least two digits, so 7 gives "07" and 12 gives "12". A longer number
    // is not cut, which is why the year is reduced modulo 100 before it comes here.
    QString deuxChiffres(int n)
    {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
} // namespace

// Returns -1 during the initial placement and 0 otherwise. The full set-up runs on the first call
// after an entry: m_dansScroll then stays true until TraitementLostFocus clears it, and later
// calls just hand the focus to the entry field.
int Scroll::GotFocus()
{
    if (m_modePlacementInitial) return -1;
    if (!m_ecran) return 0;
    if (!m_dansScroll) {
        m_dansScroll = true;
        const int c = m_cause;
        // These causes keep the current column. With any other cause the grid goes back to the
        // first enterable column, if there is one.
        if (c != cause::Repos && c != cause::Souris && c != cause::Saisie && c != cause::Insere && c != cause::Supprime) {
            if (m_curLig == 0) m_curLig = 1;
            // Must come before m_curMaxLigne is raised to 1 below, because afterwards an empty
            // grid can no longer be told from a grid with one line.
            if (m_curMaxLigne == 0 && (m_style & style::SansLigneLibre)) {
                m_saisie = false;
                m_donneesPresentes = false;
            }
            if (m_curMaxLigne == 0) m_curMaxLigne = 1;
            if (!GetFirstSaisissable().isEmpty()) m_numColCourante = GetNumCol(GetFirstSaisissable(), false);
        }
        if (m_curLig == 0) m_curLig = 1;
        if (m_curMaxLigne == 0) m_curMaxLigne = 1;
        if (m_numColCourante == 0) {
            if (!GetFirstSaisissable().isEmpty()) m_numColCourante = GetNumCol(GetFirstSaisissable(), false);
            regleSaisie();
        }
        chargeLigne(m_curLig);
        // Entry mode cannot rest on a column that refuses input, so the position moves to the
        // first enterable column, or entry is switched off when there is none.
        if (m_saisie && !colonneCouranteSaisissable()) {
            if (!GetFirstSaisissable().isEmpty())
                m_numColCourante = GetNumCol(GetFirstSaisissable(), false);
            else
                m_saisie = false;
        }
        if (recordset()) chargeTampon();
        appelSetFormatLigne();
        appelLigneGotFocus();
        if (!m_saisie) {
            m_curseurMasque = false;
            AffCurseur();
        } else if (m_cause != cause::Saisie) {
            placeSaisie();
            // m_celluleEnCours pairs this call with the CelluleLostFocus sent by
            // appelCelluleLostFocus. It is raised before the host is called, so a GotFocus nested
            // in the host's handler does not announce the same cell twice.
            if ((m_style & style::CelluleGotFocus) && !m_modePlacementInitial && !m_celluleEnCours) {
                m_celluleEnCours = true;
                m_hote->CelluleGotFocus(m_nomScroll);
                if (m_errScroll) return 0;
            }
        }
        if (m_barre) m_ecran->barreActive(true);
    }
    if (m_saisie && m_ecran->saisieDisponible()) m_ecran->focusSaisie();
    return 0;
}

void Scroll::SetFocus()
{
    GotFocus();
    if (m_ecran->saisieDisponible()) m_ecran->focusSaisie();
}

// Loads the entry field from the current column and cell, then moves it over the cell. The type is
// set first because it decides whether the value goes in as a number or as text.
void Scroll::placeSaisie()
{
    auto c = colonne(m_numColCourante);
    if (!c) return;
    // The host may adapt the column to this line, so it is called before the type and format are
    // read. It receives a local copy of the line number, which keeps m_curLig out of its reach.
    if (m_style & style::FormatParCellule) {
        int l = m_curLig;
        m_hote->SetFormatCol(m_nomScroll, l, *c);
    }
    m_ecran->typeChamp(c->TypeSaisie());
    m_ecran->formatSaisie(c->Format);
    if (!c->Param.isEmpty()) m_ecran->paramSaisie(c->Param);
    m_ecran->aideSaisie(c->HelpId);
    const vb::Variant v = litDonnee(m_curLig, c->Identifiant);
    if (m_ecran->typeChamp() == types::Nombre)
        m_ecran->valeurSaisie(core::ValNum(v));
    else
        m_ecran->texteSaisie(texteDe(v));
    // An image cell is not typed into: the field is read-only and parked out of the way, but it
    // still holds the cell's value, which valeurTapee reads back at commit time.
    if (c->Style & stylecol::Image) {
        if (m_ecran->typeChamp() == types::Nombre && (c->Format.isEmpty() || c->Param.isEmpty()))
            m_ecran->formatSaisie(QStringLiteral("2.0"));
        dessineCaret(false);
        m_ecran->lectureSeule(true);
        m_ecran->parqueSaisie();
    } else {
        m_ecran->lectureSeule(m_ecran->indicateurLectureSeule() != 0);
        const int rang = m_curLig - m_premiereLigneAff + 1;
        const QRect z = zoneSaisie(m_numColCourante, rang);
        if (!z.isNull() || z.width() > 0) m_ecran->placeSaisie(z.x(), z.y(), z.width());
    }
    if (m_ecran->typeChamp() == types::Choix) m_ecran->texteSaisie(texteDe(v));
    m_ecran->messageSaisie(MsgSaisieMaintenue);
}

// The value typed in the entry field, by the column's input type; `vide` when a date without
// day or month empties the cell.
vb::Variant Scroll::valeurTapee(const Colonne& c, bool& vide)
{
    vide = false;
    if (c.TypeSaisie() == types::Nombre) return m_ecran->valeurSaisie();
    if (c.TypeSaisie() == types::Date) {
        int j = 0, m = 0, a = 0;
        m_ecran->dateSaisie(j, m, a);
        const QString f = FormatAffichage(c);
        if (j != 0 && m != 0) {
            // Day 5, month 3, year 2024 give "05/03/24". Without a display format that text is the
            // value. With one, DateSiecle converts it first, and the plain text is formatted if
            // the conversion comes back empty.
            const QString t = deuxChiffres(j) + QLatin1Char('/') + deuxChiffres(m) + QLatin1Char('/') + deuxChiffres(a % 100);
            if (f.isEmpty()) return t;
            const vb::Variant d = core::DateSiecle(t);
            return print::FormateValeur(d.isEmpty() ? vb::Variant(t) : d, f);
        }
        // An hour column has no day or month to offer, so without this case its value would be
        // taken for an emptied date.
        if (memoire() && f.compare(QLatin1String("hh:nn"), Qt::CaseInsensitive) == 0)
            return print::FormateValeur(m_ecran->texteSaisie(), QStringLiteral("hh:nn"));
        vide = true;
        return QString();
    }
    return m_ecran->texteSaisie();
}

// Commits the field to the memory table or to the recordset's line buffer, according to the data
// source. The recordset itself is not written here.
void Scroll::enregistreSaisie()
{
    m_ecran->messageSaisie(MsgSaisieTerminee);
    if (m_numColCourante == 0) {
        m_cause = cause::Repos;
        SetFocus();
    }
    const auto c = colonne(m_numColCourante);
    if (!c) return;
    bool vide = false;
    const vb::Variant v = valeurTapee(*c, vide);
    if (memoire()) {
        cellule(m_curLig, c->Corres) = v;
        m_donneesPresentes = true;
    } else if (c->Corres >= 1 && c->Corres < m_tampon.size()) {
        m_tampon[c->Corres] = v;
        m_colonneLue[c->Corres] = true;
    }
}

// True means the cell may be left. The host is not consulted without the style, during the initial
// placement, or when no cell was announced to it.
bool Scroll::appelCelluleLostFocus()
{
    if (!(m_style & style::CelluleLostFocus) || m_modePlacementInitial || !m_celluleEnCours) return true;
    // Lowered during the host's call, so a nested call returns true at once instead of asking
    // again. An answer of -1 is consent, and any other raises the flag again because the cell
    // stays in edit.
    m_celluleEnCours = false;
    if (m_hote->CelluleLostFocus(m_nomScroll) == -1) return true;
    m_celluleEnCours = true;
    return false;
}

// Returns true once both the cell and the line have been released. On a refusal m_dansScroll stays
// true, so the grid still counts as entered, and the field takes the focus back unless m_errScroll
// is set.
bool Scroll::TraitementLostFocus()
{
    if (m_saisie) {
        if (const auto c = colonne(m_numColCourante)) {
            // The comparison has to precede the store below, which overwrites the old value in the
            // buffer. Columns styled NonEcrite do not mark the line as modified.
            if (recordset() && c->Corres >= 1 && c->Corres < m_tampon.size()
                && m_ecran->texteSaisie() != texteDe(m_tampon[c->Corres]) && !(c->Style & stylecol::NonEcrite))
                m_ligneModifiee = true;
            bool vide = false;
            const vb::Variant v = valeurTapee(*c, vide);
            if (memoire())
                cellule(m_curLig, c->Corres) = v;
            else if (c->Corres >= 1 && c->Corres < m_tampon.size()) {
                m_tampon[c->Corres] = v;
                m_colonneLue[c->Corres] = true;
            }
        }
        if (!m_modePlacementInitial) dessineCaret(true);
        if (!appelCelluleLostFocus()) {
            if (m_errScroll) return false;
            m_ecran->rendFocusSaisie();
            placeSaisie();
            return false;
        }
        m_ecran->parqueSaisie();
        AffCellule(m_curLig, m_numColCourante);
        changeLigne(deplacement::SansMouvement);
        if (!m_ligneQuittee) {
            // appelCelluleLostFocus has already closed the cell, but the line refused to be left,
            // so the cell is in progress again.
            m_celluleEnCours = true;
            if (m_errScroll) return false;
            m_ecran->rendFocusSaisie();
            placeSaisie();
            return false;
        }
    } else {
        changeLigne(deplacement::SansMouvement);
        if (!m_ligneQuittee) {
            m_celluleEnCours = true;
            if (m_errScroll) return false;
            m_ecran->rendFocusSaisie();
            return false;
        }
        AffCurseur();
    }
    m_cause = cause::Repos;
    m_dansScroll = false;
    return true;
}

// Returns -1 when the grid has really been left, otherwise 0. An inactive window, or a focus that
// is not on Focus::Autre, does not count as leaving.
int Scroll::SaisieLostFocus()
{
    if (!m_ecran) return 0;
    if (!m_ecran->fenetreActive() || m_ecran->focus() != Ecran::Focus::Autre) return 0;
    if (!TraitementLostFocus()) return 0;
    m_ecran->messageSaisie(MsgSaisieTerminee);
    // The grid has already been released at this point, so an error raised by the host's exit
    // handler does not change the result.
    try {
        m_hote->SortieScroll(m_nomScroll);
    } catch (const vb::Erreur&) {
    }
    return -1;
}

// Records the request, then lets regleSaisie decide: asking for entry can still leave m_saisie
// false, for instance when no column is enterable.
void Scroll::Saisie(int v)
{
    m_saisieDemandee = v;
    if (m_saisieFixee && m_saisie == (v != 0)) return;
    m_saisieFixee = true;
    regleSaisie();
    m_cause = cause::Saisie;
    if (m_numColCourante == 0) return;
    if (!m_grilleInitialisee) {
        placeSaisie();
        if ((m_style & style::CelluleGotFocus) && !m_modePlacementInitial && !m_celluleEnCours) {
            m_celluleEnCours = true;
            m_hote->CelluleGotFocus(m_nomScroll);
        }
    } else if (!m_saisie) {
        // Entry switched off: the cell being edited is committed and the line cursor comes back.
        if (!m_enDeplacement) {
            // The value is stored before the host is asked, so its CelluleLostFocus handler finds
            // the new value in the cell.
            enregistreSaisie();
            dessineCaret(true);
            if (!appelCelluleLostFocus()) {
                if (!m_errScroll) m_ecran->messageSaisie(MsgSaisieMaintenue);
                return;
            }
        }
        m_ecran->parqueSaisie();
        AffCellule(m_curLig, m_numColCourante);
        m_curseurMasque = false;
        if (m_dansScroll) AffCurseur();
    }
}

void Scroll::sauveLigne()
{
    const int n = memoire() ? (m_table.isEmpty() ? 0 : m_table[0].size() - 1) : m_tampon.size() - 1;
    // Slots count from 1 and slot 0 is unused. With no data n is 0 or -1, the copy has that single
    // slot, and restaureLigne then has nothing to put back.
    m_sauvegardeLigne = QVector<vb::Variant>(std::max(0, n) + 1);
    for (int i = 1; i <= n; ++i) m_sauvegardeLigne[i] = memoire() ? cellule(m_curLig, i) : m_tampon[i];
    if (m_saisie) m_sauvegardeDefaut = m_ecran->defautSaisie();
}

// Writes the copy into the line that is current now. The copy does not record its line number, so
// m_curLig must be the same as when sauveLigne ran.
void Scroll::restaureLigne()
{
    for (int i = 1; i < m_sauvegardeLigne.size(); ++i) {
        if (memoire())
            cellule(m_curLig, i) = m_sauvegardeLigne[i];
        else if (i < m_tampon.size())
            m_tampon[i] = m_sauvegardeLigne[i];
    }
    if (m_saisie) m_ecran->defautSaisie(m_sauvegardeDefaut);
}

} // namespace grid
