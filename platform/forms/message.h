#pragma once
// The message box primitive: a modal box with an icon, a text, buttons with the captions given
// (a default button, an Escape button), beeps and a help button. The box goes through a
// presenter, which tests replace by a script (PresentateurScript) so that no test waits for a
// person.

#include "platform/vb/boitemessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace forms {

using vb::BoiteMessage;
using vb::IconeMessage;

class PresentateurMessages
{
public:
    virtual ~PresentateurMessages() = default;
    // The 1-based number of the button pressed among the captions (never "Aide").
    virtual int presente(const BoiteMessage& boite) = 0;
};

// Shows a box through the current presenter: the number of the button pressed, 1-based.
int MontreMessage(const BoiteMessage& boite);

// Installs a presenter; returns the one it replaces. Null goes back to the screen presenter.
std::unique_ptr<PresentateurMessages> installePresentateur(std::unique_ptr<PresentateurMessages> p);
PresentateurMessages& presentateur();

// The box on the screen: a modal dialog.
class PresentateurEcran : public PresentateurMessages
{
public:
    int presente(const BoiteMessage& boite) override;
};

// The presenter of tests: records every box and answers from a script (vb::ReponsesScript).
class PresentateurScript : public PresentateurMessages, public vb::ReponsesScript
{
public:
    int presente(const BoiteMessage& boite) override { return repond(boite); }
    void vide() { videReponses(); }
};

// The caption as shown: without the "&" of its accelerator ("&&" stays one "&").
inline QString sansAccelerateur(const QString& legende)
{
    return vb::LegendeSansAccelerateur(legende);
}

} // namespace forms
