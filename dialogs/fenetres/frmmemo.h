#pragma once
// frmMemo, the plain memo window "Commentaires", and SaisieMemo, the memo service record fiches
// use for their notes: the caller's text is handed back unchanged unless the user validates.
//
//     Note = dialogs::SaisieMemo(Note, Caption());

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace dialogs {

class frmMemo : public forms::Form
{
public:
    frmMemo();

    forms::TextBox txtMemo { this, QStringLiteral("txtMemo") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Button 1 validates (Tag "True"); both hide the window, which the caller still reads.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};

// Edits `texte` in frmMemo, opened modally through the window chain from the active window.
// An empty title keeps the caption "Commentaires"; a help id of 0 leaves the window's own.
// The edited text when the user validated, else `texte` as given.
QString SaisieMemo(const QString& texte, const QString& titre = QString(), int aide = 0);
// Shows `texte` read-only in frmMemo under `titre`, its one button "&Quitter;Ech", opened modally
// through the window chain from the active window.
void AfficheMemo(const QString& texte, const QString& titre);

} // namespace dialogs
