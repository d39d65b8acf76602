/*
 * Edits up to three filter conditions, with its own controls as their only store between showing
 * and reading. The owner calls Prepare, then SetValeurs, shows the dialog, and calls GetValeurs
 * once it is hidden. A line ties a field box, whose Tag holds the reference, to an operator and to
 * a value box four indexes higher; the field decides the default operator and the value list
 * offered. Leaving hides the window instead of unloading it, and m_sortie tells a cancelled exit
 * from a validated one.
 */
#include "lists/fenetres/frmlistefiltre.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/statut.h"
#include "core/fenetres/touches.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/ouverture.h"
#include "lists/utilitaires.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/listes.h"

namespace lists {

namespace {
    constexpr long kAideFiltre = 6100;
} // namespace

frmListeFiltre::frmListeFiltre()
    : forms::Form(QStringLiteral("frmListeFiltre"))
{
}

void frmListeFiltre::Construit()
{
    Caption(QStringLiteral("Filtres réalisés"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 2700);
    const char* titres[] = { "Relation", "Valeur:", "Champ:" };
    const int xs[] = { 3360, 4800, 120 };
    for (int i = 0; i < 3; ++i) {
        forms::Label& l = Label.cree(i);
        l.Caption(QString::fromUtf8(titres[i]));
        l.Move(xs[i], 120, 1400, 240);
    }
    for (int i = 0; i < Lignes; ++i) {
        const double y = 420 + i * 420;
        qorctl::StdSais& champ = TxtFiltre.cree(i);
        champ.Param(QStringLiteral("A30000 RCH"));
        champ.Move(120, y, 3120, 315);
        forms::ComboBox& op = Combo.cree(i);
        op.Style(2);
        op.Move(3360, y, 1320, 315);
        for (const QString& o : OperateursFiltre())
            op.AddItem(o);
        qorctl::StdSais& valeur = TxtFiltre.cree(i + 4);
        // F4 on the value opens its field's list, where the field has one (ListeOfferte): the
        // search button shows from the moment the value takes the focus.
        valeur.Param(ParamValeur);
        valeur.Move(4800, y, 3360, 315);
    }
    Bouton.cree(0).Caption(QStringLiteral("&Valider;F2"));
    Bouton(0).Move(6240, 1800, 1920, 420);
    Bouton.cree(1).Caption(QStringLiteral("&Supprimer les filtres actifs"));
    Bouton(1).Move(120, 1800, 3120, 420);
    Bouton(1).Enabled(false);
    // Both buttons hide the dialog as validated: once index 1 has emptied the lines, GetValeurs
    // gives back an empty list, which removes the owner's conditions.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) {
        if (Index == 1) RAZFiltre();
        Hide();
    });
    TxtFiltre.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index < Lignes) champChange(Index);
    });
    TxtFiltre.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index < Lignes)
            ChoisitChamp(Index);
        else
            ChoisitValeur(Index - 4);
    });
    TxtFiltre.lie(&forms::Control::GotFocus, [this](int Index) {
        if (Index >= 4)
            TxtFiltre(Index).Param(ListeOfferte(Index - 4).isEmpty() ? ParamValeur : ParamValeurListe);
    });
    TxtFiltre.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (Index < Lignes && KeyCode == forms::vbKeyDelete) {
            KeyCode = 0;
            videLigne(Index);
        }
    });
}

void frmListeFiltre::Prepare(const dao::Database& db, const dao::Recordset& rs, const QString& table)
{
    m_db = db;
    m_rs = rs;
    m_table = table;
}

void frmListeFiltre::ChoisitChamp(int ligne)
{
    ListeChamps champs;
    champs.Db = m_db;
    champs.NomTable(m_table);
    champs.DefPriorite = 1;
    if (!m_rs.isNothing()) champs.Recordset(m_rs);
    lists::ChoisitChampPres(*this, champs, TxtFiltre(ligne), true);
    // The chooser blocks until it closes, and this window may have been unloaded meanwhile; its
    // controls are touched only if it is still loaded.
    if (Loaded()) champChange(ligne);
}

// Erasing the text by hand leaves the old reference in Tag, so a blank text counts as no field
// whatever Tag holds.
QString frmListeFiltre::reference(int ligne) const
{
    auto* moi = const_cast<frmListeFiltre*>(this);
    return moi->TxtFiltre(ligne).Text().trimmed().isEmpty() ? QString() : moi->TxtFiltre(ligne).Tag();
}

void frmListeFiltre::videLigne(int ligne)
{
    TxtFiltre(ligne).Tag(QString());
    TxtFiltre(ligne).Text(QString());
    Combo(ligne).ListIndex(-1);
    TxtFiltre(ligne + 4).Text(QString());
    TxtFiltre(ligne + 4).Tag(QString());
}

// The value is kept when one field replaces another and cleared only when the field becomes empty.
// An operator absent from OperateursFiltre gives index -1, no selection, and GetValeurs then
// leaves the line out.
void frmListeFiltre::champChange(int ligne)
{
    const QString ref = reference(ligne);
    if (ref.isEmpty()) {
        Combo(ligne).ListIndex(-1);
        TxtFiltre(ligne + 4).Text(QString());
        TxtFiltre(ligne + 4).Tag(QString());
        return;
    }
    ChampCatalogue c;
    const QString op
        = DecoupeChamp(m_db, ref, c, m_table) ? OperateurParDefaut(c.type) : QStringLiteral(">=");
    Combo(ligne).ListIndex(OperateursFiltre().indexOf(op));
}

QString frmListeFiltre::ListeOfferte(int ligne) const
{
    const QString ref = reference(ligne);
    return ref.isEmpty() ? QString() : ListeDesValeurs(m_db, ref, m_table);
}

void frmListeFiltre::ChoisitValeur(int ligne)
{
    const QString code = ListeOfferte(ligne);
    if (code.isEmpty()) return;
    // Noted before the list opens, since FromQorListe uses it to know which line receives the
    // chosen value.
    m_ligneValeur = ligne;
    ChoixDansVue(*this, code, true);
}

void frmListeFiltre::FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    if (indexBouton != session::ActionChoixListe || m_ligneValeur < 0 || !Loaded()) return;
    vb::Variant valeur;
    if (liste.ValeurChoisie(reference(m_ligneValeur), valeur)) TxtFiltre(m_ligneValeur + 4).Text(vb::CStr(valeur));
}

void frmListeFiltre::suivant()
{
    // Field, operator, value, line after line; Enter leaving the third value validates.
    QList<forms::Control*> ordre;
    for (int i = 0; i < Lignes; ++i)
        ordre << &TxtFiltre(i) << &Combo(i) << &TxtFiltre(i + 4);
    // The order holds nine controls. From index 2, the first value, focus goes to index 3, the
    // second field; index 8 hides the dialog; a control outside the order gives -1 and leads to
    // the first field.
    const qsizetype i = ordre.indexOf(forms::Screen::ActiveControl());
    if (i == ordre.size() - 1) {
        Hide();
        return;
    }
    ordre.at(i < 0 ? 0 : i + 1)->SetFocus();
}

void frmListeFiltre::RAZFiltre()
{
    for (int i = 0; i < Lignes; ++i)
        videLigne(i);
}

// Conditions without a reference use up no row, and those beyond the third row are dropped:
// references "", A, B fill rows 0 and 1 with A and B.
void frmListeFiltre::SetValeurs(const QList<LigneFiltre>& conditions)
{
    int ligne = 0;
    for (const LigneFiltre& c : conditions) {
        if (ligne >= Lignes) break;
        if (c.reference.isEmpty()) continue;
        QString nom = LibelleChamp(m_db, m_table, c.reference);
        // The name must not be blank, or reference() would take the line for empty.
        if (nom.isEmpty()) nom = c.reference;
        TxtFiltre(ligne).Tag(c.reference);
        TxtFiltre(ligne).Text(nom);
        // Set after the text, because champChange, run on its Change, puts in the type's default
        // operator.
        Combo(ligne).ListIndex(OperateursFiltre().indexOf(c.operateur));
        TxtFiltre(ligne + 4).Text(c.valeur);
        Bouton(1).Enabled(true);
        ++ligne;
    }
}

// An empty value does not make a line incomplete: field and operator are enough to keep it.
void frmListeFiltre::GetValeurs(QList<LigneFiltre>& conditions) const
{
    if (m_sortie) return;
    conditions.clear();
    auto* moi = const_cast<frmListeFiltre*>(this);
    for (int i = 0; i < Lignes; ++i) {
        const QString ref = reference(i);
        const QString op = moi->Combo(i).Text();
        if (!ref.isEmpty() && !op.isEmpty()) conditions.append({ ref, op, moi->TxtFiltre(i + 4).Text() });
    }
}

void frmListeFiltre::Form_KeyDown(int& KeyCode, int Shift)
{
    const bool propre = KeyCode == forms::vbKeyEscape || KeyCode == forms::vbKeyF2
        || (KeyCode == forms::vbKeyReturn && Shift == 0) || KeyCode == forms::vbKeyF1;
    if (!propre) {
        core::GereTouches(*this, KeyCode, Shift);
        return;
    }
    core::TouchesRapportForm(*this, KeyCode, Shift);
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        m_sortie = true;
        Hide();
    } else if (KeyCode == forms::vbKeyF2) {
        KeyCode = 0;
        Hide();
    } else if (KeyCode == forms::vbKeyReturn && Shift == 0) {
        KeyCode = 0;
        suivant();
    } else if (KeyCode == forms::vbKeyF1) {
        KeyCode = 0;
        core::AideContexte(this, kAideFiltre);
    }
}

void frmListeFiltre::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only an unload from code goes through. Any other close becomes a cancelled exit that hides
    // the window, so the owner can still call FlagSortie and GetValeurs.
    if (UnloadMode == forms::vbFormCode) return;
    m_sortie = true;
    Cancel = 1;
    Hide();
}

void frmListeFiltre::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace lists
