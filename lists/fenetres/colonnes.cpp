// frmQORListe: the column titles under the mouse. A click sorts (again: reversed; with Shift: as
// second key), a drag of a title border resizes the column, a drag of a title moves it, and the
// titles' menu adds, moves or removes columns. What each does to the view is lists::Liste's.

#include "core/fenetres/ecran.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/tri.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/vb/erreur.h"

#include <QWidget>

namespace lists {

namespace {
    constexpr int kFlecheEstOuest = 9; // the sizing pointer
} // namespace

int frmQORListe::ColonneSous(int x) const
{
    return m_defil.ColonneSous(x);
}

int frmQORListe::BordSous(int x) const
{
    for (int i = 0; i < m_defil.nombre(); ++i)
        if (m_defil.Visible(i) && qAbs(x - m_defil.BordEcran(i).second) < 3) return i;
    return -1;
}

bool frmQORListe::TitresMouseDown(int bouton, int shift, int x, int y)
{
    if (m_glisse) return true;
    if (y >= m_hautEntete) return false;
    if (bouton == forms::vbRightButton) {
        if (BordSous(x) < 0) AffPopupMenuCol(ColonneSous(x), x, y);
        return true;
    }
    if (bouton != forms::vbLeftButton) return true;
    const int bord = BordSous(x);
    if (bord >= 0) {
        m_redim = bord;
        m_redimX = x;
        m_redimCourant = x;
        return true;
    }
    m_clicTitre = ColonneSous(x);
    m_clicX = x;
    m_clicY = y;
    (void)shift;
    return true;
}

bool frmQORListe::TitresMouseMove(int bouton, int x, int y)
{
    if (m_clicTitre >= 0 && !m_glisse && (bouton & forms::vbLeftButton)
        && (qAbs(x - m_clicX) > 10 || qAbs(y - m_clicY) > 10)) {
        commenceGlisse(m_clicTitre);
        m_clicTitre = -1;
    }
    if (m_glisse) {
        placeGlisse(x);
        return true;
    }
    if (m_redim >= 0) {
        if (bouton & forms::vbLeftButton) {
            m_redimCourant = dansBandeRedim(x);
            Redessine(); // the moving border line
            AjusteAutoFiltres(m_redimCourant - m_redimX, m_redim);
        }
        return true;
    }
    if (bouton == 0) pic.MousePointer(y < m_hautEntete && BordSous(x) >= 0 ? kFlecheEstOuest : 0);
    return false;
}

bool frmQORListe::TitresMouseUp(int bouton, int shift, int x, int y)
{
    (void)y;
    try {
        // The release of the right button that opened the titles' menu does not drop a column
        // the menu started to move.
        if (m_glisse && bouton != forms::vbLeftButton) return true;
        if (m_glisse) {
            m_glisse = false;
            pic.MousePointer(0);
            int vers = ColonneSous(x);
            const int n = int(m_liste.colonnes().size());
            if (vers < 0) vers = n - 1;
            const int place = PlaceApresDeplacement(m_colGlisse, vers, n);
            if (m_liste.DeplaceColonne(m_colGlisse, vers)) m_filtresAuto.DeplaceAutoFiltre(m_colGlisse, place);
            Redessine();
            return true;
        }
        if (m_redim >= 0) {
            const int colonne = m_redim;
            const int d = dansBandeRedim(x) - m_redimX;
            m_redim = -1;
            pic.MousePointer(forms::vbHourglass);
            if (d != 0 && colonne < m_liste.colonnes().size()) {
                // The border goes where it was dropped: the width seen, plus the move, in units.
                const int voulue = largeurColonne(m_liste.colonnes().at(colonne)) + d;
                m_liste.LargeurColonne(colonne, qMax(1, int(qRound(voulue / echelleColonnes()))));
            }
            Redessine(); // without the border line
            pic.MousePointer(0);
            return true;
        }
        if (m_clicTitre >= 0) {
            const int colonne = m_clicTitre;
            m_clicTitre = -1;
            m_dernClic = colonne;
            if (m_liste.CliqueTitre(colonne, shift & forms::vbShiftMask)) metsAJourBarre();
            return true;
        }
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (MU)"));
        return true;
    }
    return false;
}

void frmQORListe::AnnuleGlisse()
{
    const bool glisse = m_glisse || m_redim >= 0;
    m_glisse = false;
    m_clicTitre = -1;
    m_redim = -1;
    pic.MousePointer(0);
    if (glisse) Redessine();
}

void frmQORListe::commenceGlisse(int colonne)
{
    if (colonne < 0 || colonne >= m_liste.colonnes().size()) return;
    m_glisse = true;
    m_colGlisse = colonne;
    // The drag pointer while the title moves.
    if (QWidget* w = pic.widgetCree()) w->setCursor(Qt::DragMoveCursor);
    m_glisseSouris = colonne < m_defil.nombre() ? m_defil.BordEcran(colonne).first : 0;
    placeGlisse(m_glisseSouris);
}

void frmQORListe::placeGlisse(int x)
{
    // Its left edge follows the mouse, the whole shape within the list.
    const int largeur = int(pic.ScaleWidth() / core::kTwips);
    const QRect forme = FormeGlisse();
    const int fin = qMax(0, largeur - forme.width());
    // Touching an edge while moving towards it scrolls the columns by the bar's small change, so
    // that a column can reach a place scrolled out of view.
    if (HScroll.Visible()) {
        int valeur = HScroll.Value();
        if (x >= fin && x > m_glisseSouris)
            valeur = qMin(HScroll.Max(), valeur + HScroll.SmallChange());
        else if (x <= 0 && x < m_glisseSouris)
            valeur = qMax(HScroll.Min(), valeur - HScroll.SmallChange());
        if (valeur != HScroll.Value()) HScroll.Value(valeur);
    }
    m_glisseSouris = x;
    m_glisseX = qBound(0, x, fin);
    Redessine();
}

int frmQORListe::dansBandeRedim(int x) const
{
    const int largeur = int(pic.ScaleWidth() / core::kTwips);
    const int gauche = m_redim >= 0 && m_redim < m_defil.nombre() ? m_defil.BordEcran(m_redim).first : 0;
    return qBound(gauche - 1, x, largeur + 20);
}

QRect frmQORListe::FormeGlisse() const
{
    auto* moi = const_cast<frmQORListe*>(this);
    if (!m_glisse || m_colGlisse < 0 || m_colGlisse >= moi->m_liste.colonnes().size()) return {};
    const int largeur = int(moi->pic.ScaleWidth() / core::kTwips);
    const int l = qMin(qMax(1, largeurColonne(moi->m_liste.colonnes().at(m_colGlisse))), qMax(1, largeur));
    return QRect(m_glisseX, 1, l, qMax(1, m_hautEntete - 1));
}

void frmQORListe::AffPopupMenuCol(int colonne, int x, int y)
{
    qorcmn::QorPopupMenu menu;
    menu.AddItem(QStringLiteral("&Ajouter des colonnes"), QStringLiteral("PM_COL_AJOUTER"));
    menu.AddItem(QStringLiteral("&Déplacer la colonne"), QStringLiteral("PM_COL_DEPLACER"));
    menu.AddItem(QStringLiteral("&Supprimer la colonne"), QStringLiteral("PM_COL_SUPPRIMER"));
    menu.Enabled(QStringLiteral("PM_COL_DEPLACER"), colonne >= 0);
    menu.Enabled(QStringLiteral("PM_COL_SUPPRIMER"), colonne >= 0 && m_liste.ColonneRetirable(colonne));
    QWidget* w = pic.widgetCree() ? pic.widgetCree() : widget();
    const QPoint ecran = w ? w->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    // Without an owner window: the keys of the menu never reach the list's own key handling
    // (Enter would press its default button).
    const QString cle = menu.Execute(ecran.x(), ecran.y(), nullptr);
    try {
        if (cle == QLatin1String("PM_COL_AJOUTER")) {
            ListeChamps champs;
            champs.Db = m_liste.GetDb();
            champs.NomTable(m_liste.GetTable());
            txtFocus.Tag(QString());
            const qsizetype avant = m_liste.colonnes().size();
            if (ChoisitChamp(this, champs, txtFocus, ecran.x() * core::kTwips, ecran.y() * core::kTwips)
                && Loaded() && m_liste.AjouteColonne(txtFocus.Tag(), colonne)
                && m_liste.colonnes().size() > avant)
                m_filtresAuto.InsereAutoFiltre(colonne < 0 ? int(avant) : colonne);
            if (Loaded()) Redessine();
            if (Loaded()) {
                txtFocus.Tag(QString());
                txtFocus.Text(QString());
            }
        } else if (cle == QLatin1String("PM_COL_DEPLACER")) {
            commenceGlisse(colonne);
        } else if (cle == QLatin1String("PM_COL_SUPPRIMER")) {
            if (m_liste.RetireColonne(colonne)) m_filtresAuto.SupprimeAutoFiltre(m_liste, colonne);
            if (Loaded()) Redessine();
        }
        if (Loaded()) metsAJourBarre();
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (PMC)"));
    }
}

} // namespace lists
