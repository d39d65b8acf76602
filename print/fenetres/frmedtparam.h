#pragma once
// frmEdtParam, "Impression": the one print dialog. Its parameter face (Saisie) lets the user
// choose the parameter set of an edition, its output and copies, and keeps the workstation's
// defaults; its progress face shows what the engine prints and lets the user interrupt it.
//
//     frmEdtParam& d = forms::Instance<frmEdtParam>();
//     if (d.Saisie(this, QStringLiteral("LJOURN"), std::nullopt, QStringLiteral("E"), 1)) {
//         travail.ModeSortie = d.Mode(); travail.NumEdition = d.Numero(); ...
//     }

#include "platform/dao/dao.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <optional>

namespace print {

// What the dialog keeps from one use to the next, until the program ends.
struct EtatEdtParam
{
    QString Edition;
    QString Sortie;
    int Copies = 1;
    int Numero = 0;
    int ValeurChk = 0;
    bool Valide = false;
    int NumeroMemorise = 0;
    bool Pret = false;
    dao::Recordset Vue;
};
EtatEdtParam& etatEdtParam();

class frmEdtParam : public forms::Form
{
public:
    frmEdtParam();

    forms::Panel panEditEnCours { this, QStringLiteral("panEditEnCours") };
    forms::Panel panSortie { this, QStringLiteral("panSortie") };
    forms::Panel panListeParam { this, QStringLiteral("panListeParam") };
    forms::Panel PanChkOptionel { this, QStringLiteral("PanChkOptionel") };
    forms::Panel panExempl { this, QStringLiteral("panExempl") };
    forms::Panel panBoutons { this, QStringLiteral("panBoutons") };
    forms::Label lbl { this, QStringLiteral("lbl") };
    forms::ProgressBar panProgress { this, QStringLiteral("panProgress") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    qorctl::StdSais saisSortie { this, QStringLiteral("saisSortie") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    qorctl::StdCoche chkDefaut { this, QStringLiteral("chkDefaut") };
    qorctl::StdLabel LabelChkOptionel { this, QStringLiteral("LabelChkOptionel") };
    qorctl::StdCoche ChkOptionel { this, QStringLiteral("ChkOptionel") };
    qorctl::StdSais saisExempl { this, QStringLiteral("saisExempl") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // True when the output validated is not the screen edition "D".
    bool EditionFixe() const;
    // 0 interrupt the job, 1 cancel, 2 validate, 3 printer choice, 4 store the defaults.
    void Bouton_Click(int Index);
    // Fills a list (the dialog's or a criteria window's) with the edition's parameter sets, or
    // with its saved contexts for "D", and selects the entry of the number asked for.
    void InitListe(forms::ListBox& Lstparam, const QString& edition,
        std::optional<int> NumParam = std::nullopt, std::optional<QString> sortie = std::nullopt);
    // The parameter face, modal over the caller; true when the user validated.
    bool Saisie(forms::Form* appelant, std::optional<QString> edition = std::nullopt,
        std::optional<int> numero = std::nullopt, std::optional<QString> sortie = std::nullopt,
        std::optional<int> copies = std::nullopt, std::optional<bool> SauvDefVisible = std::nullopt,
        std::optional<QString> sTexteChkOptionel = std::nullopt, std::optional<int> option = std::nullopt);
    int Exemplaires() const;
    QString Mode() const;
    int Numero() const;
    int ValeurChkOpt() const;
    // The list view's record that keeps the defaults instead of Ste.ini; Nothing clears it.
    void RcsVue(const dao::Recordset& vue);

    // The progress face: the text of the running job; the percentage bar.
    void Progression(const QString& legende);
    void AfficheProgression(int pourcent);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void MemoriseParamDefaut();
    void disposition();
    bool m_sauvDefVisible = true;
};

} // namespace print
