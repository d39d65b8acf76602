#pragma once
// The pending fax mailing, asked about before the open company changes: the fax module installs
// the question on the owner; without it the company changes freely.

#include <functional>

namespace session {

struct CrochetsMailing
{
    // True when the company may change (no mailing pending, or its interruption confirmed).
    std::function<bool()> confirmeInterruption;
};
CrochetsMailing& crochetsMailing();

// The question, when one is installed; true otherwise.
bool ConfirmeInterruptionMailing();

} // namespace session
