#pragma once
// The host object of the trigger scripts ("TheGlobalObject", its members global): the context
// `Ctx`, `NbOpen`, the persistent variables (`PropGet`, `PropSet`, `PropRemove`, `PropClear`,
// `PropExists`), and `MsgBox` and `InputBox` through the screen of core.

#include "platform/script/moteurscript.h"
#include "triggers/contexte.h"

#include <memory>

namespace declencheurs {

class DclClsScriptHost : public vbscript::ObjetScript
{
public:
    DclClsScriptHost();
    ~DclClsScriptHost() override;

    QString Nom() const override { return QStringLiteral("DclClsScriptHost"); }
    bool APourMembre(const QString& membre) const override;
    vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override;

    DclClsContext& Ctx() { return *m_contexte; }
    const std::shared_ptr<DclClsContext>& contexte() const { return m_contexte; }

private:
    std::shared_ptr<DclClsContext> m_contexte;
};

// VBScript's MsgBox (buttons and icon as its constants, the answer as vbOK... vbNo) and InputBox
// (the text typed, "" when cancelled), through the screen.
int MsgBoxScript(const QString& message, int boutons, const QString& titre);
QString InputBoxScript(const QString& message, const QString& titre, const QString& defaut);

} // namespace declencheurs
