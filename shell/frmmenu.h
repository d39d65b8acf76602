#pragma once
// The main window as far as the program entry needs it: it carries the program's title and
// the status text, and ends the program when the resource package cannot be opened or when the
// user closes it. The menus, the icon bar and the company opening come with the full main window.

#include "core/statut.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"

#include <functional>

namespace shell {

// What ends the program once its main window is unloaded: the entry installs the end of its
// event loop, so that the process (and the single-instance guard it holds) goes with the window.
// Empty (nothing) by default; an empty function goes back to it.
void installeFinProgramme(std::function<void()> fin);

class frmMenu : public forms::Form, public core::PanneauStatut
{
public:
    frmMenu();
    ~frmMenu() override;

    forms::Label lblBienvenue { this, QStringLiteral("lblBienvenue") };
    forms::Label PanMes { this, QStringLiteral("PanMes") };

    // Shows the window in front, maximised when it was minimised.
    void AuPremierPlan();

    QString texte() const override;
    void montre(const QString& texte) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
};

} // namespace shell
