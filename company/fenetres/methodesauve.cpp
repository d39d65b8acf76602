/*
 * Edits the backup methods: a name goes either with a folder to copy to, optionally compressed, or
 * with two command texts, one to back up and one to restore. Choosing or leaving the name loads
 * the stored method into the fields, the two options switch between the kinds, and Valider gathers
 * the fields, checks them and saves them. The handlers share the flag Modifie, which is passed on
 * when saving. Command texts set it on each change, while the folder and the compression box are
 * compared with the values kept by RetientEntree. Code that fills the fields must therefore clear
 * the flag afterwards.
 */
#include "company/fenetres/methodesauve.h"

#include "company/sauvegarde.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

namespace company {

namespace {

    constexpr long CouleurBouton = 0xC0C0C0;
    constexpr long Blanc = 0xFFFFFF;
    const QString kTitreEnregistrement = QStringLiteral("Enregistrement de la méthode");

} // namespace

// Wires the handlers. Those of the control arrays are bound to the array as a whole, before
// Construit creates the elements, and receive the index of the element concerned.
MethodeSauve::MethodeSauve()
    : forms::Form(QStringLiteral("MethodeSauve"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Nom.Click = [this] {
        try {
            ChargeDepuisNom();
        } catch (const vb::Erreur&) {
            if (core::GereErreur(Caption() + QStringLiteral(" (NC)"))) forms::Unload(*this);
        }
    };
    // The focused field is white and the others take the lightened button grey; here the labels of
    // the command texts are lightened as well.
    Nom.GotFocus = [this] {
        Nom.BackColor(Blanc);
        for (int i = 0; i < 2; ++i)
            Texte(i).BackColor(qorctl::Eclaircir(CouleurBouton));
    };
    Nom.LostFocus = [this] {
        Nom.BackColor(qorctl::Eclaircir(CouleurBouton));
        // Leaving the name loads its method, except when the focus goes to Quitter (button 0),
        // where reading it would serve nothing.
        if (ActiveControl() != &Bouton(0)) ChargeDepuisNom();
    };
    Nom.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != forms::vbKeyReturn) return;
        KeyCode = 0;
        ChargeDepuisNom();
        // Enter moves on to the first field of the current kind: the folder, or the backup
        // command.
        if (SSOption(0).Value())
            Saisie.SetFocus();
        else
            Text(0).SetFocus();
    };
    SSOption.lie(&forms::OptionButton::Click, [this](int Index) {
        // Ignores clicks raised while the window is not the active one, for instance when code
        // sets the options during loading; InitMethodes calls ModeDossier itself for that reason.
        if (forms::Screen::ActiveForm() != this) return;
        ModeDossier(Index == 0);
    });
    SSOption.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (KeyCode != forms::vbKeyReturn) return;
        KeyCode = 0;
        if (Index == 0)
            Saisie.SetFocus();
        else
            Text(0).SetFocus();
    });
    // Notes the value on entry and that the focus is in the folder field, so that SuitChangements
    // can tell whether the user altered it.
    Saisie.GotFocus = [this] {
        m_cheminEntree = Saisie.Text();
        m_dansChemin = true;
    };
    Saisie.LostFocus = [this] {
        // The comparison must come before the flag is dropped, since SuitChangements looks at the
        // folder only while m_dansChemin is true.
        SuitChangements();
        m_dansChemin = false;
    };
    // Same scheme as for the folder: value noted on entry, compared on exit, then the flag
    // dropped.
    Compression.GotFocus = [this] {
        m_compressionEntree = Compression.Value();
        m_dansCompression = true;
    };
    Compression.LostFocus = [this] {
        SuitChangements();
        m_dansCompression = false;
    };
    // Also raised when code fills the texts, which is why EffaceMethode, ModeDossier and
    // LireMethode set Modifie back to false after doing so.
    Text.lie(&forms::TextBox::Change, [this](int) { Modifie = true; });
    Text.lie(&forms::Control::GotFocus, [this](int Index) { Text(Index).BackColor(Blanc); });
    Text.lie(&forms::Control::LostFocus,
        [this](int Index) { Text(Index).BackColor(qorctl::Eclaircir(CouleurBouton)); });
    Parcourir.Click = [this] {
        const QString dossier = core::ChoixDossierWindows(
            this, QStringLiteral("Veuillez sélectionner le répertoire de destination de la sauvegarde."));
        // An empty result means that no folder was chosen; the field keeps its content.
        if (dossier.isEmpty()) return;
        Saisie.Text(win::cheminPourUtilisateur(dossier));
        MajCompression();
        // The focus is not in the folder field here, so SuitChangements would not see the new
        // path; the comparison is made on the spot.
        if (m_cheminEntree != Saisie.Text()) Modifie = true;
    };
}

void MethodeSauve::Construit()
{
    Caption(QStringLiteral("Méthode de sauvegarde/restauration"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 5760);
    Texte2.Caption(QStringLiteral("Nom :"));
    Texte2.Move(120, 180, 900, 300);
    Nom.Move(1080, 120, 5280, 330);
    forms::OptionButton& dossier = SSOption.cree(0);
    dossier.Caption(QStringLiteral("&Copie du dossier en cours vers"));
    dossier.Move(120, 600, 4200, 300);
    Texte1.Caption(QStringLiteral("Répertoire :"));
    Texte1.Move(360, 990, 1100, 300);
    Saisie.MaxLength(30000);
    Saisie.Move(1500, 960, 4440, 330);
    Parcourir.Caption(QStringLiteral("..."));
    Parcourir.Move(5990, 960, 370, 330);
    Compression.Caption(QStringLiteral("Compression des données "));
    Compression.Move(1500, 1380, 3000, 300);
    forms::OptionButton& avancee = SSOption.cree(1);
    avancee.Caption(QStringLiteral("&Avancée"));
    avancee.Move(120, 1800, 4200, 300);
    const char* legendes[] = { "Sauvegarde:", "Restauration:" };
    // Index 0 is the backup command and index 1 the restore command, for the label and the text
    // alike. The rows start at 2160 and 2160 + 1320 = 3480, and the second text ends at 4680,
    // above the buttons at 4920.
    for (int i = 0; i < 2; ++i) {
        forms::Label& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(legendes[i]));
        l.Move(360, 2160 + i * 1320, 1400, 300);
        forms::TextBox& t = Text.cree(i);
        t.MultiLine(true);
        t.ScrollBars(2);
        t.Move(1500, 2160 + i * 1320, 4860, 1200);
    }
    // The indexes run from right to left on screen and are those Bouton_Click tests: 2 deletes, 1
    // saves, 0 quits.
    qorctl::StdBout& supprimer = Bouton.cree(2);
    supprimer.Caption(QStringLiteral("&Supprimer;F10"));
    supprimer.ToolTipText(QStringLiteral("Suppression de la méthode en cours"));
    supprimer.Move(1620, 4920, 1500, 420);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3240, 4920, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4860, 4920, 1500, 420);
}

void MethodeSauve::Form_Load()
{
    try {
        // The table has to exist before InitMethodes asks for the names of the stored methods.
        CreeTableSauvegarde();
        InitMethodes();
        // Centring comes first, as the fallback: a remembered position applied afterwards replaces
        // it.
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        const long clair = qorctl::Eclaircir(CouleurBouton);
        Nom.BackColor(clair);
        Text(0).BackColor(clair);
        Text(1).BackColor(clair);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Empties the list of names and the fields. Modifie is cleared last because emptying the command
// texts raises their Change event.
void MethodeSauve::EffaceMethode()
{
    Nom.Clear();
    Nom.Text(QString());
    Saisie.Text(QString());
    Text(0).Text(QString());
    Text(1).Text(QString());
    Compression.Value(forms::vbUnchecked);
    Modifie = false;
}

// Brings the window back to its starting state, folder kind and no name, with a freshly read list.
// It runs at load and again after a save or a deletion, so that the list follows what is stored.
void MethodeSauve::InitMethodes()
{
    EffaceMethode();
    SSOption(0).Value(true);
    SSOption(1).Value(false);
    ModeDossier(true);
    for (const QString& nom : NomsMethodes())
        Nom.AddItem(nom);
    // No item current, so that choosing the first one loads it.
    Nom.ListIndex(-1);
    Nom.Text(QString());
    MajCompression();
    RetientEntree();
}

// Enables the fields of one kind and disables those of the other, whose content is erased:
// commands typed before switching to the folder kind are lost. The new kind starts as unmodified,
// with fresh reference values.
void MethodeSauve::ModeDossier(bool dossier)
{
    if (dossier) {
        Text(0).Text(QString());
        Text(1).Text(QString());
    } else {
        Saisie.Text(QString());
    }
    for (int i = 0; i < 2; ++i) {
        Text(i).Enabled(!dossier);
        Texte(i).Enabled(!dossier);
    }
    Saisie.Enabled(dossier);
    Texte1.Enabled(dossier);
    Parcourir.Enabled(dossier);
    MajCompression();
    Modifie = false;
    RetientEntree();
}

// Derives the state of the compression box from the folder. No folder: unchecked and locked.
// Removable drive: checked and locked. Elsewhere: the user's choice stands and the box is open.
void MethodeSauve::MajCompression()
{
    const QString chemin = Saisie.Text().trimmed();
    if (chemin.isEmpty()) {
        Compression.Value(forms::vbUnchecked);
        Compression.Enabled(false);
        return;
    }
    // A folder of a removable unit: a drive's root reported as one, or any folder of a mounted medium.
    const QString windows = win::cheminDuProgramme(chemin);
    // Only a path with a drive letter is tested: in E:\Sauve the two characters after the first
    // are a colon and a backslash, whereas a network path such as \\poste\partage has a backslash
    // and a letter there and counts as not removable.
    const bool amovible
        = windows.mid(1, 2) == QLatin1String(":\\") && win::GetDriveType(windows) == win::DRIVE_REMOVABLE;
    if (amovible) Compression.Value(forms::vbChecked);
    Compression.Enabled(!amovible);
}

void MethodeSauve::LireMethode(int Numero)
{
    // The qualified name reaches the function of the namespace, which this method of the same name
    // hides. When it returns nothing for this number and name, the fields keep their content.
    if (const std::optional<SaisieMethode> m = company::LireMethode(Numero, Nom.Text())) {
        // The options are set before the texts: their Click handler may run ModeDossier, which
        // would erase texts already filled in.
        SSOption(0).Value(!m->commandes);
        SSOption(1).Value(m->commandes);
        for (int i = 0; i < 2; ++i) {
            Text(i).Enabled(m->commandes);
            Texte(i).Enabled(m->commandes);
        }
        Saisie.Enabled(!m->commandes);
        Texte1.Enabled(!m->commandes);
        Parcourir.Enabled(!m->commandes);
        Saisie.Text(win::cheminPourUtilisateur(m->chemin));
        Text(0).Text(m->sauvegarde);
        Text(1).Text(m->restauration);
        if (!m->commandes) Compression.Value(m->compression ? forms::vbChecked : forms::vbUnchecked);
        Modifie = false;
    }
    // Runs after the stored compression is shown and has the last word: on a removable drive the
    // box ends up checked even if the method was stored without compression.
    MajCompression();
    RetientEntree();
}

// Asks for the method at each number from 0 to NombreMethodes - 1 with the current name. A method
// found replaces what the fields hold, unsaved edits included; an empty name loads nothing.
void MethodeSauve::ChargeDepuisNom()
{
    if (Nom.Text().isEmpty()) return;
    for (int n = 0; n < NombreMethodes; ++n)
        LireMethode(n);
}

// Leaving the folder or the compression box marks the method changed when its value changed.
void MethodeSauve::SuitChangements()
{
    MajCompression();
    // Only the control that has the focus is compared, so values written by code elsewhere do not
    // count as edits. Once set, Modifie stays set here: if D:\A becomes D:\B, the first call marks
    // the change and takes D:\B as reference, and a second call finds no difference but leaves the
    // mark.
    if (m_dansChemin && Saisie.Text() != m_cheminEntree) Modifie = true;
    if (m_dansCompression && Compression.Value() != m_compressionEntree) Modifie = true;
    RetientEntree();
}

// What the folder and the compression box hold now is what a later change is measured from.
void MethodeSauve::RetientEntree()
{
    m_cheminEntree = Saisie.Text();
    m_compressionEntree = Compression.Value();
}

// Snapshot of the fields for checking and saving. The path is turned back from the form shown to
// the user into the program's own, the reverse of what LireMethode does.
SaisieMethode MethodeSauve::saisie() const
{
    SaisieMethode s;
    s.nom = Nom.Text();
    s.commandes = SSOption(1).Value();
    s.chemin = win::cheminDuProgramme(Saisie.Text());
    s.compression = Compression.Value() == forms::vbChecked;
    s.sauvegarde = Text(0).Text();
    s.restauration = Text(1).Text();
    return s;
}

// Shows the first refusal VerifieMethode reports, if there is one, and puts the focus on the field
// it concerns; true means the entry can be saved.
bool MethodeSauve::Verifie(const SaisieMethode& s)
{
    const std::optional<RefusMethode> refus = VerifieMethode(s);
    if (!refus) return true;
    core::MsgBoite(QStringLiteral("!#") + refus->texte, Caption());
    switch (refus->champ) {
    case ChampMethode::Nom:
        Nom.SetFocus();
        break;
    case ChampMethode::Chemin:
        Saisie.SetFocus();
        break;
    case ChampMethode::Sauvegarde:
        Text(0).SetFocus();
        break;
    case ChampMethode::Restauration:
        Text(1).SetFocus();
        break;
    }
    return false;
}

void MethodeSauve::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    // Takes account of an edit in a field that still has the focus, and refreshes the compression
    // box, before Valider reads both.
    SuitChangements();
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            break;
        case 1:
            Valider();
            break;
        case 2:
            Supprimer();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        // GereErreur decides here: the window closes only when it answers true.
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void MethodeSauve::Valider()
{
    const SaisieMethode s = saisie();
    if (!Verifie(s)) return;
    // The question about overwriting is passed as a function, so that EnregistreMethode decides
    // whether it needs asking. MsgBoite returns the number of the button pressed, so 1 is Oui and
    // lets the existing method be replaced.
    const ResultatEnregistrement r = EnregistreMethode(s, Modifie, [] {
        return core::MsgBoite(QStringLiteral("!#Cette méthode existe déjà .@Voulez-vous l'écraser ?"),
                   kTitreEnregistrement, QStringLiteral("+&Oui;-&Non"))
            == 1;
    });
    if (r.resultat == Enregistrement::Complet) return;
    // The fields are left as they are after a failure, so that the user can try again without
    // retyping.
    if (r.resultat == Enregistrement::Impossible) {
        core::MsgBoite(QStringLiteral("!#La méthode n'a pu être enregistrée."), kTitreEnregistrement);
        return;
    }
    InitMethodes();
    Nom.SetFocus();
    // The save itself has succeeded at this point; the message only announces that the limit is
    // now reached.
    if (r.dernier())
        core::MsgBoite(QStringLiteral("!#Vous avez atteint le maximum de sauvegardes disponibles.@Vous devez "
                                      "supprimer une méthode existante."),
            kTitreEnregistrement);
}

// Works on the name written in the box, not on a row of the list, then starts again from an empty
// window with a list read afresh.
void MethodeSauve::Supprimer()
{
    SupprimeMethode(Nom.Text());
    InitMethodes();
    Nom.SetFocus();
}

void MethodeSauve::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        // An error in a key is reported but the answer is not used: the window stays open, unlike
        // after an error in a button.
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

void MethodeSauve::Form_KeyPress(int& KeyAscii)
{
    // Keeps the Escape character from the focused control; the key itself goes through
    // Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void MethodeSauve::Form_Unload(int&)
{
    // Counterpart of RestaurePositionFiche in Form_Load: the position is stored while the window
    // is still there to be measured.
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

} // namespace company
