#include "core/etat.h"
#include "core/lignecommande.h"
#include "dialogs/frmmessage.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "platform/vb/erreur.h"
#include "shell/demarrage.h"
#include "shell/fenetres/frmmenu.h"

#include <QApplication>
#include <QWidget>

namespace {

class EtapesProgramme : public shell::EtapesDemarrage
{
public:
    void AfficheMenu() override
    {
        try {
            forms::Instance<shell::frmMenu>().Show();
        } catch (const vb::Erreur&) {
            // The main window ended the program while it loaded (no resource package).
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    core::programme().LigneCommande
        = core::LigneCommande::depuisArguments(application.arguments().mid(1)).texte();
    forms::installePresentateur(std::make_unique<dialogs::PresentateurFrmMessage>());

    shell::ServicesDemarrageProgramme servicesDemarrage;
    core::installeServicesDemarrage(&servicesDemarrage);
    EtapesProgramme etapes;
    shell::ServicesInstanceSysteme instance;
    if (shell::Main(etapes, instance) == shell::IssueDemarrage::Fin) return 0;
    // The program lives as long as its main window.
    if (!forms::Instance<shell::frmMenu>().Loaded()) return 0;
    return application.exec();
}
