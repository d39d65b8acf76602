#include "accounts/fenetres/fenetres.h"

#include "accounts/fenetres/frmfiches.h"
#include "accounts/fenetres/frmmodreg.h"
#include "accounts/fenetres/frmpcg.h"
#include "accounts/collectif.h"
#include "accounts/groupe.h"
#include "accounts/rgl.h"
#include "lists/fenetres/ouverture.h"
#include "shell/acces.h"
#include "accounts/fenetres/frmpcprefopt.h"
#include "core/fenetres/chainefenetre.h"
#include "platform/forms/execution.h"
#include "shell/commandes.h"

namespace accounts {

namespace {

    // The sheet of a value of a list code: the record loaded in the shell's mode (a value that
    // does not exist is refused in ModeCharge) and shown until the sheet closes.
    template <typename C> std::optional<QString> afficheFiche(C& objet, const QString& valeur, int mode)
    {
        if (!objet.Init(valeur, mode)) return std::nullopt;
        objet.Affiche();
        return objet.vCode().isEmpty() ? valeur : objet.vCode();
    }

    template <typename F> void ouvre()
    {
        core::OuvreFenetre(forms::Screen::ActiveForm(), forms::Instance<F>());
    }

} // namespace

void enregistreFenetres()
{
    shell::EnregistreOuvreur(QStringLiteral("frmPcg"), [](const QVariantList&) { ouvre<frmPcg>(); });
    shell::EnregistreOuvreur(QStringLiteral("FrmPcPrefOpt"), [](const QVariantList&) { ouvre<FrmPcPrefOpt>(); });
    enregistreFrmFiches();
    enregistreFrmModReg();
    // The record classes own their management lists and open their sheets by list code.
    lists::EnregistreProprietaireListe(QStringLiteral("ClsRgl"), [] { return std::make_shared<ClsRgl>(); });
    lists::EnregistreProprietaireListe(QStringLiteral("ClsGroupe"), [] { return std::make_shared<ClsGroupe>(); });
    lists::EnregistreFicheListe(QStringLiteral("LMODREG"), [](const QString& valeur, int mode) {
        ClsRgl r;
        return afficheFiche(r, valeur, mode);
    });
    lists::EnregistreFicheListe(QStringLiteral("LLIBAUTO"), [](const QString& valeur, int mode) {
        ClsGroupe g;
        return afficheFiche(g, valeur, mode);
    });
    lists::EnregistreFicheListe(QStringLiteral("LCOL"), [](const QString& valeur, int mode) {
        // No sheet: the record is only checked, and the shell's reservation is given back.
        ClsCol c;
        const std::optional<QString> montre = afficheFiche(c, valeur, mode);
        if (!valeur.isEmpty()) shell::LibereOptionContexte(c.definition().tache, valeur);
        return montre;
    });
}

} // namespace accounts
