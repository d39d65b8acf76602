#pragma once
// FrmFiltre, "Filtres et Tris...": the filter and sort window that the edition criteria windows
// and export assistants attach to themselves. Two sort fields, each ascending or descending, and
// four filter lines of field, operator and value; the owner reads a condition (sqlwhere) and an
// order (SqlOrder). The window stays loaded, hidden, between two openings so that the user's
// filters last as long as their owner. What it decides is lists::FiltreEdition's.

#include "lists/filtre.h"
#include "lists/liste.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace lists {

class FrmFiltre : public forms::Form, public ProprietaireListe
{
public:
    FrmFiltre();
    // The same rows under another window's name (the screen edition's "FrmFiltreEdEcran").
    explicit FrmFiltre(const QString& nom);

    forms::Frame panClass { this, "panClass" };
    forms::Frame Panfiltre { this, "Panfiltre" };
    forms::ControlArray<forms::Label> Label { this, "Label" };
    forms::ControlArray<qorctl::StdSais> txtClass { this, "txtClass" };
    // The options before their frames: a window unloads its controls in this order.
    forms::ControlArray<forms::OptionButton> OptSens { this, "OptSens" };
    forms::ControlArray<forms::Frame> panCroissant { this, "panCroissant" };
    forms::ControlArray<qorctl::StdSais> txtFiltre { this, "txtFiltre" };
    forms::ControlArray<forms::ComboBox> Combo { this, "Combo" };
    // 1 and 2 the sort fields' choosers, 3 to 6 the filter lines'.
    forms::ControlArray<forms::CommandButton> btnListe { this, "btnListe" };
    forms::ControlArray<forms::CommandButton> btnQorListe { this, "btnQorListe" };
    // 1 "&Valider;F2", 2 "&Supprimer".
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // ---- set by the owner before the window loads
    void ClassementInvisible(bool v) { m_filtre.ClassementInvisible = v; }
    void ClassementNomChamp(const QString& v) { m_filtre.ClassementNomChamp = v; }
    void UneSeuleTableClass(bool v) { m_filtre.UneSeuleTableClass = v; }
    void TableEdition(const QString& tables) { m_filtre.TableEdition(tables); }
    void FormParent(forms::Form* parent) { m_parent = parent; }
    // The database whose tables the edition reads (the company's when none is given).
    dao::Database Db;

    // ---- read by the owner
    bool IsDataInFiltre();
    QString sqlwhere();
    QString SqlOrder();
    const FiltreEdition& filtre() const { return m_filtre; }

    // The window's position kept per workstation in the company's Ste.ini.
    void LectPositionForm();
    // Enables the value button of one line (or of the four) when its field has a value list.
    void TesterBtnQorliste(int ligne = -1);
    // The field chooser of a sort field (0, 1) or of a filter line (0 to 3).
    void ChoisitTri(int rang);
    void ChoisitChampLigne(int ligne);
    // The value list of a line's field.
    void ListeValeurs(int ligne);
    void Bouton_Click(int Index);

    // ProprietaireListe: the row chosen in a value list.
    void FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    // What the chosen row gives a filter line: its key (GetID); Null for nothing.
    virtual vb::Variant ValeurDeLaLigneChoisie(Liste& liste, int ligne);

    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void litEcran();
    void montreTri(int rang);
    void montreLigne(int ligne);
    void metsAJourSupprimer();
    void verifieValeur(int ligne);
    void deplace(int sens);

    FiltreEdition m_filtre;
    forms::Form* m_parent = nullptr;
    int m_ligneValeur = -1;
    bool m_remplissage = false;
};

} // namespace lists
