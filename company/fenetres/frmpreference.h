#pragma once
// FrmPreference, "Préférences": the company's preferences. On the left the tree of the sections
// of the definitions, on the right a grid of the preferences of the section chosen (label and
// value, each value typed with its own input type and format), under it the help note of the
// current line. "&Valider;F2" writes every value and tells the window that opened it,
// "&Quitter;Ech" drops what was typed, "Valeur &Défaut;F3" puts the default back into the current
// line, "&Imprimer;F6" prints every preference as an HTML page. What the window decides is
// company::EditeurPreferences.

#include "company/editeurpreferences.h"
#include "core/fenetres/destinatairelistes.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <functional>
#include <memory>

namespace grid {
class EcranForms;
}

namespace company {

class FrmPreference : public forms::Form, public grid::EvenementsScroll, public core::DestinataireListes
{
public:
    FrmPreference();
    ~FrmPreference() override;

    forms::TreeView Outline { this, QStringLiteral("Outline") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    qorctl::StdSais SaisieOut { this, QStringLiteral("SaisieOut") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::TextBox information { this, QStringLiteral("information") };

    // Opens the window on a section, as a child of the window that asks; `initPreferences` is
    // what that window reloads when the user validates.
    void Affiche(
        forms::Form* parent, const QString& section = QString(), std::function<void()> initPreferences = {});
    void Parametre(const QString& parametre);
    void ParametreName(const QString& nom) { m_editeur.ParametreName = nom; }
    void Section(const QString& section) { m_editeur.Section = section.toUpper(); }
    void SectionExclue(const QString& liste, const QString& code, const QString& valeur);
    // The value of the line of that code; Null when no line has it.
    vb::Variant GetDonnee(const QString& idPref);

    void Bouton_Click(int Index);

    EditeurPreferences& editeur() { return m_editeur; }
    grid::Scroll* Grille() const { return m_grille.get(); }
    const QList<LignePreference>& lignes() const { return m_lignes; }
    // Chooses the tree item of that position (0 first), as Enter on it does.
    void ChoisitElement(int position);

    // The grid's call-backs.
    bool DescriptionColonne(
        const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void SetFormatCol(const QString& nomScroll, int& ligne, grid::Colonne& colonne) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void GetStyles(
        int& ligne, const QString& identifiant, QString& texte, long& couleur, grid::Police& police) override;

    // F4 (or the field's search) on a value whose line names a view: its list of values; false
    // when the line names none or no list opened.
    bool OuvreListeValeurs();
    // The row chosen in that list becomes the value typed.
    void ActionListe(core::ListeRendue& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void PrepareGrille();
    // A column of the grid by its identifier, as the window builds it; null for any other.
    grid::ColonnePtr colonneDecrite(const QString& identifiant) const;
    void ConstruitArbre();
    void AfficheSection();
    void RemplitGrille();
    void RafraichitGrille();
    void EcritValeurs();
    void ImprimePreferences();
    void litValeurs();
    int ligneCourante() const;
    void noeudChoisi(const forms::Node& noeud);

    EditeurPreferences m_editeur;
    QList<LignePreference> m_lignes;
    QList<ElementArbrePreference> m_arbre;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    std::function<void()> m_initPreferences;
    QString m_valeurEntree;
    bool m_premiereActivation = true;
    bool m_construction = false;
    // Set once the grid is prepared: the resize waits for it. The note and the buttons keep
    // their distance to the window's bottom edge, as the grid does.
    bool m_dispositionPrete = false;
    int m_largeurLibelle = 0;
    int m_largeurValeur = 0;
    double m_margeInformation = 0;
    double m_margeBoutons = 0;
};

} // namespace company
