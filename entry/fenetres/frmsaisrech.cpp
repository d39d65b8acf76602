/*
 * Shows a model-driven form of one to three input fields and hands the typed texts to a request
 * owned by the caller. The opener attaches the request before loading, because loading derives the
 * kind of search, and from it the captions, formats and window size. Leaving a field checks its
 * value and, with Enter on the last field in use, clicks the validate button. The click stores the
 * texts in the request and unloads the window, which drops the request pointer. The opener waits
 * for that closing, then the caller reads the request.
 */
#include "entry/fenetres/frmsaisrech.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace entry {

namespace {

    // Twips per pixel: models give widths in pixels while controls are placed in twips, so 90
    // pixels become 1350.
    constexpr int kPixel = 15;
    constexpr double kHautChamp = 315;
    constexpr double kGaucheTexte = 120;
    constexpr double kGaucheSaisie = 1560;
    constexpr double kHauteurPanneau = 600;
    // Where a field without use is put out of sight.
    constexpr double kHorsVue = -1000;
    // Tops of the three rows, 420 twips apart; a field is 315 high, which leaves 105 between rows.
    constexpr double kHaut[] = { 120, 540, 960 };

    // Looks for an "R" option, alone or straight after a semicolon: "X;R" matches, "XR" does not.
    // An option that merely starts with R matches too.
    bool contientR(const QString& format)
    {
        return format == QLatin1String("R") || format.contains(QLatin1String(";R"));
    }

} // namespace

// Events are bound on the control arrays, so one handler serves a whole array and tells its
// controls apart by the index.
FrmSaisRech::FrmSaisRech()
    : Form(QStringLiteral("FrmSaisRech"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
}

// Creates all three fields whatever the search; Form_Load then adapts them to the model. The first
// two get their type and format there, whereas the direction field keeps the ones set here.
void FrmSaisRech::Construit()
{
    Caption(QStringLiteral("Rechercher avec filtre"));
    BorderStyle(forms::vbFixedDialog);
    // The form sees keys before the field with the focus, which Form_KeyDown and Form_KeyPress
    // depend on.
    KeyPreview(true);
    Move(0, 0, 4200, 2000);
    for (int i = 0; i < 3; ++i) {
        qorctl::StdLabel& t = Texte.cree(i);
        t.Move(kGaucheTexte, kHaut[i] + 30, kGaucheSaisie - kGaucheTexte - 60, 255);
        qorctl::StdSais& s = Saisie.cree(i);
        s.Move(kGaucheSaisie, kHaut[i], 90 * kPixel, kHautChamp);
    }
    Texte(ChampSens).Caption(QStringLiteral("Sens:"));
    Saisie(ChampSens).TypeChamp(3);
    Saisie(ChampSens).Format(ChoixSens + QStringLiteral(";#F"));
    PanelBouton.Align(2);
    PanelBouton.Height(kHauteurPanneau);
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Container(PanelBouton);
    valider.Move(90, 90, 1260, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Container(PanelBouton);
    quitter.Move(1440, 90, 1260, 420);
}

// Puts the optional fields back to a neutral state, then applies the model. The order matters:
// prepare sets the widths and formats that dimensionne measures, and dimensionne comes after the
// restored position so that the computed size is the one kept.
void FrmSaisRech::Form_Load()
{
    try {
        core::RestaurePositionFiche(*this);
        Texte(1).Caption(QString());
        Saisie(1).Text(QString());
        Saisie(1).Enabled(true);
        Texte(ChampSens).Visible(false);
        Saisie(ChampSens).Text(QString());
        Saisie(ChampSens).Enabled(false);
        Saisie(ChampSens).Visible(false);
        m_modele = ModeleSaisRech(TypeRech());
        prepare(m_modele);
        dimensionne(m_modele);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// Applies the model to the fields. A second field that is not in use is moved to a negative left
// but stays enabled, so it can still take the focus; Saisie_Sortie clears it in that case.
void FrmSaisRech::prepare(const ModeleRecherche& m)
{
    Caption(m.legende);
    const auto place = [this](int i, const ChampRecherche& c) {
        Texte(i).Caption(c.libelle);
        qorctl::StdSais& s = Saisie(i);
        s.TypeChamp(c.type);
        s.Format(c.format);
        s.Width(c.largeurPixels * kPixel);
        s.Text(c.valeur);
    };
    place(0, m.premier);
    if (m.second) {
        place(1, m.deuxieme);
    } else {
        Texte(1).Caption(QString());
        Saisie(1).Left(kHorsVue);
    }
    if (m.sens) {
        Texte(ChampSens).Visible(true);
        Saisie(ChampSens).Visible(true);
        Saisie(ChampSens).Enabled(true);
        Saisie(ChampSens).Width(LargeurSens * kPixel);
    }
}

// The window fits its fields: the first field's right edge, the same margin again and room for
// the "R" of a field that shows one; the height of the fields in use and of the button panel.
void FrmSaisRech::dimensionne(const ModeleRecherche& m)
{
    // With a first field of 90 pixels and no "R", the width is 1560 + 1350 + 120 + 120 + 450 =
    // 3600 twips.
    qorctl::StdSais& s0 = Saisie(0);
    double largeur = s0.Left() + s0.Width() + Texte(0).Left();
    if (contientR(s0.Format())) largeur += TextWidth(QStringLiteral("R"));
    largeur += Texte(0).Left() + 450;
    // Two fields give 120 + 540 + 315 = 975, that is the second field's bottom (855) plus the top
    // margin again. One field gives 2 * 120 + 315 = 555.
    double interieur = m.second ? s0.Top() + Saisie(1).Top() + Saisie(1).Height() : 2 * s0.Top() + s0.Height();
    if (m.sens) interieur += Saisie(ChampSens).Height();
    // Height of the frame and title bar, added back because the sums above cover only the inside
    // of the window.
    const double bordure = Height() - ScaleHeight();
    // The width does not go below what the quit button needs: 1440 + 1260 + 90 = 2790 twips plus
    // the frame.
    Width(std::max(largeur, Bouton(BoutonQuitter).Left() + Bouton(BoutonQuitter).Width() + 90 + (Width() - ScaleWidth())));
    Height(bordure + interieur + PanelBouton.Height());
}

// Common end of the catch blocks: the suffix tells which handler failed, and the window unloads
// when GereErreur returns true.
void FrmSaisRech::piege(const QString& suffixe)
{
    if (core::GereErreur(QStringLiteral("Recherche") + suffixe)) forms::Unload(*this);
}

void FrmSaisRech::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(0);
    core::AfficheStatut(QString());
}

void FrmSaisRech::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmSaisRech::Saisie_GotFocus(int Index)
{
    (void)Index;
    core::AfficheStatut(m_modele.statut);
}

// Remembers the field that asked for help, since the account list answers later through
// FromQorListe, which has no field index. Kinds other than dates and accounts offer no help.
void FrmSaisRech::Saisie_Recherche(int Index)
{
    m_dernierChamp = Index;
    switch (TypeRech()) {
    case recherche::Dates:
        session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
        return;
    case recherche::Compte:
        lists::ChoixDansVue(*this, QStringLiteral("LPC"), true);
        return;
    default:
        return;
    }
}

void FrmSaisRech::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Other actions and other lists are ignored; the list name is compared without regard to case.
    if (indexBouton != session::ActionChoixListe || typeListe.compare(QLatin1String("LPC"), Qt::CaseInsensitive) != 0)
        return;
    // The identifier is read before the list is closed. Without a chosen row or a remembered
    // field, the list stays open and nothing is written.
    const vb::Variant id = liste.GetID();
    if (id.isNull() || m_dernierChamp < 0) return;
    liste.Ferme();
    Saisie(m_dernierChamp).Text(vb::CStr(id));
}

// Checks a field as it is left and decides whether Enter validates. Enter validates on the last
// field in use: field 0 for a single value, field 1 for a pair, the direction field when there is
// one.
void FrmSaisRech::Saisie_Sortie(int Index)
{
    // No check when the focus went to another window or to the quit button, so a bad value does
    // not hold back someone who is leaving.
    if (forms::Screen::ActiveForm() != this || forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
    try {
        if (qorctl::ErreurSaisie()) {
            qorctl::StdSais& s = Saisie(Index);
            // The value the field had on entry is restored before the message is shown, and the
            // return keeps Enter from validating.
            s.Text(s.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(s, texte);
            return;
        }
        m_dernierChamp = Index;
        // Enter validating: the click comes once the focus has moved, never inside its move.
        const bool entree = qorctl::KeyLostFocus() == forms::vbKeyReturn;
        const auto valide = [this] { core::SimuleClic(Bouton(BoutonValider)); };
        switch (Index) {
        case 0:
            if (!m_modele.second && entree) valide();
            return;
        case 1: {
            // The unused second field can still be reached; whatever was typed there is wiped so
            // that Bouton_Click does not send it.
            if (!m_modele.second) {
                Saisie(1).Text(QString());
                return;
            }
            // The pair is put in order before any validation, so the request receives the
            // corrected dates. The fields are rewritten only when OrdonneDates returns true.
            if (TypeRech() == recherche::Dates) {
                QString debut = Saisie(0).Text(), fin = Saisie(1).Text();
                if (OrdonneDates(debut, fin)) {
                    Saisie(0).Text(debut);
                    Saisie(1).Text(fin);
                }
            }
            if (!m_modele.sens && entree) valide();
            return;
        }
        case ChampSens:
            if (entree) valide();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"));
    }
}

// Any button other than validate abandons the request. The request is filled before the unload,
// because Form_Unload clears m_demande.
void FrmSaisRech::Bouton_Click(int Index)
{
    try {
        if (m_demande) {
            if (Index == BoutonValider)
                m_demande->Valide(Saisie(0).Text(), Saisie(1).Text(), Saisie(ChampSens).Text());
            else
                m_demande->Abandonne();
        }
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (BC)"));
    }
}

void FrmSaisRech::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

// Drops the Escape character so that the field does not receive it; the key itself goes through
// Form_KeyDown.
void FrmSaisRech::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// Only an unload asked by code goes through. Any other closing, such as the title bar's cross, is
// cancelled and replayed as the Escape key, so it follows the same path as the keyboard.
void FrmSaisRech::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    int touche = forms::vbKeyEscape;
    Form_KeyDown(touche, 0);
}

void FrmSaisRech::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Failing to store the position must not stop the closing, so the error is swallowed and the
    // cleanup below still runs.
    try {
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    m_dernierChamp = -1;
    // The request belongs to the opener and may disappear once the wait ends; the window must not
    // keep a pointer to it.
    m_demande = nullptr;
    core::FermeFenetre(*this);
}

namespace {

    // Opens the search window as a child of the active window and waits until it has closed.
    bool ouvreRecherche(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* d = dynamic_cast<DemandeRecherche*>(&logique);
        if (!d) return false;
        // Abandoned is the starting answer: it holds if the window fails to open or closes without
        // validation.
        d->Abandonne();
        // Taken before the new window is created and loaded, so that the caller is the parent.
        forms::Form* appelant = forms::Screen::ActiveForm();
        FrmSaisRech& f = forms::Nouvelle<FrmSaisRech>();
        // Must precede Load: Form_Load reads TypeRech, which is 0 without a request.
        f.demande(d);
        forms::Load(f);
        if (!core::OuvreFenetre(appelant, f)) {
            forms::Unload(f);
            return false;
        }
        core::AttendFermetureForm(QStringLiteral("FrmSaisRech"));
        // True means that the window was shown and has closed, even if the user gave up; the
        // outcome is in the request.
        return true;
    }

} // namespace

void enregistreFenetresRecherche()
{
    core::enregistreFenetre(QStringLiteral("FrmSaisRech"), ouvreRecherche);
}

} // namespace entry
