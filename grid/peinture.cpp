// Painting: everything is drawn into the persistent image of the pictures, and finished
// rectangles are copied to the screen. The frame (background, header cells, separators), cells
// and lines, the full redraw of the visible lines, the line cursor and the frame of a framed cell.

#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/valeurs.h"
#include "print/formatage.h"
#include "platform/vb/erreur.h"

namespace grid {

namespace {
    constexpr long CouleurSeparateur = 0x808080;
    constexpr long CouleurSepEntete = 0xC0C0C0;
    constexpr long FaceBoutons = 0x8000000F;
    constexpr long Lumiere3D = 0x80000014;
    constexpr long OmbreBoutons = 0x80000010;
    // Takes the place of a field's value while a full redraw runs with m_enregistrementPerdu set;
    // see texteCellule.
    const QString ElementSupprime = QStringLiteral("<Elément supprimé>");

} // namespace

void Scroll::recopieZone(const QRect& r)
{
    // With m_majEcran off the drawing stays in the image alone, so whoever turns it back on has to
    // copy or redraw for the screen to catch up.
    if (m_majEcran) m_ecran->copie(Cible::Lignes, r);
}

void Scroll::recopieZoneEntete(const QRect& r)
{
    // The header test is made here, so a caller may ask for a header copy in a grid whose titles
    // are drawn in the lines picture.
    if (m_majEcran && m_ecran->aEntete()) m_ecran->copie(Cible::Entete, r);
}

void Scroll::decaleLignes(int dy, const QRect& r)
{
    // The pixels of r move in the image whatever the flags say. The copy then takes the whole line
    // area, not r alone, and is left out during a user refresh.
    m_ecran->decale(r, dy);
    if (m_majEcran && !m_refreshUtilisateur) m_ecran->copie(Cible::Lignes, m_zoneLignes);
}

// ---------------------------------------------------------------- the frame

void Scroll::dessineCadre(bool sansCopie)
{
    const int w = m_ecran->scaleWidth(Cible::Lignes), h = m_ecran->scaleHeight(Cible::Lignes);
    m_ecran->remplit(Cible::Lignes, rectWin(0, 0, w, h), m_ecran->backColor(Cible::Lignes));
    if (m_ecran->aEntete())
        m_ecran->remplit(Cible::Entete, rectWin(0, 0, m_ecran->scaleWidth(Cible::Entete), m_hauteurEntete),
            m_ecran->backColor(Cible::Entete));
    // Entry 0 of a row of zones stands for no column, so the last usable column is size() - 1:
    // with 5 columns and 4 entries, n is 3. Without zones n is 0 and the loop draws nothing.
    const int n = std::min(NbCol(), m_zonesTexte.isEmpty() ? 0 : static_cast<int>(m_zonesTexte[0].size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const Colonne& c = *m_colonnes[i - 1];
        if (!c.affichee()) continue;
        const QRect t = m_zonesTexte[0][i];
        // The fill starts one pixel inside the left edge and below the title, and ends before the
        // right edge, where dessineSeparateur then draws its line.
        if (c.enCouleur()) m_ecran->remplit(Cible::Lignes, rectWin(t.left() + 1, m_hauteurTitre + 1, t.right() - 1, h), c.CouleurInv);
        // Columns go by in increasing order, so after the loop this holds the last displayed one,
        // beside which the corner above the scroll bar is drawn.
        m_numDernColAff = i;
        dessineCelluleTitre(i);
        dessineSeparateur(i);
    }
    // The corner above the scroll bar gets the look of a title cell without text. For a column
    // ending at 300 and a bar 17 wide, x is 301 and l is 15, so the block runs from 301 to 316.
    if (m_ecran->aBarre() && m_numDernColAff > 0) {
        const Cible cible = m_ecran->aEntete() ? Cible::Entete : Cible::Lignes;
        const int haut = m_ecran->aEntete() ? m_hauteurEntete : m_hauteurTitre;
        const int x = m_zonesTexte[0][m_numDernColAff].right() + 1;
        const int l = m_ecran->largeurBarre() - 2;
        m_ecran->remplit(cible, rectWin(x, 0, x + l, haut), FaceBoutons);
        m_ecran->ligne(cible, { x, haut }, { x, 0 }, Lumiere3D);
        m_ecran->ligne(cible, { x, 0 }, { x + l, 0 }, Lumiere3D);
        m_ecran->ligne(cible, { x + l, 0 }, { x + l, haut }, OmbreBoutons);
        m_ecran->ligne(cible, { x + l, haut }, { x - 1, haut }, OmbreBoutons);
    }
    // A caller that goes on drawing passes sansCopie and makes one copy at the end. The sizes
    // carry one pixel more because a QRect of width w + 1 covers 0 to w, which takes in lines
    // drawn on the far edge.
    if (!sansCopie) {
        recopieZone(QRect(0, 0, w + 1, h + 1));
        if (m_ecran->aEntete()) recopieZoneEntete(QRect(0, 0, m_ecran->scaleWidth(Cible::Entete) + 1, m_hauteurEntete + 1));
    }
}

void Scroll::dessineCelluleTitre(int colonne)
{
    const Colonne& c = *m_colonnes[colonne - 1];
    const Cible cible = m_ecran->aEntete() ? Cible::Entete : Cible::Lignes;
    QRect r = m_zonesTexte[0][colonne];
    // In a separate header the cell goes down to the full header height, whatever the bottom of
    // the title zone.
    if (m_ecran->aEntete()) r.setBottom(m_hauteurEntete);
    const int g = r.left(), d = r.right(), b = r.bottom();
    m_ecran->remplit(cible, rectWin(g, 0, d, b), FaceBoutons);
    m_ecran->ligne(cible, { g, b }, { g, 0 }, Lumiere3D);
    m_ecran->ligne(cible, { g, 0 }, { d, 0 }, Lumiere3D);
    m_ecran->ligne(cible, { d, 0 }, { d, b }, OmbreBoutons);
    // The bottom shadow runs back to the left edge of the picture, along the titles of the columns
    // before this one, and not just to g. A caller that copies the result must therefore start
    // from x = 0.
    m_ecran->ligne(cible, { d, b }, { -1, b }, OmbreBoutons);
    const QRect interieur = rectWin(g + 1, 1, d - 1, b - 1);
    // The long title is kept while it fits the inside exactly: with an inside 60 wide, a text of
    // 60 stays and one of 61 gives way to the short title, which is not measured.
    const QString titre = m_ecran->largeurTexte(c.TitreLong, m_policeTitre) >= interieur.width() + 1 ? c.TitreCourt : c.TitreLong;
    m_ecran->texte(cible, titre, interieur, c.Cadrage, m_couleurTexteTitre, m_policeTitre);
}

void Scroll::dessineSeparateur(int colonne)
{
    // Must follow dessineCelluleTitre: in a separate header both draw at this same x over the full
    // height, and the separator has to cover the cell's shadow. Without a header the line starts
    // under the title, so the shadow stays visible.
    const int x = m_zonesTexte[0][colonne].right();
    m_ecran->ligne(Cible::Lignes, { x, m_hauteurTitre }, { x, m_ecran->scaleHeight(Cible::Lignes) }, CouleurSeparateur);
    if (m_ecran->aEntete()) m_ecran->ligne(Cible::Entete, { x, 0 }, { x, m_hauteurEntete }, CouleurSeparateur);
}

void Scroll::DessinSepHeader(int colonne)
{
    const auto c = this->colonne(colonne);
    // Takes a column number from outside, hence the checks before the zones are indexed. The line
    // goes into the header image and no copy to the screen is made here.
    if (!c || !c->affichee() || !m_ecran->aEntete()) return;
    const int x = m_zonesTexte[0][colonne].right();
    m_ecran->ligne(Cible::Entete, { x, 0 }, { x, m_ecran->hauteur(Cible::Entete) }, CouleurSepEntete);
}

void Scroll::dessineFondColonnes()
{
    if (m_nbLigne < 1 || !m_majEcran) return;
    // One rectangle per column, from the top of the first line to the bottom of the last, replaces
    // a fill per cell. Row 0 of the zones is the title, so row 1 is the first visible line and row
    // m_nbLigne the last.
    for (int i = 1; i <= m_colonnesZonesSaisie; ++i) {
        const Colonne& c = *m_colonnes[i - 1];
        if (!c.affichee()) continue;
        const QRect haut = m_zonesTexte[1][i], bas = m_zonesTexte[m_nbLigne][i];
        m_ecran->remplit(Cible::Lignes, rectWin(haut.left(), haut.top(), haut.right(), bas.bottom()),
            c.enCouleur() ? c.CouleurInv : m_ecran->backColor(Cible::Lignes));
    }
}

// ---------------------------------------------------------------- cells and lines

QString Scroll::FormatAffichage(const Colonne& c) const
{
    // A display format set on the column wins over the one derived from its type.
    if (!c.FormatAff.isEmpty()) return c.FormatAff;
    switch (c.TypeSaisie()) {
    case types::Nombre: {
        QString f = QStringLiteral("#,##0");
        const int point = c.Format.indexOf(QLatin1Char('.'));
        // Just the digit after the point counts: "8.2" gives "#,##0.00", while "8", "8." and "8.0"
        // give "#,##0" without decimals.
        if (point >= 0 && point + 1 < c.Format.size() && c.Format[point + 1].isDigit()) {
            const int n = c.Format[point + 1].digitValue();
            if (n > 0) f += QLatin1Char('.') + QString(n, QLatin1Char('0'));
        }
        return f;
    }
    case types::Date: return QStringLiteral("dd/mm/yy");
    // The apostrophe keeps the result from being empty even when c.Format is, so texteCellule
    // still hands a choice to FormateValeur instead of returning its raw value.
    case types::Choix: return QLatin1Char('\'') + c.Format;
    default: return {};
    }
}

// The text of a cell: read straight from the data during a full redraw, through the data layer
// otherwise. A cell of a grid in memory shows what it holds, whatever the cause: an empty number
// stays blank (the data layer reads it as 0 for the host).
QString Scroll::texteCellule(int ligne, const Colonne& c)
{
    vb::Variant v;
    // In memory the cell is read directly, except for a complement field outside a redraw, which
    // goes through litDonnee like the data of a recordset.
    if (memoire() && (m_cause == cause::Redessin || !champDuComplement(ligne, c.Identifiant))) {
        v = cellule(ligne, c.Corres);
    } else if (m_cause == cause::Redessin) {
        // champ reads the record the recordset stands on, which is right here because
        // redessineLignes has positioned it on this line. Outside a redraw the position may be
        // that of another line, hence litDonnee below.
        if (ligne <= m_curMaxLigne && m_donneesPresentes && aSignet(ligne) && !c.Champ.isEmpty()) {
            v = m_enregistrementPerdu ? vb::Variant(ElementSupprime) : champ(c.Champ);
        } else if (ligne <= m_curMaxLigne && m_donneesPresentes && c.Corres >= 1 && c.Corres < m_tampon.size()) {
            // Columns without a field take what the line buffer holds, and redessineLignes empties
            // that buffer for a line without a bookmark. If neither branch applies, v stays empty
            // and the cell blank.
            v = m_tampon[c.Corres];
        }
    } else {
        v = litDonnee(ligne, c.Identifiant);
    }
    // With a rate of 2, a value of 10 shows as 20, or as 5 when m_tauxInverse is set. Testing for
    // a rate above 0 also keeps the division from meeting a zero.
    if (c.Monetaire && m_cours > 0 && m_cours != 1)
        v = m_tauxInverse ? core::ValNum(v) / m_cours : core::ValNum(v) * m_cours;
    QString t = texteDe(v);
    const QString f = FormatAffichage(c);
    // A month and year alone is no full date, so "03/24" becomes "01/03/24" before the date
    // conversion below. A text with two slashes is left as it is.
    if (c.TypeSaisie() == types::Date && !t.isEmpty() && f.compare(QLatin1String("MM/YY"), Qt::CaseInsensitive) == 0
        && t.count(QLatin1Char('/')) == 1) {
        t = QStringLiteral("01/") + t;
        v = t;
    }
    // Leaving here on an empty text is what keeps an empty number blank: past this point it would
    // go through ValNum.
    if (f.isEmpty() || t.isEmpty()) return t;
    // Numbers are formatted as numbers and typed dates as dates, whatever the cell holds.
    if (c.TypeSaisie() == types::Nombre) {
        v = core::ValNum(v);
    } else if (c.TypeSaisie() == types::Date && v.isString()) {
        const vb::Variant d = core::DateSiecle(v);
        // A text DateSiecle cannot turn into a date keeps its typed form and goes to the
        // formatting as it stands.
        if (!d.isEmpty()) v = d;
    }
    // A value the format refuses shows unformatted, so one bad cell does not stop the drawing of
    // the others.
    try {
        return texteDe(print::FormateValeur(v, f));
    } catch (const vb::Erreur&) {
        return t;
    }
}

QString Scroll::TexteAffiche(int ligne, const QString& identifiant)
{
    // Gives the text the cell would show, conversion and format included; an unknown identifier
    // gives an empty text.
    const int n = GetNumCol(identifiant, false);
    return n < 1 ? QString() : texteCellule(ligne, *m_colonnes[n - 1]);
}

void Scroll::AffCellule(int ligne, int colonne, bool sansCopie)
{
    if (!m_majEcran) return;
    const int rang = ligne - m_premiereLigneAff + 1;
    if (rang < 1 || rang > m_nbLigne || colonne < 1 || colonne > NbCol()) return;
    Colonne& c = *m_colonnes[colonne - 1];
    QRect r = m_zonesTexte[rang][colonne];
    const QRect zone = rectWin(r.left(), r.top(), r.right(), r.bottom());
    // Filled even during a full redraw: the host may write and draw the cell again from its
    // line's call-back, and a text drawn over another would show both.
    m_ecran->remplit(Cible::Lignes, zone, c.enCouleur() ? c.CouleurInv : m_ecran->backColor(Cible::Lignes));
    // Past the last line holding data the cell is just cleared; neither the data nor the host is
    // asked for anything.
    if (ligne > m_curMaxLigne) {
        if (!sansCopie && m_copieParCellule && !m_refreshUtilisateur) recopieZone(zone);
        return;
    }
    if (c.Style & (stylecol::Image | stylecol::DessineeParHote)) {
        if (c.Localisation & localisation::Grille) {
            // During a redraw in memory the value comes straight from the cell, as in
            // texteCellule.
            const vb::Variant v = m_cause == cause::Redessin && memoire() ? cellule(ligne, c.Corres) : litDonnee(ligne, c.Identifiant);
            if (c.Style & stylecol::Image) {
                const int k = c.Ressource(v);
                if (k > 0 && c.NbreRessource() > 0) {
                    // The resource is a strip of NbreRessource images of equal width, and one of
                    // them is centred in the cell: a strip of 64 with 4 images gives s = 16, and a
                    // cell from 100 to 160 places it at 100 + (60 - 16) / 2 = 122.
                    const int s = m_ecran->largeurRessources() / c.NbreRessource();
                    m_ecran->ressource(k, c.NbreRessource(), { r.left() + (r.right() - r.left() - s) / 2, r.top() });
                }
            } else {
                // The host receives the edges in local variables, so whatever it does with them
                // leaves the zone copied at the end unchanged.
                long g = r.left(), h = r.top(), d = r.right(), b = r.bottom();
                m_hote->DessineRessource(m_nomScroll, m_ecran->hdc(), c.Identifiant, v, g, h, d, b);
            }
        }
    } else {
        // This call comes before the visibility test and before the format is read, so what the
        // host changes in the column counts for this very cell.
        if (m_style & style::FormatParCellule) {
            int l = ligne;
            m_hote->SetFormatCol(m_nomScroll, l, c);
        }
        if (c.affichee()) {
            QString t = texteCellule(ligne, c);
            long couleur = m_ecran->foreColor();
            Police police = m_ecran->police(Cible::Lignes);
            // Text, colour and font are locals already holding the usual values: a host that sets
            // nothing gets the normal drawing, and one that does changes this cell alone.
            if (c.MultiColor) {
                int l = ligne;
                m_hote->GetStyles(l, c.Identifiant, t, couleur, police);
            }
            m_ecran->texte(Cible::Lignes, t, zone, c.Cadrage, couleur, police);
        }
    }
    if (!sansCopie && m_copieParCellule && !m_refreshUtilisateur) recopieZone(zone);
}

void Scroll::AffLigne(int ligne, bool sansCopie)
{
    // Cells redrawn by the host from its call-back would otherwise each be copied; with the flag
    // down they wait for the single line copy. With sansCopie the flag is left alone, so a
    // caller's own setting survives.
    if (!sansCopie) m_copieParCellule = false;
    if (ligneVisible(ligne)) {
        appelSetFormatLigne(ligne);
        for (int i = 1; i <= m_colonnesZonesSaisie; ++i)
            if (m_colonnes[i - 1]->affichee()) AffCellule(ligne, i, true);
        if (!sansCopie && !m_refreshUtilisateur) ligneVersEcran(ligne);
    }
    if (!sansCopie) m_copieParCellule = true;
}

void Scroll::ligneVersEcran(int ligne)
{
    if (m_colonnesZonesSaisie < 1) return;
    // The rank is not checked here, so the line must be visible, as AffLigne makes sure. The copy
    // runs from the first column to the full width of the picture.
    const QRect t = m_zonesTexte[ligne - m_premiereLigneAff + 1][1];
    recopieZone(QRect(QPoint(t.left(), t.top()), QPoint(m_ecran->largeur(Cible::Lignes), t.bottom())));
}

void Scroll::appelSetFormatLigne(int ligne)
{
    if (!(m_style & style::SetFormatLigne)) return;
    if (ligne == 0) ligne = m_curLig;
    if (ligne > m_curMaxLigne || !m_donneesPresentes) return;
    m_hote->SetFormatLigne(m_nomScroll, ligne);
}

// The full redraw of the visible lines: backgrounds once, cells without copies, one copy.
void Scroll::redessineLignes(bool)
{
    // Row 0 of the zones being the title, 10 visible lines need 11 rows; with fewer the drawing
    // would index past the end.
    if (m_nbLigne < 1 || !m_ecran || m_zonesTexte.size() <= m_nbLigne || m_premiereLigneAff < 1) return;
    // Both are changed for the length of the loop and put back after it: m_cause selects how cells
    // read their data, and m_curLig tells the call-backs which line is being drawn.
    const int causeAvant = m_cause, ligneAvant = m_curLig;
    m_cause = cause::Redessin;
    m_copieParCellule = false;
    // A counter and not a flag, so that a redraw started from within another one does not end the
    // outer one's count.
    ++m_niveauAffichage;
    dessineFondColonnes();
    QByteArray signetCourant;
    for (int l = m_premiereLigneAff; l < m_premiereLigneAff + m_nbLigne && l <= m_maxLigne; ++l) {
        if (recordset()) {
            const bool existe = l <= m_curMaxLigne && m_donneesPresentes;
            if (existe && aSignet(l) && m_signets[l - 1] != signetCourant) {
                positionneSignet(l);
                signetCourant = m_signets[l - 1];
            }
            if (!existe || !aSignet(l)) {
                // A line without a record gets a blank buffer, or it would show the values of the
                // line before.
                std::fill(m_tampon.begin(), m_tampon.end(), vb::Variant(QString()));
            } else {
                // The columns the recordset does not hold are the host's, written for the line
                // by its call-back: none of the previous line's values shows on this one.
                for (const auto& c : m_colonnes)
                    if (c->Champ.isEmpty() && c->Corres >= 1 && c->Corres < m_tampon.size())
                        m_tampon[c->Corres] = QString();
            }
        }
        m_curLig = l;
        appelSetFormatLigne(l);
        for (int i = 1; i <= m_colonnesZonesSaisie; ++i)
            if (m_colonnes[i - 1]->affichee()) AffCellule(l, i, true);
        // The call comes after the cells, so whatever the host draws again goes over them in the
        // image and reaches the screen with the one copy below.
        if (recordset()) appelLigneGotFocus();
    }
    if (m_majEcran && !m_refreshUtilisateur) {
        recopieZone(QRect(0, 0, m_ecran->largeur(Cible::Lignes), m_ecran->hauteur(Cible::Lignes)));
        if (m_ecran->aEntete()) recopieZoneEntete(QRect(0, 0, m_ecran->largeur(Cible::Entete), m_hauteurEntete + 1));
    }
    m_curLig = ligneAvant;
    m_cause = causeAvant;
    m_copieParCellule = true;
    --m_niveauAffichage;
    // The loop leaves the recordset and the line buffer on the last line drawn, so the current
    // line is loaded again. m_cause is already restored, which makes these reads go the ordinary
    // way.
    if (m_curLig != 0) {
        chargeLigne(m_curLig);
        appelSetFormatLigne();
        appelLigneGotFocus();
        if (recordset() && m_numColCourante >= 1 && m_numColCourante <= m_colonnesZonesSaisie) donneAuControle(m_curLig);
    }
}

// ---------------------------------------------------------------- cursor and frame

void Scroll::AffCurseur()
{
    // The bar is drawn by exclusive or: a second call at the same place takes it away. Calls must
    // go in pairs, and m_curLig or the scroll position may change just between the erasing one and
    // the next.
    if (m_curseurMasque || m_sansBarre || !m_majEcran) return;
    const int rang = m_curLig - m_premiereLigneAff + 1;
    if (rang < 1 || rang > m_nbLigne || m_colonnesZonesSaisie < 1) return;
    const QRect t = m_zonesTexte[rang][1];
    const QRect r = rectWin(0, t.top(), m_zoneLignes.right(), t.bottom());
    m_ecran->rectangleXor(r, m_couleurFondCurseur, m_couleurBordCurseur, m_styleCurseur);
    m_ecran->copie(Cible::Lignes, r);
}

void Scroll::dessineCaret(bool effacer)
{
    const auto c = colonne(m_numColCourante);
    // Both bits are required: an image column that cannot be entered has no frame, nor has a
    // column entered as text.
    if (!c || (c->Style & (stylecol::Image | stylecol::Saisissable)) != (stylecol::Image | stylecol::Saisissable)) return;
    const int rang = m_curLig - m_premiereLigneAff + 1;
    if (rang < 1 || rang > m_nbLigne || m_numColCourante > m_colonnesZonesSaisie || !m_majEcran) return;
    const QRect s = m_zonesSaisie[rang][m_numColCourante];
    // Erasing draws the same frame in the cell's background colour instead of by exclusive or, so
    // erasing twice does no harm.
    const long couleur = !effacer ? m_couleurCaret : c->enCouleur() ? c->CouleurInv : m_ecran->backColor(Cible::Lignes);
    // The frame goes 3 pixels below the entry zone: a zone at y = 40 and 15 high gives a bottom of
    // 58. Drawing and erasing must share this rectangle, or traces would remain.
    const QRect r = rectWin(s.x(), s.y(), s.x() + s.width(), s.y() + s.height() + 3);
    m_ecran->cadre(r, couleur, m_styleCaret);
    m_ecran->copie(Cible::Lignes, r);
}

void Scroll::RefreshPicture()
{
    // Copies the image as it is without drawing a cell, and does so even when m_majEcran is off,
    // unlike recopieZone.
    if (m_nbLigne < 1 || m_colonnesZonesSaisie < 1) return;
    const QRect t = m_zonesTexte[1][1];
    m_ecran->copie(Cible::Lignes, QRect(QPoint(t.left(), t.top()),
                                      QPoint(m_ecran->largeur(Cible::Lignes), m_ecran->hauteur(Cible::Lignes))));
}

void Scroll::AttributsTitre(std::optional<QString> nom, std::optional<double> taille, std::optional<long> couleur,
    std::optional<double> italique, std::optional<double> gras, std::optional<double> souligne)
{
    if (m_policeLue) {
        m_policeTitre = m_ecran->police(m_ecran->aEntete() ? Cible::Entete : Cible::Lignes);
        m_couleurTexteTitre = m_ecran->backColor(m_ecran->aEntete() ? Cible::Entete : Cible::Lignes);
    }
    // An argument left out keeps the attribute as it stands. Nothing is drawn here, so the titles
    // on screen change at their next drawing.
    if (nom) m_policeTitre.nom = *nom;
    // The fraction is cut off: a size of 8.25 becomes 8.
    if (taille) m_policeTitre.taille = static_cast<int>(*taille);
    if (couleur) m_couleurTexteTitre = *couleur;
    // These switches come as numbers, and any value other than 0, -1 included, turns the attribute
    // on.
    if (italique) m_policeTitre.italique = *italique != 0;
    if (gras) m_policeTitre.gras = *gras != 0;
    if (souligne) m_policeTitre.souligne = *souligne != 0;
}

} // namespace grid
