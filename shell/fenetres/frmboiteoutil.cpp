/*
 * Checks the right to the toolbox, asks its password in a modal window, then opens the list of
 * procedures and holds the option until that window closes. The password window passes its answer
 * through a flag in the process state, which the caller reads once the window has closed. In the
 * list window, m_liste and the rows of lst share one order, so a row index serves for both, and
 * remplit rebuilds the two together. Running, deleting, importing and exporting are handed to
 * m_boite.
 */
#include "shell/fenetres/frmboiteoutil.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"

namespace shell {

namespace {

    // Whether the password window accepted the password, read once it is gone.
    struct MotPasseOutils
    {
        bool valide = false;
    };
    // Gives a reference, so the same call sets the flag and reads it.
    bool& motPasseValide()
    {
        return core::processus().etat<MotPasseOutils>().valide;
    }

    // Indexes in the Bouton array beside core::kValider and core::kQuitter: Construit creates the
    // buttons under them and Bouton_Click switches on them.
    constexpr int kSupprimer = 3;
    constexpr int kImporter = 4;
    constexpr int kExporter = 5;

} // namespace

void OuvreBoiteOutil()
{
    // A refusal leaves without reaching LibereOption; past this line, a refused password and a
    // closed toolbox both go through it.
    if (!session::VerifDroit(OptionBoiteOutil, session::MotifSocieteUtilisee)) return;
    if (frmMotPasse::GetMotDePasse()) {
        core::OuvreFenetre(core::FenetrePrincipale(), forms::Nouvelle<frmBoiteOutil>());
        // Waits here so that the option is released only after the toolbox has closed.
        core::AttendFermetureForm(QStringLiteral("frmBoiteOutil"));
    }
    session::LibereOption(OptionBoiteOutil);
}

// ---------------------------------------------------------------- password

frmMotPasse::frmMotPasse()
    : forms::Form(QStringLiteral("frmMotPasse"))
{
}

bool frmMotPasse::GetMotDePasse()
{
    if (!MotPasseOutilsDefini()) {
        core::MsgBoite(MessageMotPasseOutilsAbsent, QStringLiteral("Boîte à outils"));
        return false;
    }
    // The flag outlives the window: without this reset, a password accepted earlier would still
    // count when this window is cancelled.
    motPasseValide() = false;
    frmMotPasse& f = forms::Instance<frmMotPasse>();
    // Bouton(1) is created by Construit, so the form is loaded before its tab stop is set.
    forms::Load(f);
    f.Bouton(1).TabStop(true);
    // Modal, so the flag has its final value when the call returns.
    core::OuvreFenetre(core::FenetrePrincipale(), f, nullptr, core::ModeModal);
    return motPasseValide();
}

void frmMotPasse::Construit()
{
    Caption(QStringLiteral("Mot de passe pour la boîte à outils"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 4500, 1800);
    qorctl::StdLabel& t = Texte.cree(1);
    t.Caption(QStringLiteral("Mot de passe:"));
    t.Move(120, 180, 1300, 300);
    qorctl::StdSais& s = Saisie.cree(1);
    s.TypeChamp(0);
    s.Param(QStringLiteral("A20 Car=*"));
    s.Move(1440, 150, 2800, 330);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1440, 780, 1300, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Echap"));
    quitter.Move(2940, 780, 1300, 420);
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmMotPasse::Form_Load()
{
    core::CentreFenetre(*this);
}

void frmMotPasse::Bouton_Click(int Index)
{
    if (Index == 0) {
        forms::Unload(*this);
        return;
    }
    // The one place where the flag becomes true, set before the unload; the other ways out leave
    // it false.
    if (MotPasseOutilsCorrect(Saisie(1).Text())) {
        motPasseValide() = true;
        forms::Unload(*this);
        return;
    }
    // Answer 1 is the first button, Continuer: the field is emptied for another try. Any other
    // answer closes the window as a refusal.
    if (core::MsgBoite(MessageMotPasseIncorrect, Caption(), QStringLiteral("+&Continuer;-&Annuler")) == 1) {
        Saisie(1).Text(QString());
        Saisie(1).SetFocus();
    } else {
        forms::Unload(*this);
    }
}

void frmMotPasse::Form_KeyDown(int& KeyCode, int Shift)
{
    // Enter is turned into F2, the key in the caption of Valider, before GereTouches sees it; done
    // afterwards, the change would have no effect there.
    if (KeyCode == forms::vbKeyReturn) KeyCode = forms::vbKeyF2;
    core::GereTouches(*this, KeyCode, Shift);
}

void frmMotPasse::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already dealt with Enter and Escape, so their characters are dropped before
    // they reach the field.
    if (KeyAscii == forms::vbKeyReturn || KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmMotPasse::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // A vb::Erreur raised while closing is dropped here so that it does not leave the unload
    // handler.
    try {
        core::FermeFenetre(*this);
    } catch (const vb::Erreur&) {
    }
}

// ---------------------------------------------------------------- toolbox

frmBoiteOutil::frmBoiteOutil()
    : forms::Form(QStringLiteral("frmBoiteOutil"))
{
}

void frmBoiteOutil::Construit()
{
    Caption(QStringLiteral("Boîte à outils"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7800, 5400);
    qorctl::StdLabel& bienvenue = Label3.cree(0);
    bienvenue.Move(120, 120, 7440, 600);
    bienvenue.WordWrap(true);
    lst.Move(120, 840, 4200, 2700);
    Label1.Caption(QStringLiteral("Descriptif"));
    Label1.Move(120, 3600, 4200, 255);
    Descriptif.Move(120, 3900, 4200, 960);
    Descriptif.WordWrap(true);
    const struct
    {
        int index;
        const char* legende;
        const char* bulle;
    } boutons[] = { { core::kValider, "&Valider;F2", "" },
        { kSupprimer, "&Suppr;F10", "Supprimer un paramétrage" },
        { kImporter, "&Importer;F6", "Importer un paramétrage" },
        { kExporter, "&Exporter;F7", "Exporter un paramétrage" }, { core::kQuitter, "&Quitter;Echap", "" } };
    // The step is 540 for buttons 420 high, which leaves 120 between them: the five tops are 840,
    // 1380, 1920, 2460 and 3000.
    int haut = 840;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(4560, haut, 1560, 420);
        haut += 540;
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    lst.Click = [this] { selection(); };
    // A double click does what Valider does: it runs the selected procedure.
    lst.DblClick = [this] { Bouton_Click(core::kValider); };
}

void frmBoiteOutil::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // Comes before remplit, because filling the list ends in selection, which already asks
        // m_boite for a description.
        session::CreationTableDescriptif();
        remplit();
        Label3(0).Caption(QStringLiteral("Bienvenue dans la boîte à outils ") + core::programme().NomApplication
            + QStringLiteral(". Nous vous conseillons d'effectuer une sauvegarde avant toute exécution de procédure."));
        HelpContextID(0);
    } catch (...) {
        core::GereErreur(Caption() + QStringLiteral(" (FL)"));
    }
}

void frmBoiteOutil::Form_Activate()
{
    core::ModeFleches(-1);
    core::AfficheStatut(QString());
}

void frmBoiteOutil::remplit()
{
    // Row i of lst must stand for m_liste.at(i), since the other methods index m_liste with
    // ListIndex. Anything that changes the procedures therefore has to come back through here.
    m_liste = m_boite.Liste();
    lst.Clear();
    for (const ProcedureOutil& p : m_liste) {
        lst.AddItem(p.libelle);
        lst.ItemData(lst.NewIndex(), p.numero);
    }
    if (lst.ListCount() > 0) lst.ListIndex(0);
    // Needed for an empty list too: it then clears the description and disables Suppr and
    // Exporter.
    selection();
}

void frmBoiteOutil::selection()
{
    const int i = lst.ListIndex();
    // ListIndex is -1 when no row is selected; with three procedures, only 0 to 2 pass.
    const bool ensemble = i >= 0 && i < m_liste.size();
    Descriptif.Caption(ensemble ? m_boite.Descriptif(m_liste.at(i).numero) : QString());
    Bouton(kSupprimer).Enabled(ensemble);
    Bouton(kExporter).Enabled(ensemble);
}

// Gives -1 when no row is selected.
int frmBoiteOutil::numeroSelectionne() const
{
    const int i = lst.ListIndex();
    return i >= 0 && i < m_liste.size() ? m_liste.at(i).numero : -1;
}

void frmBoiteOutil::Edt_Prepare(const QString& sortie)
{
    m_boite.Execute(m_liste, lst.ListIndex(), sortie);
}

void frmBoiteOutil::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kValider:
            // Execute receives the whole list and the row index, not the procedure's number. When
            // it returns false, the focus goes back to the list only if the list is still visible.
            if (m_boite.Execute(m_liste, lst.ListIndex())) lst.SetFocus();
            else if (lst.Visible()) lst.SetFocus();
            break;
        case kSupprimer: {
            const int i = lst.ListIndex();
            // The list is rebuilt only when Supprime returns true; otherwise the rows and the
            // selection stay as they are.
            if (i >= 0 && i < m_liste.size() && m_boite.Supprime(m_liste.at(i))) remplit();
            break;
        }
        case kImporter:
            ImportExportBoiteOutil(0, TypeBoiteOutil, 1);
            // Runs even when the file choice was cancelled, so the selection returns to the first
            // row in each case.
            remplit();
            break;
        case kExporter:
            if (!m_liste.isEmpty()) ImportExportBoiteOutil(1, TypeBoiteOutil, numeroSelectionne());
            break;
        case core::kQuitter:
            forms::Unload(*this);
            break;
        }
    } catch (...) {
        // A true result from GereErreur closes the window; otherwise it stays open for another
        // try.
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

QString frmBoiteOutil::choisitBibliotheque(int mode)
{
    // Asks again as long as the extension is refused with recommencer set. An empty result means
    // that the user gave up, and the caller then does nothing.
    for (;;) {
        ComDial.DialogTitle = mode == 0 ? QStringLiteral("Sélection de la bibliothèque de paramétrage(s)")
                                        : QStringLiteral("Sélection/création de la bibliothèque de paramétrage(s)");
        // Set again on each turn, so a refused name is replaced by the default one.
        ComDial.FileName = QStringLiteral("PrmExp.") + ExtensionBibliotheque;
        ComDial.Filter = QStringLiteral("Fichiers ") + ExtensionBibliotheque + QStringLiteral("|*.") + ExtensionBibliotheque;
        // Makes a cancelled dialog raise vb::Erreur, which the catch below turns into an empty
        // result.
        ComDial.CancelError = true;
        try {
            if (mode == 0) ComDial.ShowOpen();
            else ComDial.ShowSave();
        } catch (const vb::Erreur&) {
            return {};
        }
        bool recommencer = false;
        if (!BoiteOutil::RefuseExtension(ComDial.FileName, recommencer)) return ComDial.FileName;
        if (!recommencer) return {};
    }
}

void frmBoiteOutil::ImportExportBoiteOutil(int mode, const QString& type, int numero)
{
    (void)type;
    const QString fichier = choisitBibliotheque(mode);
    if (fichier.isEmpty()) return;
    if (mode == 0) m_boite.Importe(fichier);
    else m_boite.Exporte(numero, fichier);
}

void frmBoiteOutil::Form_KeyDown(int& KeyCode, int Shift)
{
    // Enter runs the procedure only from the list; on a button such as Quitter it keeps its usual
    // meaning.
    if (KeyCode == forms::vbKeyReturn && ActiveControl() == &lst) KeyCode = forms::vbKeyF2;
    core::GereTouches(*this, KeyCode, Shift);
}

void frmBoiteOutil::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmBoiteOutil::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace shell
