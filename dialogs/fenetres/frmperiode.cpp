/*
 * Offers named periods beside a pair of date fields and writes the chosen period's dates into
 * them; a second, modal window defines one period. Affiche takes the pair, its combo, group and
 * owner form from the registration, fills the list and places the pop-up. Row 0 is the calendar
 * and carries order 0, while the other rows carry their period's order, which the edit, delete and
 * move actions use. Keys and the menu lead to ExecuteActionPeriode. Unloading the pop-up clears
 * its pointers, so whatever is needed afterwards must be copied first. The definition window
 * leaves its outcome in process state, where the pop-up reads it.
 */
#include "dialogs/fenetres/frmperiode.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmcalendrier.h"
#include "dialogs/fenetres/frmpopupmenu.h"
#include "dialogs/menus.h"
#include "dialogs/periodeformule.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"

#include <QWidget>

namespace dialogs {

namespace {
    const QString Calendrier = QStringLiteral("Calendrier");
    // In pixels, like the list's coordinates: it sizes the pop-up and places the menu opened from
    // the keyboard.
    constexpr int HauteurLigne = 13;

    // The field of the pair that comes first in the tab order, then the other.
    std::pair<qorctl::StdSais*, qorctl::StdSais*> dansLOrdre(qorctl::StdSais* a, qorctl::StdSais* b)
    {
        // Swaps only when both fields exist. A lone field keeps its place in the pair, so either
        // side of the result can be null.
        if (a && b && b->TabIndex() < a->TabIndex()) return { b, a };
        return { a, b };
    }
} // namespace

FrmPeriode::FrmPeriode()
    : forms::Form(QStringLiteral("FrmPeriode"))
{
}

void FrmPeriode::Construit()
{
    BorderStyle(forms::vbBSNone);
    KeyPreview(true);
    // Inside the window coordinates are pixels, while the window itself is moved in twips; place()
    // converts between the two.
    ScaleMode(forms::vbPixels);
    lstParam.DblClick = [this] { ChoisitPeriode(); };
    lstParam.MouseDown = [this](int Button, int, double X, double Y) {
        if (Button != forms::vbLeftButton) menu(int(X), int(Y));
    };
}

void FrmPeriode::Affiche(const core::EnregistrementPeriode& e)
{
    // The registered field may be either end of the pair, so start and end are sorted out here;
    // the other one is null when the field stands alone.
    m_du = e.estDebut ? e.champ : e.paire;
    m_au = e.estDebut ? e.paire : e.champ;
    m_combo = e.combo;
    m_groupe = e.parametres;
    m_proprietaire = e.champ ? &e.champ->Parent() : nullptr;
    forms::Load(*this);
    // Shown beside the field without taking the activation, and kept above the other windows.
    SansActivation();
    PremierPlan();
    remplit();
    // Preselects the period named in the combo, ignoring case and outer spaces. Row 0, the
    // calendar, stays selected when the combo is empty or names no listed period.
    const QString choisi = m_combo.Text().trimmed();
    lstParam.ListIndex(0);
    for (int i = 1; i < lstParam.ListCount(); ++i)
        if (!choisi.isEmpty() && lstParam.List(i).trimmed().compare(choisi, Qt::CaseInsensitive) == 0) lstParam.ListIndex(i);
    // After remplit, since the height depends on the number of rows.
    place();
    Show();
}

void FrmPeriode::remplit()
{
    lstParam.Clear();
    lstParam.AddItem(Calendrier);
    lstParam.ItemData(0, 0);
    for (const PeriodeNommee& p : PeriodesDuGroupe(m_groupe)) {
        lstParam.AddItem(p.nom);
        // NewIndex is the row AddItem has just filled, so the order lands on the same row as its
        // name.
        lstParam.ItemData(lstParam.NewIndex(), p.ordre);
    }
}

void FrmPeriode::place()
{
    // Beside the reference field (the one further right), else under it.
    qorctl::StdSais* reference = m_du;
    if (m_au && (!reference || m_au->Left() > reference->Left())) reference = m_au;
    // In twips, 15 to the pixel: 5 rows give (13 * 5 + 8) * 15 = 1095.
    const double hauteur = (HauteurLigne * std::max(1, lstParam.ListCount()) + 8) * 15.0;
    const double largeur = 2400;
    double gauche = 0, haut = 0;
    if (reference && m_proprietaire) {
        const double x = m_proprietaire->Left() + reference->Left() + reference->Width();
        const double y = m_proprietaire->Top() + reference->Top();
        // On a screen 28800 twips wide, a field ending at 26000 leaves room for the 2400 of the
        // pop-up; one ending at 27000 does not, and the pop-up goes below it.
        if (x + largeur <= forms::Screen::Width()) {
            gauche = x;
            haut = y;
            // Too low on the screen: the pop-up's bottom is lined up with the field's, without
            // going above the top of the screen.
            if (haut + hauteur > forms::Screen::Height())
                haut = std::max(0.0, y + reference->Height() - hauteur);
        } else {
            gauche = m_proprietaire->Left() + reference->Left();
            haut = y + reference->Height();
            // No room below either, so it goes above the field, again no higher than the top of
            // the screen.
            if (haut + hauteur > forms::Screen::Height()) haut = std::max(0.0, y - hauteur);
        }
    }
    Move(gauche, haut, largeur, hauteur);
    lstParam.Move(0, 0, largeur / 15, hauteur / 15);
}

int FrmPeriode::ordreSelectionne() const
{
    const int i = lstParam.ListIndex();
    // 0 stands for the calendar row and for no selection alike, which callers treat as "no period
    // here".
    return i <= 0 ? 0 : static_cast<int>(lstParam.ItemData(i));
}

void FrmPeriode::rendFocus()
{
    if (m_proprietaire && m_proprietaire->Loaded()) m_proprietaire->SetFocus();
}

void FrmPeriode::ChoisitPeriode()
{
    const int i = lstParam.ListIndex();
    if (i < 0) return;
    if (i == 0) {
        ExecuteActionPeriode(6);
        return;
    }
    const QString formule = FormulePeriodeNommee(m_groupe, lstParam.List(i));
    const QString format = m_du ? core::FormatChampDate(*m_du) : QString();
    // The cast gives null when the owner form is not a period source, or when there is no owner.
    const DatesFormule dates = EvalueFormule(
        formule, vb::versQDate(vb::Date()), format, dynamic_cast<core::SourcePeriode*>(m_proprietaire));
    // A message does not end the work: dates that come with it are still written below.
    if (!dates.message.isEmpty()) core::MsgBoite(dates.message, dates.titre);
    if (dates.change && m_du) {
        if (!m_au) {
            // A field on its own receives the start date only.
            m_du->Text(TexteDateChamp(dates.debut, format));
        } else {
            // The start date goes to the field reached first by Tab, even if the pair was
            // registered the other way round.
            auto [premier, second] = dansLOrdre(m_du, m_au);
            premier->Text(TexteDateChamp(dates.debut, format));
            second->Text(TexteDateChamp(dates.fin, format));
        }
        m_combo.Text(lstParam.List(i));
    }
    // Before the unload, which forgets the owner form.
    rendFocus();
    forms::Unload(*this);
}

void FrmPeriode::menu(int x, int y)
{
    const MenuDecrit description = LitMenu(XmlMenu(QStringLiteral("MenuPeriode")));
    qorcmn::QorPopupMenu m;
    RemplitMenu(m, description);
    // The menu is placed in screen coordinates, while x and y are relative to the pop-up.
    const QPoint p = widget() ? widget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    const QString cle = m.Execute(p.x(), p.y(), widget());
    // A key that matches no element, or an element without a positive code, does nothing.
    if (const ElementMenu* e = description.element(cle); e && e->code > 0) ExecuteActionPeriode(e->code);
    // The action may have closed the pop-up, as the calendar does, so it is tested before the
    // focus returns to the list.
    if (Loaded() && Visible()) lstParam.SetFocus();
}

void FrmPeriode::ExecuteActionPeriode(int action)
{
    // Row and order are read once, before a dialog opens, and serve for the rest of the action.
    const int index = lstParam.ListIndex();
    const int ordre = ordreSelectionne();
    auto bip = [] { core::ecran().Bip(); };
    switch (action) {
    case 1:
    case 2: {
        if (action == 2 && ordre == 0) {
            bip();
            return;
        }
        FrmPeriodeParam& param = forms::Nouvelle<FrmPeriodeParam>();
        // Order 0 asks for a new period; another order loads that period for editing.
        param.setLocales(m_groupe, action == 2 ? ordre : 0);
        forms::Load(param);
        core::OuvreFenetre(this, param, nullptr, core::ModeModal);
        // The window is gone once closed: its outcome stays behind it.
        const FrmPeriodeParam::Issue issue = FrmPeriodeParam::DerniereIssue();
        // Closed without saving: the list stays as it was.
        if (!issue.resultat) return;
        const int nouvelOrdre = issue.ordre;
        const QString nom = issue.nom;
        if (action == 1) {
            lstParam.AddItem(nom);
            lstParam.ItemData(lstParam.NewIndex(), nouvelOrdre);
            lstParam.ListIndex(lstParam.NewIndex());
            // One more row makes the pop-up taller, so it may have to move to stay on the screen.
            place();
        } else {
            lstParam.List(index, nom);
        }
        return;
    }
    case 3: {
        if (ordre == 0) {
            bip();
            return;
        }
        const QString nom = lstParam.List(index);
        // MsgBoite numbers its buttons from 1: only "&Oui" goes on to delete.
        if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression du paramètrage@") + nom + QStringLiteral("?"),
                QStringLiteral("Suppression"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return;
        // The combo must not go on naming a period that is about to disappear.
        if (m_combo && m_combo.Text() == nom) m_combo.Text(QString());
        SupprimePeriodeNommee(m_groupe, ordre);
        lstParam.RemoveItem(index);
        // A row with a nonzero order is at least row 1, so the row above exists, if only the
        // calendar.
        lstParam.ListIndex(index - 1);
        place();
        return;
    }
    case 4:
    case 5: {
        const int voisin = action == 4 ? index - 1 : index + 1;
        // Row 0 never takes part in a move. With 4 rows, row 1 cannot go up (neighbour 0) and row
        // 3 cannot go down (neighbour 4).
        if (ordre == 0 || voisin < 1 || voisin >= lstParam.ListCount()) {
            bip();
            return;
        }
        EchangePeriodesNommees(m_groupe, ordre, static_cast<int>(lstParam.ItemData(voisin)));
        const QString texte = lstParam.List(index);
        // Only the names change rows; the orders stay put. If rows 2 and 3 hold orders 5 and 8,
        // moving row 3 up leaves 5 on row 2, now beside the name that came from row 3.
        lstParam.List(index, lstParam.List(voisin));
        lstParam.List(voisin, texte);
        lstParam.ListIndex(voisin);
        return;
    }
    case 6: {
        // Fields and owner are copied to locals because the unload below resets the members
        // through Form_Unload.
        auto [premier, second] = dansLOrdre(m_du, m_au);
        forms::Form* proprietaire = m_proprietaire;
        forms::Unload(*this);
        forms::Instance<frmCalendrier>().PopupCalendrier(proprietaire, premier, second);
        return;
    }
    default:
        return;
    }
}

void FrmPeriode::Form_KeyDown(int& KeyCode, int Shift)
{
    const bool ctrl = (Shift & forms::vbCtrlMask) != 0;
    const int code = KeyCode;
    // Cleared first and given back only for keys not handled here, so the list does not react to a
    // key that has already acted. Plain Up and Down are given back and move the selection.
    KeyCode = 0;
    switch (code) {
    case forms::vbKeyReturn:
        ChoisitPeriode();
        break;
    case forms::vbKeyEscape:
        rendFocus();
        forms::Unload(*this);
        break;
    case forms::vbKeySpace:
        // Just under the selected row: row 2 gives 13 * 3 = 39 pixels.
        menu(50, HauteurLigne * (lstParam.ListIndex() + 1));
        break;
    case forms::vbKeyInsert:
        ExecuteActionPeriode(1);
        break;
    case forms::vbKeyDelete:
        ExecuteActionPeriode(3);
        break;
    case forms::vbKeyUp:
    case forms::vbKeyDown:
        if (ctrl)
            ExecuteActionPeriode(code == forms::vbKeyUp ? 4 : 5);
        else KeyCode = code;
        break;
    default:
        KeyCode = code;
        break;
    }
}

void FrmPeriode::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The fields and the owner belong to another window, so no pointer to them is kept once the
    // pop-up is unloaded.
    m_du = m_au = nullptr;
    m_combo = {};
    m_proprietaire = nullptr;
}

// ---------------------------------------------------------------- FrmPeriodeParam

FrmPeriodeParam::FrmPeriodeParam()
    : forms::Form(QStringLiteral("FrmPeriodeParam"))
{
}

namespace {
    struct EmplacementIssue
    {
        FrmPeriodeParam::Issue valeur {};
    };
    // Returned by reference, so the window writes its outcome in place; it lives in the process
    // state and outlasts the window.
    FrmPeriodeParam::Issue& issuePeriodeParam() { return core::processus().etat<EmplacementIssue>().valeur; }
} // namespace

FrmPeriodeParam::Issue FrmPeriodeParam::DerniereIssue()
{
    return issuePeriodeParam();
}

// To be called before the window is loaded, as Form_Load reads the order. The stored outcome is
// reset too, otherwise quitting would hand the caller the result of an earlier save.
void FrmPeriodeParam::setLocales(const QString& groupe, int ordre)
{
    m_groupe = groupe;
    m_ordre = ordre;
    m_resultat = false;
    issuePeriodeParam() = {};
}

void FrmPeriodeParam::Construit()
{
    Caption(QStringLiteral("Définition du Filtre"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2100);
    const char* libelles[] = { "Nom:", "Filtre:" };
    const char* formats[] = { "A20", "A255" };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdLabel& t = Texte.cree(i);
        t.Caption(QString::fromLatin1(libelles[i]));
        // Each row is 420 twips below the last: labels at 180 and 600, entries at 150 and 570.
        t.Move(120, 180 + i * 420, 900, 300);
        qorctl::StdSais& s = Saisie.cree(i);
        s.Format(QString::fromLatin1(formats[i]));
        s.Move(1080, 150 + i * 420, 4080, 330);
    }
    const char* boutons[] = { "&Quitter;Ech", "&Valider;F2" };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(boutons[i]));
        b.Move(i == 0 ? 3600 : 1920, 1080, 1560, 420);
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        try {
            qorctl::StdSais& s = Saisie(Index);
            // Leaving for the quit button is not checked, so an emptied field does not keep the
            // user from giving up.
            if (forms::Screen::ActiveControl() == &Bouton(0)) return;
            // Only a field that was emptied is refused, and it gets back the value it had on
            // entry. One that was already empty can be left, and the validation deals with it.
            if (s.Text().trimmed().isEmpty() && s.Text() != s.ValeurGotFocus()) {
                s.Text(s.ValeurGotFocus());
                core::MsgBoite(Index == 0 ? QStringLiteral("!#Vous devez saisir un nom de paramètrage.")
                                          : QStringLiteral("!#Vous devez définir le filtre de ce paramètrage."),
                    Caption());
                return;
            }
            // Enter in the filter, the last entry, validates the window.
            if (Index == 1 && qorctl::KeyLostFocus() == forms::vbKeyReturn) Bouton_Click(1);
        } catch (const vb::Erreur&) {
            if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
        }
    });
}

void FrmPeriodeParam::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // A new period starts with empty entries.
        if (m_ordre == 0) return;
        for (const PeriodeNommee& p : PeriodesDuGroupe(m_groupe)) {
            if (p.ordre != m_ordre) continue;
            Saisie(0).Text(p.nom);
            Saisie(1).Text(p.formule);
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FL)"));
    }
}

void FrmPeriodeParam::Form_Activate()
{
    // Up and Down move between the name and the formula.
    core::ModeFleches(-1);
    forms::Screen::MousePointer(0);
    core::AfficheStatut(QString());
}

void FrmPeriodeParam::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmPeriodeParam::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            forms::Unload(*this);
            return;
        }
        QString formule = Saisie(1).Text();
        const ControleDefinitionResultat c = ControleDefinition(Saisie(0).Text(), formule, Caption());
        // Written back before the verdict is tested, so the field shows the formula as it stands
        // after the check even when the definition is refused.
        Saisie(1).Text(formule);
        if (!c.acceptee) {
            // A refusal may come without a message; the focus goes back to the name in both cases.
            if (!c.message.isEmpty()) core::MsgBoite(c.message, c.titre);
            Saisie(0).SetFocus();
            return;
        }
        // The call gives back the period's order, which for a new period replaces the 0 given by
        // setLocales.
        m_ordre = EnregistrePeriodeNommee(m_groupe, m_ordre, Saisie(0).Text().trimmed(), formule);
        m_resultat = true;
        // Stored before the unload, because the pop-up reads it as soon as the modal window has
        // closed.
        issuePeriodeParam() = { true, m_ordre, Saisie(0).Text().trimmed() };
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Closes without saving; the outcome stays as setLocales reset it, so the caller sees no result.
void FrmPeriodeParam::Sortie()
{
    m_resultat = false;
    forms::Unload(*this);
}

void FrmPeriodeParam::Form_KeyDown(int& KeyCode, int Shift)
{
    // Keys are left alone while another window, such as a message box, is the active one.
    if (forms::Screen::ActiveForm() != this) return;
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

void FrmPeriodeParam::Form_KeyPress(int& KeyAscii)
{
    // Drops the Escape character so that it does not go on to the entry field.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmPeriodeParam::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------- installation

void installePeriodes()
{
    core::installeFenetrePeriode([](core::EnregistrementPeriode& e) -> forms::Form* {
        // A new pop-up for each opening, handed back to the caller already filled and shown.
        FrmPeriode& popup = forms::Nouvelle<FrmPeriode>();
        popup.Affiche(e);
        return &popup;
    });
}

} // namespace dialogs
