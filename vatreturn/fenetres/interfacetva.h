#pragma once
// The window in which the user reads and completes one VAT return, form 3310-CA3 and its annex
// 3310 A: the official pages as pictures, one at a time, with a cell over every box. Every cell
// named "Sai" + form code + rubric code is bound to that rubric of the rubric set: the rubric
// holds the value, the cell shows and edits it, and each change the set makes to a rubric comes
// back to its cell. Closing writes the result file.
//
//     TfrmInterfaceTVA& f = forms::Nouvelle<TfrmInterfaceTVA>();
//     f.Init(donnees, rubriques, resultat);   // fails, after the error reports, on bad files
//     f.Show(forms::vbModal);

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "vatreturn/fenetres/cellules.h"
#include "vatreturn/fenetres/crossedit.h"
#include "vatreturn/fenetres/zones.h"

#include <QHash>
#include <QList>
#include <memory>
#include <vector>

namespace vatreturn {

class TCalculTVA;
class TItemRubrique;
class ControleImpression;

class TfrmInterfaceTVA : public forms::Form
{
public:
    TfrmInterfaceTVA();
    ~TfrmInterfaceTVA() override;

    void Init(const QString& fichierDonnees, const QString& fichierRubriques, const QString& fichierResultat);

    // Pages and navigation.
    void SetPageActive(int n);
    forms::Panel* GetPanelByPage(int n) const;
    // The page's picture ("Imprime" + n + "Img"), drawn when the page is first shown; the print
    // draws the same.
    forms::Image* GetImageByPage(int n) const;
    void HidePanels();
    void HCenterPanelActif();
    void RefreshPageNav();

    // Binding cells and rubrics.
    forms::Control* GetControlOfRubrique(const TItemRubrique& rubrique) const;
    TItemRubrique* GetRubriqueOfEdit(const forms::Control& cellule) const;
    TItemRubrique* GetRubriqueOfCombo(const forms::Control& liste) const { return GetRubriqueOfEdit(liste); }
    void SetValeurRubriqueToControl(TItemRubrique* rubrique);
    void ParamEditsFromRubriques();
    void ParamEditFromRubrique(TCrossEdit& cellule, const TItemRubrique* rubrique);
    void FillEditsFromRubriques();
    void FlushEditIntoRubrique(TCrossEdit& cellule);
    void FlushComboIntoRubrique(forms::ComboBox& liste);
    void CalculTVAOnRubriqueChange(TItemRubrique& rubrique);

    // Entry and closing.
    bool Tabule(forms::Control& cellule, bool arriere);
    bool FlushActiveControl();
    bool Valider();
    bool IsAnnexeUsed();
    void SetAccesAnnexe(bool ouverte);
    void InitEnteteAnnexe();

    // Event handlers.
    void BtPremierClick() { SetPageActive(1); }
    void BtPrecedentClick() { SetPageActive(m_PageActive - 1); }
    void BtSuivantClick() { SetPageActive(m_PageActive + 1); }
    void BtDernierClick() { SetPageActive(m_NbPages); }
    void BtQuitterClick();
    void SbFondResize() { HCenterPanelActif(); }
    void SbFondMouseWheel(int delta);
    void EditExit(forms::Control& cellule);
    void EditKeyDown(forms::Control& cellule, int& key, int shift);
    void EditKeyDownNumTVA(forms::Control& cellule, int& key, int shift) { EditKeyDown(cellule, key, shift); }
    void EditNumTVAChange(TCrossEdit& cellule);
    void EditKeyPress(forms::Control& cellule, int& key);
    void ChkNeantClick();
    void BtEditAnnexeClick();
    void BtNoticeTVAClick();
    void BtEdtPDFClick() { }
    void BtEdtPageClick() { ImpressionTVA(false); }
    void BtEdtDocClick() { ImpressionTVA(true); }
    void FormKeyDown(int& key, int shift);
    void FormCloseQuery(bool& peutFermer);

    // What the print runs before its dialog: the commit, the annex header, the checks.
    void ImpressionTVA(bool document);

    // The state a caller or a test reads.
    TCalculTVA& CalculTVA() const { return *m_CalculTVA; }
    int PageActive() const { return m_PageActive; }
    int NbPages() const { return m_NbPages; }
    bool EditsRemplis() const { return m_EditsRemplis; }
    TCrossEdit* Cellule(const QString& nom) const;
    // The cells and lists of a page in tab order.
    QList<forms::Control*> CellulesDePage(int page) const;
    // The notice of the edition, resolved against the library's own folder.
    static QString CheminNotice();

    // Top bar.
    forms::Panel PanTop { this, QStringLiteral("PanTop") };
    forms::CommandButton BtQuitter { this, QStringLiteral("BtQuitter") };
    forms::Label LabImprimer { this, QStringLiteral("LabImprimer") };
    forms::CommandButton BtEdtPage { this, QStringLiteral("BtEdtPage") };
    forms::CommandButton BtEdtDoc { this, QStringLiteral("BtEdtDoc") };
    Separateur Bevel2 { this, QStringLiteral("Bevel2") };
    // The notice button and the separator after it, hidden and disabled in the editions without
    // them (2007), which have a hidden label "Archiver" and a hidden separator instead.
    forms::CommandButton BtNoticeTVA { this, QStringLiteral("BtNoticeTVA") };
    Separateur Bevel3 { this, QStringLiteral("Bevel3") };
    forms::Label LabArchiver { this, QStringLiteral("LabArchiver") };
    Separateur Bevel1 { this, QStringLiteral("Bevel1") };
    forms::Panel PanPageNav { this, QStringLiteral("PanPageNav") };
    forms::CommandButton BtPremier { this, QStringLiteral("BtPremier") };
    forms::CommandButton BtPrecedent { this, QStringLiteral("BtPrecedent") };
    forms::Label LabPageActive { this, QStringLiteral("LabPageActive") };
    forms::CommandButton BtSuivant { this, QStringLiteral("BtSuivant") };
    forms::CommandButton BtDernier { this, QStringLiteral("BtDernier") };
    forms::Label LabDefinitive { this, QStringLiteral("LabDefinitive") };
    forms::CommandButton BtEdtPDF { this, QStringLiteral("BtEdtPDF") };

    // Page area.
    BoiteDefilement SbFond { this, QStringLiteral("SbFond") };
    forms::Panel Imprime1Pan { this, QStringLiteral("Imprime1Pan") };
    forms::Image Imprime1Img { this, QStringLiteral("Imprime1Img") };
    forms::Panel Imprime2Pan { this, QStringLiteral("Imprime2Pan") };
    forms::Image Imprime2Img { this, QStringLiteral("Imprime2Img") };
    forms::Panel Imprime3Pan { this, QStringLiteral("Imprime3Pan") };
    forms::Image Imprime3Img { this, QStringLiteral("Imprime3Img") };
    forms::Panel Imprime4Pan { this, QStringLiteral("Imprime4Pan") };
    forms::Image Imprime4Img { this, QStringLiteral("Imprime4Img") };
    CadreLiseret Liseret { this, QStringLiteral("Liseret") };
    forms::Panel PanMargeBottom { this, QStringLiteral("PanMargeBottom") };
    forms::Label LabActivite { this, QStringLiteral("LabActivite") };
    forms::CommandButton BtEditAnnexe { this, QStringLiteral("BtEditAnnexe") };
    forms::CheckBox ChkNeant { this, QStringLiteral("ChkNeant") };
    forms::Panel PanDepotJour { this, QStringLiteral("PanDepotJour") };
    forms::ComboBox SaiCA3AADEPOTJOUR { this, QStringLiteral("SaiCA3AADEPOTJOUR") };
    forms::Panel PanDepotMois { this, QStringLiteral("PanDepotMois") };
    forms::ComboBox SaiCA3AADEPOTMOIS { this, QStringLiteral("SaiCA3AADEPOTMOIS") };

protected:
    void Construit() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override { FormKeyDown(KeyCode, Shift); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    std::unique_ptr<TCalculTVA> m_CalculTVA;
    std::unique_ptr<ControleImpression> m_ControleTVA; // made by the first print
    bool m_EditsRemplis = false;
    int m_PageActive = 0;
    int m_NbPanels = kNbPages2008;
    int m_NbPages = kNbPages2008;
    forms::Panel* m_PanelActif = nullptr;
    bool m_ImprimeCodes = false;
    bool m_Initialisee = false;

    // The cells of the table, in its order; the two lists are members above.
    std::vector<std::unique_ptr<TCrossEdit>> m_Cellules;
    QHash<QString, forms::Control*> m_ParNom; // upper-cased names of the cells and lists
    QList<forms::Control*> m_OrdrePage[kNbPages2008 + 1];

    forms::ComboBox* liste(const forms::Control& c) const;
    TItemRubrique& rubriqueRequise(const QString& idLong) const;
    bool estDefinitive() const;
    void placeFond();
};

} // namespace vatreturn
