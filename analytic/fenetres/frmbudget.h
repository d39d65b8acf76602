#pragma once
// frmBudget, "Budgétaire": the sheet of one budget (accounts::ClsBudget), opened by the budget
// list "LBUDGET" and its record class. It shows the code, the label, the analytic post, the
// fiscal-year forecast and the account roots, and a grid of the 24 months of fiscal years N and
// N+1: each month's forecast and share of the year, its pessimistic amount and percentage, the
// amount realised in the books, the difference and the realised percentages, with their totals.
// The figures are analytic::CalculBudget's; the record is written by its class (header and 24
// month rows together). The code of a new budget is reserved (option 93) from the moment it is
// typed until the sheet is left.

#include "accounts/fenetres/ficheformulaire.h"
#include "accounts/fiche.h"
#include "analytic/budgets.h"
#include "core/fenetres/outils.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace accounts {
class ClsBudget;
}
namespace grid {
class EcranForms;
}

namespace analytic {

class frmBudget : public accounts::FicheFormulaire,
                  public core::FichePrecedentSuivant,
                  public grid::EvenementsScroll,
                  public lists::ProprietaireListe
{
public:
    static constexpr int ChampCode = 0;
    static constexpr int ChampLibelle = 1;
    static constexpr int ChampPoste = 2;
    static constexpr int ChampPrevision = 3;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonCalculer = 2;
    static constexpr int BoutonGraphiques = 7;
    static constexpr int BoutonPreferences = 8;
    static constexpr int BoutonNote = 9;
    static constexpr int BoutonEuro = 13;

    frmBudget();
    ~frmBudget() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::TextBox comptes { this, QStringLiteral("comptes") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    // The column totals under PREVU, POURC, MTPESS, POURCPESS, REALISE, ECART, POURCMOIS, POURCEXE.
    forms::ControlArray<qorctl::StdLabel> Total { this, QStringLiteral("Total") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("PrecSuiv") };

    void SetCls(accounts::ClsBudget* objet) { m_objet = objet; }
    grid::Scroll* Grille() const { return m_grille.get(); }
    const CalculBudget& calcul() const { return m_calcul; }
    // BUD100 (default pessimistic percentage) and BUD101 ("N": realised amounts on demand).
    void InitPreferences();
    bool realiseAutomatique() const { return m_realiseAuto; }

    // Checks the account roots (and writes back the field as typed); false after the message.
    bool AnalyseComptes();
    // The realised amounts of the 24 months from the books, then every line recomputed.
    void RealBudget();
    // The checks of Valider: name, forecast, accounts, and the months of N against the forecast.
    bool TestOk();

    // The sheet as its record class sees it.
    bool IsLoad() const override { return m_charge; }
    void AfficheDonnees(int mode) override;

    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

    // The grid's call-backs.
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    // Places each total under its column.
    void ModificationColonnage() override;
    void retourentete2(const QString& nomScroll) override;

protected:
    qorctl::StdSais& champCode() override { return Saisie(ChampCode); }
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    // Writes lines premiere to derniere of the figures into the grid, then the totals.
    void afficheLignes(int premiere = 1, int derniere = LignesBudget);
    void afficheTotaux();
    void affichePrevision();
    void saisieGotFocus(int Index);
    void saisieSortie(int Index);
    void sortiePrevision();
    void sortiePoste();
    void sortieComptes();
    void ouvrePostes(bool positionne);
    void touchesEditeur(int& KeyCode, int Shift);
    void erreur(const QString& suffixe);

    accounts::ClsBudget* m_objet = nullptr;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    CalculBudget m_calcul;
    int m_mode = accounts::ModeModification;
    bool m_charge = false;
    bool m_realiseAuto = true;
    bool m_moisModifies = false;
    QString m_comptesSauves;
    QString m_note;
    int m_etatConvertisseur = 0; // the converter's state (F8): 0 the company's currency
    forms::Control* m_dernier = nullptr;
};

// Registers "frmBudget" with the shell's openers (the sheet of ClsBudget).
void enregistreFenetreBudget();

} // namespace analytic
