#include "company/fenetres/progressionconversion.h"

#include "dialogs/fenetres/frmprogression.h"

namespace company {

void ProgressionConversion::SetProgress(const QString& etape, int total)
{
    dialogs::frmProgression& p = dialogs::Progression();
    p.SetProgress(QStringLiteral("Conversion Euro"), total, 0, etape, QString());
    // A year-end closing shows its own steps without the button; the conversion inside it can
    // still be stopped, since the closing rolls back with it.
    if (p.Loaded()) p.Bouton.Enabled(true);
}

bool ProgressionConversion::DoProgress(int compteur)
{
    return dialogs::Progression().DoProgress(compteur);
}

void ProgressionConversion::FinProgress()
{
    dialogs::Progression().FinProgress();
}

} // namespace company
