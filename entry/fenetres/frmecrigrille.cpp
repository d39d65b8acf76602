#include "entry/fenetres/frmecrigrille.h"

#include "core/fenetres/saisies.h"
#include "core/servicesecran.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace entry {

namespace {

    constexpr int kPixel = 15;
    // The three columns, in twips: the key, the code, the name.
    constexpr int kLargeurs[] = { 450, 950, 1950 };
    constexpr int kLargeurGrille = kLargeurs[0] + kLargeurs[1] + kLargeurs[2] + 3;
    const QString kNom = QStringLiteral("FrmEcriGrille");

    FrmEcriGrille* chargee()
    {
        for (forms::Form* f : forms::Forms())
            if (f->Name() == kNom) return dynamic_cast<FrmEcriGrille*>(f);
        return nullptr;
    }

} // namespace

FrmEcriGrille::FrmEcriGrille()
    : Form(kNom)
{
    Grid1.KeyDown = [this](int& k, int s) { Grid1_KeyDown(k, s); };
    // A click of the mouse (not the row the focus selects) acts as Enter.
    Grid1.MouseUp = [this](int, int, double, double) {
        if (Grid1.ListIndex() >= 0) choisit(Grid1.ListIndex());
    };
    Grid1.DblClick = [this] {
        if (Grid1.ListIndex() >= 0) choisit(Grid1.ListIndex());
    };
}

void FrmEcriGrille::Construit()
{
    BorderStyle(forms::vbBSNone);
    ControlBox(false);
    Tag(QStringLiteral("NO FOCUS MENU AUTO"));
    Move(0, 0, kLargeurGrille, 9 * HauteurLigneRaccourci * kPixel);
    Grid1.Move(0, 0, kLargeurGrille, 9 * HauteurLigneRaccourci * kPixel);
    // Tab stops in dialog units: the key column is widened to the key's text in this font, the code
    // column keeps its width.
    // (two units for three pixels).
    constexpr int kCle = 48 * 2 / 3;
    Grid1.TabStops({ kCle, kCle + kLargeurs[1] / kPixel * 2 / 3 });
}

void FrmEcriGrille::Init(const QStringList& comptes)
{
    m_lignes = RaccourcisComptes(comptes);
    Grid1.Clear();
    for (const RaccourciCompte& r : std::as_const(m_lignes))
        Grid1.AddItem(r.touche + u'\t' + r.compte + u'\t' + r.nom);
}

void FrmEcriGrille::Affiche(qorctl::StdSais& saisie, const QStringList& comptes)
{
    Init(comptes);
    if (m_lignes.isEmpty()) return;
    m_saisie = &saisie;
    m_proprietaire = &saisie.Parent();
    place();
    if (saisie.Left() == -1000) return;
    // Shown above the other windows and never activated: the focus and the active form stay the
    // input's.
    SansActivation(true);
    PremierPlan();
    QWidget* w = widget();
    w->show();
    w->raise();
}

// Beside the input control, within the screen; moved only when its place or height changes.
void FrmEcriGrille::place()
{
    if (m_placement || !m_saisie) return;
    m_placement = true;
    const int hauteurGrille = m_lignes.size() * HauteurLigneRaccourci * kPixel;
    const int h = static_cast<int>(Height() - ScaleHeight()) + hauteurGrille;
    QWidget* champ = m_saisie->widget();
    const QPoint origine = champ->mapToGlobal(QPoint(0, 0));
    const QRect controle(origine.x() * kPixel, origine.y() * kPixel, champ->width() * kPixel, champ->height() * kPixel);
    const QRect ecran = champ->screen() ? champ->screen()->geometry() : QRect(0, 0, 1024, 768);
    const PlacementGrille p = PlaceGrilleComptes(controle, ecran.width() * kPixel, ecran.height() * kPixel,
        static_cast<int>(Width()), h);
    Grid1.Height(hauteurGrille);
    if (Left() != p.x || Top() != p.y || Height() != p.hauteur) Move(p.x, p.y, Width(), p.hauteur);
    m_placement = false;
}

void FrmEcriGrille::Grid1_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        rendFocus();
        return;
    }
    if (KeyCode == forms::vbKeyReturn) {
        KeyCode = 0;
        if (Grid1.ListIndex() >= 0) choisit(Grid1.ListIndex());
        else rendFocus();
        return;
    }
    if (KeyCode == forms::vbKeyDown) {
        KeyCode = 0;
        if (Grid1.ListIndex() + 1 < Grid1.ListCount()) Grid1.ListIndex(Grid1.ListIndex() + 1);
        else core::ecran().Bip();
        return;
    }
    if ((Shift & forms::vbCtrlMask) && KeyCode >= forms::vbKey0 + 1 && KeyCode <= forms::vbKey0 + 9) {
        // The row of that number (1 the first); a number past the last row does nothing.
        const int numero = KeyCode - forms::vbKey0;
        KeyCode = 0;
        if (numero <= m_lignes.size()) choisit(numero - 1);
    }
}

void FrmEcriGrille::choisit(int ligne)
{
    if (ligne < 0 || ligne >= m_lignes.size()) return;
    if (Grid1.ListIndex() != ligne) Grid1.ListIndex(ligne);
    if (proprietaireCharge()) m_saisie->Text(m_lignes.at(ligne).compte);
    rendFocus();
}

void FrmEcriGrille::rendFocus()
{
    if (proprietaireCharge()) core::DonneFocus(*m_saisie);
}

// The input control is touched only while its window is still loaded.
bool FrmEcriGrille::proprietaireCharge() const
{
    return m_saisie && m_proprietaire && forms::Forms().contains(m_proprietaire);
}

void FrmEcriGrille::Form_Unload(int& Cancel)
{
    (void)Cancel;
    m_saisie = nullptr;
    m_proprietaire = nullptr;
    m_lignes.clear();
}

FrmEcriGrille* AfficheGrilleComptes(qorctl::StdSais& saisie, const QStringList& comptes)
{
    FrmEcriGrille& f = forms::Instance<FrmEcriGrille>();
    forms::Load(f);
    f.Affiche(saisie, comptes);
    if (f.NbLignes() == 0) {
        forms::Unload(f);
        return nullptr;
    }
    return &f;
}

void FermeGrilleComptes()
{
    if (FrmEcriGrille* f = chargee()) forms::Unload(*f);
}

bool GrilleComptesOuverte()
{
    return chargee() != nullptr;
}

} // namespace entry
