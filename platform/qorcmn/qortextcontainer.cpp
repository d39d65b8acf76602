#include "platform/qorcmn/qortextcontainer.h"

namespace qorcmn {

void QorTextContainer::copieDe(const forms::Control& modele)
{
    Control::copieDe(modele);
    m_texte = static_cast<const QorTextContainer&>(modele).m_texte;
}

} // namespace qorcmn
