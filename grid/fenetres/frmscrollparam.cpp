/*
 * Shows the complement's fields as rows of title, entry field and optional wording, and writes the
 * entered values back into the Complement that describes them. ouvreComplement builds the rows,
 * lends the grid callbacks into the window while it is modal, then withdraws them. CreeZones lays
 * the rows out; one index k serves the zone and its Texte, Saisie and Libelle controls. Entering
 * and leaving a field consult the host, which may change a zone's description or refuse a value.
 * m_enConstruction mutes those handlers while the code itself fills fields or waits for the host's
 * verdict.
 */
#include "grid/fenetres/frmscrollparam.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "grid/complement.h"
#include "grid/fenetres/frmlistechampsscroll.h"
#include "grid/listechamps.h"
#include "grid/colonne.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/qorctl/exports.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

#include <algorithm>

namespace grid {

namespace {

    // Layout sizes are in pixels, like the form's ScaleMode. LargeurMinimale is converted from
    // twips: at 15 twips per pixel, 3435 gives 229.
    constexpr int Marge = 8;
    constexpr int HauteurZone = 21;
    constexpr int HauteurBouton = 28;
    constexpr int LargeurBouton = 96;
    constexpr int CotePicture = 28;
    constexpr int LargeurMinimale = 3435 / forms::Screen::TwipsPerPixelX;
    constexpr int ImageAjout = 7; // "Insérer ligne"
    constexpr int ImageRetrait = 6; // "Supprimer ligne"
    // The codes of EvenementDansComplement.
    constexpr int EvenementChange = 2;
    constexpr int EvenementToucheBas = 4;
    constexpr int EvenementTouche = 8;
    constexpr int EvenementToucheHaut = 16;
    constexpr int EvenementRecherche = 32;

    QString texteAffichable(const vb::Variant& v);

} // namespace

// Builds the window over the complement, opens it modally centred over the host and lets the
// grid reach its zones while it is shown.
bool ouvreComplement(core::LogiqueFenetre& logique, core::ModeOuverture)
{
    // False means that no window was shown: wrong kind of logic, or zones that could not be built.
    // True only means that the window has closed; whether it was validated with changes is read in
    // modifie and donnees.
    auto* c = dynamic_cast<Complement*>(&logique);
    if (!c) return false;
    FrmScrollParam& f = forms::Nouvelle<FrmScrollParam>();
    f.complement(*c);
    forms::Load(f);
    if (!f.CreeZones()) {
        forms::Unload(f);
        return false;
    }
    forms::Form* hote = forms::Screen::ActiveForm();
    f.m_hote = hote;
    if (hote) {
        // Positions are in twips and held at zero or more. With a host at 0, 4000 wide, and a
        // window 5000 wide, centring gives -500, which becomes 0.
        f.Move(std::max(0.0, hote->Left() + (hote->Width() - f.Width()) / 2),
            std::max(0.0, hote->Top() + (hote->Height() - f.Height()) / 2));
    }
    // These callbacks hold a reference to the window, so they are valid only until it is unloaded;
    // they are reset below before that happens.
    c->lisZone = [&f](const QString& id) { return f.lisZone(id); };
    c->ecritZone = [&f](const QString& id, const vb::Variant& v) { return f.ecritZone(id, v); };
    c->zoneCourante = [&f] {
        // The index may be unset, or too high after fields were removed and the rows rebuilt,
        // hence the range test and the empty identifier.
        const int k = f.m_zoneCourante;
        return k >= 0 && k < f.m_complement->zones.size() ? f.m_complement->zones[k].identifiant : QString();
    };
    c->curColonne = [&f](const QString& id) { return f.curColonne(id); };
    c->valide = [&f] { f.Bouton_Click(1); };
    core::OuvreFenetre(hote, f, nullptr, core::ModeModal);
    c->lisZone = nullptr;
    c->ecritZone = nullptr;
    c->zoneCourante = nullptr;
    c->curColonne = nullptr;
    c->valide = nullptr;
    forms::Unload(f);
    return true;
}

namespace {

    QString texteAffichable(const vb::Variant& v)
    {
        // A null, empty or unconvertible value shows as a blank field instead of raising an error
        // while the rows are being filled.
        if (v.isNull() || v.isEmpty()) return {};
        try {
            return vb::CStr(v);
        } catch (const vb::Erreur&) {
            return {};
        }
    }

} // namespace

void enregistreFenetres()
{
    enregistreListeChamps();
    core::enregistreFenetre(QStringLiteral("FrmScrollParam"), ouvreComplement);
}

FrmScrollParam::FrmScrollParam()
    : Form(QStringLiteral("FrmScrollParam"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void FrmScrollParam::Construit()
{
    Caption(QStringLiteral("Complément"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    ScaleMode(forms::vbPixels);
    const char* legendes[] = { "&Quitter;Esc", "&Valider;F2", "", "" };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
    }
    // Zone 0, its title and its label are the design's; the others are loaded as copies.
    Texte.cree(0).Visible(false);
    Saisie.cree(0).Visible(false);
    Libelle.cree(0).Visible(false);
    Bouton(2).Image(ImageAjout);
    Bouton(2).ToolTipText(QStringLiteral("Ajouter des champs"));
    Bouton(3).Image(ImageRetrait);
    Bouton(3).ToolTipText(QStringLiteral("Retirer des champs"));
    // The host hears of the change before the zones are reconfigured, so a description it alters
    // in response can be picked up at once. Nothing here clears m_zoneModifiee, so typing the old
    // value back still counts as a change.
    Saisie.lie(&qorctl::StdSais::Change, [this](int) {
        if (m_enConstruction || !m_complement) return;
        m_zoneModifiee = true;
        evenementHote(EvenementChange, 0, 0);
        reconfigure();
    });
    // The keys and the search request of the zones go to the host too.
    Saisie.lie(&forms::Control::KeyDown, [this](int, int& KeyCode, int Shift) {
        // The key code is handed over by copy: the host can react to the key but cannot cancel or
        // replace it.
        evenementHote(EvenementToucheBas, KeyCode, Shift);
    });
    Saisie.lie(&forms::Control::KeyPress, [this](int, int& KeyAscii) { evenementHote(EvenementTouche, KeyAscii, 0); });
    Saisie.lie(&forms::Control::KeyUp, [this](int, int& KeyCode, int Shift) {
        evenementHote(EvenementToucheHaut, KeyCode, Shift);
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int bouton) {
        m_zoneCourante = Index;
        evenementHote(EvenementRecherche, bouton, 0);
        // The flag makes the next entry into a zone skip the host, and the next accepted exit
        // treat the value as changed even if its text is the same; that exit clears it.
        m_rechercheFaite = true;
    });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { entreeZone(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { sortieZone(Index); });
}

bool FrmScrollParam::CreeZones()
{
    m_enConstruction = true;
    // Row 0 is the model for the others and is kept. Each array is tested separately because a
    // wording control exists only for the zones that ask for one.
    for (int k = Saisie.UBound(); k >= 1; --k) {
        if (Libelle.existe(k)) Libelle.Unload(k);
        if (Saisie.existe(k)) Saisie.Unload(k);
        if (Texte.existe(k)) Texte.Unload(k);
    }
    // The previous layout may have shown row 0's wording, and the new zone 0 may have none.
    Libelle(0).Visible(false);
    if (!m_complement->construit()) {
        core::MsgBoite(m_complement->message, QStringLiteral("Complément"));
        m_enConstruction = false;
        return false;
    }
    const auto& zones = m_complement->zones;
    // Two passes are needed: the fields start to the right of the widest title, which is known
    // only once all the titles are measured.
    int largeurTitres = 0;
    for (int k = 0; k < zones.size(); ++k) {
        const ZoneComplement& z = zones[k];
        qorctl::StdLabel& t = k == 0 ? Texte(0) : Texte.Load(k);
        t.Caption(z.titre);
        largeurTitres = std::max(largeurTitres, static_cast<int>(TextWidth(z.titre)) + 2);
        qorctl::StdSais& s = k == 0 ? Saisie(0) : Saisie.Load(k);
        // Type and format are set before the value, so the value enters a field already configured
        // for it.
        configure(k);
        s.TabIndex(k);
        // A missing number goes in as blank text, which keeps it distinct from zero; valeurZone
        // makes the same distinction when reading.
        if (z.typeChamp == types::Nombre && !z.valeur.isNull() && !z.valeur.isEmpty())
            s.ValeurNum(vb::CDbl(z.valeur));
        else
            s.Text(texteAffichable(z.valeur));
        if (z.libelle && k > 0) Libelle.Load(k);
        // The wording is looked up from the field's current value, so this comes after the value
        // is set and the control loaded.
        if (z.libelle) libelle(k);
    }
    int droite = 0;
    for (int k = 0; k < zones.size(); ++k) {
        const ZoneComplement& z = zones[k];
        // Rows are 22 pixels apart: zone 2 starts at 8 + 2 * 22 = 52.
        const int haut = Marge + k * (HauteurZone + 1);
        Texte(k).Move(Marge, haut + 3, largeurTitres, HauteurZone - 3);
        Texte(k).Visible(true);
        // A positive width is taken as given; otherwise the sample text is measured and the
        // supplement added.
        const int largeur = z.largeur > 0 ? z.largeur : static_cast<int>(TextWidth(z.echantillon)) + z.supplement;
        const int gauche = Marge + largeurTitres + 2;
        Saisie(k).Move(gauche, haut, largeur, HauteurZone);
        Saisie(k).Visible(true);
        droite = std::max(droite, gauche + largeur);
        if (z.libelle) {
            Libelle(k).Move(gauche + largeur + 1, haut + 3, 120, HauteurZone - 3);
            Libelle(k).Visible(true);
            droite = std::max(droite, gauche + largeur + 121);
        }
    }
    const bool valideSeul = m_complement->valideSeul();
    const int basZones = Marge + static_cast<int>(zones.size()) * (HauteurZone + 1);
    // The widest need wins. The button row alone asks for 2 * 96 + 3 * 8 + 2 * 28 = 272 pixels, so
    // zones ending at 200, which need 218, leave the width at 272.
    const int largeurInterieure = std::max({ droite + Marge + 10, LargeurMinimale - 8, 2 * LargeurBouton + 3 * Marge + 2 * CotePicture });
    const int hautBoutons = basZones + 10;
    Bouton(0).Move(Marge, hautBoutons, LargeurBouton, HauteurBouton);
    // When validating is the only choice, this button takes the place of the hidden Quitter.
    Bouton(1).Move(valideSeul ? Marge : Marge + LargeurBouton + 6, hautBoutons, LargeurBouton, HauteurBouton);
    Bouton(3).Move(largeurInterieure - 5 - CotePicture, hautBoutons, CotePicture, HauteurBouton);
    Bouton(2).Move(largeurInterieure - 5 - 2 * CotePicture, hautBoutons, CotePicture, HauteurBouton);
    Bouton(0).Visible(!valideSeul);
    const bool boutons = m_complement->boutonsVisibles();
    Bouton(2).Visible(boutons);
    Bouton(3).Visible(boutons);
    Bouton(2).Enabled(m_complement->ajoutPossible());
    Bouton(3).Enabled(m_complement->retraitPossible());
    // Width and Height count the frame in twips, while the scale sizes are the interior in pixels.
    // The difference is the frame, added back so that the interior gets the computed size: 4600
    // twips outside and 300 pixels inside, at 15 twips per pixel, leave 100.
    const int cadreL = static_cast<int>(Width()) - static_cast<int>(ScaleWidth()) * forms::Screen::TwipsPerPixelX;
    const int cadreH = static_cast<int>(Height()) - static_cast<int>(ScaleHeight()) * forms::Screen::TwipsPerPixelY;
    Width(largeurInterieure * forms::Screen::TwipsPerPixelX + cadreL);
    Height((hautBoutons + HauteurBouton + Marge) * forms::Screen::TwipsPerPixelY + cadreH);
    m_enConstruction = false;
    return true;
}

void FrmScrollParam::Form_Activate()
{
    // The window can be activated again, for instance after the field list closes; the focus must
    // not jump back to the first zone then.
    if (m_activationFaite) return;
    m_activationFaite = true;
    const int k = m_complement ? m_complement->premiereZone : -1;
    if (k >= 0 && Saisie.existe(k) && Saisie(k).Enabled() && Saisie(k).Visible()) Saisie(k).SetFocus();
}

void FrmScrollParam::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmScrollParam::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmScrollParam::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    // The close box acts as Quitter, or as Valider when Quitter is hidden. The unload itself is
    // left to ouvreComplement.
    Bouton_Click(Bouton(0).Visible() ? 0 : 1);
}

// ---------------------------------------------------------------- the zones and the host

int FrmScrollParam::zone(const QString& identifiant) const
{
    // Identifiers match without regard to case, and a zone counts only if its field is loaded, so
    // callers can use the index on Saisie directly. -1 means not found.
    if (!m_complement) return -1;
    for (int k = 0; k < m_complement->zones.size(); ++k)
        if (m_complement->zones[k].identifiant.compare(identifiant, Qt::CaseInsensitive) == 0 && Saisie.existe(k)) return k;
    return -1;
}

vb::Variant FrmScrollParam::valeurZone(int k) const
{
    const qorctl::StdSais& s = Saisie(k);
    // A blank numeric field is returned as text, not as 0.
    if (m_complement->zones[k].typeChamp == types::Nombre && !s.Text().trimmed().isEmpty()) return s.ValeurNum();
    return s.Text();
}

vb::Variant FrmScrollParam::lisZone(const QString& identifiant) const
{
    const int k = zone(identifiant);
    if (k >= 0) return valeurZone(k);
    // An identifier without a row is looked for in the complement's own parallel lists; an unknown
    // one yields an empty string.
    const int i = m_complement->identifiants.indexOf(identifiant);
    return i >= 0 ? m_complement->valeurs[i] : vb::Variant(QString());
}

bool FrmScrollParam::ecritZone(const QString& identifiant, const vb::Variant& valeur)
{
    const int k = zone(identifiant);
    if (k < 0) return false;
    // The flag is restored, not cleared: the host may write a zone while sortieZone is waiting for
    // its answer, and the muting must last until that call ends.
    const bool avant = m_enConstruction;
    m_enConstruction = true;
    if (m_complement->zones[k].typeChamp == types::Nombre && !valeur.isNull() && !valeur.isEmpty())
        Saisie(k).ValeurNum(vb::CDbl(valeur));
    else
        Saisie(k).Text(texteAffichable(valeur));
    m_enConstruction = avant;
    // Set by hand, since the muted Change handler does not do it.
    m_zoneModifiee = true;
    return true;
}

void FrmScrollParam::configure(int k)
{
    const ZoneComplement& z = m_complement->zones[k];
    qorctl::StdSais& s = Saisie(k);
    s.TypeChamp(z.typeChamp);
    // Param and Format exclude each other: the unused one is emptied first, so no setting from an
    // earlier description lingers.
    if (!z.param.isEmpty()) {
        s.Format(QString());
        s.Param(z.param);
    } else {
        s.Param(QString());
        s.Format(z.format);
    }
    s.Enabled(z.saisissable);
    s.TabStop(z.saisissable);
}

void FrmScrollParam::reconfigure()
{
    for (int k = 0; k < m_complement->zones.size() && Saisie.existe(k); ++k) {
        if (!m_complement->reconfigure(k)) continue;
        // The zone's edit is suspended while its description changes, then resumed.
        Saisie(k).Message(qorctl::MsgSaisieTerminee);
        configure(k);
        Saisie(k).Message(qorctl::MsgSaisieMaintenue);
    }
}

bool FrmScrollParam::curColonne(const QString& identifiant)
{
    const int k = zone(identifiant);
    if (k < 0) return false;
    if (Saisie(k).Enabled() && Saisie(k).Visible()) Saisie(k).SetFocus();
    // True means the zone exists, even if it is disabled or hidden and could not take the focus.
    return true;
}

void FrmScrollParam::libelle(int k)
{
    if (!Libelle.existe(k) || !m_complement->hote) return;
    QString t;
    try {
        // If the host raises an error, t stays empty and the old wording is erased instead of
        // standing beside a value it does not describe.
        t = m_complement->hote->GetLibelle(m_complement->cleLibelle(k), valeurZone(k));
    } catch (const vb::Erreur&) {
    }
    Libelle(k).Caption(t);
}

// An absent member or an error of the host is ignored.
void FrmScrollParam::evenementHote(int code, int a, int b)
{
    if (m_enConstruction || !m_complement || !m_complement->hote) return;
    try {
        m_complement->hote->EvenementDansComplement(m_complement->nomScroll, code, a, b);
    } catch (const vb::Erreur&) {
    }
}

void FrmScrollParam::entreeZone(int k)
{
    // Recorded before the muting test on purpose: sortieZone reads it to learn that the focus
    // moved while entries were muted.
    m_derniereZone = k;
    if (m_enConstruction || !m_complement || forms::Screen::ActiveForm() != this) return;
    m_zoneCourante = k;
    // After a search the zone gets the focus back without calling the host.
    if (m_rechercheFaite) return;
    // Kept before the host is called, as the reference for detecting a change and the value to
    // restore on refusal. The return above leaves it alone after a search, so the value found is
    // compared with the one from before.
    m_valeurEntree = Saisie(k).Text();
    ZoneComplement& z = m_complement->zones[k];
    if ((m_complement->style & style::FormatParCellule) && m_complement->hote && z.colonne) {
        // The host may describe the column anew for this line.
        int ligne = m_complement->ligne;
        try {
            m_complement->hote->SetFormatCol(m_complement->nomScroll, ligne, *z.colonne);
        } catch (const vb::Erreur&) {
            core::GereErreur(Caption() + QStringLiteral(" (GF)"));
        }
        reconfigure();
    }
    if ((m_complement->style & style::CelluleGotFocus) && m_complement->hote) {
        try {
            m_complement->hote->CelluleGotFocus(m_complement->nomScroll);
        } catch (const vb::Erreur&) {
            core::GereErreur(Caption() + QStringLiteral(" (GF)"));
        }
    }
}

void FrmScrollParam::sortieZone(int k)
{
    if (m_enConstruction || !m_complement) return;
    qorctl::StdSais& s = Saisie(k);
    // An invalid entry goes back to the value the field had on receiving the focus; the host is
    // not consulted and nothing is retained.
    if (qorctl::ErreurSaisie()) {
        QString t = s.GetMessageErreur();
        core::MsgErreurSaisie(s, t);
        s.Text(s.ValeurGotFocus());
        return;
    }
    if ((m_complement->style & style::CelluleLostFocus) && m_complement->hote) {
        // Focus and change events raised while the host answers are muted. Going from zone 1 to
        // zone 3, an entry into 3 during the call only records 3 in m_derniereZone, and its real
        // entry is run afterwards.
        m_enConstruction = true;
        m_derniereZone = k;
        // -1 stands for acceptance, so a host that raises an error does not hold the user in the
        // zone.
        int reponse = -1;
        try {
            reponse = m_complement->hote->CelluleLostFocus(m_complement->nomScroll);
        } catch (const vb::Erreur&) {
            core::GereErreur(Caption() + QStringLiteral(" (LF)"));
        }
        m_enConstruction = false;
        // The focus reached another zone while the host answered: that zone's entry runs now.
        if (m_derniereZone != k && m_derniereZone >= 0 && Saisie.existe(m_derniereZone)) entreeZone(m_derniereZone);
        if (reponse != -1) {
            // The host refuses the value: the zone gets back what it held and the focus.
            s.Text(m_valeurEntree);
            s.GardeFocus();
            core::DonneFocus(s);
            return;
        }
    }
    if (m_rechercheFaite || s.Text() != m_valeurEntree) {
        m_rechercheFaite = false;
        m_zoneModifiee = true;
        if (m_complement->zones[k].libelle) libelle(k);
    }
    m_complement->retiens(m_complement->zones[k].identifiant, valeurZone(k));
    reconfigure();
}

void FrmScrollParam::retientValeurs()
{
    // Also needed on validation, since the zone holding the focus may not have gone through its
    // exit yet. The loop stops at the first missing field, as after a failed rebuild that unloaded
    // the rows.
    auto& c = *m_complement;
    for (int k = 0; k < c.zones.size() && Saisie.existe(k); ++k) {
        const vb::Variant v = valeurZone(k);
        c.zones[k].valeur = v;
        c.retiens(c.zones[k].identifiant, v);
    }
}

void FrmScrollParam::ferme()
{
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
    // Hiding a modal window hands control back to ouvreComplement, which then unloads it.
    Hide();
}

void FrmScrollParam::changeChamps(bool dansComplement)
{
    // What was typed is saved first because CreeZones unloads the fields. The titles follow the
    // order of candidats, so the chosen indexes refer to that same list; cancelling leaves the
    // rows untouched.
    retientValeurs();
    QStringList titres;
    for (const auto& col : m_complement->candidats(dansComplement)) titres.append(col->TitreLong);
    const auto choix = ChoisitChamps(titres);
    if (!choix || !m_complement->change(dansComplement, *choix)) return;
    // After a failed rebuild no usable rows remain, so the window closes by whichever button is on
    // offer.
    if (!CreeZones()) {
        Bouton_Click(Bouton(0).Visible() ? 0 : 1);
        return;
    }
    const int k = m_complement->premiereZone;
    if (k >= 0 && Saisie(k).Enabled() && Saisie(k).Visible()) Saisie(k).SetFocus();
}

void FrmScrollParam::Bouton_Click(int Index)
{
    if (!m_complement) return;
    try {
        switch (Index) {
        case 0:
            m_complement->modifie = false;
            ferme();
            break;
        case 1:
            // The fields are copied into the zones first, because donnees is filled from there.
            // One edited zone is enough to send them all: with three zones and one change, three
            // pairs go out; with no change, none.
            retientValeurs();
            m_complement->modifie = m_zoneModifiee;
            m_complement->donnees.clear();
            if (m_zoneModifiee)
                for (const ZoneComplement& z : m_complement->zones) m_complement->donnees.append({ z.identifiant, z.valeur });
            ferme();
            break;
        case 2: changeChamps(false); break;
        case 3: changeChamps(true); break;
        default: break;
        }
    } catch (const vb::Erreur&) {
        // The window closes even after an error, so that the modal opening can return to its
        // caller.
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
        ferme();
    }
}

} // namespace grid
