#pragma once
// frmConsMois, "Consultation mensuelle": one grid line per calendar month with the debit, the
// credit, the balance and the running balance of an account, a journal or both over a period
// (consult/mensuelle.h), the totals of the period under the grid, the chart of the months, the
// print "CONSMOIS", the preferences' default period, the currency converter and, when opened from
// the menu, the previous and next account or journal. Opened from the menu, from the account and
// journal lists and sheets, and from the consultation's monthly button with its four properties.

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace consult {

class frmConsMois : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    static constexpr int ChampDebut = 0;
    static constexpr int ChampFin = 1;
    static constexpr int ChampCompte = 2;
    static constexpr int ChampJournal = 3;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonEditer = 4;
    static constexpr int BoutonGraphique = 7;
    static constexpr int BoutonPreferences = 8;
    static constexpr int BoutonEuro = 13;
    // The least size of the window, in twips.
    static constexpr int LargeurMin = 6570;
    static constexpr int HauteurMin = 2760;

    frmConsMois();
    ~frmConsMois() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::Label ImageDevise { this, QStringLiteral("ImageDevise") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    forms::ControlArray<forms::Label> LibTotaux { this, QStringLiteral("LibTotaux") };
    forms::ControlArray<forms::Label> Totaux { this, QStringLiteral("Totaux") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("Precsuiv") };

    // Set before the window loads (each marks the window as opened with them).
    void ConsCompte(const QString& compte);
    void Consjou(const QString& journal);
    void ConsDDate(const vb::Variant& date);
    void ConsFDate(const vb::Variant& date);

    // Runs the months of the criteria when they differ from those shown (asking first, when the
    // window was opened from the menu and months are shown).
    void AfficheMois();
    void Bouton_Click(int Index);
    void Precsuiv_Click(int Index);

    // A job of kind "P" writes this file; empty: the engine asks.
    QString FichierPDF;

    grid::Scroll* grille() const { return m_grille.get(); }
    const QString& requeteCourante() const { return m_requete; }
    int etatConvertisseur() const { return m_convertisseur; }

    // The grid's call-backs.
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void SortieScroll(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    // The account and journal lists chosen from (F4).
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The print: 11 (with the output) runs "CONSMOIS"; 2 and the script's verbs "INITSQL",
    // "JOURNAL", "COMPTE"; 3 the rubrics 2 and 3 (the dates); 8 the account's or journal's
    // condition.
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void InitPeriode(bool apresPreferences = false);
    void AfficheTotaux();
    void MajTitre();
    void ModeGrille(bool grille);
    void Editer();
    void Graphique();
    void ouvreFiche();
    void disposeBas();
    vb::Variant verbe(const QString& nom) const;
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Change(int Index);
    void Saisie_Recherche(int Index);
    void grilleActivee();
    void focusDernier();

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QString m_requete;
    bool m_parametresRecus = false;
    bool m_premiereActivation = false;
    bool m_redimActif = false;
    bool m_dansGrille = false;
    int m_convertisseur = 0;
    int m_numeroEdition = 0;
    double m_totalDebit = 0, m_totalCredit = 0;
    forms::Control* m_dernierControle = nullptr;
    QString m_compteRecu, m_journalRecu;
    vb::Variant m_debutRecu, m_finRecu;
};

// Registers the opener of "frmConsMois" (arguments: account, journal, first and last dates).
void enregistreFrmConsMois();

} // namespace consult
