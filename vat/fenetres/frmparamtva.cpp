/*
 * Fills a two-tab window from the stored VAT settings, lets the user edit them and writes them
 * back when Valider is clicked. Loading goes LitParametresTVA, then affiche; saving goes
 * parametres, then EnregistreParametresTVA, and a refused save leaves the window open. Construit,
 * affiche and parametres address the controls through the same index constants, so the three must
 * change together. The address helper m_adresse links postal code and town, and m_affichage mutes
 * the handlers of those fields while code writes to them. Most handlers also test active() first.
 */
#include "vat/fenetres/frmparamtva.h"

#include "accounts/cedex.h"
#include "accounts/fenetres/champstdsais.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "vat/codes.h"
#include "vat/fenetres/frmparamrubtvaracine.h"

namespace vat {

namespace {

    const QString kCaption = QStringLiteral("Paramétrage TVA");
    // The fields.
    constexpr int kNom = 0, kAdresse = 1, kSuite = 2, kCodePostal = 3, kVille = 4, kRecette = 5, kDossier = 6, kRegime = 7,
                  kCle = 8, kCdi = 9, kInspection = 10;
    // Index in Coche, a separate control array, so this 0 does not clash with kNom in saisie.
    constexpr int kEncaissements = 0;
    // The buttons.
    constexpr int kRacines = 2;
    // Tab numbers, as passed to placeDansOnglet and compared with Onglets.Tab().
    constexpr int kGeneral = 0, kRubriques = 1;
    // Choices of the regime field. Its text is a letter, not the stored code: affiche and
    // parametres convert with LettreRegimeTVA and CodeRegimeTVA.
    const QString kRegimes = QStringLiteral(
        "&EM : Régime Réel Mensuel; R&M : Régime Simplifié Mensuel;E&T : Régime Réel Trimestriel; &RT : Régime Simplifié "
        "Trimestriel");

} // namespace

frmParamTVA::frmParamTVA()
    : forms::Form(QStringLiteral("frmParamTVA"))
{
}

frmParamTVA::~frmParamTVA() = default;

// Takes the same y as the field beside it and adds 30 to centre the lower label on it: for y =
// 1260 the label covers 1290 to 1575 and the 330-high field 1260 to 1590.
void frmParamTVA::etiquette(int index, const QString& texte, double x, double y, double largeur)
{
    qorctl::StdLabel& l = Texte.cree(index);
    l.Caption(texte);
    l.Move(x, y + 30, largeur, 285);
    Onglets.placeDansOnglet(l, kGeneral);
}

// Gives the field type 0; a field of another kind, like the regime, has its type changed after
// this call.
void frmParamTVA::champ(int index, const QString& param, double x, double y, double largeur)
{
    qorctl::StdSais& s = saisie.cree(index);
    s.TypeChamp(0);
    s.Param(param);
    s.Move(x, y, largeur, 330);
    Onglets.placeDansOnglet(s, kGeneral);
}

// The handlers attached at the end address saisie(kVille) directly, so they must stay after the
// champ call that creates it.
void frmParamTVA::Construit()
{
    Caption(kCaption);
    BorderStyle(forms::vbFixedDialog);
    // Lets the form see keys before the focused control does; Form_KeyDown depends on it.
    KeyPreview(true);
    Move(0, 0, 7800, 5700);
    Onglets.Move(120, 120, 7440, 4500);
    Onglets.Tabs(2);
    Onglets.TabCaption(kGeneral, QStringLiteral("&Général"));
    Onglets.TabCaption(kRubriques, QStringLiteral("&Rubriques"));

    qorctl::StdCoche& encaissements = Coche.cree(kEncaissements);
    encaissements.Caption(QStringLiteral("Gestion TVA sur Encaissements"));
    encaissements.Move(240, 480, 4000, 300);
    Onglets.placeDansOnglet(encaissements, kGeneral);

    // The tax office's address.
    etiquette(20, QStringLiteral("Adresse Trésorerie"), 240, 900, 4000);
    const double x = 2100;
    etiquette(kNom, QStringLiteral("Nom :"), 360, 1260);
    champ(kNom, QStringLiteral("A40"), x, 1260, 4800);
    etiquette(kAdresse, QStringLiteral("Adresse:"), 360, 1650);
    champ(kAdresse, QStringLiteral("A40"), x, 1650, 4800);
    etiquette(kSuite, QStringLiteral("Suite:"), 360, 2040);
    champ(kSuite, QStringLiteral("A40"), x, 2040, 4800);
    etiquette(kCodePostal, QStringLiteral("Code postal / Ville:"), 360, 2430);
    champ(kCodePostal, QStringLiteral("A10"), x, 2430, 1100);
    champ(kVille, QStringLiteral("A30"), x + 1200, 2430, 3600);

    // The regime's references.
    etiquette(21, QStringLiteral("Régime TVA"), 240, 2940, 4000);
    etiquette(kRecette, QStringLiteral("SIE"), 360, 3300, 600);
    champ(kRecette, QStringLiteral("A7"), 1000, 3300, 1000);
    etiquette(kDossier, QStringLiteral("Dossier"), 2150, 3300, 750);
    champ(kDossier, QStringLiteral("A6"), 2900, 3300, 800);
    etiquette(kRegime, QStringLiteral("Régime"), 3850, 3300, 700);
    champ(kRegime, QString(), 4550, 3300, 2750);
    // Turns the plain field just made into a choice field, whose entries come from Format instead
    // of Param.
    saisie(kRegime).TypeChamp(3);
    saisie(kRegime).Format(kRegimes);
    etiquette(kCle, QStringLiteral("Clé"), 360, 3750, 600);
    champ(kCle, QStringLiteral("A2"), 1000, 3750, 500);
    etiquette(kCdi, QStringLiteral("C.D.I."), 2150, 3750, 750);
    // The tax centre's code has three characters, as the return's header requires.
    champ(kCdi, QStringLiteral("A3"), 2900, 3750, 500);
    etiquette(kInspection, QStringLiteral("Code Service"), 3850, 3750, 1200);
    champ(kInspection, QStringLiteral("A3"), 5100, 3750, 600);

    // The rubrics.
    ListRub.Move(240, 480, 6960, 3480);
    Onglets.placeDansOnglet(ListRub, kRubriques);
    qorctl::StdBout& note = Bouton.cree(kRacines);
    note.Caption(QStringLiteral("&Note;F12"));
    note.ToolTipText(QStringLiteral("Modifier la rubrique sélectionnée"));
    note.Move(240, 4020, 1500, 400);
    Onglets.placeDansOnglet(note, kRubriques);

    const struct
    {
        int index;
        const char* legende;
        double x;
    } boutons[] = { { core::kValider, "&Valider;F2", 120 }, { core::kQuitter, "&Quitter;Echap", 5820 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.x, 4800, 1740, 420);
    }

    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    ListRub.DblClick = [this] {
        if (active()) ouvreRacines();
    };
    // The selected rubric's label, from its " - " on, as the list's tool tip.
    ListRub.MouseMove = [this](int, int, double, double) {
        if (!active()) return;
        const int choisie = ListRub.ListIndex();
        const QString entree = choisie < 0 ? QString() : ListRub.List(choisie);
        // For "08 - Ventes" the separator is found at 2 and the tip becomes " - Ventes". An entry
        // without separator clears the tip; with no selection the former tip stays.
        const int tiret = entree.indexOf(QStringLiteral(" - "));
        if (!entree.isEmpty()) ListRub.ToolTipText(tiret < 0 ? QString() : entree.mid(tiret));
    };
    // Focus can reach a control whose tab is hidden; its tab is then brought forward. The fields
    // of the other tab do the same below.
    ListRub.GotFocus = [this] {
        if (active() && Onglets.Tab() != kRubriques) Onglets.Tab(kRubriques);
    };
    // The tab strip keeps no focus itself: it passes it to the first control of the tab shown.
    Onglets.GotFocus = [this] {
        if (!active()) return;
        if (Onglets.Tab() == kGeneral)
            saisie(kNom).SetFocus();
        else
            ListRub.SetFocus();
    };
    saisie.lie(&forms::Control::GotFocus, [this](int) {
        if (active() && Onglets.Tab() != kGeneral) Onglets.Tab(kGeneral);
    });
    saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        if (active() && !m_affichage) sortieChamp(Index);
    });
    saisie(kVille).Change = [this] {
        if (active() && !m_affichage) changeVille();
    };
    // KeyDown comes before Change, so m_adresse has seen the key by the time changeVille runs.
    saisie(kVille).KeyDown = [this](int& KeyCode, int) {
        if (m_adresse) m_adresse->PrKeyDown(KeyCode);
    };
}

// The two steps fail separately. An error in the settings stops the load only if gereErreur closed
// the window; otherwise the rubric list is still filled.
void frmParamTVA::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        core::SablierEcran sablier;
        m_adresse = std::make_unique<accounts::Adresse>();
        affiche(LitParametresTVA());
    } catch (const vb::Erreur&) {
        if (gereErreur(QStringLiteral(" (INIT)"))) return;
    }
    try {
        ListRub.Clear();
        for (const QString& entree : RubriquesTVAVisibles()) ListRub.AddItem(entree);
    } catch (const vb::Erreur&) {
        gereErreur(QStringLiteral(" (INITRUB)"));
    }
}

void frmParamTVA::affiche(const ParametresTVA& p)
{
    // Raised so that the texts written below are not handled as the user's typing, which would
    // start the postal code and town lookups.
    m_affichage = true;
    Coche(kEncaissements).Valeur(p.flEnc ? 1 : 0);
    saisie(kNom).Text(p.nomTresor);
    saisie(kAdresse).Text(p.adresseTresor);
    saisie(kSuite).Text(p.adresseTresorSuite);
    saisie(kCodePostal).Text(p.cptTresor);
    saisie(kVille).Text(p.villeTresor);
    saisie(kRecette).Text(p.recetteTresor);
    saisie(kDossier).Text(p.dossierTresor);
    saisie(kRegime).Text(LettreRegimeTVA(p.regime.trimmed()));
    saisie(kCle).Text(p.cleTresor);
    saisie(kCdi).Text(p.cdiTresor);
    saisie(kInspection).Text(p.inspTresor);
    m_affichage = false;
}

// Starts from a default ParametresTVA and copies the controls into it. A setting added to the
// window must be added here and in affiche, or it is shown without being saved, or the reverse.
ParametresTVA frmParamTVA::parametres()
{
    ParametresTVA p;
    p.flEnc = Coche(kEncaissements).Valeur() != 0;
    p.nomTresor = saisie(kNom).Text();
    p.adresseTresor = saisie(kAdresse).Text();
    p.adresseTresorSuite = saisie(kSuite).Text();
    p.cptTresor = saisie(kCodePostal).Text();
    p.villeTresor = saisie(kVille).Text();
    p.recetteTresor = saisie(kRecette).Text();
    p.dossierTresor = saisie(kDossier).Text();
    p.regime = CodeRegimeTVA(saisie(kRegime).Text().trimmed());
    p.cleTresor = saisie(kCle).Text();
    p.cdiTresor = saisie(kCdi).Text();
    p.inspTresor = saisie(kInspection).Text();
    return p;
}

// Also runs when the user comes back from the roots window, so the pointer and the status line are
// reset then too.
void frmParamTVA::Form_Activate()
{
    core::ModeFleches(-1);
    core::ecran().PointeurSouris(core::PointeurDefaut);
    core::AfficheStatut(QString());
}

void frmParamTVA::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            return;
        case core::kValider: {
            bool enregistre = false;
            {
                core::SablierEcran sablier;
                enregistre = EnregistreParametresTVA(parametres());
            }
            if (enregistre) forms::Unload(*this);
            return;
        }
        case kRacines:
            ouvreRacines();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        gereErreur(QStringLiteral(" (BC)"));
    }
}

// Shared by the Note button and the double click. With no selection an empty entry is decoded, and
// a rubric that RubriqueAvecRacines rejects opens nothing, without a message.
void frmParamTVA::ouvreRacines()
{
    const int choisie = ListRub.ListIndex();
    const QString code = CodeEntreeRubrique(choisie < 0 ? QString() : ListRub.List(choisie));
    if (!RubriqueAvecRacines(code)) return;
    forms::Nouvelle<frmParamRubTVARacine>().OuvreFicheRubTVA(this, code);
}

// Leaving the postal code or the town lets m_adresse complete the pair; the other fields need
// nothing on exit.
void frmParamTVA::sortieChamp(int index)
{
    if (index != kCodePostal && index != kVille) return;
    try {
        if (!m_adresse) return;
        accounts::ChampStdSais cp(saisie(kCodePostal)), ville(saisie(kVille));
        // m_adresse may write to both fields, and their handlers must not answer. The flag is
        // lowered on the error path as well, otherwise they would stay mute.
        m_affichage = true;
        if (index == kCodePostal)
            m_adresse->CPLostFocus(cp, ville);
        else
            m_adresse->VilleLostFocus(cp, ville);
        m_affichage = false;
    } catch (const vb::Erreur&) {
        m_affichage = false;
        gereErreur(QStringLiteral(" (SLF)"));
    }
}

void frmParamTVA::changeVille()
{
    try {
        // When m_adresse itself writes the town, Change comes back here; EcritureEnCours stops
        // that loop.
        if (!m_adresse || m_adresse->EcritureEnCours()) return;
        accounts::ChampStdSais cp(saisie(kCodePostal)), ville(saisie(kVille));
        m_adresse->VilleChange(cp, ville);
    } catch (const vb::Erreur&) {
        gereErreur(QStringLiteral(" (S Ch"));
    }
}

void frmParamTVA::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!active()) return;
    try {
        if (KeyCode == forms::vbKeyF7) {
            // KeyCode is a reference: setting it to 0 consumes the key.
            KeyCode = 0;
            return;
        }
        forms::Control* actif = ActiveControl();
        const bool dansOnglets = actif && core::EstDansOnglet(*this, *actif, Onglets);
        // The help topic follows the focus: 6856 outside the tabs, 6857 on the first, 6858 on the
        // second. The key is not consumed, so GereTouches below still receives F1 with the topic
        // set.
        if (KeyCode == forms::vbKeyF1)
            HelpContextID(!dansOnglets ? 6856 : Onglets.Tab() == kGeneral ? 6857 : 6858);
        // With two tabs, Page Up and Page Down both mean "the other one". Outside the tabs the key
        // goes to ToucheRaccourciFiche, and it is consumed in both cases.
        if (KeyCode == forms::vbKeyPageDown || KeyCode == forms::vbKeyPageUp) {
            if (dansOnglets) {
                // From one tab to the other, the focus on its first control.
                const int autre = Onglets.Tab() == kGeneral ? kRubriques : kGeneral;
                Onglets.Tab(autre);
                if (autre == kRubriques)
                    ListRub.SetFocus();
                else
                    saisie(kNom).SetFocus();
            } else {
                core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            }
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        gereErreur(QStringLiteral(" (FKD)"));
    }
}

void frmParamTVA::Form_KeyPress(int& KeyAscii)
{
    // Escape arrives as KeyDown and then as a character; the character is dropped.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmParamTVA::Form_Unload(int&)
{
    try {
        // A position that cannot be stored must not prevent the window from closing, so the error
        // is swallowed.
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    // From here the town and postal code handlers find m_adresse null and do nothing.
    m_adresse.reset();
    core::FermeFenetre(*this);
}

// Returns true when the window has been unloaded; a caller with work left must then stop, as
// Form_Load does.
bool frmParamTVA::gereErreur(const QString& suffixe)
{
    if (!core::GereErreur(kCaption + suffixe)) return false;
    forms::Unload(*this);
    return true;
}

void OuvreParametresTVA(forms::Form* appelant)
{
    auto& f = forms::Nouvelle<frmParamTVA>();
    core::OuvreFenetre(appelant ? appelant : forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
}

void enregistreFenetreParametres()
{
    session::EnregistreOuvreur(QStringLiteral("frmParamTVA"), [](const QVariantList&) { OuvreParametresTVA(nullptr); });
}

} // namespace vat
