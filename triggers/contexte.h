#pragma once
// The context of the trigger scripts (the host's `Ctx`): a stack of variable scopes. The engine
// pushes a scope before it runs an action and pops it afterwards, so an action sees the variables
// of the actions running around it and its own, and leaves nothing behind. Names keep their case.

#include "platform/script/moteurscript.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace declencheurs {

class DclClsContext : public vbscript::ObjetScript
{
public:
    using Portee = QList<std::pair<QString, vbscript::Valeur>>;

    void Push();
    void Pop();
    vbscript::Valeur GetVar(const QString& nom) const;
    void SetVar(const QString& nom, const vbscript::Valeur& valeur);
    void RemoveVar(const QString& nom);
    // 1-based among the current scope's variables; Empty and "" past the end.
    vbscript::Valeur Item(int index) const;
    QString ItemName(int index) const;
    // Names and values both counted: twice the number of variables of the current scope.
    int Count() const;

    QString Nom() const override { return QStringLiteral("DclClsContext"); }
    vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override;

private:
    std::optional<Portee> m_courante;
    QList<Portee> m_sauvegardees;
};

} // namespace declencheurs
