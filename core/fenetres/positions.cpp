/*
 * Saves a window's place per key and workstation in the folder's database, and reads it back to
 * move the window. Both routines must be given the same key to find the same record.
 */
#include "core/fenetres/positions.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/positionsfiches.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"

namespace core {

namespace {

    bool redimensionnable(const forms::Form& f)
    {
        return f.BorderStyle() == forms::vbSizable || f.BorderStyle() == forms::vbSizableToolWindow;
    }

} // namespace

void RestaurePositionFiche(forms::Form& fenetre, const QString& cle)
{
    PositionFiche p;
    if (!LitPositionFiche(base().DbDossier, cle.isEmpty() ? fenetre.Name() : cle, programme().NumPoste, p)) return;
    // A fixed-border window, or a record without a usable size, takes the window's current size,
    // so that PositionSurEcran fits the size the window will really have.
    if (!redimensionnable(fenetre) || p.width <= 0 || p.height <= 0) {
        p.width = int(fenetre.Width());
        p.height = int(fenetre.Height());
    }
    p = PositionSurEcran(p, int(forms::Screen::Width()), int(forms::Screen::Height()));
    if (redimensionnable(fenetre))
        fenetre.Move(p.left, p.top, p.width, p.height);
    else
        fenetre.Move(p.left, p.top);
}

void MemorisePositionFiche(forms::Form& fenetre, const QString& cle)
{
    // The coordinates of a minimised or maximised window are not its normal place, so they are not
    // stored.
    if (fenetre.WindowState() != forms::vbNormal) return;
    const PositionFiche p { int(fenetre.Left()), int(fenetre.Top()), int(fenetre.Width()), int(fenetre.Height()) };
    EcritPositionFiche(base().DbDossier, cle.isEmpty() ? fenetre.Name() : cle, programme().NumPoste, p);
}

} // namespace core
