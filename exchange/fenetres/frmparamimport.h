#pragma once
// The import parameter sets of delimited files, "FrmParamImport" ("Paramétrage Import de
// brouillard"): one row of SysImport per set, its header (separator, character conversion, date
// and amount layouts, the two file names) and, in two grids, the position of every field in a line
// of the entries file ("ECRITURE") and of the accounts file ("PLAN"). The window reaches the
// position columns by their place in the table and labels them by their NomClair; it adds the
// "Comment" column when the table lacks it. "&Importer" hands the set to "FrmRecupAut". Option
// 120, held for this workstation while the window is open.

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>
#include <optional>

namespace grid {
class EcranForms;
}

namespace exchange {

class FrmParamImport : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    static constexpr int Option = 120;
    // The header fields.
    enum { ChampNom, ChampSeparateur, ChampExtDos, ChampFormatDate, ChampMontant, ChampSens, ChampFicEcr, ChampFicPlan };
    // The grids' names and columns.
    static const QString GrilleEcriture, GrillePlan, ColonneCode, ColonneVal;

    FrmParamImport();
    ~FrmParamImport() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    forms::PictureBox Picture2 { this, QStringLiteral("Picture2") };
    qorctl::StdSais Saisie2 { this, QStringLiteral("Saisie2") };
    forms::VScrollBar VScroll2 { this, QStringLiteral("VScroll2") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    grid::Scroll* Grille(const QString& nom) const;
    // The labels and the positions (0 for none) of a grid's lines, from line 1.
    QStringList Libelles(const QString& nom) const;
    QList<int> Positions(const QString& nom) const;
    // Puts a position on a line, as typed and left.
    void DonnePosition(const QString& nom, int ligne, int position);
    bool Modifie() const { return m_modifie; }
    bool CreditAbsent() const { return m_creditAbsent; }

    // Loads the set whose name the name field holds (its row created when there is none).
    void ChargeParametrage();
    // Checks and writes the set; `garde`: the window keeps its content.
    bool ValideImport(const std::optional<QString>& nom = std::nullopt, bool garde = false);
    void Nettoyage(bool garderNom = false);
    bool TestOk();
    void Bouton_Click(int Index);
    void TientOption() { m_optionTenue = true; }

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    struct Colonne
    {
        int place = 0;
        QString nom, nomClair;
    };
    void litColonnes();
    void initGrille(std::unique_ptr<grid::Scroll>& g, std::unique_ptr<grid::EcranForms>& e, forms::PictureBox& p,
        qorctl::StdSais& s, forms::VScrollBar& v, const QString& nom, const QString& cle);
    void remplitGrilles(const QList<int>* valeurs, int typeMontant, bool charge);
    void ecritLignes(grid::Scroll& g, const QStringList& libelles, const QList<int>& positions);
    void activeGrilles();
    void changeTypeMontant();
    void saisieGotFocus(int Index);
    void saisieSortie(int Index);
    void saisieChange(int Index);
    void saisieRecherche(int Index);
    QString libelleDebit(int type, bool charge) const;

    std::unique_ptr<grid::EcranForms> m_ecranEcr, m_ecranPlan;
    std::unique_ptr<grid::Scroll> m_ecr, m_plan;
    QList<Colonne> m_colonnes; // SysImport's columns in their order
    QString m_nomPrecedent, m_valeurFocus, m_typeMontant = QStringLiteral("1");
    bool m_modifie = false, m_creditAbsent = false, m_optionTenue = false, m_affichage = false;
    bool m_premiereActivation = true;
};

void enregistreFrmParamImport();

} // namespace exchange
