/*
 * Changes options on a whole set of accounts in one go. The accounts come from a typed criterion,
 * narrowed if wanted by a filter window; the changes gather in m_modification, fed by the boxes
 * and by the analytic breakdown. Valider checks the criterion, asks TestOk, then hands criterion
 * and filter to Traitement and leaves the window open. Two flags steer the handlers: m_charge is
 * raised at the end of loading and lowered at unloading, and m_garde keeps Check_Click from
 * answering itself.
 */
#include "accounts/fenetres/frmpcoptions.h"

#include "accounts/fiche.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "lists/fenetres/frmfiltre.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

#include "session/analytique.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/ressource.h"
#include "session/societe.h"
#include <QPixmap>

namespace accounts {

namespace {

    constexpr int kComptes = 0;
    constexpr int kSauvegarder = 2;
    constexpr int kMasque = 3;
    constexpr int kFiltre = 4;
    constexpr int kAnalytique = 5;

    // One box: the caption, the number of its group in kGroupes and its row in that group. Its
    // position in kCases is also its Check index and its index in m_modification.etats, so the
    // table can't be reordered alone.
    struct Case
    {
        const char* legende;
        int groupe;
        int ligne;
    };
    // The boxes in the order of the options; the groups: 0 general, 3 entry, 1 complement,
    // 2 carry forward.
    const Case kCases[NombreOptionsLot] = {
        { "Echéancier", 0, 0 },
        { "Lettrable", 0, 1 },
        { "Analytique", 0, 2 },
        { "Cumulable", 0, 3 },
        { "Tva/Encaissement", 1, 0 },
        { "Echéancier", 3, 0 },
        { "Lettrage", 3, 1 },
        { "Analytique", 3, 2 },
        { "Quantité", 3, 3 },
        { "Ecritures non lettrées :", 2, 0 },
        { "Ecritures non pointées", 2, 1 },
    };
    struct Groupe
    {
        int index;
        const char* legende;
        double x, y;
    };
    const Groupe kGroupes[] = {
        { 0, "Options générales", 120, 720 },
        { 3, "Options en saisie", 3240, 720 },
        { 1, "Complément", 120, 2760 },
        { 2, "Options report à nouveau", 3240, 2760 },
    };

} // namespace

FrmPcOptions::FrmPcOptions()
    : Form(QStringLiteral("FrmPcOptions"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Check.lie(&forms::CheckBox::Click, [this](int Index) { Check_Click(Index); });
    Check.lie(&forms::Control::GotFocus, [this](int Index) { m_index = Index; });
    Check.lie(&forms::Control::LostFocus, [this](int Index) {
        if (!m_charge) return;
        core::AfficheStatut(QString());
        m_dernier = &Check(Index);
    });
    Check.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (Index == 0 && KeyCode == forms::vbKeyUp) {
            KeyCode = 0;
            Saisie(kComptes).SetFocus();
        }
    });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        if (!m_charge) return;
        m_index = Index;
        core::AfficheStatut(QStringLiteral("F4 : Recherche compte"));
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
}

void FrmPcOptions::Construit()
{
    Caption(QStringLiteral("Options sur comptes"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6480, 5400);
    qorctl::StdLabel& t = Texte.cree(kComptes);
    t.Caption(QStringLiteral("Comptes :"));
    t.Move(120, 180, 1000, 300);
    qorctl::StdSais& s = Saisie.cree(kComptes);
    s.Param(QStringLiteral("A255 RCH Sel=-1 "));
    s.Move(1200, 120, 5000, 330);
    for (const Groupe& g : kGroupes) {
        qorctl::StdLabel& l = StdLabel1.cree(g.index);
        l.Caption(QString::fromUtf8(g.legende));
        l.Move(g.x, g.y, 3000, 300);
    }
    for (int i = 0; i < NombreOptionsLot; ++i) {
        const Case& c = kCases[i];
        const Groupe* g = nullptr;
        for (const Groupe& x : kGroupes)
            if (x.index == c.groupe) g = &x;
        // Each groupe in kCases needs its entry in kGroupes, as g is used untested. Box 7 (group
        // 3, row 2) lands at x = 3240 + 120 = 3360 and y = 720 + 360 + 2 * 360 = 1800.
        qorctl::StdCoche& coche = Check.cree(i);
        coche.Caption(QString::fromUtf8(c.legende));
        coche.Move(g->x + 120, g->y + 360 + c.ligne * 360, 2800, 330);
    }
    struct B
    {
        int index;
        const char* legende;
        const char* bulle;
    };
    const B boutons[] = {
        { core::kValider, "&Valider;F2", "" },
        { core::kQuitter, "&Quitter;Ech", "" },
        { kSauvegarder, "&Sauvegarder;F7", "Sauvegarde des critères d'initialisation" },
        { kMasque, "&Restaurer;F8", "Restauration des critères d'initialisation" },
        { kFiltre, "&Restaurer;F8", "Autres filtres" },
        { kAnalytique, "&Ana.", "" },
    };
    int colonne = 0;
    // Table order gives the place from left to right, whatever the index: the third button stands
    // at 120 + 2 * 1020 = 2160.
    for (const B& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(120 + colonne++ * 1020, 4440, 990, 420);
    }
}

void FrmPcOptions::RazVarLoc()
{
    m_index = -1;
    m_dernier = nullptr;
}

// Shared by the handlers' catch blocks. The exception may have skipped the line that lowers
// m_garde, and with it raised Check_Click would ignore every later click. The window closes only
// if GereErreur returns true.
void FrmPcOptions::piege(const QString& suffixe)
{
    m_garde = false;
    if (core::GereErreur(Caption() + suffixe)) forms::Unload(*this);
}

void FrmPcOptions::Form_Load()
{
    try {
        RazVarLoc();
        Saisie(kComptes).Text(QStringLiteral("Tout"));
        // A fresh object drops the states and the breakdown left from an earlier load.
        m_modification = ModificationOptions();
        m_garde = true;
        for (int i = 0; i < NombreOptionsLot; ++i)
            Check(i).Value(int(EtatOption::Inchangee));
        m_garde = false;
        // The analytic key's picture, from the resource package when it holds it.
        if (session::FichierRessourcePresent(QStringLiteral("ANA_MAJ"))) {
            QPixmap image;
            image.loadFromData(
                session::DonneesBitmapRessource(session::BitmapRessource(QStringLiteral("ANA_MAJ"))));
            if (!image.isNull()) Bouton(kAnalytique).Picture(image);
        }
        // Due dates are kept by the financial module.
        if (core::programme().SansFinancier) {
            Check(0).Enabled(false);
            Check(5).Enabled(false);
        }
        core::CentreFenetre(*this);
        // Set last, so that handlers testing it stay idle while the window is being filled.
        m_charge = true;
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

void FrmPcOptions::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    // Back from the filter window: the button tells whether a filter is set.
    imageFiltre();
}

void FrmPcOptions::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmPcOptions::Check_Click(int Index)
{
    if (m_garde || !m_charge) return;
    m_garde = true;
    try {
        // The state in m_modification is the reference: the next one is worked out from it and
        // written over whatever the click did to the box. That write may raise Click again, hence
        // m_garde.
        EtatOption& e = m_modification.etats[Index];
        e = EtatSuivant(e);
        Check(Index).Value(int(e));
        core::AfficheStatut(TexteEtatOption(Check(Index).Caption(), e));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (CC)"));
        return;
    }
    m_garde = false;
}

void FrmPcOptions::Saisie_Sortie(int Index)
{
    if (!m_charge || !Bouton.existe(core::kQuitter)) return;
    // Lets the user quit even with a wrong criterion in the field.
    if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        core::AfficheStatut(QString());
        m_dernier = &champ;
        // An empty field, tout or TOUT all end up as Tout; anything else is kept trimmed and in
        // capitals.
        QString critere = champ.Text().trimmed().toUpper();
        if (critere.isEmpty()) critere = QStringLiteral("Tout");
        if (critere == QLatin1String("TOUT")) critere = QStringLiteral("Tout");
        champ.Text(critere);
        QString erreur;
        ConditionCritereComptes(critere, &erreur);
        if (!erreur.isEmpty()) {
            core::MsgBoite(erreur);
            core::DonneFocus(champ);
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"));
    }
}

bool FrmPcOptions::TestOk()
{
    return m_modification.TestOk();
}

void FrmPcOptions::Traitement()
{
    QStringList conditions;
    // No filter window means no extra condition. The parentheses keep the filter's clause in one
    // piece when it is joined with others, even if it contains an OR.
    if (m_filtre) {
        const QString condition = m_filtre->sqlwhere().trimmed();
        if (!condition.isEmpty()) conditions << QStringLiteral("(") + condition + QStringLiteral(")");
    }
    m_modification.Traitement(Saisie(kComptes).Text(), conditions);
}

void FrmPcOptions::afficheFiltre()
{
    // The filter window lives as long as this window: the filters typed stay for the next run.
    if (!m_filtre) {
        // Created on first use and set up once; m_filtre stays set until Form_Unload, which closes
        // the window.
        m_filtre = &forms::Nouvelle<lists::FrmFiltre>();
        m_filtre->UneSeuleTableClass(true);
        m_filtre->ClassementInvisible(true);
        m_filtre->ClassementNomChamp(QString());
        m_filtre->TableEdition(QStringLiteral("Plancp"));
        m_filtre->FormParent(this);
    }
    m_filtre->Show();
    imageFiltre();
}

void FrmPcOptions::imageFiltre()
{
    // Image 19 when the filter holds data, 18 when it holds none or its window was never opened.
    if (Bouton.existe(kFiltre)) Bouton(kFiltre).Image(m_filtre && m_filtre->IsDataInFiltre() ? 19 : 18);
}

void FrmPcOptions::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            return;
        case core::kValider: {
            QString erreur;
            // Checked again because Saisie_Sortie leaves a wrong criterion in the field after its
            // message, and FromQorListe fills the field without a check.
            ConditionCritereComptes(Saisie(kComptes).Text(), &erreur);
            if (!erreur.isEmpty()) {
                core::MsgBoite(erreur);
            } else if (TestOk()) {
                // Logged before the work, so a run that fails midway has its entry too.
                session::JournalUtilisateur(
                    QStringLiteral("Initialisation"), QStringLiteral("Mise à jour des Options sur compte"));
                Traitement();
            }
            core::DonneFocus(Saisie(kComptes));
            return;
        }
        case kSauvegarder:
            // Puts the focus back on the last field or box left, rather than on the button, before
            // the other window opens.
            if (m_dernier) core::DonneFocus(*m_dernier);
            session::OuvreFenetreParNom(QStringLiteral("FrmSauvDonnees"), { Name(), Caption() });
            return;
        case kMasque:
            if (m_dernier) core::DonneFocus(*m_dernier);
            session::OuvreFenetreParNom(QStringLiteral("frmParaMasque"), { Name(), Caption() });
            return;
        case kFiltre:
            if (m_dernier) core::DonneFocus(*m_dernier);
            afficheFiltre();
            return;
        case kAnalytique: {
            // A free key, kept for the run; a key left empty is no key at all.
            session::CleRepartitionSaisie cle;
            cle.libre = true;
            for (const auto& [poste, pourcent] : std::as_const(m_modification.repartition))
                cle.postes.append({ poste, pourcent });
            // The window receives the address of the local cle and the result is read on the next
            // line, so this call must return only once that window is finished with it.
            session::OuvreFenetreParNom(QStringLiteral("FrmRepAnaPiece"), { Name(), QVariant::fromValue<void*>(&cle) });
            if (!cle.validee) return;
            RepartitionAnalytique r;
            for (const session::PosteRepartition& p : std::as_const(cle.postes))
                r.append({ p.poste, p.pourcent });
            // Replaces the kept breakdown as a whole; one that RepartitionVide finds empty is
            // stored without lines.
            m_modification.repartition = RepartitionVide(r) ? RepartitionAnalytique() : r;
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (BC)"));
    }
}

// Receives the choice made in the account list opened by F4. The marked codes replace the whole
// text, for example 401,411; with none marked the field keeps its text. Other lists and other
// actions are ignored.
void FrmPcOptions::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    if (typeListe.compare(QStringLiteral("LPC"), Qt::CaseInsensitive) != 0
        || action != session::ActionChoixListe)
        return;
    QStringList codes;
    ParcourtLignesMarquees(liste, [&](const QString& code) {
        codes << code;
        return true;
    });
    if (codes.isEmpty()) return;
    Saisie(kComptes).Text(codes.join(u','));
}

void FrmPcOptions::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Only a plain F4 in the accounts field opens the list; otherwise the key goes on to
        // GereTouches. The code LPC is the one FromQorListe tests when the choice comes back.
        if (Shift == 0 && KeyCode == forms::vbKeyF4 && ActiveControl() == &Saisie(kComptes)) {
            KeyCode = 0;
            m_dernier = &Saisie(kComptes);
            session::DemandeListe d;
            d.code = QStringLiteral("LPC");
            d.proprietaire = Name();
            d.selection = true;
            session::OuvreListe(d);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void FrmPcOptions::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmPcOptions::Form_Unload(int&)
{
    // Lowered first, so that focus events raised during the closing are ignored and can't set
    // m_dernier again.
    m_charge = false;
    RazVarLoc();
    if (m_filtre) {
        lists::FrmFiltre* filtre = m_filtre;
        // Cleared before the unloading: if that brings this window back to the front,
        // Form_Activate calls imageFiltre, which must not question a window being closed.
        m_filtre = nullptr;
        forms::Unload(*filtre);
    }
    core::FermeFenetre(*this);
}

void enregistreFrmPcOptions()
{
    session::EnregistreOuvreur(QStringLiteral("FrmPcOptions"), [](const QVariantList&) {
        core::OuvreFenetre(forms::Screen::ActiveForm(), forms::Instance<FrmPcOptions>());
    });
}

} // namespace accounts
