#pragma once
// Windows of the common dialogs as the logic asks them.
//
// The one-line input window "frmInput", as the logic asks it: a caption, a label, the text
// proposed and, when the caller shows it, the check box "Vue &initiale"; back whether the user
// validated (an empty text is refused by the window itself unless videPermis), the text typed
// and the box.

#include "core/servicesecran.h"

#include <QString>

namespace dialogs {

class DemandeSaisie : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmInput"); }

    QString legende = QStringLiteral("Saisie");
    QString libelle;
    QString texte;
    bool videPermis = false; // an empty text may be validated
    bool caseVisible = false; // chkDéfaut shown
    bool caseCochee = false;

    // Set by the window when the user validated: `texte` and `caseCochee` then hold what he left.
    bool valide = false;
};

// The memo window "frmMemo", as the logic asks it: the text to edit, the window's title (empty
// keeps "Commentaires") and its help context; back the edited text when the user validated, the
// text as given otherwise.
class DemandeMemo : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmMemo"); }

    QString titre;
    int aide = 0;
    QString texte;
};

} // namespace dialogs
