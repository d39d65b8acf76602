/*
 * Asks for the reason behind a change and hands it back through a DemandeRaison. ouvreRaison,
 * registered under the form's name, loads the form, gives it the request and opens it modally.
 * Closing the dialog copies the text into the request and only hides the form; ouvreRaison then
 * unloads it, and the unload copies the text once more and writes it to the history. m_demande is
 * borrowed, may be null, and is dropped at the unload.
 */
#include "entry/fenetres/ecrraisonmodif.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "entry/raisonsmodif.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/vb/erreur.h"

namespace entry {

namespace {

    const char* const kAvertissement
        = "Vous souhaitez  supprimer  ou  modifier  une  écriture   issue   d'un  autre logiciel de la gamme. "
          "Afin d'être en conformité avec les exigences fiscales de la  Direction Générale  des  Impôts,  nous "
          "vous conseillons de  saisir la cause  de cette modification dans le champ prévu à cet effet, la "
          "valeur d'origine sera  quant  à elle stockée. Par ailleurs,  nous  vous  conseillons  de  consulter "
          "l'aide pour connaître les risques d'incohérence liés à ce type de modification. F1 pour en savoir plus.";

} // namespace

EcrRaisonModif::EcrRaisonModif()
    : Form(QStringLiteral("EcrRaisonModif"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::KeyDown, [this](int Index, int& k, int s) { Saisie_KeyDown(Index, k, s); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
}

void EcrRaisonModif::Construit()
{
    Caption(QStringLiteral("Modification d'écritures"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 3300);
    Label1.Caption(QString::fromUtf8(kAvertissement));
    Label1.WordWrap(true);
    Label1.Move(120, 120, 6240, 1500);
    qorctl::StdSais& raison = Saisie.cree(0);
    raison.TypeChamp(0);
    raison.Param(QStringLiteral("A240 RCH=BAS Sel=-1 "));
    raison.Move(120, 1740, 6240, 315);
    qorctl::StdBout& fermer = Bouton.cree(0);
    fermer.Caption(QStringLiteral("&Fermer;Ech"));
    fermer.Move(4920, 2220, 1440, 420);
}

void EcrRaisonModif::Form_Load()
{
    if (forms::Form* principale = core::FenetrePrincipale()) Icon(principale->Icon());
}

QString EcrRaisonModif::GetRaison() const
{
    // The cast only serves to reach the field from a const method; its text is read, not changed.
    return const_cast<EcrRaisonModif*>(this)->Saisie(0).Text();
}

// The common way out for the button, for Enter or F2 in the field and for a close from outside.
// The form stays loaded after Hide, so its unloading is left to ouvreRaison.
void EcrRaisonModif::Bouton_Click(int Index)
{
    (void)Index;
    if (m_demande) m_demande->raison = GetRaison();
    core::FermeFenetre(*this);
    Hide();
}

void EcrRaisonModif::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void EcrRaisonModif::Saisie_KeyDown(int Index, int& KeyCode, int Shift)
{
    (void)Index;
    // Enter and F2 count only without Shift, Ctrl or Alt; the code is set to 0 so that the key is
    // consumed here.
    if (Shift != 0 || (KeyCode != forms::vbKeyReturn && KeyCode != forms::vbKeyF2)) return;
    KeyCode = 0;
    Bouton_Click(0);
}

// F4: the history drops down under the field; the reason chosen is stored at once.
void EcrRaisonModif::Saisie_Recherche(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        // The history comes as a single string, its reasons separated by semicolons.
        const QStringList liste = GetRaisonsModifEcr(SectionRaisons).split(u';');
        const QString choisie = qorcmn::PopupListBox(champ, liste, nullptr, -1, champ.Text());
        // An empty choice leaves both the field and the history as they were.
        if (choisie.isEmpty()) return;
        champ.Text(choisie);
        SetRaisonsModifEcrFichiers(SectionRaisons, choisie);
    } catch (const vb::Erreur&) {
        // Unloads whatever GereErreur answers, unlike Form_KeyDown; Form_Unload still passes the
        // field's text to the request.
        core::GereErreur(Caption() + QStringLiteral(" (SR)"));
        forms::Unload(*this);
    }
}

void EcrRaisonModif::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload asked by code must pass, or the one in ouvreRaison would be cancelled too. Any
    // other close is turned into a click on the button, which hides instead of unloading.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    Bouton_Click(0);
}

void EcrRaisonModif::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The request is served before the history is written, so a failure of the history does not
    // lose the reason. The error stops here and the unload goes on to its end.
    try {
        if (m_demande) m_demande->raison = GetRaison();
        SetRaisonsModifEcrFichiers(SectionRaisons, GetRaison());
    } catch (const vb::Erreur&) {
    }
    m_demande = nullptr;
    core::FermeFenetre(*this);
}

namespace {

    // The dialog, modal over the active window; the reason is read once it is hidden.
    bool ouvreRaison(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* demande = dynamic_cast<DemandeRaison*>(&logique);
        // A request of another type is refused before any form is created.
        if (!demande) return false;
        EcrRaisonModif& f = forms::Nouvelle<EcrRaisonModif>();
        forms::Load(f);
        core::CentreFenetre(f);
        // Must come before the modal opening: the reason is written into the request while the
        // dialog is closing.
        f.demande(demande);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        // Gone already when an error unloaded it: the reason was taken at its unload.
        if (forms::Forms().contains(&f)) forms::Unload(f);
        return true;
    }

} // namespace

void enregistreFenetresRaison()
{
    core::enregistreFenetre(QStringLiteral("EcrRaisonModif"), ouvreRaison);
}

} // namespace entry
