/*
 * Lets the user archive the older entries of the fax journal or bring an archive file back into
 * the fax manager. The two options choose the operation, choix enables the field that belongs to
 * it, and Bouton_Click runs archive or restaure. Ouvre supplies the manager window that is
 * refreshed or switched to archive mode after a success, and Form_Unload drops that pointer again.
 * m_choisi holds the path picked in the file dialog and goes before the typed text for as long as
 * the two agree.
 */
#include "fax/fenetres/frmarchfax.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "fax/archive.h"
#include "fax/fenetres/frmfax.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFileInfo>

namespace fax {

namespace {
    constexpr long DoitExister = 4096;
} // namespace

frmArchFax::frmArchFax()
    : Form(QStringLiteral("frmArchFax"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Arch.lie(&forms::OptionButton::Click, [this](int) { choix(); });
    Arch.lie(&forms::Control::KeyDown, [](int, int& KeyCode, int Shift) {
        // Enter on an option moves to the next control as Tab would, and the key is used up so
        // that nothing else reacts to it.
        if (KeyCode == forms::vbKeyReturn && Shift == 0) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("{Tab}"));
        }
    });
    Arch.lie(&forms::Control::GotFocus, [this](int Index) {
        // The first option passes the focus straight on to its file field. The Enabled test
        // matters because a disabled control cannot take the focus.
        if (Index == OptionVoir && Saisie(ChampFichier).Enabled()) core::DonneFocus(Saisie(ChampFichier));
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampFichier) cherche();
    });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        // Once the text no longer leads to the picked file, the pick is forgotten and restaure
        // goes by the typed name. Both sides are compared as Linux paths, since the field shows
        // the dialog's own spelling.
        if (Index == ChampFichier && !m_choisi.isEmpty()
            && win::cheminLinux(Saisie(ChampFichier).Text()) != m_choisi)
            m_choisi.clear();
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        // No check when another window has taken the focus or when the user is leaving through
        // Quitter.
        if (forms::Screen::ActiveForm() != this || forms::Screen::ActiveControl() == &Bouton(core::kQuitter))
            return;
        if (qorctl::ErreurSaisie()) {
            QString texte;
            core::MsgErreurSaisie(Saisie(Index), texte);
        }
    });
}

void frmArchFax::Construit()
{
    Caption(QStringLiteral("Archive "));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 2580);
    forms::OptionButton& voir = Arch.cree(OptionVoir);
    voir.Caption(QStringLiteral("Voir archive"));
    voir.Move(240, 180, 1500, 300);
    qorctl::StdSais& fichier = Saisie.cree(ChampFichier);
    fichier.TypeChamp(0);
    fichier.Param(QStringLiteral("A30000 RCH "));
    fichier.Move(1800, 165, 4260, 330);
    fichier.Chemin(true);
    forms::OptionButton& archiver = Arch.cree(OptionArchiver);
    archiver.Caption(QStringLiteral("Archiver les fiches antérieures à"));
    archiver.Move(240, 660, 3000, 300);
    qorctl::StdSais& jours = Saisie.cree(ChampJours);
    jours.TypeChamp(1);
    jours.Param(QStringLiteral("N2.0 Plg=0->"));
    jours.Move(3300, 645, 480, 330);
    Texte.Caption(QStringLiteral("jours"));
    Texte.Move(3900, 690, 720, 300);
    qorctl::StdBout& valider = Bouton.cree(core::kValider);
    valider.Caption(QStringLiteral("&Valider; F2 "));
    valider.Move(3240, 1560, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(core::kQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4680, 1560, 1380, 420);
}

void frmArchFax::Form_Load()
{
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
    Saisie(ChampJours).Text(QStringLiteral("15"));
    Arch(OptionVoir).Value(true);
    m_choisi.clear();
    // Called explicitly, so that the enabled fields match the default option whether or not
    // setting Value raises a Click.
    choix();
}

void frmArchFax::Ouvre(frmFax& gestionnaire)
{
    // Needed at each opening, since Form_Unload sets the pointer back to null.
    m_gestionnaire = &gestionnaire;
    if (!Loaded()) forms::Load(*this);
    core::OuvreFenetre(&gestionnaire, *this, &gestionnaire.ListEnvoi);
}

void frmArchFax::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
}

void frmArchFax::choix()
{
    // The options exclude each other, so testing one is enough: exactly one of the two fields is
    // enabled, and the colours follow it.
    const bool archiver = Arch(OptionArchiver).Value();
    Saisie(ChampJours).Enabled(archiver);
    Saisie(ChampFichier).Enabled(!archiver);
    Arch(OptionVoir).ForeColor(archiver ? core::GrisFonce : forms::couleurs::vbBlack);
    Arch(OptionArchiver).ForeColor(archiver ? forms::couleurs::vbBlack : core::GrisFonce);
    Texte.ForeColor(archiver ? forms::couleurs::vbBlack : core::GrisFonce);
}

void frmArchFax::cherche()
{
    const QString dossier = DossierArchiveFax();
    CDLG.DialogTitle = QStringLiteral("Ouvrir un fichier archive...");
    CDLG.FileName = QStringLiteral("*.Arc");
    CDLG.Filter = QStringLiteral("Archives QOR(*.Arc)|*.Arc");
    CDLG.FilterIndex = 1;
    // The dialog starts in the archive folder if there is one, otherwise in the data folder.
    CDLG.InitDir = QFileInfo(dossier).isDir() ? core::programme().RepDonnees + QStringLiteral("Archive")
                                              : core::programme().RepDonnees;
    CDLG.Flags = DoitExister;
    // A cancel raises no error. It is recognised afterwards by the file name: left empty or still
    // the pattern "*.Arc", it names no existing file and the field is emptied.
    CDLG.CancelError = false;
    CDLG.ShowOpen();
    const QString choisi = CDLG.FileName.isEmpty() ? QString() : win::cheminLinux(CDLG.FileName);
    // Cleared before the text changes and set only after it, so the Change handler finds nothing
    // to compare while the field is being filled.
    m_choisi.clear();
    if (!choisi.isEmpty() && QFileInfo(choisi).isFile()) {
        Saisie(ChampFichier).Text(CDLG.FileName);
        m_choisi = choisi;
    } else {
        Saisie(ChampFichier).Text(QString());
    }
}

void frmArchFax::Bouton_Click(int Index)
{
    // A click that arrives while another window is active is ignored.
    if (forms::Screen::ActiveForm() != this) return;
    if (Index == core::kQuitter) {
        forms::Unload(*this);
        return;
    }
    if (Arch(OptionArchiver).Value()) archive();
    else restaure();
}

void frmArchFax::archive()
{
    // The bounds apply before the cast: 150 becomes 99 and a negative number becomes 0.
    const int jours = static_cast<int>(std::clamp(core::ValNum(vb::Variant(Saisie(ChampJours).Text())), 0.0, 99.0));
    forms::Screen::MousePointer(forms::vbHourglass);
    const ResultatArchiveFax r = ArchiveJournalFax(jours);
    // The normal pointer comes back before the result is looked at, so a message does not appear
    // under the hourglass.
    forms::Screen::MousePointer(forms::vbDefault);
    // On failure the window stays open with its settings, and the user can try again.
    if (!r.ok) {
        core::MsgBoite(r.erreur, Caption());
        return;
    }
    // The manager reloads its journal only when an archive file was named; without one the window
    // just closes. This must precede Unload, which clears m_gestionnaire.
    if (!r.fichier.isEmpty() && m_gestionnaire) m_gestionnaire->InitJournal();
    forms::Unload(*this);
}

void frmArchFax::restaure()
{
    const QString saisie = Saisie(ChampFichier).Text().trimmed();
    if (saisie.isEmpty()) {
        core::MsgBoite(QStringLiteral("i#Vous devez renseigner le fichier archive à récupérer !"), Caption());
        core::DonneFocus(Saisie(ChampFichier));
        return;
    }
    // The dialog's choice, else the typed name.
    const QString fichier = !m_choisi.isEmpty() ? m_choisi : FichierArchiveTape(saisie);
    // The file is tested even when it came from the dialog, because it may have been removed or
    // renamed since it was picked.
    if (fichier.isEmpty() || !QFileInfo(fichier).isFile()) {
        core::MsgBoite(QStringLiteral("i#Fichier inexistant!@Tapez F4 pour voir la liste des fichiers valides."), Caption());
        core::DonneFocus(Saisie(ChampFichier));
        return;
    }
    QString erreur;
    forms::Screen::MousePointer(forms::vbHourglass);
    const bool ok = RestaureArchiveFax(fichier, erreur);
    forms::Screen::MousePointer(forms::vbDefault);
    if (!ok) {
        core::MsgBoite(erreur, Caption());
        // After a failed restore the window stays open on the file field, and the manager keeps
        // its current display.
        core::DonneFocus(Saisie(ChampFichier));
        return;
    }
    // The manager changes mode only once the archive has been restored, and before Unload makes
    // the pointer null.
    if (m_gestionnaire) m_gestionnaire->SetModeArchive();
    forms::Unload(*this);
}

void frmArchFax::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmArchFax::Form_KeyPress(int& KeyAscii)
{
    // Drops the Escape character; the key itself has already gone through Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmArchFax::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    core::AfficheStatut(QString());
    m_gestionnaire = nullptr;
    core::FermeFenetre(*this);
}

} // namespace fax
