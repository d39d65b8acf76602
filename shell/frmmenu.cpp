#include "shell/frmmenu.h"

#include "core/environnement.h"
#include "core/etat.h"
#include "core/touches.h"
#include "platform/win/instance.h"
#include "shell/demarrage.h"
#include "shell/modulesysteme.h"
#include "shell/ressource.h"

namespace shell {

namespace {
    std::function<void()>& finProgramme()
    {
        static std::function<void()> fin;
        return fin;
    }
} // namespace

void installeFinProgramme(std::function<void()> fin)
{
    finProgramme() = std::move(fin);
}

frmMenu::frmMenu()
    : Form(QStringLiteral("frmMenu"))
{
}

frmMenu::~frmMenu()
{
    core::installePanneauStatut(nullptr);
}

void frmMenu::Construit()
{
    Width(9600);
    Height(7200);
    lblBienvenue.Move(240, 240, 9000, 600);
    lblBienvenue.FontSize(14);
    PanMes.Move(0, 6300, 9600, 300);
    PanMes.BackColor(0xC0C0C0);
}

void frmMenu::Form_Load()
{
    // Without its folders or its resource package the program cannot run: it ends here.
    if (!core::InitEnvironnement()) {
        forms::Unload(*this);
        return;
    }
    LitIdentiteApplication();
    const core::Programme& p = core::programme();
    Caption(p.TitreApplication);
    lblBienvenue.Caption(QStringLiteral("Bienvenue chez ") + p.NomEditeur);
    core::installePanneauStatut(this);
    // Ctrl+Shift and the code word give the developer report from any window of the program.
    installeRapportFormulaire();
    // A second instance started with the guard asks this one to come to the front.
    if (const std::uint32_t message = demarrage().MessageInstance; message != 0)
        win::ecouteMessage(message, [this] { AuPremierPlan(); });
}

void frmMenu::AuPremierPlan()
{
    if (!Loaded()) return;
    if (WindowState() == forms::vbMinimized) WindowState(forms::vbMaximized);
    Visible(true);
    ZOrder(0);
    SetFocus();
}

void frmMenu::Form_Resize()
{
    if (ScaleHeight() > PanMes.Height()) PanMes.Move(0, ScaleHeight() - PanMes.Height(), ScaleWidth());
}

void frmMenu::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::installePanneauStatut(nullptr);
    core::installeRapportFormulaire(nullptr);
    if (const std::uint32_t message = demarrage().MessageInstance; message != 0) win::arreteEcoute(message);
    if (finProgramme()) finProgramme()();
}

QString frmMenu::texte() const
{
    return PanMes.Caption();
}

void frmMenu::montre(const QString& texte)
{
    if (PanMes.BackColor() != 0xC0C0C0) PanMes.BackColor(0xC0C0C0);
    if (PanMes.ForeColor() != 0) PanMes.ForeColor(0);
    if (PanMes.FontBold()) PanMes.FontBold(false);
    PanMes.Caption(texte);
    PanMes.Refresh();
}

} // namespace shell
