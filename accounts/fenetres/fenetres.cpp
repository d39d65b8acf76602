/*
 * Registers the openers of the reference windows with the shell, each under its window name, and
 * gives the list module two factories for the record classes that own management lists. Nothing is
 * opened or created during registration itself: a lambda gets its window or its owner when it is
 * called.
 */
#include "accounts/fenetres/fenetres.h"

#include "accounts/fenetres/frmdevises.h"
#include "accounts/fenetres/frmfiches.h"
#include "accounts/fenetres/frmmodreg.h"
#include "accounts/fenetres/frmpieces.h"
#include "accounts/fenetres/frmpcg.h"
#include "accounts/groupe.h"
#include "accounts/rgl.h"
#include "lists/proprietaires.h"
#include "accounts/fenetres/frmpcprefopt.h"
#include "core/fenetres/chainefenetre.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"

namespace accounts {

namespace {

    template <typename F> void ouvre()
    {
        // The parent is the form active at the moment of the call, not the one active at
        // registration.
        core::OuvreFenetre(forms::Screen::ActiveForm(), forms::Instance<F>());
    }

} // namespace

void enregistreFenetresReferences()
{
    session::EnregistreOuvreur(QStringLiteral("frmPcg"), [](const QVariantList&) { ouvre<frmPcg>(); });
    session::EnregistreOuvreur(QStringLiteral("FrmPcPrefOpt"), [](const QVariantList&) { ouvre<FrmPcPrefOpt>(); });
    enregistreFrmFiches();
    enregistreFrmModReg();
    enregistreFenetreDevises();
    enregistreFrmPieces();
    // The record classes own their management lists.
    lists::EnregistreProprietaire(QStringLiteral("ClsRgl"), [] { return std::make_shared<ClsRgl>(); });
    // The key is the text by which the owner is looked up, so it must stay identical to the name
    // its callers use.
    lists::EnregistreProprietaire(QStringLiteral("ClsGroupe"), [] { return std::make_shared<ClsGroupe>(); });
}

} // namespace accounts
