#pragma once
// The library flow of the print engine: a job of kind "V" archives its edition into an edition
// library, a job of kind "O" picks an archived edition in the archived editions window and
// replays its recorded pages on the screen or the careful printer. The library itself (its
// tables, checks, reads and writes) is print/bibliotheque.h.

#include "core/servicesecran.h"

#include <QString>

namespace print {

struct TravailImpression;

// The longest archive name.
inline constexpr int LongueurNomArchive = 30;

// What the archived editions window "frmEdtRest" is given and gives back. The window may switch
// to another library: `bibliotheque` then names it.
class DemandeEditionArchivee : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmEdtRest"); }

    QString bibliotheque;
    // Results: the edition chosen, the output ("E" screen, "I" careful printer), the copies and
    // the first page; valide when the user validated.
    int numero = 0;
    QString typeSortie = QStringLiteral("E");
    int exemplaires = 1;
    int pageDebut = 1;
    bool valide = false;
};

// Kind "V": the library chosen (proposed in the company's CheminSvgDefaut), the model checked,
// the archive's name asked, the edition produced into a page file without a window and stored.
// False when anything refused or cancelled it (said to the user).
bool ArchiveEditionTravail(TravailImpression& travail);

// Kind "O": the library chosen (proposed: DernBaseSauvee), checked, an edition picked in the
// window, its pages written into a new page file and replayed under its archived parameter set
// on the output chosen, for the copies and from the first page chosen. The job is ended here.
// False when refused or cancelled.
bool RestaureEditionTravail(TravailImpression& travail);

} // namespace print
