#pragma once
// frmQORListe, the one list window of the system: it shows the rows of a list's saved view,
// draws its page itself, and hands every button, check box and chosen row back to its owner.
// What it decides is lists::Liste's; the window lays out the controls, paints the page the logic
// describes and forwards the keys, the clicks and the timer.

#include "lists/autofiltres.h"
#include "lists/clavierliste.h"
#include "lists/defilement.h"
#include "lists/liste.h"
#include "lists/menuliste.h"
#include "core/fenetres/fenetreliste.h"
#include "session/acces.h"

#include <memory>
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace forms {
class Surface;
}

namespace lists {

using forms::Surface;

class frmQORListe : public forms::Form, public EcranListe, public core::FenetreListe
{
public:
    frmQORListe();

    // Before the window loads: the descriptor's values.
    void Init(const InitListe& init);
    // An owner made for this list (a record class or a display controller), kept until the
    // window goes.
    void GardeProprietaire(std::shared_ptr<ProprietaireListe> proprietaire) { m_proprietaireGarde = std::move(proprietaire); }
    Liste& liste() { return m_liste; }
    // What the page shows, for the driver's "grille": the titles of the columns seen (at least a
    // pixel of them out of the fixed ones' way), their indexes among the list's columns, their
    // edges in pixels of `pic` as "left:right" (a column partly scrolled out starts left of what is
    // seen of it, under the fixed columns or before the picture), their
    // sort marks ("1", "2", followed by " desc" when descending, else blank), the rows' text
    // colours (one a row: the colour number a colour rule gave it, blank for none), then the rows,
    // the seen columns' cells as drawn.
    QList<QStringList> TextesPage();
    QString GetType() const override { return m_liste.GetType(); }
    // The open list's registration in the task registry, which the window releases as it unloads.
    void TientOption(int option) { m_optionTenue = std::make_unique<session::OptionTenue>(option); }

    forms::PictureBox pic { this, "pic" };
    forms::VScrollBar VScroll { this, "VScroll" };
    // Shown when the columns are wider than the window: the columns after the fixed ones scroll.
    forms::HScrollBar HScroll { this, "HScroll" };
    // The statistics period, in the button panel of the lists opened in statistics mode.
    forms::Label LabelPeriode { this, "LabelPeriode" };
    forms::Label lblMarques { this, "lblMarques" };
    forms::Label LabelRecherche { this, "LabelRecherche" };
    forms::TextBox txtRecherche { this, "txtRecherche" };
    forms::Label lblAffTotal { this, "lblAffTotal" };
    forms::CommandButton BtnStat { this, "BtnStat" };
    forms::CommandButton btnRefresh { this, "btnRefresh" };
    // The views manager of the list (also "Gestion des vues" and Control alone).
    forms::CommandButton btnVues { this, "btnVues" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };
    forms::ControlArray<qorctl::StdCoche> Coche { this, "Coche" };
    // 0 filter, 1 remove the filter, 4 show or hide the auto-filters.
    forms::ControlArray<forms::CommandButton> BtnIco { this, "BtnIco" };
    forms::ControlArray<forms::TextBox> saiAutoFiltre { this, "saiAutoFiltre" };
    // 0 over the search label: chooses the search column; 1 opens the search dialog.
    forms::ControlArray<forms::CommandButton> BtnRech { this, "BtnRech" };
    forms::TextBox txtFocus { this, "txtFocus" };
    forms::Timer tim { this, "tim" };

    void Bouton_Click(int Index);
    // The create icon and Insert: action IconCreerIndex to the owner.
    void creeDepuisListe();
    void BtnIco_Click(int Index);
    // The filter dialog, opened over the list; its conditions filter the list unless left by Escape.
    void OuvreFiltreListe();
    // The search dialog, with the search column and the search box's text filled in.
    void OuvreRecherche();
    // The field chooser for the search column (BtnRech(0), Ctrl+R).
    void ChoisitColonneRecherche();
    // The column titles under the mouse (lists/fenetres/colonnes.cpp): sort, resize, move, and
    // the titles' menu (PM_COL_AJOUTER, PM_COL_DEPLACER, PM_COL_SUPPRIMER). Pixels of `pic`.
    int ColonneSous(int x) const;
    int BordSous(int x) const;
    bool TitresMouseDown(int bouton, int shift, int x, int y);
    bool TitresMouseMove(int bouton, int x, int y);
    bool TitresMouseUp(int bouton, int shift, int x, int y);
    void AnnuleGlisse();
    // The shape drawn over the titles while a column is dragged (pixels of `pic`); empty otherwise.
    QRect FormeGlisse() const;
    // The moving border line while a title border is dragged (pixels of `pic`), -1 otherwise.
    int LigneRedim() const { return m_redim >= 0 ? m_redimCourant : -1; }
    void AffPopupMenuCol(int colonne, int x, int y);
    // Shows or hides the auto-filter row.
    void AfficheAutoFiltres(bool afficher);
    bool autoFiltresAffiches() const { return m_autoFiltres; }
    // Drops down the choices of a column's auto-filter and applies the one taken.
    void ChoisitAutoFiltre(int colonne);
    // While the right border of `colonne` is dragged `decalage` pixels from where it was pressed:
    // that column's field takes the width the column will have, the next ones follow the border.
    void AjusteAutoFiltres(int decalage, int colonne);
    AutoFiltres& autoFiltres() { return m_filtresAuto; }
    void Coche_Click(int Index);
    // Exports the rows in the form of the code ("CLIPBOARD", "ASCII", ..., "EXCEL97").
    void Exporte(const QString& code);
    // "Imprimer la liste" (a model generated from the view), or with `ecran` "Edition Dynamique".
    void Imprime(bool ecran = false);
    // "Couleurs conditionnelles": the view's colour rules edited in frmCouleurs, then kept with it.
    void Couleurs();
    // The rows' pop-up menu, with the column under the mouse (-1 none) at a point of `pic` (pixels).
    void AffPopupMenu(int IndCol, int X, int Y);
    // A command of the menu by its id, on the column given.
    void CommandeMenu(const QString& id, int IndCol = -1);
    // "Gestion des vues" (and Control alone): the views manager frmListeVues over this list.
    void OuvreGestionVues();
    // Without `flag`, lets the user choose the list font; with it, recomputes the metrics only.
    void ChangePolice(bool flag = false);
    // The cell under the last mouse position over the list: the SELECT expression of its column
    // ("" over no column). With `details`, the row's source table, value, identifier and the
    // column's title (ligneIdentifiee false outside the rows).
    struct DetailsCellule
    {
        QString table;
        vb::Variant valeur = vb::Null;
        QString titre;
        vb::Variant id = vb::Null;
        QStringList champsId;
        bool ligneIdentifiee = false;
    };
    QString GetDernExpMove(DetailsCellule* details = nullptr);
    // The SELECT expression of the column whose title was clicked last ("" before any).
    QString GetDernExpClick() const;
    const DefilementColonnes& defilement() const { return m_defil; }
    // Left (37) or Right (39) as the list's keys take them: false when there is no scroll bar.
    bool DefileColonnes(int keyCode);

    // The statistics mode: the period, and members that have no effect.
    void SetDateStat(const vb::Variant& DateDeb, const vb::Variant& DateFin);
    void GetDateStat(vb::Variant& DateDeb, vb::Variant& DateFin) const;
    void SetEnvironnementStat(const QString& AddWhereStat, const QString& ContenuChamps);
    void AffCurseurStat(int Y, int Col, bool ForceDesaffichage = false);
    void CacheMenuStat();

    // EcranListe
    void Redessine() override;
    void Decharge() override;
    void TitreChange(const QString& titre) override;
    void RafraichirVisible(bool visible) override;

    // Metrics of the page, in pixels.
    int hauteurLigne() const { return m_hauteurLigne; }
    int hautPremiereLigne() const { return m_hautEntete + 1 + (m_autoFiltres ? 2 * m_hauteurTexte : 0); }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    std::shared_ptr<ProprietaireListe> m_proprietaireGarde;
    std::unique_ptr<session::OptionTenue> m_optionTenue;
    void creeBoutons();
    void disposition();
    void peint();
    void metsAJourBarre();
    int unite() const;
    // Pixels per column unit, for the list's font; a column's width in pixels.
    double echelleColonnes() const;
    int largeurColonne(const ColonneListe& c) const;
    void chercheDepuisBoite(bool suivant);
    void erreur(const QString& suffixe);

    void placeAutoFiltres(const QList<QPair<int, int>>& bords);
    // The field of column i over its column's screen edges, its left edge moved by `decalage`
    // and its width changed by `elargi` (pixels).
    void placeAutoFiltre(int i, const QPair<int, int>& bord, int decalage = 0, int elargi = 0);
    // The list's own commands (commandesliste.cpp): set up at loading, icons kept up to date.
    void prepareCommandes();
    void metsAJourIcones();
    void appliqueAutoFiltre(int colonne, const QString& choix, const vb::Variant& valeur);

    Liste m_liste;
    AutoFiltres m_filtresAuto;
    bool m_autoFiltres = false;
    int m_hauteurTexte = 16;
    bool m_charge = false;
    bool m_peinture = false;
    bool m_rechercheActive = false;
    int m_hauteurLigne = 16;
    int m_hautEntete = 19;
    int m_largeurBoutons = 0;
    ClavierListe m_clavier;
    PeriodeStat m_periodeStat;
    std::shared_ptr<QObject> m_molette;
    std::shared_ptr<bool> m_vivante = std::make_shared<bool>(true);
    int m_clicTitre = -1; // the title pressed, until released or dragged
    int m_clicX = 0;
    int m_clicY = 0;
    bool m_glisse = false;
    int m_colGlisse = -1;
    int m_glisseX = 0; // the left edge of the drag shape
    void commenceGlisse(int colonne);
    void placeGlisse(int x);
    int m_redim = -1; // the column whose border is dragged
    DefilementColonnes m_defil;
    int m_sourisX = -1; // the last mouse position over the page, pixels
    int m_sourisY = -1;
    int m_dernClic = -1; // the column whose title was clicked last
    void appliqueDefilement();
    // The columns moved by `dx` pixels (a horizontal scroll).
    void decale(int dx);
    QRect m_bande;
    // The SELECT expression of a column: its table and field, or a computed column's expression.
    QString ExpressionColonne(int colonne) const;
    void disposeBarre();
    // The search label and its button show the search column's name, shortened from the left
    // ("... " and its end) to the label's width.
    void legendeRecherche();
    int m_basPanneau = 0; // the bottom of the right-hand panel's last control, pixels
    int m_droite = 0; // the right-hand panel's left edge and the bottom bar's top, pixels
    int m_hautBarre = 0;
    void peintTitre(Surface& s, int j, const QPair<int, int>& b);
    int m_redimX = 0;
    int m_redimCourant = 0; // where the border is dragged to, kept within its strip
    int m_glisseSouris = 0; // the mouse's last x during a drag
    // The mouse's x kept within the strip a border moves in: from a pixel left of its column's
    // left edge to 20 pixels right of the list.
    int dansBandeRedim(int x) const;
};

} // namespace lists
