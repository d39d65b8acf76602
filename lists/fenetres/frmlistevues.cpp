/*
 * Shows the views and turns clicks and keys into calls on gestion, which holds the rows, the
 * selection and what may be modified. After an action the list is filled again from gestion, so
 * the screen follows its state. Selecting a row raises Click, which passes the row to gestion and
 * refreshes the check box and buttons. The window closes on the quit button or when gestion sets
 * fermer.
 */
#include "lists/fenetres/frmlistevues.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/statut.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace lists {

frmListeVues::frmListeVues()
    : forms::Form(QStringLiteral("frmListeVues"))
{
}

void frmListeVues::Construit()
{
    Caption(QStringLiteral("Vues"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5640, 3900);
    lstVues.Move(120, 120, 3300, 3240);
    chkDefaut.Caption(QStringLiteral("&Vue initiale"));
    chkDefaut.Move(3600, 120, 1800, 300);
    const char* legendes[] = { "&Nouveau", "&Modifier", "&Supprimer", "&Copier", "&Quitter", "&Activer la vue;Entrée" };
    const char* bulles[] = { "Créer une nouvelle vue", "Modifier la vue sélectionnée", "Supprimer la vue sélectionnée",
        "Duppliquer la vue sélectionnée", "Quitter la sélection de vues", "Activer la vue sélectionnée" };
    // Slot of each button from the top: index 5, activate, takes slot 4 at 540 + 4 * 480 = 2460,
    // and index 4, quit, sits below it at 2940.
    const int places[] = { 0, 1, 2, 3, 5, 4 };
    for (int i = 0; i < 6; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.ToolTipText(QString::fromUtf8(bulles[i]));
        b.Move(3600, 540 + places[i] * 480, 1800, 420);
    }
    lstVues.Click = [this] {
        gestion.Selectionne(lstVues.ListIndex());
        montreSelection();
    };
    lstVues.DblClick = [this] { Bouton_Click(5); };
    chkDefaut.Click = [this] {
        if (!m_flag || lstVues.ListIndex() < 0) return;
        const int ligne = lstVues.ListIndex();
        gestion.ChangeDefaut(chkDefaut.Value() == 1);
        Remplit(ligne);
    };
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmListeVues::Form_Load()
{
    if (!gestion.restreint()) return;
    // Without the right to shape views: choose one, or quit.
    for (int i = 0; i <= 3; ++i)
        Bouton(i).Visible(false);
    chkDefaut.Visible(false);
    lstVues.Height(lstVues.Height() - 540);
    Bouton(5).Move(lstVues.Left(), lstVues.Top() + lstVues.Height() + 90, 1620, 420);
    Bouton(4).Move(lstVues.Left() + lstVues.Width() - 1620, lstVues.Top() + lstVues.Height() + 90, 1620, 420);
    // Narrows the window around the list: the inner width becomes 3600 - 60 = 3540, which leaves
    // 120 beyond the list's right edge at 3420. The difference of the two widths is the window's
    // frame.
    Width(Bouton(0).Left() + (Width() - ScaleWidth()) - 60);
}

void frmListeVues::Remplit(int ligne)
{
    lstVues.Clear();
    for (const LigneVue& l : gestion.lignes()) {
        lstVues.AddItem(l.texte);
        lstVues.ItemData(lstVues.NewIndex(), l.id);
    }
    if (ligne < 0) ligne = gestion.selection();
    if (ligne >= 0 && ligne < lstVues.ListCount()) {
        lstVues.ListIndex(ligne); // Click selects it in the logic
    } else {
        // With no row to select no Click comes, so the selection is cleared and the controls are
        // refreshed directly.
        gestion.Selectionne(-1);
        montreSelection();
    }
}

void frmListeVues::montreSelection()
{
    // Setting the check box raises its Click; the flag keeps that from being taken as a change of
    // the default view.
    m_flag = false;
    chkDefaut.Value(gestion.selection() >= 0 && gestion.defaut() ? 1 : 0);
    m_flag = true;
    Bouton(1).Enabled(gestion.modifiable());
    Bouton(2).Enabled(gestion.modifiable());
}

void frmListeVues::Bouton_Click(int Index)
{
    try {
        if (Index == 4) {
            forms::Unload(*this);
            return;
        }
        gestion.Caption = Caption();
        gestion.Bouton(Index);
        // The action may have unloaded this window, and its controls must not be touched then.
        if (!Loaded()) return;
        if (gestion.fermer) {
            forms::Unload(*this);
            return;
        }
        Remplit();
    } catch (const vb::Erreur&) {
        // A failing step is skipped: the list shows what is stored.
        if (Loaded()) Remplit();
    }
}

void frmListeVues::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    switch (KeyCode) {
    case forms::vbKeyEscape:
        KeyCode = 0;
        Bouton_Click(4);
        break;
    case forms::vbKeyDelete:
        KeyCode = 0;
        // Calling Bouton_Click directly bypasses the button's state, so the key tests it: hidden
        // in restricted mode, disabled when the selection cannot be modified.
        if (Bouton(2).Visible() && Bouton(2).Enabled()) Bouton_Click(2);
        break;
    case forms::vbKeyReturn:
        KeyCode = 0;
        Bouton_Click(5);
        break;
    case forms::vbKeyF1:
        KeyCode = 0;
        core::AideContexte(this, 6034);
        break;
    default:
        break;
    }
}

void frmListeVues::Form_Unload(int& Cancel)
{
    (void)Cancel;
    gestion.instanceListe = nullptr;
    core::FermeFenetre(*this);
}

} // namespace lists
