#pragma once
// frmModReg, "Mode règlement": the card of one payment terms record (ClsRgl): the code, the
// label, the note and up to five lines in a grid; the window proposes the rest of 100 on a new
// line, adapts each line to its type (accounts/reglements.h) and shows the total.

#include "accounts/fiche.h"
#include "accounts/reglements.h"
#include "core/fenetres/outils.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace accounts {

class ClsRgl;

class frmModReg : public forms::Form,
                  public FicheFenetre,
                  public core::FichePrecedentSuivant,
                  public grid::EvenementsScroll
{
public:
    // The card's code and label fields.
    static constexpr int ChampCode = 0;
    static constexpr int ChampLibelle = 1;

    frmModReg();
    ~frmModReg() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdLabel> Info { this, QStringLiteral("Info") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("PrecSuiv") };

    void SetCls(ClsRgl* objet) { m_objet = objet; }
    grid::Scroll* Grille() const { return m_grille.get(); }
    double total() const { return m_total; }
    void InitPreferences();

    // The sheet as its record class sees it.
    bool IsLoad() const override { return m_charge; }
    void AfficheDonnees(int mode) override;
    QString CodeAffiche() const override;
    void RestaureCode() override;
    bool EstActive() const override;
    void Active() override;
    void Decharge() override;

    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index) override;

    // The grid's call-backs.
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void ForcerSortie(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void ChargeLignes();
    void EcritLignes();
    void PrepareLigne(const QString& type);
    void celluleChange();
    void saisieSortie(int Index);
    void saisieGotFocus(int Index);
    void touchesEditeur(int& KeyCode, int Shift);
    void afficheTotal();
    void erreurGrille(const QString& suffixe);

    ClsRgl* m_objet = nullptr;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    DefautsReglement m_defauts;
    int m_mode = ModeModification;
    bool m_charge = false;
    double m_total = 0;
    QString m_note;
    bool m_validationAttendue = false;
    vb::Variant m_ancienneValeur;
    bool m_valeurCollee = false;
    bool m_garde = false;
    forms::Control* m_dernier = nullptr;
};

// Registers the card's opener ("frmModReg") with the shell.
void enregistreFrmModReg();

} // namespace accounts
