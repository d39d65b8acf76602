/*
 * Edits a small set of colour rules, one row each of field, operator, value and sample, with a
 * palette shown on demand. m_edition holds the rules: litLigne copies a row of controls into it
 * and montreLigne copies it back, while m_remplissage stops litLigne from reading a row that code
 * is still filling. Prepare must run before SetValeurs, because it fills the field boxes and
 * m_references, whose common order links a chosen entry to its field. Escape, the button and the
 * system menu hide the form without unloading it, so GetValeurs can still read the rows.
 */
#include "lists/fenetres/frmcouleurs.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "lists/requete.h"
#include "platform/forms/clavier.h"
#include "platform/vb/erreur.h"

#include <QRectF>

namespace lists {

namespace {
    // The samples end at 5760 + 720 = 6480, so the palette, from 6600 on, stands to their right.
    constexpr double kCellule = 300; // twips
    constexpr double kPaletteX = 6600;
    constexpr double kPaletteY = 420;
} // namespace

frmCouleurs::frmCouleurs()
    : forms::Form(QStringLiteral("frmCouleurs"))
{
}

void frmCouleurs::Construit()
{
    Caption(QStringLiteral("Couleurs des lignes"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7800, 3300);
    // Titles and positions pair by index, not from left to right: "Champ:" is Label 2 yet stands
    // leftmost, at 120.
    const char* titres[] = { "Relation:", "Valeur:", "Champ:", "Couleur" };
    const double xs[] = { 3240, 4560, 120, 5760 };
    for (int i = 0; i < 4; ++i) {
        forms::Label& l = Label.cree(i);
        l.Caption(QString::fromUtf8(titres[i]));
        l.Move(xs[i], 120, 1200, 240);
    }
    for (int i = 0; i < ReglesCouleurMax; ++i) {
        const double y = 420 + i * 420;
        forms::ComboBox& champ = TxtFiltre.cree(i);
        champ.Style(2);
        champ.Move(120, y, 3000, 315);
        forms::ComboBox& op = Combo.cree(i);
        op.Style(2);
        op.Move(3240, y, 1200, 315);
        for (const QString& o : OperateursFiltre())
            op.AddItem(o);
        Valeur.cree(i).Move(4560, y, 1080, 315);
        forms::Label& e = txtCouleur.cree(i);
        e.BorderStyle(1);
        e.BackStyle(1);
        e.BackColor(0xFFFFFF);
        e.Alignment(forms::vbCenter);
        e.Move(5760, y, 720, 315);
    }
    // Room for two columns and five rows of cells with a margin of 60 on each side: 720 by 1620
    // twips. A longer palette needs a taller frame.
    panCouleurs.Move(kPaletteX - 60, kPaletteY - 60, 2 * kCellule + 120, 5 * kCellule + 120);
    panCouleurs.Visible(false);
    for (int i = 0; i < CouleursPalette; ++i) {
        forms::Label& c = Coul.cree(i);
        c.BackStyle(1);
        c.BorderStyle(1);
        c.BackColor(PaletteCouleurs[i]);
        // Cells fill row by row: cell 5 falls in column 1, row 2, at 6900, 1020.
        c.Move(kPaletteX + (i % 2) * kCellule, kPaletteY + (i / 2) * kCellule, kCellule, kCellule);
        c.Visible(false);
    }
    CurseurCoul.BorderStyle(1);
    CurseurCoul.BackStyle(0);
    CurseurCoul.Visible(false);
    Bouton.cree(0).Caption(QStringLiteral("&Fermer;Esc"));
    Bouton(0).Move(5880, 2580, 1680, 420);
    Bouton.lie(&forms::CommandButton::Click, [this](int) { Hide(); });
    TxtFiltre.lie(&forms::ComboBox::Click, [this](int i) {
        cachePalette();
        litLigne(i);
    });
    // Delete empties the whole rule. The key is consumed, and the row is redrawn from m_edition.
    TxtFiltre.lie(&forms::ComboBox::KeyDown, [this](int i, int& KeyCode, int) {
        if (KeyCode != forms::vbKeyDelete) return;
        KeyCode = 0;
        m_edition.Efface(i);
        montreLigne(i);
    });
    Combo.lie(&forms::ComboBox::Click, [this](int i) { litLigne(i); });
    Combo.lie(&forms::ComboBox::GotFocus, [this](int) { cachePalette(); });
    Valeur.lie(&forms::TextBox::GotFocus, [this](int) { cachePalette(); });
    Valeur.lie(&forms::TextBox::Change, [this](int i) { litLigne(i); });
    txtCouleur.lie(&forms::Label::Click, [this](int i) { ChoisitEchantillon(i); });
    Coul.lie(&forms::Label::Click, [this](int i) { ChoisitCouleur(i); });
}

// Builds two lists in step: noms starts with a blank entry and m_references does not, so entry n
// of a field box stands for m_references[n - 1].
void frmCouleurs::Prepare(const dao::Database& db, const dao::Recordset& rs, const QString& table)
{
    m_edition.Prepare(db, table);
    m_db = db;
    m_table = table;
    m_references.clear();
    QStringList noms { QString() };
    try {
        const dao::Fields champs = rs.fields();
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            // A column with no source table is known by its own name alone; the others take the
            // full name of their source field.
            const QString ref
                = f.SourceTable().isEmpty() ? f.Name() : NomComplet(f.SourceTable(), f.SourceField());
            QString nom = f.SourceTable().isEmpty() ? QString() : LibelleChamp(db, table, ref);
            if (nom.isEmpty()) nom = f.Name();
            // Both lists grow only after the calls that can fail, so an error leaves them in step,
            // with the columns read so far.
            m_references << ref;
            noms << nom;
        }
    } catch (const vb::Erreur&) {
    }
    for (int i = 0; i < ReglesCouleurMax; ++i) {
        TxtFiltre(i).Clear();
        for (const QString& n : noms)
            TxtFiltre(i).AddItem(n);
    }
}

void frmCouleurs::SetValeurs(const QList<RegleCouleur>& regles)
{
    m_edition.SetValeurs(regles);
    for (int i = 0; i < ReglesCouleurMax; ++i) {
        // A rule on a field the list no longer shows is offered under its reference.
        const QString ref = m_edition.lignes[i].reference;
        if (!ref.isEmpty() && m_references.indexOf(ref) < 0) {
            m_references << ref;
            // Every box gets the entry, not only this row's, because they all share m_references.
            // A second rule on the same field then finds it and adds nothing.
            for (int j = 0; j < ReglesCouleurMax; ++j)
                TxtFiltre(j).AddItem(m_edition.lignes[i].libelle);
        }
        montreLigne(i);
    }
}

// Rereads every row first, so the rules returned match what the controls show.
QList<RegleCouleur> frmCouleurs::GetValeurs()
{
    for (int i = 0; i < ReglesCouleurMax; ++i)
        litLigne(i);
    return m_edition.GetValeurs();
}

void frmCouleurs::litLigne(int ligne)
{
    if (m_remplissage) return;
    const int i = TxtFiltre(ligne).ListIndex();
    // Entry 0 and no selection (-1) both mean no field; entry 3 gives m_references[2].
    const QString ref = i > 0 && i <= m_references.size() ? m_references.at(i - 1) : QString();
    LigneCouleur& l = m_edition.lignes[ligne];
    // Only a real change of field goes through ChoisitChamp: typing a value also comes here and
    // must not choose the field again.
    if (ref != l.reference) {
        m_edition.ChoisitChamp(ligne, ref);
        // A field chosen proposes its operator: "Comme" for a text, ">=" otherwise.
        if (!ref.isEmpty() && Combo(ligne).ListIndex() < 0) {
            ChampCatalogue c;
            const QString op
                = DecoupeChamp(m_db, ref, c, m_table) ? OperateurParDefaut(c.type) : QStringLiteral(">=");
            // Keeps a Click raised by this selection from entering litLigne again halfway through.
            m_remplissage = true;
            Combo(ligne).ListIndex(OperateursFiltre().indexOf(op));
            m_remplissage = false;
        }
    }
    // Read after the proposal above, so a proposed operator reaches the rule too.
    l.operateur = Combo(ligne).Text();
    l.valeur = Valeur(ligne).Text();
}

void frmCouleurs::montreLigne(int ligne)
{
    m_remplissage = true;
    const LigneCouleur& l = m_edition.lignes[ligne];
    const int i = m_references.indexOf(l.reference);
    // A rule without a field, or whose field is not in m_references, shows the blank entry.
    TxtFiltre(ligne).ListIndex(l.reference.isEmpty() || i < 0 ? 0 : i + 1);
    Combo(ligne).ListIndex(OperateursFiltre().indexOf(l.operateur));
    Valeur(ligne).Text(l.valeur);
    txtCouleur(ligne).Caption(l.echantillon ? QStringLiteral("Texte") : QString());
    txtCouleur(ligne).ForeColor(l.couleur);
    m_remplissage = false;
}

void frmCouleurs::ChoisitEchantillon(int ligne)
{
    // Remembered for ChoisitCouleur, which receives only the palette cell.
    m_ligneCouleur = ligne;
    panCouleurs.Visible(true);
    for (int i = 0; i < CouleursPalette; ++i)
        Coul(i).Visible(true);
    const int cellule = IndexPalette(m_edition.lignes[ligne].couleur);
    if (cellule >= 0) {
        // The cursor overlaps its cell by 30 twips on each side: a cell at 6600, 420 gets a square
        // of 360 at 6570, 390. A colour outside the palette gets no cursor.
        CurseurCoul.Move(Coul(cellule).Left() - 30, Coul(cellule).Top() - 30, kCellule + 60, kCellule + 60);
        CurseurCoul.Visible(true);
        CurseurCoul.ZOrder(0);
    } else {
        CurseurCoul.Visible(false);
    }
}

void frmCouleurs::ChoisitCouleur(int index)
{
    if (m_ligneCouleur < 0) return;
    // The row is read before the colour is set because montreLigne rewrites all of it from
    // m_edition, and would otherwise bring back older contents.
    litLigne(m_ligneCouleur);
    m_edition.ChoisitCouleur(m_ligneCouleur, index);
    montreLigne(m_ligneCouleur);
    CurseurCoul.Move(Coul(index).Left() - 30, Coul(index).Top() - 30, kCellule + 60, kCellule + 60);
    CurseurCoul.Visible(true);
}

void frmCouleurs::cachePalette()
{
    panCouleurs.Visible(false);
    // The cells are not contained in panCouleurs, so hiding the frame would not hide them.
    for (int i = 0; i < CouleursPalette; ++i)
        Coul(i).Visible(false);
    CurseurCoul.Visible(false);
}

void frmCouleurs::Form_MouseUp(int, int, double X, double Y)
{
    // Form_Click receives no position; it relies on this one, stored just before it.
    m_clic = QPointF(X, Y);
}

void frmCouleurs::Form_Click()
{
    // A click beside the controls puts the palette away, as the other fields' focus does. The
    // samples and the palette's cells let their clicks through to the window: those are theirs.
    const auto sous = [this](forms::Control& c) {
        return c.Visible() && QRectF(c.Left(), c.Top(), c.Width(), c.Height()).contains(m_clic);
    };
    if (sous(panCouleurs)) return;
    // A click on a sample must not put away the palette that ChoisitEchantillon opens for it.
    for (int i = 0; i < ReglesCouleurMax; ++i)
        if (sous(txtCouleur(i))) return;
    cachePalette();
}

void frmCouleurs::Form_KeyDown(int& KeyCode, int Shift)
{
    // Escape is no cancel: the rules stay as edited. Enter without Shift moves on like Tab.
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        Hide();
        return;
    }
    if (KeyCode == forms::vbKeyReturn && Shift == 0) {
        KeyCode = 0;
        forms::SendKeys(QStringLiteral("{TAB}"));
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmCouleurs::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only an unload asked for by code goes through; any other close becomes a Hide, which is what
    // the waiting list looks for.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    Hide();
}

void frmCouleurs::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace lists
