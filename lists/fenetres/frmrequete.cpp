/*
 * Edits a view's query in a modal window over an EditeurRequete, which holds the name, fields,
 * sorts, filters and SQL text. Opening runs in order: load the form, tie it to the logic with Lie,
 * show it modally, then unload it. Handlers write each change straight into the logic, and the
 * montre methods copy the logic back into the controls. While they do so, m_remplissage is true so
 * that the handlers ignore changes made by the code itself. With m_e null, before Lie or after
 * unloading, the handlers and methods that need the logic return at once.
 */
#include "lists/fenetres/frmrequete.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/statut.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "lists/fenetres/frmlistechamps.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace lists {

namespace {

    constexpr double kMarge = 5 * core::kTwips;
    const long kClair = qorctl::Eclaircir(0xC0C0C0);
    // The position here is the button's index in Bouton and the case taken in Bouton_Click, so
    // reordering the list changes what each button does. The last two captions are replaced by
    // arrows in Construit.
    const QStringList kBoutons { QStringLiteral("&Quitter;Esc"), QStringLiteral("&Valider;F2"),
        QStringLiteral("&SQL;F3"), QStringLiteral("&Ajouter;Espace"), QStringLiteral("&Supprimer ; Suppr."),
        QStringLiteral("Monter"), QStringLiteral("Descendre") };

    // Returns false when the logic is not an EditeurRequete, before any window is made. Otherwise
    // it returns true even if the user quits: the outcome is read from the editor's `valide`, not
    // from this result.
    bool ouvreRequete(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* editeur = dynamic_cast<EditeurRequete*>(&logique);
        if (!editeur) return false;
        frmRequete& f = forms::Nouvelle<frmRequete>();
        forms::Load(f);
        f.Lie(*editeur);
        core::CentreFenetre(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        // "&Quitter" and "&Valider" only hide the form, which ends the modal display but leaves it
        // loaded. Unloading it here runs Form_Unload, which lets go of the logic.
        if (f.Loaded()) forms::Unload(f);
        return true;
    }

} // namespace

void enregistreRequete()
{
    core::enregistreFenetre(QStringLiteral("frmRequête"), ouvreRequete);
}

frmRequete::frmRequete()
    : forms::Form(QStringLiteral("frmRequête"))
{
}

void frmRequete::Construit()
{
    Caption(QStringLiteral("Requête"));
    KeyPreview(true);
    Move(0, 0, 10200, 6600);
    Titre.cree(0).Caption(QStringLiteral("Nom de la vue :"));
    Titre(0).Move(120, 150, 1500, 240);
    TxtNom.Move(1680, 120, 4200, 315);
    TxtNom.MaxLength(50);

    panSql1.BorderStyle(0);
    panSql1.Move(120, 540, 9960, 4920);
    Titre.cree(1).Caption(QStringLiteral("Champs à afficher :"));
    Titre(1).Container(panSql1);
    Titre(1).Move(0, 0, 3000, 240);
    lstChampsAff.Container(panSql1);
    lstChampsAff.Move(0, 270, 4200, 4020);
    panBoutonsListeChamp.BorderStyle(0);
    panBoutonsListeChamp.Container(panSql1);
    panBoutonsListeChamp.Move(0, 4380, 4200, 480);
    for (int i = 0; i < kBoutons.size(); ++i)
        Bouton.cree(i).Caption(kBoutons.at(i));
    // Left edges and widths of buttons 3 to 6, read at i - 3: button 5 takes xs[2] = 2760 and
    // ls[2] = 660, so it ends at 3420, 60 before button 6.
    const double xs[] = { 0, 1380, 2760, 3480 };
    const double ls[] = { 1320, 1320, 660, 660 };
    for (int i = 3; i <= 6; ++i) {
        Bouton(i).Container(panBoutonsListeChamp);
        Bouton(i).Move(xs[i - 3], 0, ls[i - 3], 420);
    }
    Bouton(5).Caption(QStringLiteral("▲"));
    Bouton(6).Caption(QStringLiteral("▼"));
    Bouton(5).ToolTipText(QStringLiteral("Monter le champ"));
    Bouton(6).ToolTipText(QStringLiteral("Descendre le champ"));

    panSql3.BorderStyle(0);
    panSql3.Container(panSql1);
    panSql3.Move(4380, 0, 5580, 4860);
    Titre.cree(2).Caption(QStringLiteral("Classement:"));
    Titre(2).Container(panSql3);
    Titre(2).Move(0, 0, 1500, 240);
    // Each sort row owns two option buttons: 2 * r ascending and 2 * r + 1 descending, so row 1
    // has 2 and 3. Each pair sits in its own frame because option buttons exclude one another
    // within a container; in a shared one, choosing a direction for one row would clear the
    // other's.
    for (int r = 0; r < 2; ++r) {
        const double y = 270 + r * 420;
        qorctl::StdSais& t = TxtClass.cree(r);
        t.Param(QStringLiteral("A30000 RCH"));
        t.Container(panSql3);
        t.Move(0, y, 3000, 315);
        forms::Frame& p = panCroissant.cree(r);
        p.BorderStyle(0);
        p.Container(panSql3);
        p.Move(3120, y - 15, 2400, 345);
        forms::OptionButton& a = OptSens.cree(2 * r);
        a.Caption(QStringLiteral("Croissant"));
        a.Container(p);
        a.Move(0, 30, 1140, 285);
        forms::OptionButton& d = OptSens.cree(2 * r + 1);
        d.Caption(QStringLiteral("Décroissant"));
        d.Container(p);
        d.Move(1170, 30, 1230, 285);
        a.Value(true);
    }
    Titre.cree(3).Caption(QStringLiteral("Filtre:"));
    Titre(3).Container(panSql3);
    Titre(3).Move(0, 1200, 1500, 240);
    // A filter row is a field box at index i, an operator list at i and a value box at i + 4: row
    // 3 uses TxtFiltre(3), Combo(3) and TxtFiltre(7). The handlers find the value boxes by adding
    // LignesFiltre, so the 4 written here has to stay equal to it.
    for (int i = 0; i < EditeurRequete::LignesFiltre; ++i) {
        const double y = 1470 + i * 420;
        qorctl::StdSais& champ = TxtFiltre.cree(i);
        champ.Param(QStringLiteral("A30000 RCH"));
        champ.Container(panSql3);
        champ.Move(0, y, 2520, 315);
        forms::ComboBox& op = Combo.cree(i);
        // Style 2 is a drop-down list without typing, so the operator stored from its text is one
        // of OperateursFiltre().
        op.Style(2);
        op.Container(panSql3);
        op.Move(2580, y, 1020, 315);
        for (const QString& o : OperateursFiltre())
            op.AddItem(o);
        qorctl::StdSais& valeur = TxtFiltre.cree(i + 4);
        valeur.Param(QStringLiteral("A30000 RCH"));
        valeur.Container(panSql3);
        valeur.Move(3660, y, 1680, 315);
    }

    panSql2.BorderStyle(0);
    // Same place as panSql1: the two panels are alternatives, and Form_Activate shows one or the
    // other according to ModeSql().
    panSql2.Move(120, 540, 9960, 4920);
    panSql2.Visible(false);
    Titre.cree(4).Caption(QStringLiteral("Formulation de la requête :"));
    Titre(4).Container(panSql2);
    Titre(4).Move(0, 0, 3000, 240);
    txtSql.MultiLine(true);
    txtSql.ScrollBars(2);
    txtSql.FontName(QStringLiteral("Courier New"));
    txtSql.Container(panSql2);
    txtSql.Move(0, 270, 9960, 4560);

    BottomPanel.BorderStyle(0);
    BottomPanel.Move(0, 5520, 10200, 600);
    for (int i = 0; i <= 2; ++i)
        Bouton(i).Container(BottomPanel);
    Bouton(2).Move(120, 60, 1500, 420);
    Bouton(0).Move(6600, 60, 1620, 420);
    Bouton(1).Move(8340, 60, 1620, 420);

    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    TxtNom.Change = [this] {
        if (m_e && !m_remplissage) m_e->nom = TxtNom.Text();
    };
    TxtNom.LostFocus = [this] {
        // The reserved name is refused when the name is left for anything but "&Quitter".
        if (!m_e || !Visible() || !TxtNom.Enabled() || ActiveControl() == &Bouton(0)) return;
        // The focus is sent back only if the box can be seen, since the reduced display modes hide
        // it.
        if (!m_e->NomAccepte() && TxtNom.Visible()) TxtNom.SetFocus();
    };
    // Delete and Space act as the "&Supprimer" and "&Ajouter" buttons. Zeroing KeyCode consumes
    // the key, so the list does not handle it as well.
    lstChampsAff.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyDelete) {
            KeyCode = 0;
            Bouton_Click(4);
        } else if (KeyCode == forms::vbKeySpace) {
            KeyCode = 0;
            Bouton_Click(3);
        }
    };
    TxtClass.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { ChoisitChampTri(Index); });
    // Only emptying the box reaches the logic. Other typed text is not stored here: a sort field
    // is set through the chooser, which supplies its reference too.
    TxtClass.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (!m_e || m_remplissage) return;
        if (TxtClass(Index).Text().trimmed().isEmpty()) m_e->EffaceTri(Index);
    });
    // Delete clears the whole sort at once, wherever the caret is, and the row is then shown again
    // from the logic.
    TxtClass.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (KeyCode != forms::vbKeyDelete || !m_e) return;
        KeyCode = 0;
        m_e->EffaceTri(Index);
        montreTri(Index);
    });
    OptSens.lie(&forms::OptionButton::Click, [this](int Index) {
        if (!m_e || m_remplissage) return;
        // Index / 2 gives the row, and Index - Index % 2 + 1 the descending button of the same
        // pair. A click on 2 gives row 1 and reads button 3, which is off, so the sort becomes
        // ascending.
        m_e->tris[Index / 2].descendant = OptSens(Index - Index % 2 + 1).Value();
    });
    TxtFiltre.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { ChoisitChampFiltre(Index); });
    TxtFiltre.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (!m_e || m_remplissage) return;
        // Value boxes store their text as typed, while a field box only reacts to being emptied.
        // With four rows, Index 5 is the value of filtres[1].
        if (Index >= EditeurRequete::LignesFiltre) {
            m_e->filtres[Index - EditeurRequete::LignesFiltre].valeur = TxtFiltre(Index).Text();
        } else if (TxtFiltre(Index).Text().trimmed().isEmpty()) {
            m_e->EffaceFiltre(Index);
            montreLigneFiltre(Index);
        }
    });
    TxtFiltre.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        // In a value box Delete keeps its ordinary editing role; only a field box clears its whole
        // row.
        if (KeyCode != forms::vbKeyDelete || Index >= EditeurRequete::LignesFiltre || !m_e) return;
        KeyCode = 0;
        m_e->EffaceFiltre(Index);
        montreLigneFiltre(Index);
    });
    Combo.lie(&forms::ComboBox::Click, [this](int Index) {
        if (m_e && !m_remplissage) m_e->filtres[Index].operateur = Combo(Index).Text();
    });
    // The operator lists and the statement are white while they have the focus, light otherwise.
    for (int i = 0; i < EditeurRequete::LignesFiltre; ++i)
        Combo(i).BackColor(kClair);
    txtSql.BackColor(kClair);
    Combo.lie(
        &forms::Control::GotFocus, [this](int Index) { Combo(Index).BackColor(forms::couleurs::vbWhite); });
    Combo.lie(&forms::Control::LostFocus, [this](int Index) { Combo(Index).BackColor(kClair); });
    txtSql.GotFocus = [this] { txtSql.BackColor(forms::couleurs::vbWhite); };
    txtSql.LostFocus = [this] { txtSql.BackColor(kClair); };
    txtSql.Change = [this] {
        // Outside SQL mode the box is not the source of the statement, so its changes are not
        // copied to the logic.
        if (m_e && !m_remplissage && m_e->ModeSql()) m_e->texteSql = txtSql.Text();
    };
}

// Keeps only the logic's address, so the logic must outlive the window's use of it, up to
// Form_Unload. m_e is set first because the montre methods do nothing without it. `valide` starts
// false so that only a successful validation can set it.
void frmRequete::Lie(EditeurRequete& logique)
{
    m_e = &logique;
    m_e->valide = false;
    Caption(logique.Caption());
    m_remplissage = true;
    TxtNom.Text(logique.nom);
    TxtNom.Enabled(logique.nomModifiable());
    txtSql.Text(logique.texteSql);
    // Lowered before the calls below: montreTri and montreLigneFiltre raise and lower the flag
    // themselves, and it does not nest.
    m_remplissage = false;
    montreChamps();
    for (int r = 0; r < 2; ++r)
        montreTri(r);
    for (int i = 0; i < EditeurRequete::LignesFiltre; ++i)
        montreLigneFiltre(i);
    // Comes before DisposePanneaux, which starts from the panel top and window width set here.
    appliqueModeAffichage();
    DisposePanneaux();
}

// Rebuilds the whole list from the logic, each row carrying its field's position as ItemData. A
// `selection` outside the rows, such as -1 once the last field is gone, selects nothing.
void frmRequete::montreChamps(int selection)
{
    if (!m_e) return;
    lstChampsAff.Clear();
    for (const ChampAffiche& c : m_e->champs) {
        lstChampsAff.AddItem(c.libelle);
        lstChampsAff.ItemData(lstChampsAff.NewIndex(), c.position);
    }
    if (selection >= 0 && selection < lstChampsAff.ListCount()) lstChampsAff.ListIndex(selection);
}

// The box shows the label and its Tag keeps the field's reference, the pair ChoisitTri takes.
// Without the flag, setting the text and the option could run the handlers that write to the
// logic.
void frmRequete::montreTri(int rang)
{
    if (!m_e) return;
    m_remplissage = true;
    const TriRequete& t = m_e->tris[rang];
    TxtClass(rang).Text(t.libelle);
    TxtClass(rang).Tag(t.reference);
    OptSens(2 * rang + (t.descendant ? 1 : 0)).Value(true);
    m_remplissage = false;
}

void frmRequete::montreLigneFiltre(int ligne)
{
    if (!m_e) return;
    m_remplissage = true;
    const FiltreRequete& f = m_e->filtres[ligne];
    TxtFiltre(ligne).Text(f.libelle);
    TxtFiltre(ligne).Tag(f.reference);
    // An operator that is not in the list gives -1, which leaves the combo with no choice
    // selected.
    Combo(ligne).ListIndex(OperateursFiltre().indexOf(f.operateur));
    TxtFiltre(ligne + EditeurRequete::LignesFiltre).Text(f.valeur);
    m_remplissage = false;
}

// Builds the choice offered by the field choosers, from the main table and the tables linked to
// it. `priorite` is 0 for a sort, 1 for a filter and -1 when adding fields to show. Without logic
// the list comes back empty.
ListeChamps frmRequete::listeChamps(int priorite) const
{
    ListeChamps champs;
    if (!m_e) return champs;
    champs.Db = m_e->Db;
    // The main table's fields, then those of the tables related to it.
    QStringList liees;
    // A relation counts from either side: if the main table is its Table the other is
    // ForeignTable, and the reverse. A table linked twice is listed once, whatever its case. If
    // reading the relations fails, the main table is still offered with the tables found so far.
    try {
        const dao::Relations relations = m_e->Db.relations();
        for (int i = 0; i < relations.Count(); ++i) {
            const dao::Relation r = relations(i);
            QString autre;
            if (r.Table().compare(m_e->table(), Qt::CaseInsensitive) == 0) autre = r.ForeignTable();
            if (r.ForeignTable().compare(m_e->table(), Qt::CaseInsensitive) == 0) autre = r.Table();
            if (!autre.isEmpty() && !liees.contains(autre, Qt::CaseInsensitive)) liees << autre;
        }
    } catch (const vb::Erreur&) {
    }
    champs.DefPriorite = priorite;
    champs.NomTable(m_e->table(), liees);
    return champs;
}

void frmRequete::ChoisitChampTri(int rang)
{
    if (!m_e) return;
    // The window may be unloaded while the chooser is open, and Form_Unload clears m_e, so
    // Loaded() is tested before the logic is used again.
    if (!ChoisitChampPres(*this, listeChamps(0), TxtClass(rang)) || !Loaded()) return;
    m_e->ChoisitTri(rang, TxtClass(rang).Text(), TxtClass(rang).Tag());
    montreTri(rang);
}

void frmRequete::ChoisitChampFiltre(int Index)
{
    if (!m_e) return;
    if (Index >= EditeurRequete::LignesFiltre) {
        // A value: the predefined parameters, chosen as "[Code]".
        ListeChamps parametres;
        parametres.Db = m_e->Db;
        parametres.NomTable(ParametresPredefinis);
        if (ChoisitChampPres(*this, parametres, TxtFiltre(Index)) && Loaded())
            m_e->filtres[Index - EditeurRequete::LignesFiltre].valeur = TxtFiltre(Index).Text();
        return;
    }
    if (!ChoisitChampPres(*this, listeChamps(1), TxtFiltre(Index)) || !Loaded()) return;
    m_e->ChoisitFiltre(Index, TxtFiltre(Index).Text(), TxtFiltre(Index).Tag());
    montreLigneFiltre(Index);
}

// Common path for the buttons, the keyboard shortcuts and the closing of the window. A vb::Erreur
// raised by a command ends in GereErreur and the window stays usable.
void frmRequete::Bouton_Click(int Index)
{
    if (!m_e) return;
    try {
        switch (Index) {
        case 0:
            m_e->valide = false;
            Hide();
            break;
        case 1:
            // When Valide() refuses, the window stays open with the entries as they were.
            if (m_e->Valide()) Hide();
            break;
        case 2:
            // Once the switch is accepted, the statement held by the logic is put in the box and
            // Form_Activate is called directly to swap the panels. It also hides this button, so
            // the window offers no way back to the field panels.
            if (m_e->ActiveModeSql()) {
                m_remplissage = true;
                txtSql.Text(m_e->texteSql);
                m_remplissage = false;
                Form_Activate();
            }
            break;
        case 3: {
            ListeChamps champs = listeChamps(-1);
            // Fields already in the view are taken out of the choice, so they are not offered
            // twice.
            for (const ChampAffiche& c : m_e->champs)
                champs.SupprChampClair(c.reference);
            frmListeChamps& choix = forms::Instance<frmListeChamps>();
            // The chosen references come back through ColChamps of this shared instance, not
            // through the call's result. It is emptied first so that an earlier choice cannot be
            // added again, then copied before being emptied once more.
            choix.ColChamps.clear();
            ChoisitChampPres(*this, champs, lstChampsAff);
            const QStringList choisis = choix.ColChamps;
            choix.ColChamps.clear();
            if (!Loaded()) return;
            for (const QString& ref : choisis)
                m_e->AjouteChamp(ref);
            montreChamps(int(m_e->champs.size()) - 1);
            break;
        }
        case 4: {
            const int i = lstChampsAff.ListIndex();
            // The selection stays at the same position, or moves to the new last row: removing
            // index 2 of three fields selects qMin(2, 1) = 1.
            if (i >= 0 && m_e->SupprimeChamp(i)) montreChamps(qMin(i, int(m_e->champs.size()) - 1));
            break;
        }
        case 5:
        case 6: {
            const int i = lstChampsAff.ListIndex();
            // DeplaceChamp returns the row to select, so repeated clicks keep moving the same
            // field.
            if (i >= 0) montreChamps(m_e->DeplaceChamp(i, Index == 5 ? -1 : 1));
            break;
        }
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (B)"));
    }
}

// Reduces the window to one half when ModeAffichage is set: "COLONNES" keeps the list of fields,
// any other value keeps the sorts and filters. The name and the SQL button are hidden in both
// cases.
void frmRequete::appliqueModeAffichage()
{
    if (!m_e || m_e->ModeAffichage.isEmpty()) return;
    TxtNom.Visible(false);
    Titre(0).Visible(false);
    Titre(4).Visible(false);
    Bouton(2).Visible(false);
    panSql1.Top(120);
    Bouton(1).Left(Bouton(0).Left() + Bouton(0).Width() + core::kTwips);
    if (m_e->ModeAffichage.compare(QLatin1String("COLONNES"), Qt::CaseInsensitive) == 0) {
        panSql3.Visible(false);
        // panSql3's left edge marks the end of the fields half, so it serves as the width to keep.
        // Width() - ScaleWidth() adds the window's borders, as Width counts the outside.
        Width(panSql1.Left() + panSql3.Left() + 5 * core::kTwips + (Width() - ScaleWidth()));
    } else {
        lstChampsAff.Visible(false);
        panBoutonsListeChamp.Visible(false);
        Titre(1).Visible(false);
        panSql3.Left(0);
        Width(panSql1.Left() + panSql3.Width() + 15 * core::kTwips + (Width() - ScaleWidth()));
    }
    // The buttons are set from the left edge because the window is now narrow; DisposePanneaux
    // aligns them to the right only when ModeAffichage is empty.
    Bouton(0).Left(kMarge);
    Bouton(1).Left(Bouton(0).Left() + Bouton(0).Width() + core::kTwips);
}

// Lays out from the bottom bar upwards: the bar takes the bottom edge and the panel what remains
// between it and the panel's top. The qMax minimums stop the panels from shrinking to nothing or
// to a negative size in a small window.
void frmRequete::DisposePanneaux()
{
    if (!m_e) return;
    const double largeur = ScaleWidth();
    const double hauteur = ScaleHeight();
    if (largeur <= 0 || hauteur <= 0) return;
    BottomPanel.Move(0, hauteur - BottomPanel.Height(), largeur);
    if (m_e->ModeAffichage.isEmpty()) {
        Bouton(1).Left(largeur - Bouton(1).Width() - 8 * core::kTwips);
        Bouton(0).Left(Bouton(1).Left() - Bouton(0).Width() - 8 * core::kTwips);
    }
    const double haut = panSql1.Top();
    const double h = qMax(1200.0, BottomPanel.Top() - haut - kMarge);
    const double l = qMax(2000.0, largeur - 2 * panSql1.Left());
    if (m_e->ModeSql()) {
        panSql2.Move(panSql1.Left(), haut, l, h);
        txtSql.Move(0, Titre(4).Height() + 30, l, qMax(300.0, h - Titre(4).Height() - 30));
        return;
    }
    panSql1.Move(panSql1.Left(), haut, l, h);
    // In a reduced mode only the outer panel follows the window; its contents keep the places they
    // already have.
    if (!m_e->ModeAffichage.isEmpty()) return;
    // The sorts and filters keep their width against the right edge and the list of fields takes
    // the rest. With l = 9960 the panel starts at 9960 - 5580 = 4380, and the list stops 10 *
    // kTwips before it.
    panSql3.Move(l - panSql3.Width(), 0);
    panBoutonsListeChamp.Move(
        0, h - panBoutonsListeChamp.Height(), qMax(600.0, l - panSql3.Width() - 10 * core::kTwips));
    lstChampsAff.Move(0, 270, qMax(600.0, l - panSql3.Width() - 10 * core::kTwips),
        qMax(300.0, h - 270 - panBoutonsListeChamp.Height() - kMarge));
}

// Shows the panel of the current mode, both on activation and when Bouton_Click has just switched
// to SQL. The layout comes last because it sizes the panel of that mode.
void frmRequete::Form_Activate()
{
    if (!m_e) return;
    const bool texte = m_e->ModeSql();
    panSql1.Visible(!texte);
    panSql2.Visible(texte);
    if (texte) {
        panSql2.ZOrder(0);
        Bouton(2).Visible(false);
    } else {
        panSql1.ZOrder(0);
    }
    DisposePanneaux();
}

void frmRequete::Form_Resize()
{
    DisposePanneaux();
}

// KeyPreview lets the form see keys before the focused control. Keys handled here are set to 0 to
// consume them; the others go on to GereTouches.
void frmRequete::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!m_e) return;
    switch (KeyCode) {
    case forms::vbKeyEscape:
        KeyCode = 0;
        Bouton_Click(0);
        return;
    case forms::vbKeyF2:
        KeyCode = 0;
        Bouton_Click(1);
        return;
    case forms::vbKeyF3:
        KeyCode = 0;
        // F3 follows the button: it does nothing in SQL mode or in a reduced mode, where the
        // button is hidden.
        if (Bouton(2).Visible()) Bouton_Click(2);
        return;
    case forms::vbKeyF1:
        KeyCode = 0;
        core::AideContexte(this, core::ContexteAide(m_e->ModeSql() ? 15 : 14));
        return;
    case forms::vbKeyReturn:
        // In SQL mode Enter is left alone so that it can break a line in the statement; with Shift
        // or another modifier it is not taken as Tab either.
        if (m_e->ModeSql() || Shift != 0) break;
        KeyCode = 0;
        // The last value validates; elsewhere Enter moves on like Tab.
        if (ActiveControl() == &TxtFiltre(7))
            Bouton_Click(1);
        else
            forms::SendKeys(QStringLiteral("{TAB}"));
        return;
    default:
        break;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmRequete::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload asked for by code, as ouvreRequete does at the end, goes through, and so does that
    // of a hidden window. Otherwise the close is cancelled and the window only hidden, so that the
    // modal call returns and its opener does the unloading.
    if (UnloadMode == forms::vbFormCode || !Visible()) return;
    // Closed by the user: the same as "&Quitter".
    Cancel = 1;
    Bouton_Click(0);
}

void frmRequete::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Cleared before FermeFenetre so that a late event, such as a resize, finds no logic and does
    // nothing. The logic itself is not destroyed here.
    m_e = nullptr;
    core::FermeFenetre(*this);
}

} // namespace lists
