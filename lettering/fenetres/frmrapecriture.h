#pragma once
// frmRapEcriture ("Ecriture"): the treasury entry of a statement amount that matches no booked
// line. The reconciliation window gives the amount, its side, the statement line's date and the
// journal; the user confirms journal, reference and date and splits the amount over up to five
// counterpart accounts. The dialog writes nothing: it hands its lines back (DemandeEcritureRap).

#include "deferred/fenetres/dialogue.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lettering/ecriturerap.h"
#include "platform/forms/controles.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace lettering {

class frmRapEcriture : public deferred::DialogueDiffere, public grid::EvenementsScroll
{
public:
    frmRapEcriture();
    ~frmRapEcriture() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Given before the dialog loads; filled back when it unloads.
    DemandeEcritureRap* demande = nullptr;

    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonConvertisseur = 13;

    grid::Scroll& grille() const { return *m_grille; }
    // 0 quit, 1 validate, 13 the converter.
    void Bouton_Click(int Index) override;
    // The remainder of the amount on the current line when it has none.
    void EcritMontant();

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString&) override { }
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    QString GetLibelle(const vb::Variant&, const vb::Variant&) override { return QString(); }
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The converter's step (0: the company's currency shown).
    int etatConvertisseur() const { return m_etatConvertisseur; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    void Saisie_Sortie(int Index);
    SaisieEcritureRap lignes() const;
    // The keys of the grid's input; true when handled.
    bool toucheGrille(int KeyCode, int Shift);
    void Saisie1_KeyPress(int& KeyAscii);
    void Saisie1_Recherche();
    // A value the program puts into the current cell (a copy, a list's choice, a card).
    void remplitCellule(const QString& identifiant, const vb::Variant& valeur);
    void donneFocusDernier();

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    vb::Variant m_dateMin, m_dateMax;
    bool m_valide = false;
    forms::Control* m_dernier = nullptr; // the last input that had the focus
    QString m_nomCompte; // the name of the last account accepted in the grid, for Ctrl+D
    int m_etatConvertisseur = 0;
};

void enregistreFrmRapEcriture();

} // namespace lettering
