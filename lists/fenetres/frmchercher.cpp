/*
 * Searches the list for rows that meet one condition, made of a field, an operator and a value, or
 * turns that condition into the list's filter. Prepare ties the dialog to a list window and may
 * fill in the field; after that, each change of the three inputs goes through TestBoutons, which
 * enables the buttons only for a complete condition. The field's box shows a label, while its Tag
 * holds the reference the search uses. The buttons and the Enter key both end in Bouton_Click,
 * which reads the condition afresh.
 */
#include "lists/fenetres/frmchercher.h"

#include "core/divers.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/statut.h"
#include "core/fenetres/touches.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/recherche.h"
#include "platform/forms/clavier.h"
#include "platform/vb/erreur.h"
#include "session/listes.h"

#include <QWidget>

namespace lists {

namespace {
    // These are button indexes and, through the cast in Bouton_Click, also values of
    // SensRecherche: the order of the buttons and of that enum must stay in step.
    constexpr int kPremier = 1;
    constexpr int kPrecedent = 2;
    constexpr int kSuivant = 3;
    constexpr long kAideRecherche = 6098;
} // namespace

frmChercher::frmChercher()
    : forms::Form(QStringLiteral("frmChercher"))
{
}

// Boxes 0 and 4 of TxtFiltre are the field and the value; the handlers below tell them apart by
// index.
void frmChercher::Construit()
{
    Caption(QStringLiteral("Chercher"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 1900);
    const char* titres[] = { "Champ", "Relation:", "Valeur:" };
    const int xs[] = { 120, 3360, 4800 };
    for (int i = 0; i < 3; ++i) {
        forms::Label& l = Label.cree(i);
        l.Caption(QString::fromUtf8(titres[i]));
        l.Move(xs[i], 120, 1400, 240);
    }
    TxtFiltre.cree(0).Param(QStringLiteral("A30000 RCH"));
    TxtFiltre(0).Move(120, 420, 3120, 315);
    Combo.Style(2);
    Combo.Move(3360, 420, 1320, 315);
    for (const QString& o : OperateursFiltre())
        Combo.AddItem(o);
    Combo.ListIndex(OperateursFiltre().indexOf(QStringLiteral(">=")));
    // F4 on the value opens its field's list, when the field has one.
    TxtFiltre.cree(4).Param(QStringLiteral("A30000 SEL RCH"));
    TxtFiltre(4).Move(4800, 420, 3360, 315);
    const char* boutons[] = { "&Fermer;Esc", "&Premier", "Pré&cédent", "&Suivant", "&Dernier", "&Tous" };
    for (int i = 0; i < 6; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(boutons[i]));
        // The step of 1340 leaves 60 between buttons 1280 wide: button 2 starts at 120 + 2680 =
        // 2800.
        b.Move(120 + i * 1340, 960, 1280, 420);
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    TxtFiltre.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == 0)
            champChange();
        else
            TestBoutons();
    });
    TxtFiltre.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == 0)
            ChoisitChamp();
        else
            ChoisitValeur();
    });
    TxtFiltre.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (Index != 0 || KeyCode != forms::vbKeyDelete) return;
        // Delete in the field's box clears the whole condition, not one character; setting KeyCode
        // to 0 keeps the key from the box. The Tag is emptied before the Text, so a Change handler
        // run by the new text finds no old reference.
        KeyCode = 0;
        TxtFiltre(0).Tag(QString());
        TxtFiltre(0).Text(QString());
        TxtFiltre(4).Text(QString());
        Combo.ListIndex(-1);
    });
    Combo.Click = [this] { TestBoutons(); };
}

// A new field brings the operator usual for its type, replacing the one chosen before. A blank
// text counts as no field even if the Tag still holds a reference, and the operator then stays.
void frmChercher::champChange()
{
    const QString ref = TxtFiltre(0).Text().trimmed().isEmpty() ? QString() : TxtFiltre(0).Tag();
    if (!ref.isEmpty() && m_liste) {
        ChampCatalogue c;
        if (DecoupeChamp(m_liste->liste().GetDb(), ref, c, m_liste->liste().GetTable()))
            Combo.ListIndex(OperateursFiltre().indexOf(OperateurParDefaut(c.type)));
    }
    TestBoutons();
}

void frmChercher::ChoisitChamp()
{
    if (!m_liste) return;
    Liste& l = m_liste->liste();
    ListeChamps champs;
    champs.Db = l.GetDb();
    champs.NomTable(l.GetTable());
    champs.flagChercher = true;
    champs.Sql = l.GetRequete();
    champs.Recordset(l.GetRcs());
    lists::ChoisitChampPres(*this, champs, TxtFiltre(0));
    if (Loaded()) champChange();
}

// Fills the dialog from a column of the list and the text already typed. A column out of range,
// without a source table or whose reading fails leaves the field as it is, and ModeDirect is then
// not set.
void frmChercher::Prepare(frmQORListe& liste, int colonne, const QString& texte)
{
    m_liste = &liste;
    Liste& l = liste.liste();
    QString ref;
    try {
        if (colonne >= 0 && colonne < l.GetRcs().fields().Count()) {
            const dao::Field f = l.GetRcs().fields()(colonne);
            if (!f.SourceTable().isEmpty()) ref = NomComplet(f.SourceTable(), f.SourceField());
        }
    } catch (const vb::Erreur&) {
    }
    if (!ref.isEmpty()) {
        QString nom = LibelleChamp(l.GetDb(), l.GetTable(), ref);
        // Without a label in the catalogue, the column's title is shown; value() gives an empty
        // title if there is no such column.
        if (nom.isEmpty()) nom = l.colonnes().value(colonne).titre;
        // The Tag goes first: the change of Text can run champChange, which reads the reference
        // from it.
        TxtFiltre(0).Tag(ref);
        TxtFiltre(0).Text(nom);
        champChange();
        ModeDirect = true;
    }
    TxtFiltre(4).Text(texte);
    TestBoutons();
}

// The const_cast is there because the controls' accessors are not const; nothing is modified.
LigneFiltre frmChercher::condition() const
{
    auto* moi = const_cast<frmChercher*>(this);
    const QString ref = moi->TxtFiltre(0).Text().trimmed().isEmpty() ? QString() : moi->TxtFiltre(0).Tag();
    return { ref, moi->Combo.Text(), moi->TxtFiltre(4).Text() };
}

void frmChercher::TestBoutons()
{
    const LigneFiltre c = condition();
    // The value is not trimmed, so a single blank counts as a value.
    const bool complet = !c.reference.isEmpty() && !c.operateur.isEmpty() && !c.valeur.isEmpty();
    for (int i = 1; i <= 5; ++i)
        Bouton(i).Enabled(complet);
    // Any change of the condition makes Enter start again from the first row.
    SetBoutonDef(kPremier);
}

// Keeps the button that Enter presses and marks it in bold. After First or Next it is Next; after
// Previous or Last it is Previous, as nothing follows the last row.
void frmChercher::SetBoutonDef(int indBouton)
{
    if (indBouton == m_boutonDefaut) return;
    if (m_boutonDefaut >= 0) Bouton(m_boutonDefaut).FontBold(false);
    m_boutonDefaut = indBouton;
    Bouton(indBouton).FontBold(true);
}

void frmChercher::ChoisitValeur()
{
    const QString ref = condition().reference;
    const int point = ref.lastIndexOf(u'.');
    if (point < 0) return;
    // The reference is split at its last dot and the brackets go: "[CLIENTS].[VILLE]" gives
    // CLIENTS and VILLE.
    const auto nu = [](QString n) { return n.remove(u'[').remove(u']'); };
    const QString code = core::TableDeVue(nu(ref.left(point)), nu(ref.mid(point + 1)));
    if (!code.isEmpty()) ChoixDansVue(*this, code, true);
}

void frmChercher::FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    // Only a choice made in the list is taken, and only while this dialog is still loaded. The
    // value comes from the column of the condition's field as it is now.
    if (indexBouton != session::ActionChoixListe || !Loaded()) return;
    vb::Variant valeur;
    if (liste.ValeurChoisie(condition().reference, valeur)) TxtFiltre(4).Text(vb::CStr(valeur));
}

void frmChercher::Bouton_Click(int Index)
{
    try {
        // Without a list each button just closes the dialog, so the code below can use m_liste.
        if (Index == 0 || !m_liste) {
            forms::Unload(*this);
            return;
        }
        Liste& l = m_liste->liste();
        if (Index == 5) {
            l.TraiteFiltre({ condition() });
            forms::Unload(*this);
            return;
        }
        const bool trouve = ChercheCondition(l, condition(), static_cast<SensRecherche>(Index));
        // Opened on a known field, the dialog closes as soon as First finds a row. A failed search
        // or another direction keeps it open, and ModeDirect is then dropped so that later
        // searches leave it open too.
        if (trouve && ModeDirect && Index == kPremier) {
            forms::Unload(*this);
            return;
        }
        ModeDirect = false;
        // Enter goes on in the direction of the last search.
        SetBoutonDef(Index == kPremier || Index == kSuivant ? kSuivant : kPrecedent);
        if (Loaded()) TxtFiltre(4).SetFocus();
    } catch (const vb::Erreur&) {
    }
}

void frmChercher::Form_Load()
{
    // Above the other windows, without moving, sizing or activating it.
    if (QWidget* w = widgetCree()) w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void frmChercher::Form_Activate()
{
    // Opened, the dialog waits for the value: the text of the search box is typed over there.
    if (m_active) return;
    m_active = true;
    if (TxtFiltre(4).Visible() && TxtFiltre(4).Enabled()) TxtFiltre(4).SetFocus();
}

// Escape, Enter and F1 are handled here, other keys by the shared key handling. KeyCode is set to
// 0 before acting, so the key is used up even when the action unloads the form.
void frmChercher::Form_KeyDown(int& KeyCode, int Shift)
{
    const bool propre
        = KeyCode == forms::vbKeyEscape || KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyF1;
    if (!propre) {
        core::GereTouches(*this, KeyCode, Shift);
        return;
    }
    core::TouchesRapportForm(*this, KeyCode, Shift);
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        Bouton_Click(0);
    } else if (KeyCode == forms::vbKeyReturn) {
        KeyCode = 0;
        // With an incomplete condition the default button is disabled and Enter does nothing.
        if (m_boutonDefaut >= 0 && Bouton(m_boutonDefaut).Enabled()) Bouton_Click(m_boutonDefaut);
    } else if (KeyCode == forms::vbKeyF1) {
        KeyCode = 0;
        core::AideContexte(this, kAideRecherche);
    }
}

void frmChercher::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Prepare only ever sets this to true, so it is reset here for the next opening.
    ModeDirect = false;
    core::FermeFenetre(*this);
}

} // namespace lists
