#pragma once
// frmMemoRTF, the rich memo window "Commentaires" with its format bar (font, size, colour, bold,
// italic, underline, alignment, bullets, indent), and SaisieMemoRTF, the memo service for rich
// notes: the caller's text is handed back unchanged unless the user validates.
//
//     Note = dialogs::SaisieMemoRTF(Note, Caption());

#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/rtf/texte/texteriche.h"

namespace dialogs {

// The actions of the format bar: the buttons' indexes, then the two combos'.
enum ActionFormat : int {
    FormatCouleur = 0,
    FormatGras = 1,
    FormatItalique = 2,
    FormatSouligne = 3,
    FormatGauche = 4,
    FormatCentre = 5,
    FormatDroite = 6,
    FormatPuces = 7,
    FormatRetraitMoins = 8,
    FormatRetraitPlus = 9,
    FormatPolice = 101,
    FormatTaille = 102,
};

class frmMemoRTF : public forms::Form
{
public:
    frmMemoRTF();

    forms::Frame PanBoutonsIcon { this, QStringLiteral("PanBoutonsIcon") };
    forms::ComboBox ComboPolice { this, QStringLiteral("ComboPolice") };
    forms::ComboBox ComboTaillePolice { this, QStringLiteral("ComboTaillePolice") };
    forms::ControlArray<qorctl::StdBout> BoutonIco { this, QStringLiteral("BoutonIco") };
    forms::ControlArray<qorctl::StdCarre> RectEnfonce { this, QStringLiteral("RectEnfonce") };
    forms::ControlArray<qorctl::StdCarre> StdCarre1 { this, QStringLiteral("StdCarre1") };
    forms::Frame PanBoutons { this, QStringLiteral("PanBoutons") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CommonDialog CommonDialog { this, QStringLiteral("CommonDialog") };
    rtf::RichTextBox TxtMemo { this, QStringLiteral("TxtMemo") };

    // Button 1 validates (Tag "True"); both hide the window, which the caller still reads.
    void Bouton_Click(int Index);
    // Editable or not: the format bar, "&Valider" and the text.
    void Saisissable(bool editable);
    // An action of the format bar on the selection (the buttons' indexes, 101 font, 102 size).
    void AppliqueFormat(int action);
    // Shows the selection's formats on the bar and in the combos.
    void MajBoutonsFormat();
    // The indent step, in twips.
    int pasRetrait() const { return TxtMemo.BulletIndent(); }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Resize() override;

private:
    void InitBoutonsIco();
    void ChargePolices();
    void comboEntre(forms::ComboBox& combo);
    void comboSort(forms::ComboBox& combo);
    bool m_maj = false; // the window writes into the combos: their events do nothing
    bool m_saisie = false; // a combo's text was typed
};

// Edits the rich text `texte` in frmMemoRTF, opened modally through the window chain from the
// active window. An empty title keeps "Commentaires"; a help id of 0 leaves the window's own.
// The edited text when the user validated, else `texte` as given.
QString SaisieMemoRTF(const QString& texte, const QString& titre = QString(), int aide = 0);

} // namespace dialogs
