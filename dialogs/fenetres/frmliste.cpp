/*
 * Runs a modal pick list and reports the outcome through process-wide state, not through the
 * window, which is gone by the time the caller gets its answer. Entries wait in a member until
 * GetChoix loads the window, copies them into the list box and blocks on the modal call;
 * Bouton_Click records the choice and unloads. Deletions and changes of default go to the owner at
 * once, so leaving the window afterwards does not undo them. A flag fences the check box's changes
 * made by code, so that they are not taken for the user's.
 */
#include "dialogs/fenetres/frmliste.h"
#include "core/processus.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/infobulle.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace dialogs {

namespace {
    constexpr int kLargeurMin = 2940; // twips
    constexpr int kHauteurMin = 3195;
    constexpr int kMarge = 30;
    constexpr int kLongueurCle = 30; // the place is kept under the title's first 30 characters
    constexpr int kSupprimer = 2;

    // Read once the window is gone: the run time frees it after its unload.
    struct ChoixListe
    {
        int numero = 0; // 1-based, 0 none
        QString texte;
    };
    // A single record serves the pick lists of the process, so GetChoix must clear it before
    // showing and read it as soon as the modal call returns.
    ChoixListe& etatChoix()
    {
        return core::processus().etat<ChoixListe>();
    }
} // namespace

frmListe::frmListe()
    : forms::Form(QStringLiteral("frmListe"))
{
}

void frmListe::Construit()
{
    KeyPreview(true);
    Move(0, 0, kLargeurMin, kHauteurMin);
    Caption(QStringLiteral("Liste"));
    Liste.Move(120, 120, kLargeurMin - 240, 2000);
    Liste.DblClick = [this] { Bouton_Click(core::kValider); };
    Liste.Click = [this] { montreDefaut(); };
    Coche.Caption(QStringLiteral("Défaut"));
    Coche.Visible(false);
    Coche.Click = [this] { cocheClic(); };
    const char* legendes[] = { "&Quitter;Ech", "&Valider;F2", "&Suppr;F10" };
    for (int i : { core::kValider, core::kQuitter, kSupprimer }) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(0, 0, 900, 360);
    }
    Bouton(kSupprimer).Visible(false);
    Bouton(kSupprimer).Tag(QStringLiteral("Supprimer (Ctrl Suppr)"));
    Bouton(kSupprimer).ToolTipText(QStringLiteral("Supprimer (Ctrl Suppr)"));
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Bouton.lie(&forms::Control::MouseMove, [this](int Index, int, int, double, double) {
        if (core::InfoBulle* bulle = core::infoBulle()) bulle->Affiche(Bouton(Index));
    });
}

bool frmListe::active()
{
    return forms::Screen::ActiveForm() == this;
}

void frmListe::InitListe(ProprietaireChoixListe* proprietaire, const QString& titre, bool optionSuppression,
    bool optionCocheDefaut, const QString& titreCoche, int indexDefaut)
{
    m_proprietaire = proprietaire;
    m_titre = titre;
    m_suppression = optionSuppression;
    m_cocheDefaut = optionCocheDefaut;
    m_indexDefaut = qMax(0, indexDefaut);
    // The letter after the first & becomes the Alt key, in upper case to match key codes: in "Par
    // &défaut" the & is at 4, so the 'd' at 5 gives 'D'. With no &, or one at the very end, the
    // character stays null and Form_KeyDown ignores it.
    const int et = titreCoche.indexOf(u'&');
    m_accelerateur = et >= 0 && et + 1 < titreCoche.size() ? titreCoche.at(et + 1).toUpper() : QChar();
    if (!titreCoche.isEmpty()) Coche.Caption(titreCoche);
}

QString frmListe::cleplace() const
{
    return m_titre.left(kLongueurCle);
}

void frmListe::Form_Load()
{
    if (!m_titre.isEmpty()) {
        Caption(m_titre);
        core::RestaurePositionFiche(*this, cleplace());
    }
    Bouton(kSupprimer).Visible(m_suppression);
    Coche.Visible(m_cocheDefaut);
    if (core::InfoBulle* bulle = core::infoBulle()) bulle->MenuFenetre(this);
}

void frmListe::AddListe(const QString& item)
{
    m_items.append(item);
}

void frmListe::SetListIndex(int index)
{
    try {
        Liste.ListIndex(index);
    } catch (const vb::Erreur&) {
    }
}

int frmListe::GetChoix(const QString& titre, QString& choix)
{
    // Taking the entries and emptying m_items first means that nothing is left over for the next
    // call.
    const QStringList items = m_items;
    m_items.clear();
    etatChoix() = {};
    choix.clear();
    if (items.isEmpty()) return 0;
    // A title given to InitListe wins as the key of the saved place; this one only fills the gap.
    // It must be set before Load, since Form_Load restores the place from it.
    if (m_titre.isEmpty()) m_titre = titre;
    forms::Load(*this);
    Caption(titre);
    Liste.Clear();
    for (const QString& i : items)
        Liste.AddItem(i);
    if (Liste.ListIndex() < 0) Liste.ListIndex(0);
    if (titre.isEmpty()) core::CentreFenetre(*this);
    core::OuvreFenetre(forms::Screen::ActiveForm(), *this, nullptr, core::ModeModal);
    // From here on the members must not be touched, as the unload may have released the window;
    // only the process-wide record is read.
    choix = etatChoix().texte;
    return etatChoix().numero;
}

bool frmListe::Choisit(const QStringList& items, const QString& titre, QString& choix)
{
    frmListe& liste = forms::Nouvelle<frmListe>();
    for (const QString& i : items)
        liste.AddListe(i);
    return liste.GetChoix(titre, choix) > 0;
}

void frmListe::Form_Activate()
{
    core::AfficheStatut(QString());
    if (Liste.ListCount() > 0 && Liste.ListIndex() < 0) Liste.ListIndex(0);
    if (Liste.ListCount() > 0) Liste.SetFocus();
    montreDefaut();
}

void frmListe::Form_Resize()
{
    if (WindowState() != forms::vbNormal) return;
    if (Width() < kLargeurMin || Height() < kHauteurMin) {
        core::ecran().Bip();
        Width(qMax(Width(), double(kLargeurMin)));
        Height(qMax(Height(), double(kHauteurMin)));
        return;
    }
    const double haut = ScaleHeight() - kMarge - Bouton(core::kQuitter).Height();
    const double gauche = Liste.Left();
    Bouton(core::kQuitter).Move(gauche, haut);
    Bouton(core::kValider).Move(gauche + Bouton(core::kQuitter).Width() + 60, haut);
    Bouton(kSupprimer).Move(ScaleWidth() - gauche - Bouton(kSupprimer).Width(), haut);
    // The layout goes from the bottom up: buttons, then the check box if offered, and the list
    // takes what is left. With haut at 3000 and the box shown, bas is 2970, the box sits at 2715
    // and the list ends at 2685.
    double bas = haut - kMarge;
    if (m_cocheDefaut) {
        Coche.Move(gauche, bas - 255, ScaleWidth() - 2 * gauche, 255);
        bas = Coche.Top() - kMarge;
    }
    Liste.Move(gauche, Liste.Top(), qMax(0.0, ScaleWidth() - 2 * gauche), qMax(0.0, bas - Liste.Top()));
}

void frmListe::Bouton_Click(int Index)
{
    // A click that reaches the window while another one is in front (a box of its own) does nothing.
    if (!active() || !Bouton.existe(Index) || !Bouton(Index).Visible()) return;
    if (Index == kSupprimer) {
        supprime();
        return;
    }
    if (Index == core::kValider) {
        if (Liste.ListIndex() < 0) return;
        // The list counts from 0 and the result from 1, so that 0 can mean no choice: the third
        // entry, ListIndex 2, is recorded as 3.
        etatChoix() = { Liste.ListIndex() + 1, Liste.List(Liste.ListIndex()) };
    }
    forms::Unload(*this);
}

void frmListe::supprime()
{
    const int index = Liste.ListIndex();
    if (index < 0) return;
    if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression ?"), QStringLiteral("Suppression"),
            QStringLiteral("&Oui;+-&Non"))
        != 1) {
        Liste.SetFocus();
        return;
    }
    if (!m_proprietaire) return;
    // The owner is told first, while index still names the same entry on both sides; then the row
    // goes.
    m_proprietaire->FromListe(ActionListeSupprime, index);
    Liste.RemoveItem(index);
    // Removing the last entry closes the window with the record still cleared, so GetChoix returns
    // 0.
    if (Liste.ListCount() == 0) {
        forms::Unload(*this);
        return;
    }
    // The default follows its entry.
    if (index < m_indexDefaut) --m_indexDefaut;
    // Selects the entry that moved up into the gap, or else the new last one: deleting index 4 of
    // 5 entries leaves 4, so min(4, 3) selects 3.
    Liste.ListIndex(qMin(index, Liste.ListCount() - 1));
    montreDefaut();
}

void frmListe::montreDefaut()
{
    if (!m_cocheDefaut) return;
    // The flag makes cocheClic return at once if setting Value raises Click, so showing the state
    // does not call the owner.
    m_dansCoche = true;
    Coche.Value(Liste.ListIndex() >= 0 && Liste.ListIndex() == m_indexDefaut ? 1 : 0);
    m_dansCoche = false;
}

void frmListe::cocheClic()
{
    if (m_dansCoche || !m_proprietaire) return;
    if (!active()) {
        montreDefaut();
        return;
    }
    m_dansCoche = true;
    const int index = Liste.ListIndex();
    if (Coche.Value() == 1 && index >= 0) {
        m_indexDefaut = index;
        m_proprietaire->FromListe(ActionListeDefaut, index);
    } else {
        // The default is changed by ticking another entry, never by unticking one.
        Coche.Value(1);
    }
    m_dansCoche = false;
}

void frmListe::Form_KeyDown(int& KeyCode, int Shift)
{
    // Enter becomes F2, the key named in the validate button's caption, and goes on to GereTouches
    // below.
    if (KeyCode == forms::vbKeyReturn && Shift == 0) KeyCode = forms::vbKeyF2;
    if (KeyCode == forms::vbKeyDelete && Shift == forms::vbCtrlMask) {
        KeyCode = 0;
        Bouton_Click(kSupprimer);
        return;
    }
    if (KeyCode == forms::vbKeyEscape && Shift == 0) {
        KeyCode = 0;
        Bouton_Click(core::kQuitter);
        return;
    }
    if (Shift == forms::vbAltMask && m_cocheDefaut && !m_accelerateur.isNull()
        && KeyCode == m_accelerateur.unicode()) {
        KeyCode = 0;
        Coche.Value(Coche.Value() == 1 ? 0 : 1);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmListe::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmListe::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // A vb::Erreur while saving the place is swallowed so that FermeFenetre below still runs.
    try {
        m_proprietaire = nullptr;
        m_indexDefaut = 0;
        if (core::InfoBulle* bulle = core::infoBulle()) bulle->MenuFenetre(nullptr);
        if (!m_titre.isEmpty()) core::MemorisePositionFiche(*this, cleplace());
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
}

} // namespace dialogs
