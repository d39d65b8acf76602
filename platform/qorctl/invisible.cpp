#include "platform/qorctl/invisible.h"

#include <QWidget>

namespace qorctl {

QWidget* ControleInvisible::creeWidget(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setMaximumSize(0, 0);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

} // namespace qorctl
