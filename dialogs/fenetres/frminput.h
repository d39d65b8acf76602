#pragma once
// frmInput, the one-line input window "Saisie": a label, an entry field and, when the caller shows
// it, the check box "Vue &initiale". Validating with an empty text is refused ("La saisie est
// obligatoire.") when the caller does not allow it; validating otherwise sets the Tag to "True" and hides the window; "&Quitter;Esc"
// and the close box hide it with the Tag "False". The caller reads it and unloads it.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace dialogs {

class frmInput : public forms::Form
{
public:
    frmInput();

    forms::Label Lbl { this, QStringLiteral("Lbl") };
    forms::TextBox txt { this, QStringLiteral("txt") };
    qorctl::StdCoche chkDefaut { this, QStringLiteral("chkDéfaut") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Fills and shows the window modally: the caption, the prompt (trimmed, " :" added unless it
    // ends with ":"), the text proposed; an empty text is refused unless `videPermis`.
    void Saisie(const QString& invite, const QString& defaut, const QString& legende, bool videPermis = true, long aide = 0);
    // 1 validates, 0 leaves.
    void Bouton_Click(int Index);
    // The prompt as the window shows it.
    static QString Invite(const QString& invite);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    bool m_videPermis = false;
};

} // namespace dialogs
