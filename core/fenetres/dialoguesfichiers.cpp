/*
 * Lets the user pick a file or a folder. The open and save wrappers differ only in direction and
 * flags and both go through DialogueFichier, which loads a carrier form, runs its common dialog
 * and unloads the form again. The caller's file name serves as the initial choice and is
 * overwritten only on success.
 */
#include "core/fenetres/fichiers.h"

#include "core/gereerreur.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/vb/erreur.h"

namespace core {

namespace {

    // The hidden window that carries the common dialog control.
    class frmDialogues : public forms::Form
    {
    public:
        frmDialogues()
            : Form(QStringLiteral("frmDialogues"))
        {
        }
        forms::CommonDialog Dialogue { this, QStringLiteral("Dialogue") };
    };

} // namespace

bool DialogueFichier(bool enregistrer, QString& fichier, const QString& extension, const QString& titre,
    const QString& filtre, long drapeaux)
{
    frmDialogues& f = forms::Instance<frmDialogues>();
    try {
        forms::CommonDialog& d = f.Dialogue;
        // Cancelling then raises cdlCancel, which the handler below turns into a plain false
        // without a report.
        d.CancelError = true;
        d.Flags = drapeaux;
        d.FileName = fichier;
        d.DialogTitle = !titre.isEmpty() ? titre
            : enregistrer                ? QStringLiteral("Enregistrer sous...")
                                         : QStringLiteral("Ouvrir...");
        d.DefaultExt = extension;
        d.Filter = !filtre.isEmpty() ? filtre : FiltreDialogue(enregistrer, extension);
        if (enregistrer)
            d.ShowSave();
        else
            d.ShowOpen();
        // The name is copied out before the form that owns the dialog is unloaded, and cut to 255
        // characters.
        const QString choisi = d.FileName.left(255);
        forms::Unload(f);
        if (choisi.trimmed().isEmpty()) return false;
        fichier = choisi;
        return true;
    } catch (const vb::Erreur& e) {
        // The error may also come from the Unload above, so the form is unloaded only if it is
        // still loaded.
        if (f.Loaded()) forms::Unload(f);
        if (e.numero() != forms::cdlCancel)
            GereErreur(
                enregistrer ? QStringLiteral("Choix fichier (FE)") : QStringLiteral("Choix fichier (FO)"),
                e.numero(), e.description());
        return false;
    }
}

QString ChoixDossierWindows(forms::Form* proprietaire, const QString& titre)
{
    (void)proprietaire;
    return forms::ParcourirDossier(titre);
}

bool DialogueOuvrir(QString& fichier, const QString& extension, const QString& titre, const QString& filtre)
{
    return DialogueFichier(false, fichier, extension, titre, filtre, forms::cdlOFNFileMustExist);
}

bool DialogueEnregistrerSous(
    QString& fichier, const QString& extension, const QString& titre, const QString& filtre)
{
    return DialogueFichier(
        true, fichier, extension, titre, filtre, forms::cdlOFNOverwritePrompt | forms::cdlOFNPathMustExist);
}

} // namespace core
