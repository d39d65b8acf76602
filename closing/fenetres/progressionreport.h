#pragma once
// The progress of the year-end checks and carry-forward in the progress window "frmProgression".
// A real closing disables its button: it cannot be interrupted.

#include "closing/report.h"

namespace closing {

class ProgressionFenetre : public SuiviReport
{
public:
    void sansInterruption() override;
    void SetProgress(const QString& legende, long total, long compteur, const QString& titre, const QString& texte) override;
    bool DoProgress(long compteur, const QString& titre, const QString& texte) override;
    void FinProgress() override;
    // Hides the window after a run (the assistant's FinProgress_Hide).
    void cache();
};

} // namespace closing
