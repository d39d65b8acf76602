#include "company/fenetres/frmchoixsoc.h"

#include "company/choixsoc.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "core/fenetres/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

namespace company {

frmChoixSoc::frmChoixSoc()
    : forms::Form(QStringLiteral("frmChoixSoc"))
{
}

void frmChoixSoc::Construit()
{
    Caption(QStringLiteral("Liste des dossiers"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7560, 4980);
    LstSoc.Move(120, 120, 7200, 3660);
    const char* legendes[]
        = { "&Quitter;Echap", "&Valider;F2", "&Créer un dossier;F9", "&Supprimer le dossier;F10" };
    const int largeurs[] = { 1500, 1500, 1980, 2100 };
    double x = 120;
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(x, 3960, largeurs[i], 420);
        x += largeurs[i] + 60;
    }
    Bouton(2).ToolTipText(QStringLiteral("Créer un dossier"));
    Bouton(3).ToolTipText(QStringLiteral("Supprimer le dossier"));
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    LstSoc.DblClick = [this] {
        try {
            Bouton_Click(1);
        } catch (...) {
            erreur(QStringLiteral(" (LSDC)"));
        }
    };
    LstSoc.GotFocus = [] {
        core::AfficheStatut(QStringLiteral(
            "Pour sélectionner un dossier : Barre Espace + Entrée ou double click sur le dossier"));
    };
}

bool frmChoixSoc::active() const
{
    return forms::Screen::ActiveForm() == this;
}

void frmChoixSoc::erreur(const QString& suffixe)
{
    if (core::GereErreur(Caption() + suffixe) && Loaded()) forms::Unload(*this);
}

void frmChoixSoc::legendeBouton0()
{
    try {
        Bouton(0).Caption(ChoixSociete::LegendeQuitter());
    } catch (...) {
        erreur(QStringLiteral(" (TBA)"));
    }
}

void frmChoixSoc::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // A company folder that cannot be opened shows with the reason, not hidden.
        core::ListeDossiers(LstSoc, false, true);
        QStringList lignes;
        for (int i = 0; i < LstSoc.ListCount(); ++i)
            lignes << LstSoc.List(i);
        const int ligne = ChoixSociete::LigneInitiale(lignes);
        if (ligne >= 0) LstSoc.ListIndex(ligne);
        legendeBouton0();
    } catch (...) {
        erreur(QStringLiteral(" (FL)"));
    }
}

void frmChoixSoc::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmChoixSoc::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void frmChoixSoc::Form_Resize()
{
    try {
        if (LstSoc.ListIndex() < 0 && LstSoc.ListCount() > 0) LstSoc.ListIndex(0);
    } catch (...) {
        erreur(QStringLiteral(" (FR)"));
    }
}

void frmChoixSoc::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (!active()) return;
        if (Shift == forms::vbCtrlMask && KeyCode == forms::vbKeyInsert) {
            KeyCode = forms::vbKeyF9;
            Shift = 0;
        } else if (Shift == forms::vbCtrlMask && KeyCode == forms::vbKeyDelete) {
            KeyCode = forms::vbKeyF10;
            Shift = 0;
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = forms::vbKeyF2;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (...) {
        erreur(QStringLiteral(" (FKD)"));
    }
}

void frmChoixSoc::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmChoixSoc::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        forms::SimuleClic(Bouton(0));
    }
}

void frmChoixSoc::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

void frmChoixSoc::Bouton_Click(int Index)
{
    if (!active()) return;
    try {
        switch (Index) {
        case 0:
            quitte();
            break;
        case 1:
            ouvre();
            break;
        case 2:
            cree();
            break;
        case 3:
            supprime();
            break;
        }
    } catch (...) {
        erreur(QStringLiteral(" (BC)"));
    }
}

void frmChoixSoc::ouvre()
{
    if (m_choix.choisit(LstSoc.Text(), LstSoc.ListCount()))
        valideSoc();
    else if (Loaded())
        LstSoc.SetFocus();
    ChoixSociete::finAttente();
}

void frmChoixSoc::cree()
{
    if (!m_choix.confirmeCreation()) {
        LstSoc.SetFocus();
        return;
    }
    Refresh();
    LstSoc.SetFocus();
    const ChoixSociete::Creation c = m_choix.cree();
    if (c.entreeProvisoire.isEmpty()) return;
    LstSoc.AddItem(c.entreeProvisoire);
    LstSoc.ListIndex(LstSoc.ListCount() - 1);
    if (c.entreeFinale.isEmpty()) return;
    if (LstSoc.ListIndex() >= 0) LstSoc.List(LstSoc.ListIndex(), c.entreeFinale);
    LstSoc.Refresh();
    valideSoc();
}

void frmChoixSoc::supprime()
{
    const int i = LstSoc.ListIndex();
    if (i < 0 || LstSoc.List(i).trimmed().isEmpty()) return;
    if (m_choix.supprime(LstSoc.List(i))) {
        LstSoc.RemoveItem(i);
        if (LstSoc.ListCount() > 0) LstSoc.ListIndex(std::min(i, LstSoc.ListCount() - 1));
        legendeBouton0();
    }
    if (Loaded()) LstSoc.SetFocus();
}

void frmChoixSoc::quitte()
{
    const bool fin = m_choix.quitteSansDossier();
    forms::Unload(*this);
    if (fin) m_choix.termine();
}

void frmChoixSoc::valideSoc(bool premier, const QVariant& second)
{
    if (m_choix.valide(premier, second)) {
        forms::Unload(*this);
        m_choix.charge();
    } else if (Loaded() && LstSoc.Visible()) {
        LstSoc.SetFocus();
    }
}

} // namespace company
