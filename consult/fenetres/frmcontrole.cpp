/*
 * Runs the accounting control, or the rebuild of the totals, in a small dialog of debit, credit
 * and balance rows with a progress bar. The registered opener takes the control's option, sets the
 * type and loads the window; loading may first run the files' reorganisation, and the first
 * activation then starts the work. While it runs, a follower object passes figures to the rows and
 * lets events through, so a click or a close can ask the control to stop. The flags for a running
 * control or rebuild decide what the button and a close may do, and unloading gives the option
 * back.
 */
#include "consult/fenetres/frmcontrole.h"
#include "consult/fenetres/frmconso.h"
#include "consult/fenetres/frmpurge.h"

#include "company/reservations.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "maintenance/reorganisation.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "server/serveur.h"
#include "session/acces.h"
#include "session/commandes.h"

#include <QScopeGuard>

namespace consult {

namespace {

    // Heights in pixels, multiplied by 15 to get twips: 217 gives 3255 at rest and 237 gives 3555
    // during the work. The extra 300 twips uncover the progress bar, which spans 3195 to 3435
    // inside the picture.
    constexpr int kHauteurRepos = 217;
    constexpr int kHauteurTraitement = 237;
    constexpr int kMarge = 6;
    constexpr long kRouge = 255;

    // The format keeps two decimals and at least one digit before them, so a zero amount is shown
    // as a figure and not as a blank.
    QString texteMontant(vb::Currency c)
    {
        return vb::Format(vb::Variant(c), QStringLiteral("#,##0.00"));
    }

    // Links the computation to the window without either owning the other: it holds a plain
    // reference, so it must not outlive the form. Traitement and Reorg create it on their own
    // stack for one run.
    class SuiviControleFenetre : public SuiviControle
    {
    public:
        explicit SuiviControleFenetre(FrmControle& f)
            : m_f(f)
        {
        }
        void affiche(const RangsControle& rangs, int progression) override
        {
            m_f.AfficheRangs(rangs, progression);
            // Repaints the rows and lets a waiting click on the button or a close be handled in
            // the middle of the computation. Form events can therefore run from here, which is why
            // the handlers test the running flags.
            forms::DoEvents();
        }
        bool arretDemande() override { return m_f.ArretDemande(); }

    private:
        FrmControle& m_f;
    };

} // namespace

FrmControle::FrmControle()
    : Form(QStringLiteral("FrmControle"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

// Creates the controls at fixed places in twips. Their indexes matter beyond this method:
// ArrangeForm, AfficheRangs and Form_Load find the rows, the button and a label through them.
void FrmControle::Construit()
{
    Caption(QStringLiteral("Contrôle de la comptabilité"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6900, 4200);
    lblTitre.Move(120, 60, 6600, 255);
    lblTitre.FontBold(true);
    Picture1.Move(-15, 360, 6900, kHauteurRepos * 15);
    const char* const libelles[]
        = { "Soldes N-2", "Soldes N-1", "Comptes", "Journaux", "Ecritures", "Brouillard", "Validé" };
    // The label of each row, as the design numbers them.
    const int indexLibelle[] = { 0, 8, 5, 7, 6, 10, 11 };
    const int y0 = 360;
    auto& tete = Texte.cree(9);
    tete.Container(Picture1);
    tete.Caption(QStringLiteral("Soldes"));
    tete.Move(120, 60, 1500, 255);
    const char* const colonnes[] = { "Débit", "Crédit", "Solde" };
    // Left to right the headings have the indexes 3, 2 and 1, at 1800, 3450 and 5100 twips, the
    // same lefts as the amounts below them.
    const int indexColonne[] = { 3, 2, 1 };
    for (int c = 0; c < 3; ++c) {
        auto& l = Texte.cree(indexColonne[c]);
        l.Container(Picture1);
        l.Caption(QString::fromUtf8(colonnes[c]));
        l.Alignment(1);
        l.Move(1800 + c * 1650, 60, 1500, 255);
    }
    for (int i = 0; i < NombreRangs; ++i) {
        // Each row is 330 twips below the previous one, with 90 more before the third and again
        // before the sixth, to set the groups apart. The third row is at 360 + 660 + 90 = 1110,
        // the sixth at 360 + 1650 + 180 = 2190.
        const int y = y0 + i * 330 + (i >= 2 ? 90 : 0) + (i >= 5 ? 90 : 0);
        auto& l = Texte.cree(indexLibelle[i]);
        l.Container(Picture1);
        l.Caption(QString::fromUtf8(libelles[i]));
        l.Move(120, y, 1650, 255);
        for (auto* tableau : { &TexteDebit, &TexteCredit, &TexteSolde }) {
            auto& v = tableau->cree(i);
            v.Container(Picture1);
            v.Alignment(1);
        }
        TexteDebit(i).Move(1800, y, 1500, 255);
        TexteCredit(i).Move(3450, y, 1500, 255);
        TexteSolde(i).Move(5100, y, 1500, 255);
    }
    auto& dernier = Texte.cree(12);
    dernier.Container(Picture1);
    dernier.Caption(QStringLiteral("Dernier Contrôle"));
    dernier.Move(120, y0 + 7 * 330 + 270, 1650, 255);
    TexteControle.Container(Picture1);
    TexteControle.Move(1800, y0 + 7 * 330 + 270, 3000, 255);
    Progress.Container(Picture1);
    Progress.Move(120, kHauteurRepos * 15 - 60, 6600, 240);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(120, 0, 1500, 420);
    ErreurLab.Move(1800, 0, 4900, 300);
}

// Switches between the working and resting layouts. Only the working one blanks the amounts and
// resets the bar; going back to rest leaves the figures on show.
void FrmControle::ArrangeForm(bool traitement)
{
    if (traitement) {
        for (int i = 0; i < NombreRangs; ++i) {
            TexteDebit(i).Caption(QString());
            TexteCredit(i).Caption(QString());
            TexteSolde(i).Caption(QString());
        }
        Progress.Value(0);
        Picture1.Height(kHauteurTraitement * 15);
        Progress.Visible(true);
    } else {
        Progress.Visible(false);
        Picture1.Height(kHauteurRepos * 15);
    }
    // All that lies below the picture is placed from its new height, so this comes after the
    // resize. At rest, with the top at 360, it gives 360 + 3255 + 90 = 3705, and 4005 during the
    // work.
    const int haut = Picture1.Top() + Picture1.Height() + kMarge * 15;
    Bouton(0).Top(haut);
    ErreurLab.Top(haut);
    Height(haut + Bouton(0).Height() + 2 * kMarge * 15 + 19 * 15 + 6 * 15);
}

void FrmControle::AfficheRangs(const RangsControle& rangs, int progression)
{
    for (int i = 0; i < NombreRangs; ++i) {
        TexteDebit(i).Caption(texteMontant(rangs[i].Debit()));
        TexteCredit(i).Caption(texteMontant(rangs[i].Credit()));
        TexteSolde(i).Caption(texteMontant(rangs[i].Solde()));
    }
    // A full bar stays full until ArrangeForm(true) sets it back to 0; the clamp keeps the value
    // within 0 to 100.
    if (Progress.Value() < 100) Progress.Value(std::clamp(progression, 0, 100));
}

void FrmControle::Form_Load()
{
    try {
        // m_optionTenue is left out on purpose: the opener has set it before the load, and
        // clearing it here would keep Form_Unload from giving the option back.
        m_dejaActive = m_arret = m_controle = m_reorg = false;
        if (m_type == 0) {
            Caption(QStringLiteral("Contrôle de la comptabilité"));
            HelpContextID(132);
        } else {
            // "Complète": the reorganisation of the files first, the totals only after it ran.
            if (m_type == 2 && !ReorganiseFichiers()) {
                forms::Unload(*this);
                return;
            }
            Caption(QStringLiteral("Réorganisation des données et cumuls"));
            HelpContextID(139);
        }
        // Tested after the reorganisation, which closes the company and opens it again: without an
        // open database there is nothing to compute on.
        if (core::base().DbDossier.isNothing()) {
            if (!m_sansMessage)
                core::MsgBoite(QStringLiteral(
                    "!#Erreur lors de la réorganisation.@@Fermez le logiciel, puis réessayer l'opération !"));
            forms::Unload(*this);
            return;
        }
        // Centred, unless this workstation left it elsewhere.
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        ArrangeForm(false);
        Texte(10).Caption(QStringLiteral("Brouillard"));
        if (m_type == 0) {
            const vb::Variant dernier = DernierControle();
            TexteControle.Caption(core::EstVide(dernier)
                    ? QString()
                    : vb::Format(dernier, QStringLiteral("dd/mm/yyyy hh:nn:ss")));
        }
        // Copied once the caption has been chosen for the type, so that both show the same title.
        lblTitre.Caption(Caption().toUpper());
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Contrôle (FL)"))) forms::Unload(*this);
    }
}

// Runs the files' wizard to its end and returns true only if it did its work and the option could
// be taken again. On false, Form_Load unloads the window.
bool FrmControle::ReorganiseFichiers()
{
    if (!session::OuvreurEnregistre(QStringLiteral("FrmUtiReorg"))) {
        core::MsgBoite(session::MessageNonDisponible);
        return false;
    }
    // Cleared first, so that the value read after the wizard closes comes from this run and not
    // from an earlier one.
    maintenance::etatReorganisation().traite = false;
    server::FermeTablesGlobales();
    session::ServicesCommandes& s = session::servicesCommandes();
    // The wizard refuses to run beside another task of this workstation: the control's option is
    // given back for its time, and taken again before the totals.
    if (m_optionTenue) session::LibereOption(OptionControle);
    m_optionTenue = false;
    // The wizard works on the company closed, and its run holds the activation off.
    m_dejaActive = true;
    s.FermeSociete();
    {
        // The guard opens the company again however the block ends, even on an exception. The
        // inner braces make it run before the tests that follow, which need the company reopened.
        const auto rouvre = qScopeGuard([&] {
            m_dejaActive = false;
            s.RouvreSociete();
        });
        session::OuvreFenetreParNom(QStringLiteral("FrmUtiReorg"));
        core::ecran().AttendFermeture(QStringLiteral("FrmUtiReorg"));
    }
    if (s.SocieteInutilisable()) core::dossier().EtatDossier = 2;
    if (!maintenance::etatReorganisation().traite) return false;
    // If the option is refused, m_optionTenue is still false, so the unload does not release an
    // option this window no longer holds.
    if (!session::VerifAccesPoste(OptionControle)) return false;
    m_optionTenue = true;
    return true;
}

void FrmControle::Form_Activate()
{
    // A window is activated each time it regains the focus, but the work runs once per load. The
    // flag is set before the work because events handled during it can bring another activation.
    if (m_dejaActive) return;
    m_dejaActive = true;
    try {
        if (m_type == 0)
            Traitement();
        else
            Reorg();
    } catch (const vb::Erreur&) {
        // An exception skips the lines that normally clear these flags. They must be down before
        // Unload, since Form_QueryUnload cancels the close while either is set.
        m_controle = m_reorg = false;
        Bouton(0).Enabled(true);
        if (core::GereErreur(Caption() + QStringLiteral("(FA)"))) forms::Unload(*this);
    }
}

// Runs the control and shows its figures whatever the outcome, even when it was interrupted. The
// date of the last control changes only when the result is balanced.
void FrmControle::Traitement()
{
    m_controle = true;
    ErreurLab.Caption(QString());
    ArrangeForm(true);
    SuiviControleFenetre suivi(*this);
    const ResultatControle r = ControleComptabilite(&suivi, m_sansMessage);
    m_controle = false;
    AfficheRangs(r.rangs, 100);
    ArrangeForm(false);
    switch (r.fin) {
    case FinControle::Interrompue:
        ErreurLab.Caption(TexteInterrompu);
        break;
    case FinControle::Equilibree:
        TexteControle.Caption(vb::Format(r.dateControle, QStringLiteral("dd/mm/yyyy hh:nn:ss")));
        ErreurLab.Caption(TexteTermine);
        break;
    case FinControle::Desequilibree:
        break;
    }
}

// Rebuilds the totals with the button disabled, as this work can't be stopped. The menus are given
// back by a destructor, so an exception caught in Form_Activate releases them too.
void FrmControle::Reorg()
{
    // The main window's menus and icons are held while the totals are rebuilt, whatever the end.
    struct MenusTenus
    {
        MenusTenus()
        {
            if (forms::Form* p = core::FenetrePrincipale()) core::servicesChaine().MajMenusFenetre(*p, true);
        }
        ~MenusTenus()
        {
            if (forms::Form* p = core::FenetrePrincipale()) core::servicesChaine().MajMenusFenetre(*p, false);
        }
        MenusTenus(const MenusTenus&) = delete;
        MenusTenus& operator=(const MenusTenus&) = delete;
    } menus;
    m_reorg = true;
    Bouton(0).Enabled(false);
    ErreurLab.Caption(QString());
    ErreurLab.ForeColor(forms::couleurs::vbButtonText);
    ArrangeForm(true);
    SuiviControleFenetre suivi(*this);
    const ResultatReorg r = ReorganiseCumuls(&suivi, m_sansMessage);
    m_reorg = false;
    Bouton(0).Enabled(true);
    ArrangeForm(false);
    RangsControle vu = r.rangs;
    // The accounts and journals rows repeat the entries' figures; the copy leaves the result
    // itself unchanged for the colour and the text taken from it below.
    vu[RangComptes] = vu[RangJournaux] = vu[RangEcritures];
    AfficheRangs(vu, 100);
    if (r.rouge()) ErreurLab.ForeColor(kRouge);
    ErreurLab.Caption(r.libelle());
}

void FrmControle::Bouton_Click(int Index)
{
    try {
        if (Index != 0) return;
        // Raised before the running test: during a control the click only asks for the stop and
        // the window stays open, so another click is needed to close it afterwards.
        m_arret = true;
        if (m_controle || m_reorg) return;
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) return;
    }
}

void FrmControle::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmControle::Form_KeyPress(int& KeyAscii)
{
    // A zero cancels the character, so Escape does not also reach the control that has the focus;
    // the key itself has already gone through Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmControle::Form_QueryUnload(int& Cancel, int)
{
    // The rebuild cannot be left half way; a close during the control stops it first.
    if (m_reorg) {
        Cancel = 1;
        return;
    }
    if (m_controle) {
        m_arret = true;
        Cancel = 1;
    }
}

// Also reached when Form_Load gives up, possibly with the option already released; the flag
// prevents a second release.
void FrmControle::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    if (m_optionTenue) session::LibereOption(OptionControle);
    m_optionTenue = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmControle()
{
    // The first argument is the type, 0 when absent, and the second, if true, silences the boxes:
    // (2, true) reorganises the files, then rebuilds the totals without them.
    session::EnregistreOuvreur(QStringLiteral("FrmControle"), [](const QVariantList& arguments) {
        if (!session::VerifAccesPoste(OptionControle)) return;
        FrmControle& f = forms::Nouvelle<FrmControle>();
        f.TypeControle(arguments.isEmpty() ? 0 : arguments.first().toInt());
        // A caller that reports itself (the unbalanced vouchers' repair) asks for no box.
        f.NoMessage(arguments.size() > 1 && arguments.at(1).toBool());
        // The type, the silence and the held option must all be set before Load, because Form_Load
        // reads them or hands them on to ReorganiseFichiers.
        f.TientOption();
        try {
            forms::Load(f);
        } catch (const vb::Erreur& e) {
            // The window unloaded itself while loading (no company, the files' reorganisation
            // left without its run): nothing to open.
            if (e.numero() != vb::ErrObjetDecharge) throw;
            return;
        }
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

void enregistreFenetresControle()
{
    enregistreFrmControle();
    enregistreFrmPurge();
    enregistreFrmConso();
}

} // namespace consult
