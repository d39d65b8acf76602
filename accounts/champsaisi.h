#pragma once
// One entry field as the helpers of this folder see it (the address and the civility helpers):
// the window hands over its StdSais through a small adapter, tests a plain one.

#include <QString>

namespace accounts {

class ChampSaisi
{
public:
    virtual ~ChampSaisi() = default;
    virtual QString Text() const = 0;
    virtual void setText(const QString& texte) = 0;
    // The text the field had when it got the focus.
    virtual QString ValeurGotFocus() const = 0;
    // Selects from `debut` (0-based) to the end of the text.
    virtual void Selectionne(int debut) = 0;
};

} // namespace accounts
