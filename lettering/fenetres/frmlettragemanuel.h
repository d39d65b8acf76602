#pragma once
// frmLettrageManuel, "Lettrage manuel": the entry lines of one lettrable account in a grid; the
// space bar selects the lines that settle each other and "&Valider;F2" gives them one new code
// (after a compensating entry when they do not balance, asked through frmLettragePiece);
// "&Délettrage;F8" takes the code of the current line off the account. Opened from the list of
// lettrable accounts ("LETTRAGE", mode 1, with "&Précédent" / "&Suivant" through the list) or
// from an entry line of the voucher entry window (mode 2, the line selected and kept). The
// account is held for this workstation (option 41) while the window shows it.

#include "deferred/fenetres/dialogue.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lettering/lettrage.h"
#include "lettering/manuel.h"
#include "platform/forms/controles.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QString>

#include <memory>
#include <optional>

namespace grid {
class EcranForms;
}

namespace lettering {

// The title of the lettering windows and of their messages.
inline const QString TitreLettrage = QStringLiteral("Lettrage");

class frmLettrageManuel : public deferred::DialogueDiffere, public grid::EvenementsScroll
{
public:
    static constexpr int ChampCode = 0;
    static constexpr int ChampSolde = 1;
    static constexpr int ChampDateLettrage = 2;
    static constexpr int ChampDebut = 3;
    static constexpr int ChampFin = 4;
    static constexpr int TexteSens = 5; // the side of the balance, after field 1

    enum BoutonManuel
    {
        BoutonQuitter = 0,
        BoutonValider = 1,
        BoutonDelettrage = 2,
        BoutonInverser = 3,
        BoutonCompl = 4,
        BoutonPrecedent = 5,
        BoutonSuivant = 6,
        BoutonEuro = 7
    };

    frmLettrageManuel();
    ~frmLettrageManuel() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    // The selection column's pictures (unselected, selected), hidden.
    forms::PictureBox Ressource { this, QStringLiteral("Ressource") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opening from the account list on `compte` (mode 1); false when refused (the window is
    // then unloaded).
    bool mtLettreListe(const QString& compte, lists::Liste* liste);
    // Opening on the account of entry line `numero`, the line selected (mode 2).
    bool mtLettreEcriture(long numero);

    void Bouton_Click(int Index) override;
    // Loads the grid over the account, the period and the code filter.
    void Init_Donnees();
    void AfficheEntete();
    void InversionSelection();
    // Letters the selected lines, with the compensating entry given; false when nothing was written.
    bool SetDonnee(const std::optional<Ecart>& ecart);
    void FinForm();

    grid::Scroll& grille() const { return *m_grille; }
    const Selection& selection() const { return m_selection; }
    int mode() const { return m_mode; }
    const QString& compte() const { return m_compte; }
    const QString& codeLettrage() const { return m_code; }
    // The rate the amounts are shown at ("&Euro;F8"); 0 as stored.
    double coursAffiche() const { return m_cours; }

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // Opens the window from the account list, unless one is already shown.
    static void OuvreDepuisListe(const QString& compte, lists::Liste* liste);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    void InitScroll();
    bool reserve(const QString& compte);
    void libereCompte();
    void montre();
    // Toggles the selection of grid line n; false (after a beep) when it may not change.
    bool bascule(int n, bool bip = true);
    LigneSelection ligneSelection(int n) const;
    void Saisie_Sortie(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie1_GotFocus();
    void deplaceListe(bool suivant);
    void valide();
    void delettre();
    QString periode() const;
    void majCommandes(bool dansGrille);
    // "&Euro;F8": the amounts of the account shown in the other currency (euro or franc) and back.
    void convertisseur();

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    lists::Liste* m_liste = nullptr;
    int m_mode = 1;
    QString m_compte, m_compteReserve;
    QString m_filtre = QStringLiteral("N");
    QString m_periodeChargee;
    bool m_charge = false;
    long m_origine = 0;
    Selection m_selection;
    bool m_dateDerniere = false; // L19 "O"
    QString m_code;
    int m_etatConvertisseur = 0; // 0: the amounts as stored
    double m_cours = 0; // the rate they are shown at (0: as stored)
    bool m_coursInverse = false;
};

void enregistreFrmLettrageManuel();

} // namespace lettering
