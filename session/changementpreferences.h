#pragma once
// What a preference change checks and sets off, for the preferences the editor asks about: the
// value must name an existing journal of the right type, an account, an analytic post, valid
// account roots or a library file of the right extension; some changes are refused by the data
// (other currencies than the franc entered), others rewrite what depends on them (the
// collective accounts' roots, the bank details, the clock of the main window).

#include "company/editeurpreferences.h"

#include <QString>
#include <functional>

namespace session {

// True when `nouvelle` is accepted for `code` and its effects are applied; a refusal has shown
// its message. A code without a rule is accepted. `horloge` shows or hides the main window's
// clock (AFF01).
bool AppliquePreferences(const QString& code, const QString& ancienne, const QString& nouvelle,
    const std::function<void(bool)>& horloge = {});

// Whether payment terms of that code exist (P13, P14: the default terms of new customers and
// suppliers); the record classes of the chart of accounts install it at start. Without it every
// code is accepted.
void installeControleReglement(std::function<bool(const QString& code)> controle);

// The program's acceptance of the editor's changes (installed at start).
class ChangementPreferences : public company::ServicesPreferences
{
public:
    bool ControlePreference(const QString& code, const QString& ancienne, const QString& nouvelle) override
    {
        return AppliquePreferences(code, ancienne, nouvelle, horloge);
    }
    std::function<void(bool)> horloge;
};

} // namespace session
