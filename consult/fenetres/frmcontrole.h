#pragma once
// FrmControle: "Contrôle de la comptabilité" (mode 0) checks the stored totals against the entries;
// "Réorganisation des données et cumuls" (modes 1 and 2) rebuilds them from the lines. Seven rows
// of debit, credit and balance, a progress bar during the run, and how the run ended. Opened by
// name with the mode; the company information window and the repair of unbalanced vouchers set
// NoMessage to run it without boxes.

#include "consult/controle.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace consult {

class FrmControle : public forms::Form
{
public:
    FrmControle();

    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> TexteDebit { this, QStringLiteral("TexteDébit") };
    forms::ControlArray<qorctl::StdLabel> TexteCredit { this, QStringLiteral("TexteCrédit") };
    forms::ControlArray<qorctl::StdLabel> TexteSolde { this, QStringLiteral("TexteSolde") };
    qorctl::StdLabel TexteControle { this, QStringLiteral("TexteControle") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    qorctl::StdLabel lblTitre { this, QStringLiteral("lblTitre") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    qorctl::StdLabel ErreurLab { this, QStringLiteral("ErreurLab") };

    int TypeControle() const { return m_type; }
    void TypeControle(int type) { m_type = type; }
    void NoMessage(bool sans) { m_sansMessage = sans; }
    // The window holds option 114, registered by its opener, and releases it when it unloads.
    void TientOption() { m_optionTenue = true; }

    void ArrangeForm(bool traitement);
    void Traitement();
    void Reorg();
    void Bouton_Click(int Index);
    // The rows as a run shows them.
    void AfficheRangs(const RangsControle& rangs, int progression);
    bool ArretDemande() const { return m_arret; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // Mode 2: the company closed, the files reorganised by the wizard, the company opened again;
    // true when the wizard ran its reorganisation to the end.
    bool ReorganiseFichiers();

    int m_type = 0;
    bool m_sansMessage = false;
    bool m_dejaActive = false;
    bool m_arret = false;
    bool m_controle = false;
    bool m_reorg = false;
    bool m_optionTenue = false;
};

void enregistreFrmControle();
// Every window of the book checks.
void enregistreFenetresControle();

} // namespace consult
