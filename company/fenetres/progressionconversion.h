#pragma once
// The euro conversion's advance in the progress window "frmProgression", with the caption
// "Conversion Euro" and each step as its title. "&Interrompre" (or Escape), once confirmed, stops
// the conversion, which then rolls everything back.

#include "company/conversioneuro.h"

namespace company {

class ProgressionConversion : public ServicesConversion
{
public:
    void SetProgress(const QString& etape, int total) override;
    bool DoProgress(int compteur) override;
    void FinProgress() override;
};

} // namespace company
