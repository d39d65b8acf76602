#pragma once
// FrmEdEcran, the screen edition: a read-only grid (grid::Scroll) over the request of a list or a
// query, its columns titled by their display names, a grouping zone (the column the rows are
// grouped by, each group with its header tinted by level and its sub-total), a totals zone, the
// filter "Filtres et Tris..." of the main table, the pop-up of saved contexts (FrmPopupEdEcran)
// and the print through the model "SYS_EDEC". Without grouping the grid is in recordset mode over
// the request and reads its rows as it scrolls; grouped, it holds the lines of the groups.
// Closing it lets every open criteria window refresh its list of contexts.

#include "editions/editionecran.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/fenetres/frmfiltre.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace grid {
class EcranForms;
}
namespace lists {
class FrmFiltre;
}

namespace editions {

// The pop-up of the screen edition: 15 items Cont(0) to Cont(14) (the context commands, then the
// saved contexts); after Affiche, MnuTitre is the caption chosen ("" when none), Mnuindex its index.
class FrmPopupEdEcran
{
public:
    static constexpr int NombreItems = 15;
    static constexpr int PremierContexte = 4;
    QString Cont[NombreItems];
    bool Visible[NombreItems] = {};
    QString MnuTitre;
    int Mnuindex = -1;
    // Fills the items for the saved contexts of an edition.
    void Prepare(const QList<EditionEcran::ContexteSauve>& contextes);
    // Only the views a window opens the edition with: "&1 - " + name... in Cont(0) onwards, the
    // other items hidden; Mnuindex is then the view's index from 0.
    void PrepareVues(const QStringList& noms);
    void Affiche(QWidget* proprietaire);
};

// FrmFiltreEdEcran: the filter window of the screen edition, the filter rows of the lists over the
// edition's main table under a name of its own, so that a list's filter open beside it is another
// window. A value chosen in a list is the chosen row's value of the line's own field, found in the
// list's fields, through a relation or in the list's table; the row's key when none holds it.
class FrmFiltreEdEcran : public lists::FrmFiltre
{
public:
    FrmFiltreEdEcran()
        : lists::FrmFiltre(QStringLiteral("FrmFiltreEdEcran"))
    {
    }

protected:
    vb::Variant ValeurDeLaLigneChoisie(lists::Liste& liste, int ligne) override;
};

class FrmEdEcran : public forms::Form, public grid::EvenementsScroll
{
public:
    FrmEdEcran();
    // A window freed without its unload drops its grid without touching controls that are gone.
    ~FrmEdEcran() override;

    // 0 "&Quitter;Ech", 1 "&Filtre;F3", 2 "&Contextes;F6", 3 "&Imprimer;F5".
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::Label lblGroupe { this, QStringLiteral("lblGroupe") };
    forms::ComboBox cboGroupe { this, QStringLiteral("cboGroupe") };
    forms::Label lblTotal { this, QStringLiteral("lblTotal") };
    forms::PictureBox PictScroll { this, QStringLiteral("PictScroll") };
    forms::VScrollBar ScBarre { this, QStringLiteral("ScBarre") };
    qorctl::StdSais Cellule { this, QStringLiteral("Cellule") };

    // Stores the request (its pending label fields go with it), builds the grid and shows it with
    // the default context of its type.
    void InitEdEcran(const EditionEcran& edition);
    EditionEcran& edition() { return *m_edition; }
    // The grid, while the window is loaded: one column per column of the edition, in its order.
    grid::Scroll* Grille() const { return m_grille.get(); }
    // The lines of a grouped edition (empty without grouping: the grid reads the recordset).
    const QList<LigneEdEcran>& lignesGroupees() const { return m_lignes; }
    // The totals zone, over every row of the edition; filled once the first page is shown.
    void CalculeTotaux();
    // The text a cell shows (line from 1, column from 0 in the edition's order).
    QString texteCellule(int ligne, int colonne);

    void Regroupe(const QStringList& colonnes);
    void Filtre(const QString& condition);
    void SauveContexte(const QString& nom, bool defaut);
    bool RestaureContexte(const QString& nom);
    bool Imprime();
    void MenuContextes();
    void Bouton_Click(int Index);

    // The grid's call-back: the group headers, sub-totals and the grand total in bold, tinted by level.
    void GetStyles(int& ligne, const QString& identifiant, QString& texte, long& couleur, grid::Police& police) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplit();
    void construitGrille(bool groupee);
    void fermeGrille();
    void ouvreFiltre();
    void demandeContexte(bool defaut);

    std::unique_ptr<EditionEcran> m_edition;
    // The grid goes before the controls it draws on.
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QList<LigneEdEcran> m_lignes;
    lists::FrmFiltre* m_filtre = nullptr;
    bool m_remplissage = false;
    bool m_premiereActivation = true;
    int m_generationTotaux = 0;
    // The totals computed after the first page go with this window, not with its widget, which
    // may outlive it until the event loop deletes it.
    QObject m_contexteTotaux;
};

} // namespace editions
