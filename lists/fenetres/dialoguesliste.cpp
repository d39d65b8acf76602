/*
 * Answers the export's questions with the common file dialog and the desktop's clipboard, and lets
 * the user choose the list's font. The export reaches the boxes through the DemandesExport
 * interface; the table name is not overridden here, so the base class answers it. The font box
 * needs a form to carry it, which ChoisitPolice loads and unloads around each use.
 */
#include "lists/fenetres/dialoguesliste.h"

#include "core/fenetres/fichiers.h"
#include "core/gereerreur.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/vb/erreur.h"

namespace lists {

// A database that does not exist yet is created by the export, and the export asks itself
// before it replaces a file: neither box asks.
bool DemandesExportFenetre::ChoisitBase(QString& fichier)
{
    return core::DialogueFichier(false, fichier, QStringLiteral("MDB"), QStringLiteral("Export"),
        QStringLiteral("Bases Access|*.MDB|Tous|*.*"),
        forms::cdlOFNPathMustExist | forms::cdlOFNHideReadOnly);
}

bool DemandesExportFenetre::ChoisitFichier(QString& fichier, const QString& extension)
{
    return core::DialogueFichier(true, fichier, extension, QStringLiteral("Export"), QString(),
        forms::cdlOFNPathMustExist | forms::cdlOFNHideReadOnly);
}

void DemandesExportFenetre::MetPressePapiers(const QString& texte)
{
    desktop::videPressePapiers();
    desktop::metTexte(texte);
}

namespace {
    // The hidden window that carries the font box.
    class frmPoliceListe : public forms::Form
    {
    public:
        frmPoliceListe()
            : Form(QStringLiteral("frmPoliceListe"))
        {
        }
        forms::CommonDialog Dialogue { this, QStringLiteral("Dialogue") };
    };
} // namespace

bool ChoisitPolice(PoliceListe& police)
{
    frmPoliceListe& f = forms::Instance<frmPoliceListe>();
    try {
        forms::CommonDialog& d = f.Dialogue;
        // Makes a cancel arrive as the error cdlCancel, which the handler below turns into a
        // silent false.
        d.CancelError = true;
        d.Flags = 1; // screen fonts
        d.FontName = police.nom;
        d.FontSize = police.taille;
        d.FontBold = police.gras;
        d.FontItalic = police.italique;
        d.ShowFont();
        // Copied before the unload, because d is a member of the form. A cancel jumps past this
        // line, so the caller's font stays as it was.
        police = PoliceListe { d.FontName, d.FontSize, d.FontBold, d.FontItalic };
        forms::Unload(f);
        return !police.nom.isEmpty();
    } catch (const vb::Erreur& e) {
        if (f.Loaded()) forms::Unload(f);
        // Errors other than the cancel are reported, yet the caller gets the same false.
        if (e.numero() != forms::cdlCancel)
            core::GereErreur(QStringLiteral("Police (FP)"), e.numero(), e.description());
        return false;
    }
}

} // namespace lists
