#pragma once
// FrmAssistantImportBal, "IMPORT DE BALANCE / REPORTS A NOUVEAU": the wizard that brings the
// accountant's closing balance in as the N-1 totals (exports/importbalance.h). Page 0 explains,
// page 1 takes the file, page 2 previews the lines taken, "&Terminer;F2" runs the import and
// page 3 tells its outcome. It holds option 141 of the rights catalogue while it is open.

#include "dialogs/ordrepages.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exports {

class FrmAssistantImportBal : public forms::Form
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;
    static constexpr int BoutonTerminer = 3;
    static constexpr int BoutonInformations = 4;

    FrmAssistantImportBal();

    forms::ControlArray<qorctl::StdCarre> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdLabel> Titre { this, QStringLiteral("Titre") };
    forms::ControlArray<qorctl::StdLabel> Texte0 { this, QStringLiteral("Texte0") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdLabel> Texte2 { this, QStringLiteral("Texte2") };
    forms::ControlArray<qorctl::StdLabel> Text1 { this, QStringLiteral("Text1") };
    forms::ControlArray<qorctl::StdLabel> lblVert { this, QStringLiteral("lblVert") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> TexteClic { this, QStringLiteral("TexteClic") };
    forms::ControlArray<qorctl::StdLabel> Texte5 { this, QStringLiteral("Texte5") };
    qorctl::StdLabel LabelLiasse { this, QStringLiteral("LabelLiasse") };
    qorctl::StdLabel txtWait { this, QStringLiteral("txtWait") };
    // The preview: one row a line taken, its account, label, debit and credit separated by tabs.
    forms::ListBox grdBal { this, QStringLiteral("grdBal") };
    forms::ProgressBar ProgressBar1 { this, QStringLiteral("ProgressBar1") };

    int PageCourante() const { return m_pages.courante(); }
    long NbLignesAImporter() const { return m_lignes; }
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void AffichePage(int page);
    void RazPageFichier();
    void ApercuFichier();
    void ImporteBalance();
    void ChoisitFichier();

    // Pages 0 to 3, the last the end of the run.
    dialogs::OrdrePages m_pages { 3 };
    long m_lignes = 0;
    bool m_optionPrise = false;
    // Set while the window is loaded: a page sliding in stops once it is cleared.
    bool m_ouverte = false;
    // The page leaving slides out as the new one slides in, 7 twips at a time.
    void glissePage(int ancienne, int page);
    // Set while a page change runs (its slide lets events pass): "Précédent", "Suivant" or
    // "Terminer" asked meanwhile waits in `m_boutonEnAttente` until the page is in place.
    bool m_changementEnCours = false;
    int m_boutonEnAttente = -1;
};

// Registers "FrmAssistantImportBal" with the shell's openers.
void enregistreFrmAssistantImportBal();

} // namespace exports
