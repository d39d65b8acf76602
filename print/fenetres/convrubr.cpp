/*
 * Lets the user choose a keyword text and a result file, then hands both paths to
 * ConvertitRubriques; beside them it paints a grid of 16 by 16 colours. The constructor ties the
 * events to Bouton_Click and Dessine, and Construit creates the controls under the indexes that
 * Bouton_Click switches on. The grid is repainted when the picture is clicked or the bar moves,
 * and OuvreConvRubr paints it once after opening the window.
 */
#include "print/fenetres/convrubr.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"
#include "platform/win/chemins.h"
#include "print/paramrub.h"

namespace print {

ConvRubr::ConvRubr()
    : Form(QStringLiteral("ConvRubr"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Pic.Click = [this] { Dessine(); };
    VScroll1.Change = [this] { Dessine(); };
}

void ConvRubr::Construit()
{
    Caption(QStringLiteral("Conversion rubriques"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7200, 3300);
    const QStringList libelles { QStringLiteral("Nom fichier ascii"), QStringLiteral("Fichier Résultat") };
    // Row i pairs field Sais(i) with the browse button Bouton(2 + i), so the second row, 600 twips
    // lower, has Sais(1) and Bouton(3). Bouton_Click relies on this pairing.
    for (int i = 0; i < 2; ++i) {
        forms::Label& l = Lbl.cree(i);
        l.Caption(libelles.at(i));
        l.Move(120, 180 + i * 600, 1500, 255);
        Sais.cree(i).Move(1680, 120 + i * 600, 3240, 315);
        qorctl::StdBout& choix = Bouton.cree(2 + i);
        choix.Caption(QStringLiteral("..."));
        choix.Move(4980, 120 + i * 600, 420, 315);
    }
    qorctl::StdBout& annuler = Bouton.cree(0);
    annuler.Caption(QStringLiteral("&Annuler"));
    annuler.Move(3480, 2280, 1440, 420);
    qorctl::StdBout& convertir = Bouton.cree(1);
    convertir.Caption(QStringLiteral("&Convertir"));
    convertir.Move(1680, 2280, 1440, 420);
    Pic.Move(5580, 120, 1200, 1200);
    Pic.AutoRedraw(true);
    VScroll1.Move(6780, 120, 255, 1200);
    VScroll1.Min(0);
    VScroll1.Max(16);
}

void ConvRubr::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void ConvRubr::Bouton_Click(int Index)
{
    switch (Index) {
    case 0:
        forms::Unload(*this);
        return;
    case 1: {
        forms::Screen::MousePointer(forms::vbHourglass);
        // The fields hold paths written with backslashes, as the file dialog gives them, so both
        // are converted before the call.
        ConvertitRubriques(win::cheminLinux(Sais(0).Text().trimmed()), win::cheminLinux(Sais(1).Text().trimmed()));
        forms::Screen::MousePointer(forms::vbDefault);
        return;
    }
    case 2:
    case 3: {
        // The dialog keeps its last file name, and CancelError(false) means that cancelling raises
        // no error: the name is emptied first so that an empty one afterwards means nothing was
        // chosen.
        Dialogue.FileName.clear();
        Dialogue.Filter = Index == 2 ? QStringLiteral("*.TXT|*.TXT|.DAT|*.DAT|Tous|*.*")
                                     : QStringLiteral("*.DAT|*.DAT|Tous|*.*");
        Dialogue.CancelError = false;
        Dialogue.ShowOpen();
        const QString nom = Dialogue.FileName;
        if (nom.isEmpty()) return;
        if (Index == 2) {
            Sais(0).Text(nom);
            // The result is proposed in the keyword file's folder: for "C:\DATA\MOTS.TXT" the last
            // backslash is at 7, left(8) keeps "C:\DATA\" and the field gets
            // "C:\DATA\ParamRub.Dat". Without a backslash, the bare name remains.
            Sais(1).Text(nom.left(nom.lastIndexOf(u'\\') + 1) + QStringLiteral("ParamRub.Dat"));
        } else
            Sais(1).Text(nom);
        return;
    }
    default:
        return;
    }
}

void ConvRubr::Dessine()
{
    forms::Surface& s = Pic.Dessin();
    const double l = Pic.ScaleWidth() / 16;
    const double h = Pic.ScaleHeight() / 16;
    const int v = VScroll1.Value();
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            int r = 0, g = 0, b = 0;
            CouleurCelluleConversion(i, j, v, r, g, b);
            // The colour is packed with red in the low byte: 255, 128, 0 gives 255 + 128 * 256 =
            // 33023. The extra unit on the right and bottom edges makes neighbouring cells
            // overlap, leaving no gap from rounding.
            s.Line(i * l, j * h, (i + 1) * l + 1, (j + 1) * h + 1, long(r) + long(g) * 256 + long(b) * 65536,
                forms::Boite::BF);
        }
}

void OuvreConvRubr()
{
    ConvRubr& f = forms::Instance<ConvRubr>();
    core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    f.Dessine();
}

} // namespace print
