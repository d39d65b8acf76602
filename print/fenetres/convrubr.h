#pragma once
// ConvRubr, "Conversion rubriques": the maintenance window that compiles a keyword text file into
// the rubric settings file ParamRub.Dat (the main menu opens it in debug mode). Its picture shows
// a grid of 16 by 16 coloured cells that follows the scroll bar.

#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace print {

class ConvRubr : public forms::Form
{
public:
    ConvRubr();

    forms::ControlArray<forms::TextBox> Sais { this, QStringLiteral("Sais") };
    forms::ControlArray<forms::Label> Lbl { this, QStringLiteral("Lbl") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CommonDialog Dialogue { this, QStringLiteral("Dialogue") };
    forms::PictureBox Pic { this, QStringLiteral("Pic") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };

    // 0 closes, 1 converts, 2 and 3 choose the keyword file and the result file.
    void Bouton_Click(int Index);
    // Draws the grid of the picture.
    void Dessine();

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
};

// Opens the window through the chain, from the active window.
void OuvreConvRubr();

} // namespace print
