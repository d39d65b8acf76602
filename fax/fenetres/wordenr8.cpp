/*
 * Lets the user choose or create the main document of a mail merge, opens it in the desktop's word
 * processor and hands its path to the caller. ActiveForm keeps the caller's fields and callback
 * and shows the window; prepare does the work when Ouvrir is clicked, then closes the window and
 * runs the callback. The last path used is kept in the ini file and offered again when no document
 * is given. EnvoiVersWord is a separate entry that merges one document with given values and
 * prints it.
 */
#include "fax/fenetres/wordenr8.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "fax/fusion.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QFileInfo>

namespace fax {

namespace {
    constexpr int kFermer = 0;
    constexpr int kOuvrir = 1;
    constexpr long DoitExister = 4096;
    const QString SectionPublipostage = QStringLiteral("Publipostage");

    bool documentFusion(const QString& nom)
    {
        // The last suffix decides, in any case: "lettre.DOCX" passes, "lettre.doc.txt" does not.
        const QString s = QFileInfo(nom.trimmed()).suffix().toLower();
        return s == QLatin1String("odt") || s == QLatin1String("doc") || s == QLatin1String("docx");
    }
} // namespace

WordEnr8::WordEnr8()
    : Form(QStringLiteral("WordEnr8"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    BoutonParcourir.lie(&forms::CommandButton::Click, [this](int) { parcourir(); });
    Saisie.KeyDown = [this](int& KeyCode, int Shift) {
        // Enter alone acts as the default button: it browses while the field is blank and
        // otherwise clicks Ouvrir. With Shift or another modifier the key is left to the field.
        if (KeyCode != forms::vbKeyReturn || Shift != 0) return;
        KeyCode = 0;
        if (Saisie.Text().trimmed().isEmpty()) parcourir();
        else core::SimuleClic(Bouton(kOuvrir));
    };
}

void WordEnr8::Construit()
{
    Caption(QStringLiteral("Mailing Microsoft Word"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 1980);
    qorctl::StdLabel& libelle = Texte1.cree(2);
    libelle.Caption(QStringLiteral("Document-type Word:"));
    libelle.Move(120, 270, 1800, 255);
    Saisie.Move(1980, 240, 3900, 330);
    qorctl::StdBout& parcourir = BoutonParcourir.cree(0);
    parcourir.Caption(QStringLiteral("..."));
    parcourir.Move(5940, 240, 420, 330);
    qorctl::StdBout& ouvrir = Bouton.cree(kOuvrir);
    ouvrir.Caption(QStringLiteral("&Ouvrir;F2"));
    ouvrir.Move(120, 900, 1380, 420);
    qorctl::StdBout& fermer = Bouton.cree(kFermer);
    fermer.Caption(QStringLiteral("&Fermer;Ech"));
    fermer.Move(4980, 900, 1380, 420);
}

void WordEnr8::ActiveForm(forms::Form* parent, const QStringList& champs, const QString& document,
    std::function<void(const QString&)> prepare)
{
    m_champs = champs;
    m_prepare.clear();
    m_apres = std::move(prepare);
    // Written before the window opens, so that Form_Load finds a text and does not replace it with
    // the last document. A blank name leaves the field as it is.
    if (!document.trimmed().isEmpty()) Saisie.Text(document);
    core::OuvreFenetre(parent, *this);
}

void WordEnr8::Deload()
{
    if (Loaded()) forms::Unload(*this);
}

bool WordEnr8::EnvoiVersWord(const QString& document, const ValeursFusion& valeurs, const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    // Mode "F" becomes output "T" and an empty mode "I"; other letters pass unchanged, in upper
    // case.
    const QString sortie = m == QLatin1String("F") ? QStringLiteral("T") : m.isEmpty() ? QStringLiteral("I") : m;
    const bool ok = ImprimeLettreFusionnee(document, valeurs, sortie, Caption());
    Deload();
    return ok;
}

void WordEnr8::OuvreFicDoc(const QString& document)
{
    if (!documentFusion(document)) {
        core::ecran().Bip();
        return;
    }
    // The document is one argument of the desktop's "open", never a command line.
    desktop::ShellExecute(QStringLiteral("open"), document.trimmed());
}

void WordEnr8::LireParams()
{
    Saisie.Text(core::LitIni(SectionPublipostage, QStringLiteral("LastDoc")));
}

void WordEnr8::ValiderParams()
{
    const QString nom = Saisie.Text().trimmed();
    // A blank field is not written, so the last document stored before stays available.
    if (!nom.isEmpty()) core::EcritIni(SectionPublipostage, QStringLiteral("LastDoc"), vb::Variant(nom));
}

int WordEnr8::GetOleWordVersion() const
{
    return VersionTraitementTexte();
}

QString WordEnr8::LitSepWinIni() const
{
    const QString s = core::LitIni(SectionPublipostage, QStringLiteral("Separateur"));
    // A missing or empty setting gives the semicolon.
    return s.isEmpty() ? QStringLiteral(";") : s;
}

int WordEnr8::SetListChamp(const QStringList& champs)
{
    m_listeChamps = champs;
    return 0;
}

void WordEnr8::Form_Load()
{
    core::CentreFenetre(*this);
    if (Saisie.Text().trimmed().isEmpty()) LireParams();
    m_version = GetOleWordVersion();
    Saisie.Enabled(m_version > 5);
    Bouton(kOuvrir).Enabled(m_version > 5);
    // Without a usable word processor the window explains why and closes during its own loading,
    // so it does not stay open.
    if (m_version <= 5) {
        core::MsgBoite(MessageMoteurAbsent);
        forms::Unload(*this);
    }
}

QString ChoisitDocumentFusion(forms::CommonDialog& cdlg)
{
    cdlg.DialogTitle = QStringLiteral("Ouvrir un fichier Microsoft Word...");
    cdlg.FileName = QStringLiteral("*.doc");
    cdlg.Filter = QStringLiteral("Documents Word|*.doc;*.docx;*.odt|Tous les fichiers|*.*");
    cdlg.FilterIndex = 1;
    cdlg.Flags = DoitExister;
    cdlg.CancelError = false;
    cdlg.ShowOpen();
    // With CancelError false, cancelling raises no error and may leave the initial "*.doc" in
    // FileName; the test on "*" catches it. The file is then checked under its Linux path, while
    // the path returned keeps the form the dialog gave.
    if (cdlg.FileName.isEmpty() || cdlg.FileName.contains(u'*') || !QFileInfo(win::cheminLinux(cdlg.FileName)).isFile()) return {};
    return cdlg.FileName;
}

void WordEnr8::parcourir()
{
    core::DonneFocus(Saisie);
    const QString choisi = ChoisitDocumentFusion(CDLG);
    if (!choisi.isEmpty()) Saisie.Text(choisi);
}

// Turns the name typed into an .odt document, opens it and reports it. A blank name leads to the
// browse dialog and stops there, so Ouvrir must be clicked again. When the document cannot be
// created or converted, the method returns with the window still open.
void WordEnr8::prepare()
{
    QString nom = Saisie.Text().trimmed();
    if (nom.isEmpty()) {
        parcourir();
        return;
    }
    QString chemin = win::cheminLinux(nom);
    if (!QFileInfo(chemin).isFile()) {
        // A new main document, of the kind the merge reads, listing the fields to place.
        const QFileInfo f(chemin);
        // For a file that does not exist, the name is changed to .odt: "courrier" gives
        // "courrier.odt" and "lettre.v2.doc" gives "lettre.v2.odt", as completeBaseName drops the
        // last suffix alone.
        if (f.suffix().toLower() != QLatin1String("odt"))
            chemin = f.absolutePath() + u'/' + (f.suffix().isEmpty() ? f.fileName() : f.completeBaseName()) + QStringLiteral(".odt");
        QFile nouveau(chemin);
        // The fields given through SetListChamp come before those passed to ActiveForm.
        const QByteArray octets = DocumentChamps(m_listeChamps.isEmpty() ? m_champs : m_listeChamps);
        // An empty content, a failed opening and a partial write are all treated as a failure to
        // create the document.
        if (octets.isEmpty() || !nouveau.open(QIODevice::WriteOnly) || nouveau.write(octets) != octets.size()) {
            core::MsgBoite(QStringLiteral("!#Le document ne peut être créé.@") + nom, Caption());
            return;
        }
        nouveau.close();
    } else {
        const std::optional<QString> odt = DocumentOdt(chemin);
        if (!odt) return;
        chemin = *odt;
    }
    nom = win::cheminWindows(chemin);
    // The field takes the final path first, because ValiderParams stores what the field contains.
    Saisie.Text(nom);
    ValiderParams();
    m_prepare = nom;
    OuvreFicDoc(nom);
    // Copied before Unload, since Form_Unload clears m_apres; read afterwards, the callback would
    // be lost. It runs last, once the window is closed, and uses the local path.
    const auto apres = m_apres;
    forms::Unload(*this);
    if (apres) apres(nom);
}

void WordEnr8::Bouton_Click(int Index)
{
    try {
        if (Index == kFermer) forms::Unload(*this);
        else if (Index == kOuvrir) prepare();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void WordEnr8::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void WordEnr8::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void WordEnr8::Form_Unload(int& Cancel)
{
    (void)Cancel;
    try {
        // The path is stored on closing too, even if no document was opened. An error here is
        // swallowed so that the cleanup and FermeFenetre below still take place.
        ValiderParams();
    } catch (const vb::Erreur&) {
    }
    m_champs.clear();
    m_apres = nullptr;
    core::FermeFenetre(*this);
}

} // namespace fax
