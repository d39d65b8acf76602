#pragma once
// FrmTvaEnc, "Registre de TVA sur Encaissements": the register of one payment line (a customer's
// or supplier's line of a treasury or miscellaneous journal) in a grid, with its running total;
// Ctrl+L computes it from the invoice of the payment's reference, "&Valider" saves it whole
// (vat/registre.h and vat/calculregistre.h decide). A register holding a declared row opens
// read-only. Opened by the entry window's "TVA / Encaissement" ("FrmTvaEnc").

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "vat/calculregistre.h"
#include "vat/registre.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace vat {

class FrmTvaEnc : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    FrmTvaEnc();
    ~FrmTvaEnc() override;

    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    qorctl::StdLabel PanelInfo { this, QStringLiteral("PanelInfo") };
    forms::ControlArray<qorctl::StdLabel> infoTotaux { this, QStringLiteral("infoTotaux") };
    // Valider and Quitter at the foot; Compl., Suppr. and Insérer on a sub-panel kept against the
    // right edge.
    forms::Panel PanelBouton { this, QStringLiteral("PanelBouton") };
    forms::Panel PanelBtImage { this, QStringLiteral("PanelBtImage") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Checks the payment line and shows its register; returns once the window is closed. The
    // journal type, the payment date and the account's attributes are read from the line.
    void Affiche(forms::Form* parent, long numero, const QString& compte, const QString& reference);
    void Bouton_Click(int Index);
    // Ctrl+L: the register computed from the invoice of the reference filter.
    void CalculAuto();
    // The pièces chosen in the entry list computed into the grid.
    void CalculDepuisListe(const QList<long>& pieces);
    // The account list (F4 on COMPTETVA) and the entry lists (F4, Shift+F4 on REFERENCE).
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    grid::Scroll* Grille() const { return m_grille.get(); }
    const RegistrePaiement& registre() const { return m_registre; }
    double total() const { return m_total; }
    // The grid's lines as the user left them.
    QList<LigneGrilleRegistre> lignesGrille() const;

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void ModificationColonnage() override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Resize() override;
    // A close asked by the system is the Escape key: it presses Quitter.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void placeBoutons();
    void ChargeRegistre();
    void AfficheTotal();
    void recalculeTotal();
    // The key help of the reference cell in the status line.
    void afficheAideTouches();
    void touchesEditeur(int& KeyCode, int Shift);
    void listeF4(int Shift);
    void inscritLignes(const QList<LigneRegistre>& lignes);
    void erreurGrille(const QString& suffixe);

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    RegistrePaiement m_registre;
    QString m_compte;
    int m_attribut = 0;
    QString m_reference;
    QString m_filtre;
    vb::Variant m_valeurEntree;
    double m_total = 0;
};

// Registers "FrmTvaEnc" (arguments: the payment line's number, its account, its reference).
void enregistreFenetreRegistre();

} // namespace vat
