/*
 * Edits two sort fields and a set of filter conditions, and hands out the where and order texts
 * built from them. m_filtre holds the data: litEcran copies the controls into it, montreTri and
 * montreLigne copy it back, and m_remplissage marks those writes so that the handlers do not take
 * them for typing. A field box shows a display name and keeps the field's reference in its Tag.
 * Fields come from a chooser, values from a list that answers through FromQorListe. Validating,
 * Escape and the system menu all go through Bouton_Click(1), which hides the form instead of
 * unloading it.
 */
#include "lists/fenetres/frmfiltre.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/ouverture.h"
#include "platform/dao/constantes.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace lists {

namespace {

    constexpr int Lignes = FiltreEdition::LignesFiltre;
    const long kClair = qorctl::Eclaircir(0xC0C0C0);
    constexpr double kHautFiltre = 2100;

    // The window position is stored per NumPoste, so each one keeps its own.
    QString sectionPosition()
    {
        return QStringLiteral("Filtre") + core::programme().NumPoste;
    }

    // A missing, empty or non-numeric entry gives the default. The number is read with a decimal
    // point: "3800,5" does not parse and gives the default too.
    double nombreIni(const QString& cle, double defaut)
    {
        bool ok = false;
        const double v = core::LitIniAux(sectionPosition(), cle).trimmed().toDouble(&ok);
        return ok ? v : defaut;
    }

} // namespace

FrmFiltre::FrmFiltre()
    : FrmFiltre(QStringLiteral("FrmFiltre"))
{
}

FrmFiltre::FrmFiltre(const QString& nom)
    : forms::Form(nom)
{
}

// The handlers depend on the numbering set here. Sort r has txtClass(r), btnListe(r + 1) and
// OptSens(2r) and (2r + 1); filter line i has txtFiltre(i) for its field, txtFiltre(i + Lignes)
// for its value, btnListe(i + 3), Combo(i) and btnQorListe(i).
void FrmFiltre::Construit()
{
    Caption(QStringLiteral("Filtres et Tris..."));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7860, 4500);
    panClass.BorderStyle(0);
    panClass.Move(120, 60, 7560, 1080);
    Label.cree(1).Caption(QStringLiteral("Classement :"));
    Label(1).Container(panClass);
    Label(1).Move(0, 0, 1800, 240);
    for (int r = 0; r < 2; ++r) {
        const double y = 270 + r * 420;
        qorctl::StdSais& t = txtClass.cree(r);
        t.Param(QStringLiteral("A30000 RCH"));
        t.Container(panClass);
        t.Move(0, y, 3360, 315);
        // The field's own button opens the chooser: btnListe stays as the owners know it, hidden.
        forms::CommandButton& b = btnListe.cree(r + 1);
        b.Caption(QStringLiteral("..."));
        b.Container(panClass);
        b.Move(3030, y, 330, 315);
        b.Visible(false);
        // Each pair of options has its own frame, so that choosing a direction for one sort leaves
        // the other sort's direction alone.
        forms::Frame& p = panCroissant.cree(r);
        p.BorderStyle(0);
        p.Container(panClass);
        p.Move(3480, y - 15, 2600, 345);
        forms::OptionButton& a = OptSens.cree(2 * r);
        a.Caption(QStringLiteral("Croissant"));
        a.Container(p);
        a.Move(0, 30, 1200, 285);
        forms::OptionButton& d = OptSens.cree(2 * r + 1);
        d.Caption(QStringLiteral("Décroissant"));
        d.Container(p);
        d.Move(1260, 30, 1300, 285);
        a.Value(true);
    }
    Panfiltre.BorderStyle(0);
    Panfiltre.Move(120, 1200, 7560, kHautFiltre);
    Label.cree(2).Caption(QStringLiteral("Filtre :"));
    Label(2).Container(Panfiltre);
    Label(2).Move(0, 0, 1800, 240);
    for (int i = 0; i < Lignes; ++i) {
        const double y = 270 + i * 420;
        qorctl::StdSais& champ = txtFiltre.cree(i);
        champ.Param(QStringLiteral("A30000 RCH"));
        champ.Container(Panfiltre);
        champ.Move(0, y, 2760, 315);
        forms::CommandButton& b = btnListe.cree(i + 3);
        b.Caption(QStringLiteral("..."));
        b.Container(Panfiltre);
        b.Move(2430, y, 330, 315);
        b.Visible(false);
        forms::ComboBox& op = Combo.cree(i);
        op.Style(2);
        op.Container(Panfiltre);
        op.Move(2820, y, 1080, 315);
        for (const QString& o : OperateursFiltre())
            op.AddItem(o);
        qorctl::StdSais& valeur = txtFiltre.cree(i + Lignes);
        valeur.Param(QStringLiteral("A30000"));
        valeur.Container(Panfiltre);
        valeur.Move(3960, y, 3180, 315);
        forms::CommandButton& v = btnQorListe.cree(i);
        v.Caption(QStringLiteral("v"));
        v.ToolTipText(QStringLiteral("Choisir la valeur dans une liste"));
        v.Container(Panfiltre);
        v.Move(7170, y, 330, 315);
        // TesterBtnQorliste enables it once the line's field has a list of values.
        v.Enabled(false);
    }
    Bouton.cree(1).Caption(QStringLiteral("&Valider;F2"));
    Bouton.cree(2).Caption(QStringLiteral("&Supprimer"));
    Bouton(2).ToolTipText(QStringLiteral("Supprimer tous les filtres actifs"));

    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    btnListe.lie(&forms::CommandButton::Click, [this](int Index) {
        if (Index <= 2)
            ChoisitTri(Index - 1);
        else
            ChoisitChampLigne(Index - 3);
    });
    btnQorListe.lie(&forms::CommandButton::Click, [this](int Index) { ListeValeurs(Index); });
    txtClass.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { ChoisitTri(Index); });
    txtClass.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (m_remplissage) return;
        const bool vide = txtClass(Index).Text().trimmed().isEmpty();
        // The reference goes with the text; left in the Tag, it would be attached to whatever is
        // typed next.
        if (vide) txtClass(Index).Tag(QString());
        // The proposed first sort comes back as soon as the first sort field is emptied.
        if (vide && Index == 0 && txtClass(0).Enabled() && !m_filtre.referenceProposee().isEmpty()) {
            // Must come before tris[0] is filled: with the first box empty, litEcran resets that
            // sort and would wipe the proposal.
            litEcran();
            m_filtre.tris[0].reference = m_filtre.referenceProposee();
            m_filtre.tris[0].libelle = m_filtre.ClassementNomChamp;
            QString libelle = LibelleChamp(Db, m_filtre.tables().value(0), m_filtre.referenceProposee());
            if (!libelle.isEmpty()) m_filtre.tris[0].libelle = libelle;
            m_filtre.tris[0].descendant = false;
            montreTri(0);
        }
        // The text is read again instead of using vide, because montreTri may just have refilled
        // the box.
        OptSens(2 * Index).Enabled(!txtClass(Index).Text().trimmed().isEmpty());
        OptSens(2 * Index + 1).Enabled(!txtClass(Index).Text().trimmed().isEmpty());
        metsAJourSupprimer();
    });
    // Delete sets the sort back to ascending and empties it; the Change handler above then clears
    // the Tag and brings back any proposed field.
    txtClass.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (KeyCode != forms::vbKeyDelete) return;
        KeyCode = 0;
        OptSens(2 * Index).Value(true);
        txtClass(Index).Text(QString());
    });
    OptSens.lie(&forms::OptionButton::Click, [this](int) {
        if (!m_remplissage) metsAJourSupprimer();
    });
    txtFiltre.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index < Lignes)
            ChoisitChampLigne(Index);
        else
            ListeValeurs(Index - Lignes);
    });
    // Only the field boxes matter here. Emptying one clears the field in m_filtre, and montreLigne
    // shows what is left of the line.
    txtFiltre.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (m_remplissage || Index >= Lignes) return;
        if (txtFiltre(Index).Text().trimmed().isEmpty()) {
            m_filtre.ChoisitChamp(Db, Index, QString(), QString());
            montreLigne(Index);
        }
        TesterBtnQorliste(Index);
        metsAJourSupprimer();
    });
    // On a field, Delete empties it; on a value, Insert and F4 open its list, which ListeValeurs
    // refuses when the line's button is disabled.
    txtFiltre.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (Index < Lignes && KeyCode == forms::vbKeyDelete) {
            KeyCode = 0;
            txtFiltre(Index).Text(QString());
        } else if (Index >= Lignes && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyF4)) {
            KeyCode = 0;
            ListeValeurs(Index - Lignes);
        }
    });
    txtFiltre.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        // The value is checked when it is left, except for "&Supprimer".
        if (Index < Lignes || m_remplissage || !Visible() || ActiveControl() == &Bouton(2)) return;
        verifieValeur(Index - Lignes);
    });
    // A choice or a key in an operator box empties the value of the same line. The guard leaves
    // alone the values that montreLigne loads.
    const auto videValeur = [this](int Index) {
        if (m_remplissage) return;
        txtFiltre(Index + Lignes).Text(QString());
        txtFiltre(Index + Lignes).Tag(QString());
    };
    Combo.lie(&forms::ComboBox::Click, videValeur);
    Combo.lie(&forms::Control::KeyDown, [videValeur](int Index, int&, int) { videValeur(Index); });
    // The operator boxes are white while they have the focus, light otherwise.
    for (int i = 0; i < Lignes; ++i)
        Combo(i).BackColor(kClair);
    Combo.lie(&forms::Control::LostFocus, [this](int Index) {
        Combo(Index).BackColor(kClair);
        // Left without a field, it stays empty.
        if (txtFiltre(Index).Text().trimmed().isEmpty() && Combo(Index).ListIndex() >= 0) {
            // The flag keeps videValeur from running on this selection made by code.
            m_remplissage = true;
            Combo(Index).ListIndex(-1);
            m_remplissage = false;
        }
    });
    Combo.lie(&forms::Control::GotFocus, [this](int Index) {
        Combo(Index).BackColor(0xFFFFFF);
        if (txtFiltre(Index).Text().trimmed().isEmpty()) {
            m_remplissage = true;
            Combo(Index).ListIndex(-1);
            m_remplissage = false;
        }
    });
}

void FrmFiltre::Form_Load()
{
    // A database set before loading is kept; otherwise the form works on DbDossier.
    if (Db.isNothing()) Db = core::base().DbDossier;
    const bool invisible = m_filtre.ClassementInvisible;
    panClass.Visible(!invisible);
    const QString parent = m_parent ? m_parent->Caption() : QString();
    if (invisible) {
        Caption(parent + QStringLiteral(" - Filtres"));
        // Without the sorts, the filter panel rises from 1200 to 60, that is by 1140 twips, and
        // the window loses the same height: 1080 for the sort panel plus 60.
        Panfiltre.Top(panClass.Top());
        Height(Height() - panClass.Height() - 60);
    } else {
        Caption(parent + QStringLiteral(" - Classements et Filtres "));
    }
    // Placed here and not in Construit because they follow the filter panel: their top is 3360
    // with the sorts shown and 2220 without.
    Bouton(2).Move(120, Panfiltre.Top() + kHautFiltre + 60, 1800, 420);
    Bouton(1).Move(5880, Panfiltre.Top() + kHautFiltre + 60, 1800, 420);
    for (int r = 0; r < 2; ++r) {
        txtClass(r).Enabled(!invisible);
        btnListe(r + 1).Enabled(!invisible);
    }
    // Directions start disabled; montreTri enables those of a sort that has a field.
    for (int i = 0; i < 4; ++i)
        OptSens(i).Enabled(false);
    m_filtre.Prepare(Db);
    montreTri(0);
    montreTri(1);
    for (int i = 0; i < Lignes; ++i)
        montreLigne(i);
    LectPositionForm();
    // Last, because it can read the screen back through litEcran: run before the boxes are filled,
    // it could replace the filters in m_filtre with blanks.
    metsAJourSupprimer();
}

void FrmFiltre::litEcran()
{
    // When the form is not loaded its controls hold nothing to read, and m_filtre stays as it was.
    if (!Loaded()) return;
    for (int r = 0; r < 2; ++r) {
        FiltreEdition::Tri& t = m_filtre.tris[r];
        // A sort without text is reset whole, direction included, whatever its Tag still holds.
        if (txtClass(r).Text().trimmed().isEmpty()) {
            t = {};
            continue;
        }
        t.libelle = txtClass(r).Text();
        t.reference = txtClass(r).Tag();
        t.descendant = OptSens(2 * r + 1).Value();
    }
    for (int i = 0; i < Lignes; ++i) {
        LigneFiltre& l = m_filtre.lignes[i];
        // The text decides: a blank box means no field even if a reference is left in the Tag.
        // Operator and value are copied in either case.
        l.reference = txtFiltre(i).Text().trimmed().isEmpty() ? QString() : txtFiltre(i).Tag();
        l.operateur = Combo(i).Text();
        l.valeur = txtFiltre(i + Lignes).Text();
    }
}

void FrmFiltre::montreTri(int rang)
{
    // t refers to the sort inside m_filtre. Without the flag, writing the text would lead to
    // litEcran, which would put the old Tag into t before the next statement uses it.
    m_remplissage = true;
    const FiltreEdition::Tri& t = m_filtre.tris[rang];
    txtClass(rang).Text(t.libelle);
    txtClass(rang).Tag(t.reference);
    // Sort 1 descending selects OptSens(3), ascending OptSens(2).
    OptSens(2 * rang + (t.descendant ? 1 : 0)).Value(true);
    const bool actif = !t.libelle.trimmed().isEmpty() && !m_filtre.ClassementInvisible;
    OptSens(2 * rang).Enabled(actif);
    OptSens(2 * rang + 1).Enabled(actif);
    m_remplissage = false;
}

void FrmFiltre::montreLigne(int ligne)
{
    m_remplissage = true;
    const LigneFiltre& l = m_filtre.lignes[ligne];
    if (l.reference.isEmpty()) {
        txtFiltre(ligne).Text(QString());
        txtFiltre(ligne).Tag(QString());
    } else if (txtFiltre(ligne).Tag() != l.reference || txtFiltre(ligne).Text().trimmed().isEmpty()) {
        // Looked up only when the reference has changed or the box is blank; otherwise the text
        // shown stays. A field without a display name shows its reference.
        QString libelle = LibelleChamp(Db, m_filtre.tables().value(0), l.reference);
        txtFiltre(ligne).Text(libelle.isEmpty() ? l.reference : libelle);
        txtFiltre(ligne).Tag(l.reference);
    }
    // An operator that is not in the list gives -1, so the box shows none.
    Combo(ligne).ListIndex(OperateursFiltre().indexOf(l.operateur));
    txtFiltre(ligne + Lignes).Text(l.valeur);
    m_remplissage = false;
    // Runs once the text and Tag are in place, since it reads the field from them and not from
    // m_filtre.
    TesterBtnQorliste(ligne);
}

// Since it rereads the screen first, calling this after an edit also brings m_filtre up to date.
void FrmFiltre::metsAJourSupprimer()
{
    litEcran();
    Bouton(2).Enabled(m_filtre.SuppressionPossible());
}

// This and the two methods below reread the screen before answering, so they reflect edits still
// in progress; once the form is unloaded they answer from the last state of m_filtre.
bool FrmFiltre::IsDataInFiltre()
{
    litEcran();
    return m_filtre.IsDataInFiltre();
}

QString FrmFiltre::sqlwhere()
{
    litEcran();
    return m_filtre.sqlwhere(Db);
}

QString FrmFiltre::SqlOrder()
{
    litEcran();
    return m_filtre.SqlOrder();
}

void FrmFiltre::LectPositionForm()
{
    Move(nombreIni(QStringLiteral("Left"), 3800), nombreIni(QStringLiteral("Top"), 100));
}

// Checks one line, or all of them when ligne is negative. The button is enabled only if the
// reference resolves to a catalogue field for which TableDeVue returns a code, the same conditions
// ListeValeurs checks before opening.
void FrmFiltre::TesterBtnQorliste(int ligne)
{
    for (int i = 0; i < Lignes; ++i) {
        if (ligne >= 0 && i != ligne) continue;
        bool liste = false;
        const QString ref = txtFiltre(i).Text().trimmed().isEmpty() ? QString() : txtFiltre(i).Tag();
        ChampCatalogue c;
        if (!ref.isEmpty() && DecoupeChamp(Db, ref, c, m_filtre.tables().value(0)))
            liste = !core::TableDeVue(c.table, c.champ).isEmpty();
        btnQorListe(i).Enabled(liste);
    }
}

void FrmFiltre::ChoisitTri(int rang)
{
    if (rang < 0 || rang > 1 || !txtClass(rang).Enabled()) return;
    ListeChamps champs;
    champs.Db = Db;
    champs.DefPriorite = 0;
    const QStringList tables = m_filtre.tables();
    // The first table is the main one. Fields of the others are offered too, unless
    // UneSeuleTableClass limits sorting to the main table.
    champs.NomTable(tables.value(0), m_filtre.UneSeuleTableClass ? QStringList() : tables.mid(1));
    // Loaded is tested after the chooser returns, because the form may have been unloaded while it
    // was open.
    if (!ChoisitChampPres(*this, champs, txtClass(rang)) || !Loaded()) return;
    OptSens(2 * rang).Enabled(true);
    OptSens(2 * rang + 1).Enabled(true);
    metsAJourSupprimer();
}

void FrmFiltre::ChoisitChampLigne(int ligne)
{
    if (ligne < 0 || ligne >= Lignes) return;
    ListeChamps champs;
    champs.Db = Db;
    champs.DefPriorite = 1;
    const QStringList tables = m_filtre.tables();
    champs.NomTable(tables.value(0), tables.mid(1));
    if (!ChoisitChampPres(*this, champs, txtFiltre(ligne)) || !Loaded()) return;
    // Reads all the lines before the field is set, so that montreLigne redraws this one with its
    // current operator and value unless ChoisitChamp changes them.
    litEcran();
    m_filtre.ChoisitChamp(Db, ligne, txtFiltre(ligne).Text(), txtFiltre(ligne).Tag());
    montreLigne(ligne);
    metsAJourSupprimer();
}

void FrmFiltre::verifieValeur(int ligne)
{
    litEcran();
    const QString message = m_filtre.VerifieValeur(Db, ligne);
    // Redrawn even when there is no message, so the box shows the line as VerifieValeur leaves it.
    montreLigne(ligne);
    if (message.isEmpty()) return;
    core::MsgBoite(message, QStringLiteral("Erreur saisie"));
    // The form may have gone while the message was up, hence the test before giving the focus back
    // to the value.
    if (Loaded() && txtFiltre(ligne + Lignes).Visible()) txtFiltre(ligne + Lignes).SetFocus();
}

void FrmFiltre::ListeValeurs(int ligne)
{
    if (ligne < 0 || ligne >= Lignes || !btnQorListe(ligne).Enabled()) return;
    try {
        litEcran();
        ChampCatalogue c;
        if (!DecoupeChamp(Db, m_filtre.lignes[ligne].reference, c, m_filtre.tables().value(0))) return;
        const QString code = core::TableDeVue(c.table, c.champ);
        if (code.isEmpty()) return;
        // Set before the list opens: FromQorListe is not told the line and takes it from here.
        m_ligneValeur = ligne;
        ChoixDansVue(*this, code, true);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FAL)"));
    }
}

void FrmFiltre::FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    // Only button 0 counts as a choice. A negative line means no list of values has been opened
    // since loading, so there is nowhere to put the value.
    if (indexBouton != 0 || m_ligneValeur < 0 || !Loaded()) return;
    try {
        litEcran();
        m_filtre.ValeurChoisie(m_ligneValeur, ValeurDeLaLigneChoisie(liste, m_ligneValeur));
        montreLigne(m_ligneValeur);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FAL)"));
    }
}

vb::Variant FrmFiltre::ValeurDeLaLigneChoisie(Liste& liste, int ligne)
{
    (void)ligne;
    // The line plays no part here: the row's ID is the value whatever the field.
    return liste.GetID();
}

void FrmFiltre::Bouton_Click(int Index)
{
    if (Index == 2) {
        m_filtre.Supprime();
        // The lines and the second sort are redrawn before the first sort is emptied, because that
        // change leads to litEcran, which would read the old boxes back into m_filtre.
        for (int i = 0; i < Lignes; ++i)
            montreLigne(i);
        montreTri(1);
        // The first sort field emptied takes the proposed field back.
        txtClass(0).Text(QString());
        for (int i = 0; i < Lignes; ++i)
            btnQorListe(i).Enabled(false);
        // The focus goes to the first sort when it can be used, otherwise to the first filter
        // field.
        if (txtClass(0).Visible() && txtClass(0).Enabled() && panClass.Visible())
            txtClass(0).SetFocus();
        else if (txtFiltre(0).Enabled() && txtFiltre(0).Visible())
            txtFiltre(0).SetFocus();
        // Comes after the changes above, whose handlers may have set the button's state
        // themselves.
        Bouton(2).Enabled(false);
        return;
    }
    litEcran();
    // A sort on a memo or long binary field is refused with a message and the form stays open.
    // Empty sorts and references that cannot be resolved are passed over.
    for (const FiltreEdition::Tri& t : m_filtre.tris) {
        ChampCatalogue c;
        if (t.reference.isEmpty() || !DecoupeChamp(Db, t.reference, c, m_filtre.tables().value(0))) continue;
        if (c.type == dao::dbMemo || c.type == dao::dbLongBinary) {
            core::MsgBoite(QStringLiteral("!#Le champ \"") + t.libelle
                    + QStringLiteral("\" ne peut être utilisé comme critère de classement."),
                QStringLiteral("Erreur"));
            return;
        }
    }
    core::FermeFenetre(*this);
    Hide();
}

// Moves the focus by one place through the sorts, then all the fields, then all the values, so
// Down goes to the next line's field and not to the value beside it.
void FrmFiltre::deplace(int sens)
{
    QList<forms::Control*> ordre;
    if (!m_filtre.ClassementInvisible && txtClass(0).Enabled()) ordre << &txtClass(0) << &txtClass(1);
    for (int i = 0; i < 2 * Lignes; ++i)
        ordre << &txtFiltre(i);
    const int i = int(ordre.indexOf(ActiveControl()));
    // The focus is on a control outside the cycle, such as a button: nothing moves.
    if (i < 0) return;
    const int n = int(ordre.size());
    // Adding n keeps the index positive: up from place 0 gives (0 - 1 + n) % n = n - 1, the last
    // value.
    ordre.at((i + sens + n) % n)->SetFocus();
}

void FrmFiltre::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    try {
        switch (KeyCode) {
        case forms::vbKeyReturn:
            KeyCode = 0;
            // Enter in the last value validates the form; anywhere else it acts as Tab.
            if (ActiveControl() == &txtFiltre(2 * Lignes - 1))
                Bouton_Click(1);
            else
                forms::SendKeys(QStringLiteral("{TAB}"));
            break;
        case forms::vbKeyF2:
        case forms::vbKeyEscape:
            // No cancel: the filters are kept either way.
            KeyCode = 0;
            Bouton_Click(1);
            break;
        case forms::vbKeyRight:
        case forms::vbKeyLeft: {
            // The value fields keep them for their caret; elsewhere they move between the fields.
            forms::Control* actif = ActiveControl();
            // Returns with KeyCode untouched, so the box still receives the arrow.
            for (int i = Lignes; i < 2 * Lignes; ++i)
                if (actif == &txtFiltre(i)) return;
            const bool suivant = KeyCode == forms::vbKeyRight;
            KeyCode = 0;
            forms::SendKeys(suivant ? QStringLiteral("{TAB}") : QStringLiteral("+{TAB}"));
            break;
        }
        case forms::vbKeyDown:
        case forms::vbKeyUp: {
            // An operator box keeps the up and down arrows to change its own selection.
            if (dynamic_cast<forms::ComboBox*>(ActiveControl())) break;
            const int sens = KeyCode == forms::vbKeyDown ? 1 : -1;
            KeyCode = 0;
            deplace(sens);
            break;
        }
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

void FrmFiltre::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode) return;
    // Closing it from its system menu acts as Escape: it stays loaded.
    Cancel = 1;
    Bouton_Click(1);
}

void FrmFiltre::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // LectPositionForm reads these back at the next load. A failed write is ignored, so it cannot
    // stop the form from closing.
    try {
        core::EcritIniAux(sectionPosition(), QStringLiteral("Top"), vb::Variant(Top()));
        core::EcritIniAux(sectionPosition(), QStringLiteral("Left"), vb::Variant(Left()));
    } catch (const vb::Erreur&) {
    }
    // Both are reset so that no pointer to the parent outlives the form's use, and a late answer
    // from a list of values finds no line to fill.
    m_parent = nullptr;
    m_ligneValeur = -1;
    core::FermeFenetre(*this);
}

} // namespace lists
