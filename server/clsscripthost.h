#pragma once
// The trigger scripts' host as a class of the automation server: a client calls its members by
// name as a script does, on the library's own process. Without a display the members that need a
// window (MsgBox, InputBox, ShowMessage, Alert) are not members. Quit closes the company file the
// server has open (the process is the client's: nothing ends it).

#include "server/objetautomation.h"

namespace declencheurs {
class DclClsScriptHost;
}

namespace server {

class ClsScriptHost : public ObjetAutomation
{
public:
    // `affichage`: whether a display is there for the members that open a window.
    explicit ClsScriptHost(bool affichage);
    ~ClsScriptHost() override;

    ResultatMembre lit(const QString& membre) override;
    ResultatMembre appelle(const QString& membre, QList<vb::Variant>& arguments) override;

private:
    bool estMembre(const QString& membre) const;

    std::shared_ptr<declencheurs::DclClsScriptHost> m_hote;
    bool m_affichage;
};

// Whether the process has a display for windows.
bool AffichagePresent();

} // namespace server
