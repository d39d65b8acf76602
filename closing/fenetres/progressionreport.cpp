/*
 * Hands the closing's progress calls on to the one shared progress window, keeping no state of its
 * own.
 */
#include "closing/fenetres/progressionreport.h"

#include "dialogs/fenetres/frmprogression.h"

namespace closing {

// The button stays off until FinProgress enables it again, so a run that calls this must also end
// through FinProgress.
void ProgressionFenetre::sansInterruption()
{
    dialogs::Progression().Bouton.Enabled(false);
}

void ProgressionFenetre::SetProgress(
    const QString& legende, long total, long compteur, const QString& titre, const QString& texte)
{
    dialogs::Progression().SetProgress(legende, total, compteur, titre, texte);
}

bool ProgressionFenetre::DoProgress(long compteur, const QString& titre, const QString& texte)
{
    return dialogs::Progression().DoProgress(compteur, texte, titre);
}

void ProgressionFenetre::FinProgress()
{
    dialogs::Progression().FinProgress();
    dialogs::Progression().Bouton.Enabled(true);
}

void ProgressionFenetre::cache()
{
    dialogs::Progression().FinProgress_Hide();
}

} // namespace closing
