/*
 * Shows the standard chart of accounts as a tree and doubles as a number picker that its caller
 * waits on. The two uses differ by one state held by the process, not by the window: PcgRecherche
 * arms it, opens the window and waits, Bouton_Click stores a number in it, and PcgRecherche reads
 * that number once the window is closed. Opened without PcgRecherche, the same code only lets the
 * user browse.
 */
#include "accounts/fenetres/frmpcg.h"

#include "accounts/pcg.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/imagesarbre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/processus.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace accounts {

namespace {

    const QString kFerme = QStringLiteral("ferme");
    const QString kOuvert = QStringLiteral("ouvert");
    const QString kFeuille = QStringLiteral("feuille");

    // The search in progress: set while PcgRecherche waits, the number chosen by the window.
    struct EtatRecherche
    {
        bool choix = false;
        QString numero;
    };
    // Belongs to the process, so the chosen number outlives the window that wrote it.
    EtatRecherche& recherche()
    {
        return core::processus().etat<EtatRecherche>();
    }

} // namespace

frmPcg::frmPcg()
    : Form(QStringLiteral("frmPcg"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Outline.DblClick = [this] {
        try {
            bascule(Outline.SelectedItem());
        } catch (const vb::Erreur&) {
            core::GereErreur(Caption() + QStringLiteral(" (OutLine DblC)"));
            forms::Unload(*this);
        }
    };
    Outline.Expand = [this](forms::Node n) { imageDossier(n); };
    Outline.Collapse = [this](forms::Node n) { imageDossier(n); };
}

void frmPcg::Construit()
{
    Caption(QStringLiteral("Plan comptable général"));
    KeyPreview(true);
    Move(0, 0, 6600, 6900);
    Outline.Move(120, 120, 6180, 5640);
    const QStringList legendes { QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2") };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(legendes.at(i));
        b.Move(i == 0 ? 4860 : 3360, 5880, 1440, 420);
    }
}

bool frmPcg::remplit()
{
    Images.Clear();
    Images.Add(core::ImageDossier(false), kFerme);
    Images.Add(core::ImageDossier(true), kOuvert);
    Images.Add(core::ImageDocument(), kFeuille);
    Outline.setImageList(&Images);
    Outline.Clear();
    // The parent of each entry: the nearest entry before it in the tree that is less deep.
    QList<QPair<int, QString>> meres;
    int cle = 0;
    for (const EntreePcg& e : EntreesArbrePcg(LitPcg())) {
        while (!meres.isEmpty() && meres.last().first >= e.niveau) meres.removeLast();
        // With levels 1, 2, 3, 2 the fourth entry drops levels 3 and 2 from the stack and hangs
        // under the first. The keys run n1, n2, n3, and Form_Load counts on n1 being the first
        // entry.
        const QString k = QStringLiteral("n%1").arg(++cle);
        forms::Node n = meres.isEmpty() ? Outline.Add(k, e.texte) : Outline.Add(meres.last().second, forms::tvwChild, k, e.texte);
        n.Image(e.sousEntrees ? kFerme : kFeuille);
        meres.append({ e.niveau, k });
    }
    return Outline.Count() > 0;
}

void frmPcg::Form_Load()
{
    // With an empty tree there is no node n1 to select, hence the return right after unloading.
    if (!remplit()) {
        forms::Unload(*this);
        return;
    }
    Outline.SelectedItem(Outline.node(QStringLiteral("n1")));
    Bouton(1).Visible(recherche().choix);
    Bouton(1).Enabled(recherche().choix);
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
}

void frmPcg::Form_Activate()
{
    // Set again at each activation because Form_Deactivate hides and disables the button.
    Bouton(1).Visible(recherche().choix);
    Bouton(1).Enabled(recherche().choix);
    core::ModeFleches(0);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmPcg::Form_Deactivate()
{
    Bouton(1).Enabled(false);
    Bouton(1).Visible(false);
    core::AfficheStatut(QString());
}

void frmPcg::Form_Unload(int&)
{
    // Only the flag is cleared: PcgRecherche reads the number after the window has closed.
    recherche().choix = false;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

void frmPcg::Bouton_Click(int Index)
{
    try {
        const forms::Node n = Outline.SelectedItem();
        // Any selected entry will do here, folder or leaf. Quitting, or having no selection,
        // stores an empty number, which PcgRecherche turns into the value its caller passed.
        recherche().numero = Index == 1 && n.existe() ? NumeroEntreePcg(n.Text()) : QString();
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
        forms::Unload(*this);
    }
}

void frmPcg::imageDossier(forms::Node n)
{
    // A node without children keeps the leaf picture. The picture follows the node's present
    // state, so a second call from the Expand or Collapse handler changes nothing.
    if (n.existe() && n.Children() > 0) n.Image(n.Expanded() ? kOuvert : kFerme);
}

void frmPcg::bascule(forms::Node n)
{
    if (!n.existe() || n.Children() == 0) return;
    n.Expanded(!n.Expanded());
    imageDossier(n);
}

void frmPcg::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    const forms::Node n = Outline.SelectedItem();
    // Enter opens or closes a folder and chooses a leaf during a search. On a leaf outside a
    // search the key is still swallowed.
    if (KeyCode == forms::vbKeyReturn && n.existe()) {
        KeyCode = 0;
        if (n.Children() > 0)
            bascule(n);
        else if (recherche().choix)
            Bouton_Click(1);
        return;
    }
    if (KeyCode == forms::vbKeySpace && n.existe() && n.Children() > 0) {
        KeyCode = 0;
        bascule(n);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmPcg::Form_KeyPress(int& KeyAscii)
{
    try {
        if (KeyAscii != '+' && KeyAscii != '-') return;
        forms::Node n = Outline.SelectedItem();
        if (n.existe() && n.Children() > 0) {
            // Unlike bascule, this sets a fixed state: + on an open folder leaves it open.
            n.Expanded(KeyAscii == '+');
            imageDossier(n);
        }
        KeyAscii = 0;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKP)"));
        forms::Unload(*this);
    }
}

QString frmPcg::PcgRecherche(forms::Form* parent, const QString& valeur)
{
    // Must come before the search is armed: Form_Unload of a window still open would clear the
    // flag again.
    for (forms::Form* ouverte : forms::Forms())
        if (ouverte->Name().compare(QStringLiteral("FRMPCG"), Qt::CaseInsensitive) == 0) forms::Unload(*ouverte);
    // Armed before the window is obtained, since Form_Load reads the flag to show the Valider
    // button.
    recherche() = { true, QString() };
    frmPcg& f = forms::Instance<frmPcg>();
    // A chart without entries unloads the window as it loads: nothing to wait for then.
    if (core::OuvreFenetre(parent, f) && core::FenetreOuverte(QStringLiteral("frmPcg")))
        core::AttendFermetureForm(QStringLiteral("frmPcg"));
    const QString choisi = recherche().numero;
    recherche() = {};
    return choisi.isEmpty() ? valeur : choisi;
}

} // namespace accounts
