#pragma once
// frmPieces, "Pièce automatique": the sheet of one automatic voucher model (ClsPiece). The header
// (code, designation, type, currency), the programme of a subscription (the "Abonnement" frame:
// journal, first and last months, last creation, day of the month, interval) and the model's 99
// lines in a grid (account, automatic and typed labels, side, formula, analytic split kind).
// accounts/piecesgrille.h decides what a line holds and whether a cell may be left; the record
// class checks and writes the model.

#include "accounts/fiche.h"
#include "core/fenetres/outils.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QSizeF>
#include <memory>

namespace grid {
class EcranForms;
}

namespace accounts {

class ClsPiece;
struct LigneGrillePiece;

class frmPieces : public forms::Form,
                  public FicheFenetre,
                  public core::FichePrecedentSuivant,
                  public grid::EvenementsScroll,
                  public lists::ProprietaireListe
{
public:
    // The fields of the sheet.
    enum Champ {
        ChampCode = 0,
        ChampLibelle = 1,
        ChampType = 3,
        ChampDevise = 5,
        ChampJournal = 6,
        ChampDebut = 7,
        ChampFin = 8,
        ChampJour = 9,
        ChampIntervalle = 10,
        ChampDerniere = 11,
    };

    frmPieces();
    ~frmPieces() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::CheckBox> Coche { this, QStringLiteral("Coche") };
    forms::Frame Frame1 { this, QStringLiteral("Frame1") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("Precsuiv") };

    // SetCls: the model the sheet shows.
    void SetCls(ClsPiece* objet) { m_objet = objet; }
    ClsPiece* Cls() const { return m_objet; }
    grid::Scroll* Grille() const { return m_grille.get(); }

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
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    // A key of the complement zone, as the same key of the grid's editor.
    void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b) override;

    // The lists opened by the window (journals, currencies, accounts, automatic labels).
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    // Never below its smallest height; the grid follows the window, the buttons stay under it.
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void dispose();
    void InitGrille();
    void ChargeLignes();
    QList<LigneGrillePiece> lignesGrille() const;
    void RecupereLignes();
    void AfficheAbonnement();
    void saisieSortie(int Index);
    void saisieGotFocus(int Index);
    void saisieRecherche(int Index);
    void cocheSortie(int Index);
    void sortieType();
    void sortieDevise();
    void sortieJournal();
    void ouvreListe(const QString& code, bool creation, const QString& recherche = QString());
    void touchesEditeur(int& KeyCode, int Shift);
    // A key typed in the grid's editor: the shortcut of the manual label.
    void frappeEditeur(int& KeyAscii);
    void insereOuSupprime(bool insere);
    void recalculeRepartition();
    QString valeurChamp(int Index) const;
    void erreurGrille(const QString& suffixe);
    void piege(const QString& suffixe);

    ClsPiece* m_objet = nullptr;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    int m_mode = ModeModification;
    bool m_charge = false;
    bool m_redimensionne = false; // a resize under way
    QSizeF m_taille; // the size the window was laid out for
    static constexpr int kHauteurMinimale = 5805;
    static constexpr int kHauteurDefaut = 6000;
    static constexpr int kLargeurDefaut = 7995;
    bool m_premiereActivation = true;
    QString m_note;
    QString m_valeurEntree;
    bool m_celluleRemplie = false;
    int m_champListe = -1;
    forms::Control* m_dernier = nullptr;
};

// Registers the sheet's opener ("frmPieces") with the shell.
void enregistreFrmPieces();

} // namespace accounts
