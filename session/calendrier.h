#pragma once
// What the export of the calendar set-up asks of each target company: the current user's right
// to change that company's set-up (the preferences option, checked against the target's own
// users), and a claim on it in the shared task registry, refused while another workstation has
// it open and held for the time of the copy.

#include "dialogs/calendrier.h"

namespace session {

// The option whose right the export needs in each target (the company preferences).
constexpr int OptionCalendrierExport = 8;

class CiblesCalendrier : public dialogs::CiblesExportCalendrier
{
public:
    bool Autorisee(const QString& code) override;
    bool Reserve(const QString& code) override;
    void Libere(const QString& code) override;
};

} // namespace session
