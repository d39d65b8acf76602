/*
 * Keeps a list box and m_selection in step, row i of one being row i of the other, and turns the
 * chosen rows into the string left in Tag. Snap comes first and only stores the recordset; the
 * next activation passes it to remplit, which reads and closes it. Mouse and keyboard changes then
 * reach m_selection through compte or List_KeyPress. m_rempli stops a mere return to the window
 * from rebuilding the list, and hiding the window clears it.
 */
#include "fax/fenetres/frmlisterelance.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/formulaires.h"
#include "core/statut.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace fax {

namespace {
    constexpr int kSelection = 3;
    const QString Contexte = QStringLiteral("Sélection édition");
} // namespace

FrmListeRelance::FrmListeRelance()
    : Form(QStringLiteral("FrmListeRelance"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    List.Click = [this] { compte(); };
    // Read when the key is released, because the list box has by then applied the key to its
    // selection.
    List.KeyUp = [this](int&, int) { compte(); };
    List.KeyPress = [this](int& KeyAscii) { List_KeyPress(KeyAscii); };
}

void FrmListeRelance::Construit()
{
    Caption(QStringLiteral("Sélection"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 5400);
    TitreSel.Move(120, 120, 8040, 255);
    List.MultiSelect(2);
    List.Move(120, 420, 8040, 3960);
    const struct
    {
        int index;
        const char16_t* libelle;
        int x;
    } boutons[] = { { core::kValider, u"&Valider;F2", 120 }, { kSelection, u"&Sélection;F9", 1560 },
        { core::kQuitter, u"&Quitter;Echap", 6780 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf16(b.libelle));
        bouton.Move(b.x, 4500, 1380, 420);
    }
}

void FrmListeRelance::Form_Load()
{
    m_rempli = false;
    Bouton(kSelection).Tag(QStringLiteral("SELECT"));
    core::CentreFenetre(*this);
}

// Touches no control. Clearing m_rempli is what makes the next activation rebuild the list, even
// if the window stayed loaded.
void FrmListeRelance::Snap(dao::Recordset soldes, bool automatique, int parametrage)
{
    m_soldes = std::move(soldes);
    m_automatique = automatique;
    m_parametrage = parametrage;
    m_rempli = false;
}

void FrmListeRelance::Form_Activate()
{
    try {
        if (forms::Screen::ActiveForm() != this || m_rempli) return;
        remplit();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Contexte + QStringLiteral(" (FA)"))) Hide();
    }
}

// Once read, the recordset is closed and dropped, so a later fill without a new Snap lists again
// what m_selection still holds. m_rempli is set last: an error on the way leaves the list to be
// built at a later activation.
void FrmListeRelance::remplit()
{
    List.TabStops({ 40, 100 });
    TitreSel.Caption(EnteteSelectionRelance());
    List.Clear();
    if (!m_soldes.isNothing()) {
        m_selection.Remplit(m_soldes, m_automatique, m_parametrage);
        m_soldes.Close();
        m_soldes = {};
    }
    for (int i = 0; i < m_selection.lignes().size(); ++i) {
        List.AddItem(m_selection.lignes().at(i));
        List.ItemData(List.NewIndex(), i);
    }
    if (List.ListCount() > 0) List.TopIndex(0);
    compte();
    m_rempli = true;
}

// Every selected row counts, whether the mouse, the space bar, the arrows or Shift selected it.
void FrmListeRelance::compte()
{
    for (int i = 0; i < List.ListCount(); ++i) m_selection.Selectionne(i, List.Selected(i));
    Caption(m_selection.legende());
}

// Offers the key to m_selection first and rewrites the row only if its level changed, since the
// level is part of the row's text. A "+" is first turned into ToucheNiveauSuivant, so both keys
// take the AvanceNiveau path.
void FrmListeRelance::List_KeyPress(int& KeyAscii)
{
    try {
        const int i = List.ListIndex();
        if (KeyAscii == '+') KeyAscii = ToucheNiveauSuivant;
        const bool change = KeyAscii == ToucheNiveauSuivant ? m_selection.AvanceNiveau(i, m_automatique)
                                                            : KeyAscii > 0 && m_selection.FrappeNiveau(i, QChar(KeyAscii), m_automatique);
        if (change) List.List(i, m_selection.lignes().at(i));
        // The space goes on to the list box, which uses it to toggle the row; other characters
        // stop here.
        if (KeyAscii != ' ') KeyAscii = 0;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Contexte + QStringLiteral(" (Liste KP)"))) Hide();
    }
}

void FrmListeRelance::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            Tag(QString());
            cache();
            break;
        case core::kValider:
            compte();
            Tag(m_selection.resultat());
            cache();
            break;
        case kSelection: {
            core::SablierDebut(QStringLiteral("Sélection en cours."));
            // Hidden while the rows change one by one, then shown again with the same row at the
            // top.
            List.Visible(false);
            const int haut = List.TopIndex();
            // m_selection flips first and returns the new state, which is copied to the rows;
            // compte is therefore not needed here.
            const bool tout = m_selection.BasculeTout();
            for (int i = 0; i < List.ListCount(); ++i) List.Selected(i, tout);
            if (List.ListCount() > 0) List.TopIndex(haut);
            Caption(m_selection.legende());
            Bouton(kSelection).Tag(tout ? QStringLiteral("DESELECT") : QStringLiteral("SELECT"));
            Bouton(kSelection).Caption(tout ? QStringLiteral("&Désélection;F9") : QStringLiteral("&Sélection;F9"));
            List.Visible(true);
            core::SablierFin();
            break;
        }
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Contexte + QStringLiteral(" (BC)"))) Hide();
    }
}

// Both ways out come here after setting Tag. The form is hidden and not unloaded, because
// Form_Unload would empty the Tag before the caller reads it.
void FrmListeRelance::cache()
{
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
    Hide();
    m_rempli = false;
}

void FrmListeRelance::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Contexte + QStringLiteral(" (Liste KD)"))) Hide();
    }
}

void FrmListeRelance::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closed from its title bar: as F2.
    if (UnloadMode != forms::vbFormControlMenu) return;
    // The unload is refused so that the Tag set by the next line outlives the closing.
    Cancel = 1;
    Bouton_Click(core::kValider);
}

// The recordset is still open here only if Snap was called and no fill followed.
void FrmListeRelance::Form_Unload(int& Cancel)
{
    (void)Cancel;
    m_selection = {};
    if (!m_soldes.isNothing()) m_soldes.Close();
    m_soldes = {};
    m_rempli = false;
    Tag(QString());
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
}

} // namespace fax
