/*
 * Runs one ECX import through ImportECX and keeps a window up to date while it works. Importer
 * loads the window if needed, resets its state, hands ImportECX two callbacks and then starts the
 * run. During the run, progression redraws the counters and pumps events, so a click on the stop
 * button can set m_interrompu, and its return value carries that flag back to ImportECX. The other
 * callback, montreRejets, opens the rejects report in the preview. FinImport unloads the window at
 * the end, while the counters are still read from m_import.
 */
#include "exchange/fenetres/frmimportecx.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "exchange/fenetres/frmapercuexpert.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/commandes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace exchange {

namespace {

    const QString kQuestionInterrompre = QStringLiteral("?#Etes-vous sûr de vouloir interrompre@l'import ?");

    // "<h> heures, <m> minutes, <s> secondes" of a number of seconds left.
    QString texteTemps(double r)
    {
        // Units are split off only when strictly exceeded: 3725 gives "1 heures, 2 minutes, 5
        // secondes", while exactly 60 stays "60 secondes". Fractions of a second are dropped.
        QString t;
        if (std::floor(r) > 3600) {
            const double h = std::floor(r / 3600);
            t += QStringLiteral("%1 heures, ").arg(h, 0, 'f', 0);
            r -= h * 3600;
        }
        if (std::floor(r) > 60) {
            const double m = std::floor(r / 60);
            t += QStringLiteral("%1 minutes, ").arg(m, 0, 'f', 0);
            r -= m * 60;
        }
        return t + QStringLiteral("%1 secondes").arg(std::floor(r), 0, 'f', 0);
    }

} // namespace

FrmImportECX::FrmImportECX()
    : forms::Form(QStringLiteral("ImportECX"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    btNomfichier.Click = [this] { btNomfichier_Click(); };
}

void FrmImportECX::Construit()
{
    Caption(QStringLiteral("Import d'écritures"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7200, 4560);
    lblTitre.Caption(QStringLiteral("IMPORT D'ECRITURES"));
    lblTitre.FontBold(true);
    lblTitre.FontSize(12);
    lblTitre.Move(240, 150, 6600, 330);
    lblSousTitre.Caption(QStringLiteral("Veuillez patienter pendant l'import..."));
    lblSousTitre.Move(480, 510, 6300, 255);
    btNomfichier.Caption(QStringLiteral("Nom du fichier"));
    btNomfichier.Move(240, 960, 6600, 330);
    lTypeFichier.WordWrap(true);
    lTypeFichier.Move(240, 1380, 6600, 420);
    lVert.Caption(QStringLiteral("Import en cours..."));
    lVert.ForeColor(0x008000);
    lVert.Move(240, 1860, 6600, 255);
    ProgressBar1.Move(240, 2160, 6600, 300);
    lTemps.Move(240, 2520, 6600, 255);
    // The order must match ChampComptes, ChampEcritures and ChampRejets, since the loop index
    // becomes the index of both the label and its field. Columns are 2220 apart, so the third
    // label starts at 4680 and its field at 6000.
    const char* const libelles[] = { "Comptes créés :", "Ecritures créées :", "Rejets :" };
    for (int i = 0; i < 3; ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(libelles[i]));
        l.Alignment(1);
        l.Move(240 + i * 2220, 2940, 1260, 255);
        forms::TextBox& s = Saisie.cree(i);
        s.Locked(true);
        s.Alignment(1);
        s.Text(QStringLiteral("0"));
        s.Move(1560 + i * 2220, 2910, 780, 300);
    }
    qorctl::StdBout& b = Bouton.cree(0);
    b.Caption(QStringLiteral("&Interrompre;Ech"));
    b.Move(5340, 3540, 1500, 420);
}

void FrmImportECX::Form_Load()
{
    try {
        Visible(false);
        core::CentreFenetre(*this);
        // The stop button stays disabled until Importer has prepared the run, and Bouton_Click
        // ignores a disabled button.
        Bouton(0).Enabled(false);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmImportECX::Importer(
    const QString& chemin, bool verification, const QString& session, bool option, bool& ok)
{
    // Cleared first, so an error raised before ImportECX returns its result leaves the caller with
    // false.
    ok = false;
    const QString local = win::cheminLinux(chemin);
    try {
        if (!Loaded()) forms::Load(*this);
        // Reset here because the same window can serve several files; an Interrompt() made before
        // this point is therefore lost.
        m_interrompu = false;
        m_marge = 0;
        // The Tag keeps the path as it was received, and the caption starts with the bare file
        // name; btNomfichier_Click relies on both.
        btNomfichier.Tag(chemin);
        btNomfichier.Caption(QFileInfo(local).fileName());
        m_import.Session = session;
        m_import.Transfert = option;
        m_import.DossierGreffons = QCoreApplication::applicationDirPath();
        m_import.MontreRejets = [this](const QString& rapport) { montreRejets(rapport); };
        m_import.Continuer = [this](long n) { return progression(n); };
        lVert.Caption(QStringLiteral("Import en cours..."));
        ProgressBar1.Value(0);
        for (int i = 0; i < 3; ++i)
            Saisie(i).Text(QStringLiteral("0"));
        if (verification) Show();
        Bouton(0).Enabled(true);
        core::SablierEcran sablier;
        ok = m_import.Importer(local, verification);
        lTypeFichier.Caption(m_import.TypeFichier());
        // The test relies on the wording of the text ImportECX returns, so changing that wording
        // there means changing it here. The new caption also changes what a click does:
        // Bouton_Click then closes the window without asking.
        if (m_import.TypeFichier().startsWith(QStringLiteral("Ce fichier n'a pas été"))) {
            Bouton(0).Caption(QStringLiteral("&Quitter;Ech"));
            Bouton(0).Enabled(true);
        }
        // The reason replaces the status only when the run failed and gave one; a failure without
        // a reason still shows the status.
        lVert.Caption(ok || m_import.Raison().isEmpty() ? m_import.Statut() : m_import.Raison());
        Saisie(ChampComptes).Text(QString::number(m_import.NbComptesCrees()));
        Saisie(ChampEcritures).Text(QString::number(m_import.NbLignesImportees()));
        Saisie(ChampRejets).Text(QString::number(m_import.NbRejets()));
        // A failure is never shown as a finished import.
        if (!ok && !m_import.Raison().isEmpty() && !m_interrompu)
            core::MsgBoite(QStringLiteral("!#") + m_import.Raison(), Caption());
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (IMPORT)")) && Loaded()) forms::Unload(*this);
    }
}

void FrmImportECX::GetInfosECX(const QString& chemin, const QString& cible)
{
    if (chemin.isEmpty()) return;
    if (Loaded()) Hide();
    m_import.DossierGreffons = QCoreApplication::applicationDirPath();
    // Drops the progress callback left by an earlier Importer, so that reading the information
    // does not drive the progress display.
    m_import.Continuer = nullptr;
    // A file that is not found is passed over without a message. It is recognised by the exact
    // text of the reason, which must stay identical to the one in ImportECX.
    if (!m_import.GetInfosECX(win::cheminLinux(chemin), win::cheminLinux(cible))
        && !m_import.Raison().isEmpty()
        && m_import.Raison() != QStringLiteral("Ce fichier n'a pas été trouvé !"))
        core::MsgBoite(QStringLiteral("!#") + m_import.Raison(), QStringLiteral("Import d'écritures"));
}

void FrmImportECX::FinImport()
{
    if (Loaded()) {
        Bouton(0).Enabled(false);
        core::SablierFin();
        forms::Unload(*this);
    }
}

bool FrmImportECX::progression(long traitees)
{
    // Without a loaded window no control is touched, but a requested stop is still passed on.
    if (!Loaded()) return !m_interrompu;
    const bool import = m_import.PasseImport();
    const long total = m_import.NbLignes();
    // The call with 0 restarts the clock and the bar, and its early return also keeps the division
    // by traitees below from meeting zero.
    if (traitees == 0) {
        // A run starts.
        m_passeImport = import;
        m_chrono.start();
        lVert.Caption(QStringLiteral("Veuillez patienter ..."));
        ProgressBar1.Value(0);
        if (total > 0) ProgressBar1.Max(double(total));
        forms::DoEvents();
        return !m_interrompu;
    }
    const double ecoule = m_chrono.isValid() ? m_chrono.elapsed() / 1000.0 : 0;
    const double restant = double(total - traitees) * (ecoule / double(traitees));
    // The first estimate of the checking run is kept as an allowance for the import that follows,
    // and is added to the time displayed. With 1000 lines and 20 checked in 0.5 s, restant is 980
    // * 0.025 = 24.5 s, so 49 seconds are shown.
    if (!import && traitees <= 20) m_marge = restant;
    lTemps.Caption(QStringLiteral("Temps restant estimé : ") + texteTemps(restant + m_marge));
    lVert.Caption(
        (import ? QStringLiteral("Import du fichier : ") : QStringLiteral("Vérification du fichier : "))
        + QString::number(total - traitees) + QStringLiteral(" écritures restantes."));
    if (traitees <= ProgressBar1.Max()) ProgressBar1.Value(double(traitees));
    // Nothing is written during the check, so the field stays at 0; in the import run, 200 lines
    // treated with 3 rejects show 197.
    Saisie(ChampEcritures).Text(QString::number(import ? traitees - m_import.NbRejets() : 0));
    Saisie(ChampRejets).Text(QString::number(m_import.NbRejets()));
    // Lets a pending click on the stop button be handled now, so the flag returned just below
    // already takes it into account.
    forms::DoEvents();
    return !m_interrompu;
}

void FrmImportECX::montreRejets(const QString& rapport)
{
    session::OuvreFenetreParNom(QStringLiteral("FrmApercu_Expert"),
        { Name(), QStringLiteral("ecxrejets"), rapport, QStringLiteral("IMPORT") });
    // Holds the callback until the preview is closed, so ImportECX does not go on while the user
    // is still reading the rejects.
    core::AttendFermetureForm(QStringLiteral("FrmApercu_Expert"));
}

void FrmImportECX::Bouton_Click(int Index)
{
    if (Index != 0 || !Bouton(0).Enabled()) return;
    // The caption serves as the button's state, so it must match the text set in Importer to the
    // letter.
    if (Bouton(0).Caption() == QLatin1String("&Quitter;Ech")) {
        forms::Unload(*this);
        return;
    }
    // Confirming only raises the flag: the window stays open, and the run learns of it when
    // progression next returns.
    if (core::MsgBoite(kQuestionInterrompre, Caption(), QStringLiteral("&Oui;&Non")) == 1)
        m_interrompu = true;
}

void FrmImportECX::btNomfichier_Click()
{
    const QString chemin = btNomfichier.Tag();
    const QString nom = QFileInfo(win::cheminLinux(chemin)).fileName();
    // Switches between file name and full path by comparing the current caption; a path without a
    // folder looks the same either way.
    btNomfichier.Caption(btNomfichier.Caption() == nom ? chemin : nom);
}

void FrmImportECX::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmImportECX::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Not from the frame while the run goes.
    if (UnloadMode == forms::vbFormControlMenu && !Bouton(0).Enabled()) Cancel = 1;
}

void FrmImportECX::Form_Unload(int&)
{
    core::FermeFenetre(*this);
}

void enregistreFrmImportECX()
{
    // The name is the one the constructor passes to forms::Form; keep the two identical.
    forms::enregistreFenetre<FrmImportECX>(QStringLiteral("ImportECX"));
}

} // namespace exchange
