#pragma once
// The list window, as the windows below the list subsystem see it: the main window's menu
// updater needs its list code, under which the rights of its buttons are declared.

#include <QString>

namespace core {

class FenetreListe
{
public:
    virtual ~FenetreListe() = default;
    // The list code ("LPC", "LJOURN"...).
    virtual QString GetType() const = 0;
};

} // namespace core
