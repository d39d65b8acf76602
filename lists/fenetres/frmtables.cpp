/*
 * Runs a pick list in the order Cible, LitTables, Selectionne: the receiving callback is stored,
 * the list filled, the current line chosen. Button, double-click, Return and F2 all end in valide,
 * which writes the choice back and hides the window. Hiding empties the list, so LitTables must
 * run before each showing.
 */
#include "lists/fenetres/frmtables.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "lists/tables.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace lists {

FrmTables::FrmTables()
    : forms::Form(QStringLiteral("FrmTables"))
{
}

void FrmTables::Construit()
{
    Caption(QStringLiteral("Tables"));
    BorderStyle(forms::vbFixedDialog);
    // The form sees keys before the list does, so Form_KeyDown gets Return, F2 and Escape while
    // the list has the focus.
    KeyPreview(true);
    Move(0, 0, 3600, 4200);
    Liste.Move(120, 120, 3240, 3120);
    Bouton.cree(0).Caption(QStringLiteral("Valider"));
    Bouton(0).Move(1800, 3360, 1560, 420);
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Liste.DblClick = [this] { valide(); };
}

// The control is borrowed, not owned: it must still exist when valide runs.
void FrmTables::Cible(std::function<void(const QString&)> ecrit, forms::Control* champ)
{
    m_ecrit = std::move(ecrit);
    m_champ = champ;
}

void FrmTables::LitTables()
{
    try {
        Liste.Clear();
        for (const QString& t : TablesProposees(core::base().DbDossier))
            Liste.AddItem(t);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (LT)"))) forms::Unload(*this);
    }
}

// Call it after LitTables. The comparison ignores case, and text matching no line falls back to
// the first: with CLIENT and FACTURE listed, " facture " gives index 1 and "xyz" gives 0. An empty
// list gives -1.
void FrmTables::Selectionne(const QString& texte)
{
    const QString cherche = texte.trimmed();
    int index = Liste.ListCount() > 0 ? 0 : -1;
    for (int i = 0; i < Liste.ListCount(); ++i)
        if (!cherche.isEmpty() && Liste.List(i).compare(cherche, Qt::CaseInsensitive) == 0) index = i;
    Liste.ListIndex(index);
}

void FrmTables::Bouton_Click(int Index)
{
    (void)Index;
    valide();
}

void FrmTables::valide()
{
    try {
        // A validation arriving once the window is hidden must not write an empty choice over the
        // field.
        if (!Visible()) return;
        // Read before cache(), which clears the list. With no line selected, the callback receives
        // an empty string.
        const QString choix = Liste.ListIndex() >= 0 ? Liste.List(Liste.ListIndex()) : QString();
        if (m_ecrit) m_ecrit(choix);
        cache();
        if (m_champ && m_champ->Visible() && m_champ->Enabled()) m_champ->SetFocus();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmTables::cache()
{
    Liste.Clear();
    Hide();
}

void FrmTables::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (Shift == 0 && (KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyF2)) {
            KeyCode = 0;
            valide();
        } else if (Shift == 0 && KeyCode == forms::vbKeyEscape) {
            KeyCode = 0;
            cache();
        } else {
            core::GereTouches(*this, KeyCode, Shift);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmTables::Form_Deactivate()
{
    // Never holding its list while out of use: the next use reads the tables again.
    Liste.Clear();
}

void FrmTables::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only an unload asked for by code goes through; any other close is cancelled and becomes a
    // hide, which keeps the window and its target.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    cache();
}

void FrmTables::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace lists
