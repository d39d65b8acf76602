#pragma once
// QorTextContainer: an invisible control that holds a text given at design time, such as a
// style sheet the program writes out when it finds no file of its own.

#include "platform/qorctl/invisible.h"

namespace qorcmn {

class QorTextContainer : public qorctl::ControleInvisible
{
public:
    using ControleInvisible::ControleInvisible;
    QString TypeName() const override { return QStringLiteral("QorTextContainer"); }

    QString Text() const { return m_texte; }
    void Text(const QString& v) { m_texte = v; }

protected:
    void copieDe(const forms::Control& modele) override;

private:
    // Kept across loads: the text is the control's content, not a display state.
    QString m_texte;
};

} // namespace qorcmn
