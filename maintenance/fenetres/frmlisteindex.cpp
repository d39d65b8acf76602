/*
 * Two dialogs maintain the user indexes of the company database: a list of one table's indexes,
 * and an editor that composes an index from the table's fields. The list passes the editor
 * positions (table, and index for a change), not names. The editor works on a ChampsIndex model:
 * its buttons change the model, both list boxes are redrawn from it, and the database is written
 * when valide calls EnregistreIndex. On closing, an editor opened with a parent looks for the list
 * window and has it refilled, which also resets its buttons.
 */
#include "maintenance/fenetres/frmlisteindex.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"

namespace maintenance {

namespace {

    const QString TitreListe = QStringLiteral("Optimisation des recherches");
    // 130 pixels of the list, in the window's scale (twips): 130 twips would leave no character.
    constexpr double LargeurNomClair = 130 * forms::Screen::TwipsPerPixelX;
    // Compared with the whole Shift value, so Ctrl held together with Shift or Alt does not match.
    constexpr int CtrlMask = 2;

    // Lightens a list box's background and turns it white while the list has the focus. The
    // handlers hold a reference to the list and are stored in that same list, so they do not
    // outlive it.
    void eclaircit(forms::ListBox& liste)
    {
        liste.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
        liste.GotFocus = [&liste] { liste.BackColor(forms::couleurs::vbWhite); };
        liste.LostFocus = [&liste] { liste.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace)); };
    }

    // Searches the open forms by name, ignoring case, and skips those not loaded. The result is
    // null when none matches, or when the match is of another class, so the caller has to test it.
    frmListeIndex* listeOuverte()
    {
        for (forms::Form* f : forms::Forms())
            if (f->Loaded() && f->Name().compare(QLatin1String("frmListeIndex"), Qt::CaseInsensitive) == 0)
                return dynamic_cast<frmListeIndex*>(f);
        return nullptr;
    }

} // namespace

// ================================================================== the list of user indexes

frmListeIndex::frmListeIndex()
    : Form(QStringLiteral("frmListeIndex"))
{
    // The array is wired before Construit creates its buttons; the handler receives the number of
    // the button clicked.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    ListTable.Click = [this] { MajListIndex(); };
    ListInd.DblClick = [this] { Bouton_Click(BoutonModifier); };
}

void frmListeIndex::Construit()
{
    Caption(TitreListe);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6240, 4080);
    Label1.Caption(QStringLiteral("Nom de la table:"));
    Label1.Move(120, 180, 1500, 255);
    ListTable.Style(2);
    ListTable.Move(1680, 120, 4320, 315);
    Label2.Caption(QStringLiteral("Index de la table:"));
    Label2.Move(120, 600, 3000, 255);
    ListInd.Move(120, 900, 4200, 2580);
    const QStringList legendes { QStringLiteral("&Quitter;Ech"), QStringLiteral("&Créer;F9"), QStringLiteral("&Suppr.;F10"),
        QStringLiteral("&Modifier;Ent") };
    // The order on screen, from top to bottom, is not the order of the button numbers. legendes is
    // indexed by button number: for i = 0, ordre gives 1, so "&Créer;F9" is placed at 900;
    // Quitter, number 0, comes last at 900 + 3 * 540 = 2520.
    const int ordre[] = { BoutonCreer, BoutonSupprimer, BoutonModifier, BoutonQuitter };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(ordre[i]);
        b.Caption(legendes.at(ordre[i]));
        b.Move(4500, 900 + i * 540, 1500, 420);
    }
}

void frmListeIndex::Form_Load()
{
    core::RestaurePositionFiche(*this);
    eclaircit(ListInd);
}

void frmListeIndex::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
}

// Relies on the rows of ListTable being in the order of m_tables, as ActiveForm fills them;
// sorting the combo box would break the match. With nothing chosen the row is -1 and the name is
// empty.
QString frmListeIndex::TableChoisie() const
{
    const int i = ListTable.ListIndex();
    return i >= 0 && i < m_tables.size() ? m_tables[i].nom : QString();
}

// The lists are filled between Load and OuvreFenetre, so the window appears complete. The warning
// about long processing comes once the window is open, and refusing it unloads the window again.
void frmListeIndex::ActiveForm()
{
    try {
        forms::Load(*this);
        m_tables = TablesOffertes(core::base().DbDossier);
        ListTable.Clear();
        for (const TableIndexable& t : std::as_const(m_tables)) {
            ListTable.AddItem(t.nomClair);
            // The row counts only the offered tables, so it cannot index tableDefs. ItemData keeps
            // the table's position there, which Bouton_Click reads back: row 0 may well hold
            // position 7.
            ListTable.ItemData(ListTable.NewIndex(), t.position);
        }
        if (m_tables.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Aucun index ne peut être créé@car votre base est endommagée."), TitreListe);
            forms::Unload(*this);
            return;
        }
        ListTable.ListIndex(0);
        // Called directly so that the index list and the buttons are set even if choosing the row
        // raised no Click.
        MajListIndex();
        core::OuvreFenetre(core::FenetrePrincipale(), *this);
        // MsgBoite answers with the number of the button, counted from 1: anything but 1 (Oui)
        // closes the window.
        if (core::MsgBoite(QStringLiteral("i#Suivant la taille de votre base de données@et la complexité de votre table@ce "
                                          "traitement peut être long.@@Confirmez-vous l'accès à cette option ?"),
                QStringLiteral("Information"), QStringLiteral("+&Oui;-&Non"))
            != 1)
            forms::Unload(*this);
    } catch (const vb::Erreur&) {
        // The error may come from Load itself, hence the Loaded test before unloading.
        if (core::GereErreur(TitreListe + QStringLiteral(" (AF)")) && Loaded()) forms::Unload(*this);
    }
}

// Refills the index list for the chosen table and enables the list and buttons to match. It runs
// when the table changes, when the window opens and when an editor closes; with no table chosen it
// leaves everything as it was.
void frmListeIndex::MajListIndex()
{
    const QString table = TableChoisie();
    if (table.isEmpty()) return;
    // Read before Clear empties the list. The selection is restored by row, not by name: if row 3
    // was selected and three indexes remain (rows 0 to 2), it falls back to row 0.
    const int avant = ListInd.ListIndex();
    ListInd.Clear();
    try {
        for (const QString& nom : IndexUtilisateur(core::base().DbDossier.tableDefs()(table)))
            ListInd.AddItem(nom);
    } catch (const vb::Erreur&) {
        // A table that cannot be read shows no index.
    }
    const int n = ListInd.ListCount();
    ListInd.Enabled(n > 0);
    if (n > 0 && ListInd.ListIndex() < 0) ListInd.ListIndex(avant >= 0 && avant < n ? avant : 0);
    Bouton(BoutonSupprimer).Enabled(n > 0);
    // Supprimer needs one index at least; Modifier follows its own rule on the count, given by
    // ModificationOfferte.
    Bouton(BoutonModifier).Enabled(ModificationOfferte(n));
}

void frmListeIndex::Bouton_Click(int Index)
{
    // A click or shortcut is ignored while another form, such as the editor, is in front.
    if (forms::Screen::ActiveForm() != this) return;
    try {
        const QString table = TableChoisie();
        // The position in tableDefs, or -1 when no table is chosen; the editor opens for a
        // creation only from 0 up.
        const int position = ListTable.ListIndex() >= 0 ? static_cast<int>(ListTable.ItemData(ListTable.ListIndex())) : -1;
        switch (Index) {
        case BoutonQuitter:
            forms::Unload(*this);
            return;
        case BoutonCreer:
            if (position >= 0) forms::Nouvelle<frmListeIndex1>().ActiveForm(this, position);
            return;
        case BoutonSupprimer:
        case BoutonModifier: {
            const int choisi = ListInd.ListIndex();
            if (choisi < 0) {
                // The list is disabled when empty, and a disabled control cannot take the focus.
                if (ListInd.Enabled()) ListInd.SetFocus();
                return;
            }
            const QString nom = ListInd.List(choisi);
            if (Index == BoutonModifier) {
                // The editor expects a position in the table's whole index collection, while the
                // rows of ListInd come from IndexUtilisateur. The name is therefore searched for
                // in that collection; if it is no longer there, nothing opens.
                const dao::Indexes indexes = core::base().DbDossier.tableDefs()(position).indexes();
                for (int i = 0; i < indexes.Count(); ++i)
                    if (indexes(i).Name() == nom) forms::Nouvelle<frmListeIndex1>().ActiveForm(this, position, i);
                return;
            }
            if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression de l'index ") + nom + u'?',
                    QStringLiteral("Attention"), QStringLiteral("&Confirmer;+-&Annuler"))
                != 1)
                return;
            // The hourglass is removed at the end of this branch, or by the catch block when the
            // deletion fails.
            forms::Screen::MousePointer(forms::vbHourglass);
            SupprimeIndex(core::base().DbDossier, table, nom);
            // The row goes only after the deletion succeeded; an exception leaves the list
            // untouched.
            ListInd.RemoveItem(choisi);
            // If the removal left nothing selected, the last row is taken: with three indexes
            // left, row 2.
            if (ListInd.ListIndex() < 0 && ListInd.ListCount() > 0) ListInd.ListIndex(ListInd.ListCount() - 1);
            const int n = ListInd.ListCount();
            ListInd.Enabled(n > 0);
            Bouton(BoutonSupprimer).Enabled(n > 0);
            Bouton(BoutonModifier).Enabled(ModificationOfferte(n));
            forms::Screen::MousePointer(forms::vbDefault);
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(TitreListe + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmListeIndex::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyReturn && Shift == 0) {
        // Enter is consumed even when Modifier is disabled, so it does not reach GereTouches.
        KeyCode = 0;
        qorctl::StdBout& modifier = Bouton(BoutonModifier);
        if (modifier.Enabled() && modifier.Visible()) {
            // Moving the focus first lets the control being left finish its own exit handling. The
            // action runs only if the button really received the focus.
            modifier.SetFocus();
            if (forms::Screen::ActiveControl() == &modifier) Bouton_Click(BoutonModifier);
        }
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmListeIndex::Form_KeyPress(int& KeyAscii)
{
    // The Escape character is dropped here; the key itself has already passed through
    // Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmListeIndex::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

// ================================================================== the index editor

frmListeIndex1::frmListeIndex1()
    : Form(QStringLiteral("frmListeIndex1"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    BtList.lie(&forms::CommandButton::Click, [this](int Index) { BtList_Click(Index); });
    // A double click moves a field across: from the table's fields into the index, ascending
    // (button 0), or out of the index (button 2).
    ListChp.DblClick = [this] { BtList_Click(0); };
    ListInd.DblClick = [this] { BtList_Click(2); };
    // Backspace also arrives as a character and has to pass. Setting k to 0 cancels a refused
    // character. The complete name is judged again on saving, where EnregistreIndex can answer
    // NomInvalide.
    Saisie.lie(&forms::Control::KeyPress, [](int, int& k) {
        if (k == forms::vbKeyBack || CaractereNomIndex(QChar(k))) return;
        k = 0;
        core::ecran().Bip();
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        // No input error is reported when the user is leaving through Quitter or another form has
        // come to the front.
        if (forms::Screen::ActiveForm() != this || forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
        try {
            if (qorctl::ErreurSaisie()) {
                QString t;
                core::MsgErreurSaisie(Saisie(Index), t);
            }
        } catch (const vb::Erreur&) {
            if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
        }
    });
}

void frmListeIndex1::Construit()
{
    Caption(QStringLiteral("Création d'un index"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 5040);
    qorctl::StdLabel& nom = Texte.cree(0);
    nom.Caption(QStringLiteral("Nom de l'index :"));
    nom.Move(120, 180, 1500, 255);
    qorctl::StdSais& saisie = Saisie.cree(0);
    saisie.Param(QStringLiteral("A10 Car=m"));
    saisie.Format(QStringLiteral("10;m"));
    saisie.Move(1680, 120, 1800, 315);
    Label1.Caption(QStringLiteral("Liste des champs de la table"));
    Label1.Move(120, 600, 3000, 255);
    // Several fields can be moved at once; BtList_Click collects the selected rows.
    ListChp.MultiSelect(2);
    ListChp.Move(120, 900, 3000, 3000);
    // The position of each caption is the button number that BtList_Click tests: 0 adds ascending,
    // 1 adds descending, 2 removes.
    const QStringList legendes { QStringLiteral("&Ajouter (ASC)"), QStringLiteral("Ajouter (&DEC)"), QStringLiteral("&Enlever") };
    for (int i = 0; i < 3; ++i) {
        qorctl::StdBout& b = BtList.cree(i);
        b.Caption(legendes.at(i));
        b.Move(3240, 1200 + i * 540, 1680, 420);
    }
    Label2.Caption(QStringLiteral("Liste des champs index"));
    Label2.Move(5040, 600, 3000, 255);
    ListInd.MultiSelect(2);
    // Aligns the ASC or DEC that afficheListes writes after a tab.
    ListInd.TabStops({ 80 });
    ListInd.Move(5040, 900, 3120, 3000);
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider; F2 "));
    valider.Move(5040, 4020, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(6660, 4020, 1500, 420);
}

void frmListeIndex1::Form_Load()
{
    try {
        core::RestaurePositionFiche(*this);
        eclaircit(ListChp);
        eclaircit(ListInd);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void frmListeIndex1::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
}

void frmListeIndex1::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

// Table and index are turned into names at once, and the names are what the window keeps, so a
// later shift in the collections does not matter to valide. An empty m_ancien means creation from
// here on.
void frmListeIndex1::ActiveForm(forms::Form* parent, int table, int index)
{
    try {
        forms::Load(*this);
        m_avecParent = parent != nullptr;
        const dao::TableDef td = core::base().DbDossier.tableDefs()(table);
        m_table = td.Name();
        m_ancien = index >= 0 ? td.indexes()(index).Name() : QString();
        m_champs = ChampsIndex::DeTable(td, m_ancien);
        if (m_ancien.isEmpty()) {
            Caption(QStringLiteral("Création d'un index"));
            Saisie(0).Text(QString());
        } else {
            Caption(QStringLiteral("Modification de l'index "));
            Saisie(0).Text(m_ancien);
        }
        afficheListes();
        core::OuvreFenetre(parent, *this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (AF)")) && Loaded()) forms::Unload(*this);
    }
}

// Returns the name whole if it fits, else cuts it from the end, one character at a time, until it
// fits with "..." added. If the limit were 1950 twips, a name of 2100 would lose characters until
// the rest plus the dots measured 1950 or less. The test for empty text ends the loop when not
// even one character fits.
QString frmListeIndex1::libelle(const QString& nomClair) const
{
    if (TextWidth(nomClair) <= LargeurNomClair) return nomClair;
    QString t = nomClair;
    while (!t.isEmpty() && TextWidth(t + QStringLiteral("...")) > LargeurNomClair)
        t.chop(1);
    return t + QStringLiteral("...");
}

// Redraws both lists from the model. Row i of ListChp is entry i of horsIndex() and row i of
// ListInd is entry i of dansIndex(); BtList_Click sends row numbers back to the model, so neither
// list may be sorted or filtered on its own.
void frmListeIndex1::afficheListes()
{
    ListChp.Clear();
    for (int ligne : m_champs.horsIndex())
        ListChp.AddItem(libelle(m_champs.lignes()[ligne].nomClair));
    ListInd.Clear();
    for (int ligne : m_champs.dansIndex()) {
        const ChampIndex& c = m_champs.lignes()[ligne];
        ListInd.AddItem(libelle(c.nomClair) + u'\t' + (c.direction == 2 ? QStringLiteral("DEC") : QStringLiteral("ASC")));
    }
    if (ListChp.ListCount() > 0) ListChp.ListIndex(0);
    if (ListInd.ListCount() > 0) ListInd.ListIndex(0);
}

// Gathers the selected rows in ascending order, for example {1, 3}, and hands them to the model in
// one call. Moving them one by one would shift the rows still to be treated.
void frmListeIndex1::BtList_Click(int Index)
{
    QList<int> choisis;
    forms::ListBox& liste = Index == 2 ? ListInd : ListChp;
    for (int i = 0; i < liste.ListCount(); ++i)
        if (liste.Selected(i)) choisis << i;
    // The direction passed to ajoute is 1 for ascending and 2 for descending, the value
    // afficheListes shows as DEC.
    if (Index == 2) m_champs.enleve(choisis);
    else m_champs.ajoute(choisis, Index == 1 ? 2 : 1);
    afficheListes();
}

void frmListeIndex1::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        if (Index == BoutonQuitter) forms::Unload(*this);
        else if (Index == BoutonValider) valide();
    } catch (const vb::Erreur&) {
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Saves the index and closes the window only on success; after a refusal it stays open with the
// fields chosen so far. Exceptions are left to Bouton_Click, which also restores the pointer.
void frmListeIndex1::valide()
{
    const QString nom = Saisie(0).Text();
    if (nom.trimmed().isEmpty()) {
        core::DonneFocus(Saisie(0));
        core::MsgBoite(QStringLiteral("!#Le nom de l'index doit être renseigné."), QStringLiteral("Contrôle de saisie"));
        return;
    }
    forms::Screen::MousePointer(forms::vbHourglass);
    core::AfficheStatut(QStringLiteral("Création en cours..."));
    // m_ancien is passed beside the new name because the user may have renamed the index being
    // changed; it is empty for a creation.
    const ResultatIndex r = EnregistreIndex(core::base().DbDossier, m_table, nom, m_champs, m_ancien);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    if (!r.ok()) {
        // Only these two outcomes send the user back to the name; others just show their message.
        if (r.etat == ResultatIndex::Refus || r.etat == ResultatIndex::NomInvalide) core::DonneFocus(Saisie(0));
        if (r.titre.isEmpty()) core::MsgBoite(r.message);
        else core::MsgBoite(r.message, r.titre);
        return;
    }
    forms::Unload(*this);
}

void frmListeIndex1::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        const forms::Control* actif = forms::Screen::ActiveControl();
        int bouton = -1;
        // Ctrl+A, Ctrl+D and Ctrl+E stand for the underlined letters of the three buttons; letter
        // codes are consecutive, so vbKeyA + 3 is D and vbKeyA + 4 is E. Enter in a list does what
        // a double click there does, and anywhere else goes on to GereTouches.
        if (Shift == CtrlMask && KeyCode == forms::vbKeyA) bouton = 0;
        else if (Shift == CtrlMask && KeyCode == forms::vbKeyA + 3) bouton = 1;
        else if (Shift == CtrlMask && KeyCode == forms::vbKeyA + 4) bouton = 2;
        else if (Shift == 0 && KeyCode == forms::vbKeyReturn && actif == &ListChp) bouton = 0;
        else if (Shift == 0 && KeyCode == forms::vbKeyReturn && actif == &ListInd) bouton = 2;
        if (bouton >= 0) {
            KeyCode = 0;
            BtList_Click(bouton);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmListeIndex1::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
    // The list is refreshed whether the editor saved or was abandoned.
    if (m_avecParent)
        if (frmListeIndex* liste = listeOuverte()) liste->MajListIndex();
}

void enregistreFenetresIndex()
{
    session::EnregistreOuvreur(QStringLiteral("frmListeIndex"), [](const QVariantList&) {
        forms::Nouvelle<frmListeIndex>().ActiveForm();
    });
}

} // namespace maintenance
