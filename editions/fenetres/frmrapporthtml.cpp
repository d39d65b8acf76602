/*
 * Shows a local HTML report in a window and hands back the state of an optional check box. Affiche
 * tests the right, loads the form so that Form_Load creates the browser, opens the window, queues
 * Charge on a zero timer and waits for the window to close. The button and the title bar's close
 * only hide the form, because Affiche still has to read chkCoche once the wait is over.
 */
#include "editions/fenetres/frmrapporthtml.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/servicesecran.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/win/chemins.h"
#include "session/acces.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace editions {

namespace {
    const QString kIntrouvable = QStringLiteral("Aperçu impossible : Fichier introuvable");
    // A report is a page of a few hundred kilobytes; a larger file is not read.
    constexpr qint64 kTailleMax = 16 * 1024 * 1024;
} // namespace

FrmRapportHTML::FrmRapportHTML()
    : Form(QStringLiteral("FrmRapportHTML"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void FrmRapportHTML::Construit()
{
    Caption(QStringLiteral("Rapport"));
    KeyPreview(true);
    Move(0, 0, 10200, 7200);
    lblAttente.Move(120, 120, 6000, 255);
    chkCoche.Move(3000, 6600, 5000, 255);
    chkCoche.Visible(false);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(120, 6540, 1440, 380);
}

void FrmRapportHTML::Form_Load()
{
    m_navigateur = new QTextBrowser(zoneClient());
    m_navigateur->setOpenExternalLinks(false);
    m_navigateur->setOpenLinks(false);
    m_navigateur->show();
    Form_Resize();
}

void FrmRapportHTML::Form_Resize()
{
    if (!m_navigateur || !zoneClient()) return;
    // The floors of 10 keep the browser's size positive when the client area is smaller than the
    // margins.
    m_navigateur->setGeometry(4, 28, std::max(10, zoneClient()->width() - 8), std::max(10, zoneClient()->height() - 72));
}

bool FrmRapportHTML::Charge(const QString& fichier)
{
    lblAttente.Caption(QStringLiteral("Veuillez patienter ..."));
    core::ecran().DoEvents();
    const QString local = win::cheminLinux(fichier);
    QFile f(local);
    // On refusal the browser is cleared as well, so that a page loaded earlier does not stay under
    // the error text.
    if (fichier.trimmed().isEmpty() || !QFileInfo(local).isFile() || QFileInfo(local).size() > kTailleMax
        || !f.open(QIODevice::ReadOnly)) {
        m_navigateur->clear();
        lblAttente.Caption(kIntrouvable);
        return false;
    }
    // Relative images and style sheets of the page resolve from the report's own folder, so the
    // path is set before setHtml.
    m_navigateur->setSearchPaths({ QFileInfo(local).absolutePath() });
    m_navigateur->setHtml(QString::fromUtf8(f.readAll()));
    lblAttente.Caption(QString());
    return true;
}

bool FrmRapportHTML::Affiche(forms::Form* parent, const QString& titre, const QString& fichier,
    const std::optional<QString>& coche, int tache, long aide)
{
    if (tache != 0 && !session::VerifDroit(tache)) return false;
    (void)aide;
    // Loading comes first because it creates m_navigateur, the context object of the timer below;
    // Qt drops the queued call if that object is destroyed before it runs.
    forms::Load(*this);
    Caption(titre);
    if (coche) {
        chkCoche.Caption(*coche);
        chkCoche.Visible(true);
    }
    lblAttente.Caption(QStringLiteral("Veuillez patienter ..."));
    core::OuvreFenetre(parent, *this);
    // The page loads once the window shows its waiting text.
    QTimer::singleShot(0, m_navigateur, [this, fichier] { Charge(fichier); });
    core::AttendFermetureForm(Name());
    return !coche || chkCoche.Valeur() == 1;
}

void FrmRapportHTML::Bouton_Click(int)
{
    Hide();
}

void FrmRapportHTML::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmRapportHTML::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The caller reads the check box after the window is hidden, then unloads it.
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        Hide();
    }
}

} // namespace editions
