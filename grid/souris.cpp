// Mouse, resize and scrolling: a click selects a cell, a header border dragged resizes two
// columns, a header cell dragged moves its column, a header click sorts, the window's size and the
// scroll bar are followed.

#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/msgboite.h"
#include "core/statut.h"

#include <cmath>

namespace grid {

namespace {
    // The mouse handling is a state machine held in m_curMode. A move with no button down chooses
    // the mode from the pointer's place, MouseDown acts on that mode without working it out again,
    // moves with the left button carry the drag on, and MouseUp finishes it. Columns are numbered
    // from 1 while m_colonnes is indexed from 0, and row 0 of m_zonesTexte holds the title
    // rectangles used for hit tests. A scroll bar change becomes an ordinary Deplacement, and
    // Resize puts the former sizes back when the new ones leave too little room.
    constexpr int BoutonGauche = 1;
    constexpr int ShiftMaj = 1;
    constexpr int DistanceBordure = 5;
    constexpr int DistanceDeplacement = 10;
    constexpr int LargeurMinimale = 19;
    constexpr long CouleurTrait = 0x808080;
} // namespace

bool Scroll::dansEntete(double y, bool enEntete) const
{
    // The header is either a separate picture, whose events come with enEntete set, or the top
    // band of the lines picture, down to m_hauteurTitre.
    return enEntete || y <= m_hauteurTitre;
}

// Returns 0 when no shown column is under x. The right edge is excluded: a title from 10 to 60
// matches x = 59 but not x = 60.
int Scroll::GetColSurvol(double x, double) const
{
    for (int i = 1; i <= NbCol() && !m_zonesTexte.isEmpty(); ++i) {
        const QRect r = m_zonesTexte[0][i];
        if (m_colonnes[i - 1]->affichee() && r.left() <= x && x < r.right()) return i;
    }
    return 0;
}

// Keeps the last row whose top is at or above y, then turns that screen rank into a grid row: with
// row 11 shown first, rank 3 gives 13. Above the first row the result is 0, and below the last one
// it stays on the last rank.
int Scroll::GetLigneSurvol(double, double y) const
{
    int rang = 0;
    for (int j = 1; j <= m_nbLigne; ++j)
        if (m_colonnesZonesSaisie > 0 && m_zonesTexte[j][1].top() <= y) rang = j;
    return rang == 0 ? 0 : m_premiereLigneAff + rang - 1;
}

void Scroll::MouseLig(int, int, double x, double)
{
    QString titre;
    for (int i = 1; i < NbCol(); ++i) {
        const QRect r = m_zonesTexte[0][i];
        if (m_colonnes[i - 1]->affichee() && r.left() <= x && x <= r.right()) {
            titre = m_colonnes[i - 1]->TitreLong;
            break;
        }
    }
    // Outside the columns tested, titre is still empty and the status text is replaced by an empty
    // one.
    core::AfficheStatut(titre);
}

// ---------------------------------------------------------------- hover and drag

void Scroll::MouseMove(int bouton, int shift, double x, double y, bool enEntete)
{
    if (m_colonneEnDeplacement || (bouton == BoutonGauche && (m_curMode == mode::DeplaceAilleurs || m_curMode == mode::DeplaceSurPlace))) {
        if (m_colonneEnDeplacement) m_ecran->parqueSaisie();
        // The old ghost must go before m_zoneFantome is overwritten, since that rectangle is what
        // gets restored.
        effaceFantome();
        if (m_numColSurvol > 0) {
            const Cible cible = m_ecran->aEntete() ? Cible::Entete : Cible::Lignes;
            const QRect t = m_zonesTexte[0][m_numColSurvol];
            const int haut = m_ecran->aEntete() ? m_hauteurEntete : m_hauteurTitre;
            // The ghost is as wide as the dragged title and starts at the pointer: a title from
            // 100 to 180 with x = 250 gives 250 to 330.
            m_zoneFantome = rectWin(static_cast<int>(x), 1, static_cast<int>(x) + t.right() - t.left(), haut);
            m_enteteFantome = cible == Cible::Entete;
            m_ecran->fantome(cible, m_zoneFantome, QPoint(t.left(), 2));
            m_fantomeAffiche = true;
            // The mode tells MouseUp what a release here means: over the column's own title
            // nothing is reordered, elsewhere the column moves.
            m_curMode = GetColSurvol(x, 1) == m_numColSurvol ? mode::DeplaceSurPlace : mode::DeplaceAilleurs;
        }
        return;
    }
    if (bouton == 0) {
        if (!dansEntete(y, enEntete) || (enEntete && y > m_hauteurEntete)) {
            m_curMode = mode::Aucun;
            m_ecran->pointeur(pointeurs::Defaut);
            return;
        }
        bool bordure = false;
        // The last shown column is left out, as its right border has no shown neighbour to share
        // the width with.
        for (int i = 1; i < m_numDernColAff; ++i) {
            const int b = m_zonesTexte[0][i].right();
            // The bounds are strict: a border at 200 is caught from 196 to 204. Both the column
            // and the next one in the list must be free of LargeurFixe, because a resize changes
            // two widths.
            if (b - DistanceBordure < x && x < b + DistanceBordure && m_colonnes[i - 1]->affichee()
                && !(m_colonnes[i - 1]->Style & stylecol::LargeurFixe) && !(m_colonnes[i]->Style & stylecol::LargeurFixe)) {
                m_curMode = mode::Bordure;
                m_numColSurvol = i;
                bordure = true;
            }
        }
        if (bordure) {
            m_ecran->pointeur(pointeurs::Bordure);
        } else if (m_numDernColAff > 0 && x < m_zonesTexte[0][m_numDernColAff].right()) {
            m_curMode = mode::Entete;
            // The pointer announces the order a click would give, Shift meaning descending;
            // without TriParEntete it stays the default one.
            m_ecran->pointeur(!(m_style & style::TriParEntete) ? pointeurs::Defaut
                    : (shift & ShiftMaj)                       ? pointeurs::TriDecroissant
                                                               : pointeurs::TriCroissant);
        } else {
            m_curMode = mode::Aucun;
            m_ecran->pointeur(pointeurs::Defaut);
        }
        return;
    }
    if (bouton != BoutonGauche || !m_boutonAppuye) {
        m_curMode = mode::Aucun;
        m_ecran->pointeur(pointeurs::Defaut);
        return;
    }
    if (m_curMode == mode::Entete) {
        // Below 10 pixels of travel the gesture is still a click, so that a small tremor does not
        // stop a sort: pressed at 100, x = 109 changes nothing and x = 110 may start the move.
        if (std::abs(x - m_xAppui) < DistanceDeplacement || m_numColSurvol == 0 || (m_style & style::ColonnesFixes)) return;
        if (m_numColSurvol == 1 && (m_style & style::PremiereColonneFixe)) return;
        // A refusal by Deplacement gives up the drag before any state has changed; the next move
        // asks again.
        if (!Deplacement(deplacement::SansMouvement)) return;
        m_colonneEnDeplacement = true;
        const int haut = enEntete ? m_hauteurEntete : m_hauteurTitre;
        const Cible cible = enEntete ? Cible::Entete : Cible::Lignes;
        // The pointer is put at the same height, haut + 2, as the line it is then confined to, so
        // it can slide sideways only.
        m_ecran->placeSouris(cible, QPoint(static_cast<int>(x), haut + 2));
        m_ecran->pointeur(pointeurs::ColonneDeplacee);
        m_curMode = mode::DeplaceSurPlace;
        confineDeplacement(cible, haut);
    } else if (m_curMode == mode::Bordure && m_numColSurvol > 0 && m_colVoisine > 0) {
        // The first call erases the line at the old border and the last one draws it at the new
        // border, so the right edge has to change between the two.
        traitRedimension(m_numColSurvol);
        m_zonesTexte[0][m_numColSurvol].setRight(static_cast<int>(x));
        dessineCelluleTitre(m_numColSurvol);
        // The outer edges stay put and only the shared border moves: titles 10 to 100 and 101 to
        // 200 become 10 to 120 and 121 to 200 when x = 120. Largeur is not touched until
        // finRedimension.
        m_zonesTexte[0][m_colVoisine].setLeft(static_cast<int>(x) + 1);
        dessineCelluleTitre(m_colVoisine);
        traitRedimension(m_numColSurvol);
        recopieZone(QRect(0, 0, m_ecran->largeur(Cible::Lignes), m_ecran->hauteur(Cible::Lignes)));
        recopieZoneEntete(QRect(0, 0, m_ecran->largeur(Cible::Entete), m_hauteurEntete + 1));
    }
}

// The pointer moves along the header band only, from the first column that may move to the end
// of the last shown one.
void Scroll::confineDeplacement(Cible cible, int haut)
{
    int premiere = 0;
    for (int i = 1; i <= NbCol(); ++i)
        if (m_colonnes[i - 1]->affichee() && !(i == 1 && (m_style & style::PremiereColonneFixe))) {
            premiere = i;
            break;
        }
    // With no column allowed to move, premiere is still 0 and the pointer is left free.
    if (premiere > 0)
        m_ecran->confineSouris(cible, QRect(QPoint(m_zonesTexte[0][premiere].left(), haut + 2),
                                          QPoint(m_zonesTexte[0][m_numDernColAff].right(), haut + 2)));
}

void Scroll::effaceFantome()
{
    // Makes the call harmless when no ghost is drawn, which lets MouseUp call it for the modes it
    // finishes without a test.
    if (!m_fantomeAffiche) return;
    m_ecran->restaure(m_enteteFantome ? Cible::Entete : Cible::Lignes, m_zoneFantome);
    m_fantomeAffiche = false;
}

// Drawn in exclusive-or, so a second call at the same place wipes the line. Calls go in pairs:
// MouseDown draws, MouseMove erases and redraws, finRedimension erases. A change of the column's
// right edge between the two calls of a pair would leave a stray line.
void Scroll::traitRedimension(int colonne)
{
    const int x = m_zonesTexte[0][colonne].right();
    m_ecran->ligneXor(Cible::Lignes, { x, m_hauteurTitre }, { x, m_ecran->scaleHeight(Cible::Lignes) }, CouleurTrait);
    if (m_ecran->aEntete()) m_ecran->ligneXor(Cible::Entete, { x, 0 }, { x, m_ecran->scaleHeight(Cible::Entete) }, CouleurTrait);
}

// ---------------------------------------------------------------- press

void Scroll::MouseDown(int bouton, int shift, double x, double y, bool enEntete)
{
    if (m_colonneEnDeplacement) return;
    const bool entete = dansEntete(y, enEntete);
    if (bouton != BoutonGauche) {
        if (!m_dansScroll) GotFocus();
        m_curMode = mode::Aucun;
        if (entete) {
            // The column is noted before the header menu opens; below the header's own height the
            // earlier number is kept.
            if (!(enEntete && y > m_hauteurEntete)) m_numColSurvol = GetColSurvol(x, y);
            PopupEntete();
        } else if (m_ecran->saisieDisponible()) {
            m_ecran->focusSaisie();
        }
        return;
    }
    // The press only records the column and its x. Whether it becomes a sort or a column move is
    // decided later, by the distance travelled.
    if (m_curMode == mode::Entete) {
        if (!m_dansScroll) GotFocus();
        m_numColSurvol = GetColSurvol(x, y);
        m_xAppui = x;
        m_boutonAppuye = true;
        return;
    }
    if (m_curMode == mode::Bordure) {
        if (!m_dansScroll) GotFocus();
        // The row is saved here and given back by restaureLigne in finRedimension, after the
        // columns have their new widths.
        sauveLigne();
        m_ecran->parqueSaisie();
        if (m_saisie) AffCellule(m_curLig, m_numColCourante);
        traitRedimension(m_numColSurvol);
        // The neighbour is the next shown column, with hidden ones skipped; 0 means there is none,
        // and then MouseMove and MouseUp do not resize.
        m_colVoisine = 0;
        for (int i = m_numColSurvol + 1; i <= NbCol(); ++i)
            if (m_colonnes[i - 1]->affichee()) {
                m_colVoisine = i;
                break;
            }
        // The pointer is held on one line, 19 pixels inside the outer edges, so neither column can
        // be dragged shut: for titles 10 to 100 and 101 to 200, x runs from 29 to 181.
        if (m_colVoisine > 0)
            m_ecran->confineSouris(enEntete ? Cible::Entete : Cible::Lignes,
                QRect(QPoint(m_zonesTexte[0][m_numColSurvol].left() + LargeurMinimale, static_cast<int>(y)),
                    QPoint(m_zonesTexte[0][m_colVoisine].right() - LargeurMinimale, static_cast<int>(y))));
        m_boutonAppuye = true;
        return;
    }
    if (!m_dansScroll) GotFocus();
    if (entete) {
        // Where columns cannot move there is no drag to wait for, so the sort is done at the
        // press.
        if ((m_style & style::ColonnesFixes) && (m_style & style::TriParEntete)) {
            m_numColSurvol = GetColSurvol(x, y);
            Deplacement(deplacement::Tri, std::nullopt, std::nullopt, shift);
            m_cause = cause::Souris;
        }
        m_boutonAppuye = true;
        return;
    }
    if (m_numDernColAff < 1 || x > m_zonesTexte[0][m_numDernColAff].right()) return;
    // Starting from 1, unlike GetLigneSurvol, means that a press above the first row's top still
    // gives a row.
    int rang = 1;
    for (int j = 1; j <= m_nbLigne; ++j)
        if (m_zonesTexte[j][1].top() <= y) rang = j;
    // Screen rows may run past the end of the grid: with row 98 first, rank 5 and a maximum of
    // 100, 102 is brought back to 100.
    const int ligne = std::min(m_premiereLigneAff + rang - 1, m_maxLigne);
    int col = 0;
    for (int i = 1; i <= NbCol(); ++i) {
        const QRect r = m_zonesTexte[0][i];
        // Both edges count here and the first match wins, so a press exactly on a right edge still
        // selects a cell.
        if (m_colonnes[i - 1]->affichee() && r.left() <= x && x <= r.right()) {
            col = i;
            break;
        }
    }
    if (col == 0) return;
    const Colonne& c = *m_colonnes[col - 1];
    // On an image or host-drawn cell of a filled row the host is asked first; when it answers
    // false the click ends there and the current cell does not move.
    if ((m_style & style::SimpleClick) && (c.Style & (stylecol::Image | stylecol::DessineeParHote)) && ligne <= m_curMaxLigne) {
        QString identifiant = c.Identifiant;
        if (!m_hote->SimpleClick(m_nomScroll, identifiant, ligne)) return;
    }
    // The cause is set before the move so that it already holds while Deplacement runs.
    m_cause = cause::Souris;
    Deplacement(std::nullopt, ligne, vb::Variant(c.Identifiant));
}

// ---------------------------------------------------------------- release

void Scroll::remetSaisieOuCurseur()
{
    // Puts back what the redraw removed: the caret in an image column, the input box in other
    // columns, or the cursor when the grid has the focus without input. The zones must already be
    // up to date.
    if (m_saisie && m_numColCourante > 0) {
        if (colonne(m_numColCourante)->Style & stylecol::Image) {
            dessineCaret(false);
        } else {
            // The zone is asked for by screen rank: current row 15 with row 11 shown first gives
            // rank 5. A zone without width leaves the box parked.
            const QRect z = zoneSaisie(m_numColCourante, m_curLig - m_premiereLigneAff + 1);
            if (z.width() > 0) m_ecran->placeSaisie(z.x(), z.y(), z.width());
        }
    } else if (!m_saisie && m_dansScroll) {
        m_curseurMasque = false;
        AffCurseur();
    }
}

// Needs both column numbers above 0, which MouseUp checks. The line is erased first, while the
// border is still where it was drawn, then the dragged title widths become the columns' own and
// the layout is computed from them.
void Scroll::finRedimension()
{
    traitRedimension(m_numColSurvol);
    auto& a = *m_colonnes[m_numColSurvol - 1];
    auto& b = *m_colonnes[m_colVoisine - 1];
    a.Largeur = m_zonesTexte[0][m_numColSurvol].right() - m_zonesTexte[0][m_numColSurvol].left();
    b.Largeur = m_zonesTexte[0][m_colVoisine].right() - m_zonesTexte[0][m_colVoisine].left();
    InitFnctTaille(true);
    m_cause = cause::Redimension;
    redessineLignes();
    restaureLigne();
    AffLigne(m_curLig);
    remetSaisieOuCurseur();
    if (m_ecran->saisieDisponible()) m_ecran->focusSaisie();
    m_cause = cause::Repos;
}

void Scroll::finDeplacementColonne(double x, double y)
{
    m_colVoisine = GetColSurvol(x, y);
    if (m_colVoisine == 0) return;
    if (!(m_colVoisine == 1 && (m_style & style::PremiereColonneFixe))) {
        m_ecran->parqueSaisie();
        // The current column is remembered by its identifier, since the move changes the numbers;
        // GetNumCol then finds its new one.
        const QString courante = colonneGrille();
        // The column ends up with the number of the one it was dropped on. From A B C D E,
        // dragging 2 onto 4 gives A C D B E, and dragging 4 onto 2 gives A D B C E.
        const ColonnePtr deplacee = m_colonnes.takeAt(m_numColSurvol - 1);
        const int position = m_colVoisine > m_numColSurvol ? m_colVoisine - 1 : m_colVoisine - 1;
        m_colonnes.insert(std::min(position + (m_colVoisine > m_numColSurvol ? 0 : 0), NbCol()), deplacee);
        // Index repeats the place in the list, counted from 1, and must be renewed after the move.
        for (int i = 0; i < NbCol(); ++i) m_colonnes[i]->Index = i + 1;
        m_numColCourante = std::max(0, GetNumCol(courante, false));
        InitFnctTaille(true);
        m_curseurMasque = true;
        redessineLignes();
        if (m_ecran->saisieDisponible()) m_ecran->focusSaisie();
        m_curseurMasque = false;
    }
    remetSaisieOuCurseur();
    if (m_ecran->saisieDisponible()) m_ecran->focusSaisie();
    m_cause = cause::Repos;
}

void Scroll::MouseUp(int bouton, int shift, double x, double y)
{
    if (bouton != BoutonGauche) return;
    // Relies on the order of the mode values: a new gesture must lie between Entete and
    // DeplaceSurPlace to reach the switch below.
    if (m_curMode < mode::Entete || m_curMode > mode::DeplaceSurPlace) {
        if (m_ecran->saisieDisponible() && m_saisie) m_ecran->focusSaisie();
        m_colonneEnDeplacement = false;
        m_boutonAppuye = false;
        return;
    }
    // The empty rectangle ends the confinement set when the drag began.
    m_ecran->confineSouris(Cible::Lignes, QRect());
    effaceFantome();
    switch (m_curMode) {
    case mode::Bordure:
        if (m_boutonAppuye && m_numColSurvol > 0 && m_colVoisine > 0) finRedimension();
        break;
    case mode::Entete:
        // Still in header mode at the release, the pointer never went far enough to start a move,
        // so this was a click and Shift is passed on for the order.
        if (m_boutonAppuye && (m_style & style::TriParEntete)) {
            Deplacement(deplacement::Tri, std::nullopt, std::nullopt, shift);
            m_ecran->pointeur(pointeurs::Defaut);
            m_cause = cause::Souris;
        }
        break;
    case mode::DeplaceAilleurs:
        if (m_boutonAppuye || m_colonneEnDeplacement) finDeplacementColonne(x, y);
        break;
    case mode::DeplaceSurPlace:
        if (m_boutonAppuye) {
            m_cause = cause::Souris;
            if (m_saisie) {
                remetSaisieOuCurseur();
                if (m_ecran->saisieDisponible()) m_ecran->focusSaisie();
            }
        }
        break;
    default: break;
    }
    m_colonneEnDeplacement = false;
    m_boutonAppuye = false;
}

// ---------------------------------------------------------------- scroll bar and resize

void Scroll::VScrollChange()
{
    // Changes of the bar while the grid is being set up must not move the current row.
    if (!m_grilleInitialisee) return;
    if (!m_dansScroll) GotFocus();
    m_cause = cause::Barre;
    Deplacement(std::nullopt, m_ecran->valeurBarre());
}

void Scroll::Resize()
{
    if (m_parametrageEnCours || !m_ecran || !m_ecran->aFenetre() || m_ecran->fenetreReduite()) return;
    // The first resize finishes the set-up and notes the window's size, from which the next one
    // measures its change.
    if (!m_grilleInitialisee) {
        FinParam(m_parametrageGere);
        m_largeurForm = m_ecran->largeurFenetre();
        m_hauteurForm = m_ecran->hauteurFenetre();
        return;
    }
    sauveLigne();
    m_ecran->parqueSaisie();
    if (m_numColCourante > 0) AffCellule(m_curLig, m_numColCourante);
    if (m_dansScroll && !m_saisie) AffCurseur();

    int n = 0;
    for (const auto& c : m_colonnes)
        if (c->affichee()) ++n;
    const int largeurAvant = m_ecran->largeur(Cible::Lignes), hauteurAvant = m_ecran->hauteur(Cible::Lignes);
    const int scaleAvant = m_ecran->scaleWidth(Cible::Lignes);
    const int enteteAvant = m_ecran->aEntete() ? m_ecran->largeur(Cible::Entete) : 0;
    QVector<int> largeurs;
    for (const auto& c : m_colonnes) largeurs.append(c->Largeur);

    // Way back for the failures below: sizes and column widths return to the values kept above,
    // the layout is rebuilt from them, and the window takes its last accepted size.
    auto restaure = [&] {
        m_ecran->dimensionne(Cible::Lignes, largeurAvant, hauteurAvant);
        if (m_ecran->aEntete()) m_ecran->dimensionne(Cible::Entete, enteteAvant, m_ecran->hauteur(Cible::Entete));
        for (int i = 0; i < NbCol() && i < largeurs.size(); ++i) m_colonnes[i]->Largeur = largeurs[i];
        InitFnctTaille(true);
        if (m_curLig + m_premiereLigneAff - 1 > m_nbLigne) m_premiereLigneAff = std::max(1, m_curLig - m_nbLigne + 1);
        m_cause = cause::Redimension;
        redessineLignes();
        restaureLigne();
        AffLigne(m_curLig);
        remetSaisieOuCurseur();
        m_ecran->tailleFenetre(m_largeurForm, m_hauteurForm);
    };

    const bool onglet = surOnglet();
    const QRect ongletAvant = onglet ? m_ecran->onglet() : QRect();
    const int t = onglet ? ongletAvant.top() + m_ecran->haut() : m_ecran->haut();
    // On a tab control the picture follows the window's change of size; else it keeps its
    // margins to the window's edges.
    const int dx = (m_ecran->largeurFenetre() - m_largeurForm) / m_ecran->twipsParPixelX();
    // Window sizes are divided by the twips per pixel: 1500 more at 15 per pixel makes 100 pixels.
    const int dy = (m_ecran->hauteurFenetre() - m_hauteurForm) / m_ecran->twipsParPixelY();
    const bool tropPetite = onglet ? m_ecran->scaleHeightFenetre() - (m_margeBas + t) <= 0 || largeurAvant + dx <= 0
                                   : m_ecran->scaleHeightFenetre() + m_margeBas - t <= 0;
    if (tropPetite) {
        core::MsgBoite(QStringLiteral("i#Problème dans la mise en forme de la feuille !@Restitution du contexte initial."),
            QStringLiteral("Attention"));
        restaure();
        return;
    }
    const int largeur = onglet ? largeurAvant + dx : m_ecran->scaleWidthFenetre() + m_margeDroite - m_ecran->gauche();
    const int hauteur = onglet ? hauteurAvant + dy : m_ecran->scaleHeightFenetre() + m_margeBas - t;
    m_ecran->dimensionne(Cible::Lignes, largeur, hauteur);
    if (m_ecran->aEntete())
        m_ecran->dimensionne(Cible::Entete, enteteAvant + largeur - largeurAvant, m_ecran->hauteur(Cible::Entete));
    // The gain is shared in whole pixels among the shown columns: 100 pixels over 3 columns give
    // 33 each. The test on n avoids a division by zero when all are hidden.
    const int d = n > 0 ? (m_ecran->scaleWidth(Cible::Lignes) - scaleAvant) / n : 0;
    for (int i = 1; i < NbCol(); ++i) {
        Colonne& c = *m_colonnes[i - 1];
        if (c.affichee() && !(c.Style & stylecol::LargeurFixe)) c.Largeur += d;
    }
    m_ecran->parqueSaisie();
    if (!InitFnctTaille(true)) {
        restaure();
        return;
    }
    // A column whose input zone has shrunk to nothing could not be typed in, so the whole resize
    // is undone.
    for (int i = 1; i <= m_colonnesZonesSaisie; ++i)
        if (m_colonnes[i - 1]->affichee() && m_zonesSaisie[1][i].width() < 1) {
            restaure();
            return;
        }
    // Done after the last check because restaure does not put the tab control back.
    if (onglet)
        m_ecran->dimensionneOnglet(ongletAvant.width() + m_ecran->largeur(Cible::Lignes) - largeurAvant,
            ongletAvant.height() + m_ecran->hauteur(Cible::Lignes) - hauteurAvant);
    // Scrolls so that the current row comes last on screen: row 20 with 15 rows shown makes row 6
    // the first.
    if (m_curLig > m_nbLigne) m_premiereLigneAff = m_curLig - m_nbLigne + 1;
    m_cause = cause::Redimension;
    redessineLignes();
    restaureLigne();
    AffLigne(m_curLig);
    remetSaisieOuCurseur();
    // Noted only once the resize has succeeded, as this size is both the base of the next change
    // and the one restaure returns to.
    m_largeurForm = m_ecran->largeurFenetre();
    m_hauteurForm = m_ecran->hauteurFenetre();
}

} // namespace grid
