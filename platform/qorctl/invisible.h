#pragma once
// A control the user never sees (message hooks, text containers): it has a place on its
// window but nothing to show and never takes the focus.

#include "platform/forms/controle.h"

namespace qorctl {

class ControleInvisible : public forms::Control
{
public:
    using Control::Control;

protected:
    QWidget* creeWidget(QWidget* parent) override;
};

} // namespace qorctl
