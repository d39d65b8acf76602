/*
 * Links the currencies grid to the rules object GrilleDevises. The date in Saisie(0) builds a
 * rules object whose lines are copied into the grid; after that the grid holds the working values.
 * Its focus events copy the grid into the rules object, call the matching rule, then write back
 * the changed cells and the styles. InitScroll must therefore run before ChargeDevises, and
 * ChargeDevises before the events are let through. m_chargement, m_garde and m_charge hold back
 * events raised by loading, by the window's own writes and by closing.
 */
#include "accounts/fenetres/frmdevises.h"

#include "accounts/controledevise.h"
#include "company/conversioneuro.h"

#include "core/devises.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "company/fenetres/frmpreference.h"
#include "dialogs/fenetres/frmmemo.h"
#include "lists/fenetres/ouverture.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/touchesgrille.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "session/commandes.h"

namespace accounts {

namespace {

    constexpr int AideDevises = 24;
    constexpr int kInserer = 11;
    constexpr int kSupprimer = 12;
    // The list of value dates: every rate but the franc's, by date.
    const QString kListeDates = QStringLiteral("LDEVISE");
    constexpr int LignesMax = 500;
    constexpr long StyleGrilleDevises = grid::style::Memoire | grid::style::CelluleLostFocus
        | grid::style::CelluleGotFocus | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::Complement | grid::style::ColonnesFixes | grid::style::ComplementValider
        | grid::style::SansComplementPopup;
    const QString kCaption = QStringLiteral("Mise à jour des devises");
    // The line's values as last loaded or written, kept out of the user's layouts.
    const QString kOIn = QStringLiteral("OIN");
    const QString kOVal = QStringLiteral("OVAL");
    const QString kOValEuro = QStringLiteral("OVALEURO");
    const QString kODateIn = QStringLiteral("ODATEIN");

    struct DescriptionDevise
    {
        const char* id;
        int numero;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        int type;
        const char* format;
        const char* formatAff;
        const char* param;
        int style;
    };
    // In Visual Basic's format syntax the third section applies to zero, and a lone # prints no
    // digit for it, so a zero rate shows as blank.
    const char* const kAffNombre = "#,0.000000;;#";
    // DescriptionColonne searches this table by id. A width of 0 keeps a column in the data
    // without showing it, which is the case of NOTE and of the four O... columns.
    const DescriptionDevise kColonnes[] = {
        { "CODE", 1, "Code", "Code", 75, grid::types::Texte, "", "", "A4@CODE Car=M", 132 },
        { "NOM", 2, "Nom Devise", "Devise", 215, grid::types::Texte, "30;m", "", "", 130 },
        { "SYMB", 3, "Symbole", "Sy.", 50, grid::types::Texte, "3", "", "", 130 },
        { "NOTE", 4, "Note", "n.", 0, grid::types::Texte, "3000", "", "", 130 },
        { "IN", 5, "Devise 'in'", "'in'", 80, grid::types::Choix, "&Non;&Oui", "", "", 2 },
        { "VAL", 6, "Cours", "C.", 100, grid::types::Nombre, "6.6;B;>0", kAffNombre, "", 130 },
        { "VALEURO", 7, "Valeur d'un Euro", "Val. Euro", 110, grid::types::Nombre, "6.6;B;>0", kAffNombre, "", 130 },
        { "DATEIN", 8, "Date Officielle bascule:", "Date", 110, grid::types::Date, "JMA", "", "", 130 },
        { "OIN", 9, "Devise 'in'", "'in'", 0, grid::types::Choix, "&Oui;&Non", "", "", 4 },
        { "OVAL", 10, "Cours", "C.", 0, grid::types::Nombre, "6.6;B;>0", kAffNombre, "", 4 },
        { "OVALEURO", 11, "Valeur d'un Euro", "Val. Euro", 0, grid::types::Nombre, "6.6;B;>0", kAffNombre, "", 4 },
        { "ODATEIN", 12, "Date Officielle bascule:", "Date", 0, grid::types::Date, "JMA", "", "", 4 },
    };

    bool estNombre(const QString& id)
    {
        return id == colonnes_devise::Val || id == colonnes_devise::ValEuro || id == kOVal || id == kOValEuro;
    }

    // A cell as the rules read it: dates "dd/mm/yy", numbers as typed, "" for nothing.
    QString texteCellule(const vb::Variant& v)
    {
        // Null, Empty and "" all read as "", so that comparing two cells as texts does not report
        // a change between different kinds of nothing.
        if (v.isNull() || v.isEmpty()) return {};
        if (v.kind() == vb::Kind::Date) return vb::Format(v, QStringLiteral("dd/mm/yy"));
        return vb::CStr(v);
    }
    vb::Variant valeurCellule(const QString& id, const QString& texte)
    {
        // The way back from texteCellule: an empty text becomes an Empty variant and not the
        // number 0, so a cleared rate stays a blank cell. Only the four number columns are
        // converted; a date goes in as its text.
        if (texte.isEmpty()) return {};
        if (estNombre(id)) return vb::Variant(core::ValNum(vb::Variant(texte)));
        return vb::Variant(texte);
    }

    const QStringList& colonnesLigne()
    {
        // Both copy directions go through this list. The O... columns must stay in it: lisGrille
        // rebuilds the lines from the grid at each event, and without them modifiee() would have
        // no earlier values to compare with.
        static const QStringList l { colonnes_devise::Code, colonnes_devise::Nom, colonnes_devise::Symb,
            colonnes_devise::Note, colonnes_devise::In, colonnes_devise::Val, colonnes_devise::ValEuro,
            colonnes_devise::DateIn, kOIn, kOVal, kOValEuro, kODateIn };
        return l;
    }

    QString valeurLigne(const LigneDevise& l, const QString& id)
    {
        // The O... identifiers belong to this window and are not in colonnes_devise, so they are
        // resolved here before the others are passed to the line.
        if (id == kOIn) return l.oIn;
        if (id == kOVal) return l.oVal;
        if (id == kOValEuro) return l.oValeuro;
        if (id == kODateIn) return l.oDateIn;
        return l.valeur(id);
    }
    void definitLigne(LigneDevise& l, const QString& id, const QString& v)
    {
        if (id == kOIn) l.oIn = v;
        else if (id == kOVal) l.oVal = v;
        else if (id == kOValEuro) l.oValeuro = v;
        else if (id == kODateIn) l.oDateIn = v;
        else l.definit(id, v);
    }

} // namespace

namespace {

    // Opens the window's single instance as a child of the active window; a date fixes the
    // update date and puts the focus into the grid.
    bool ouvreDevises(const QDate& date)
    {
        auto& f = forms::Instance<FrmDevises>();
        // The date is imposed only on a window that is not loaded yet. If it is already open, the
        // argument is ignored and the date on display stays.
        if (!f.Loaded() && date.isValid()) f.DateImposee(date);
        return core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    }

} // namespace

void enregistreFenetreDevises()
{
    // Without an argument, value(0) is an invalid QVariant and toDate() an invalid date, so
    // nothing is imposed and the user can type the update date.
    session::EnregistreOuvreur(QStringLiteral("FrmDevises"),
        [](const QVariantList& arguments) { ouvreDevises(arguments.value(0).toDate()); });
    // The currency check of the other windows opens it on the document's date and waits.
    installeOuvertureDevises([](const vb::Variant& date) {
        // An Empty or Null date is replaced by today's. That is a valid date, so a window loaded
        // from here has its date field locked in both cases.
        const bool datee = !date.isEmpty() && !date.isNull();
        if (!ouvreDevises(datee ? vb::versQDate(vb::CDate(date)) : vb::versQDate(vb::Date()))) return false;
        core::AttendFermeture(forms::Instance<FrmDevises>());
        return true;
    });
    // The euro conversion asks this window for each currency's euro value.
    company::installeVerificationCours(VerifieCoursDevise);
}

FrmDevises::FrmDevises()
    : Form(QStringLiteral("FrmDevises"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie1.Change = [this] { celluleChange(); };
}

FrmDevises::~FrmDevises()
{
    // The grid outlives Form_Unload and holds a plain pointer to m_ecran, so it is detached before
    // the members are destroyed.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmDevises::Construit()
{
    Caption(kCaption);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7400, 4300);
    Texte0.Caption(QStringLiteral("Date :"));
    Texte0.Move(120, 150, 600, 285);
    qorctl::StdSais& date = Saisie.cree(0);
    date.Move(780, 120, 1200, 315);
    date.Param(QStringLiteral("D JMA RCH"));
    date.LostFocus = [this] { DateMaj_LostFocus(); };
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        // Focus also moves while the window loads and closes; m_charge lets only the entries made
        // in between through.
        if (Index == 0 && m_charge) DateMaj_GotFocus();
    });
    Picture1.Move(120, 540, 6900, 2800);
    Picture1.BackColor(0xFFFFFF);
    // The index is what Bouton_Click switches on, so a button added here needs its case there.
    const struct
    {
        int index;
        const char* legende;
        const char* bulle;
        int gauche;
    } boutons[] = { { 1, "&Valider;F2", "", 120 }, { 0, "&Quitter;Ech", "", 1320 },
        { kInserer, "&Insèrer;F9", "Insèrer ligne (Ctrl Ins)", 2520 },
        { kSupprimer, "&Suppr.;F10", "Supprimer ligne (Ctrl Suppr)", 3720 },
        { core::kPreferences, "&Préférences", "Préférences", 4920 },
        { core::kNote, "&Note;F12", "Notes", 6120 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(b.gauche, 3420, 1100, 400);
    }
}

void FrmDevises::Form_Load()
{
    try {
        HelpContextID(AideDevises);
        const QDate jour = m_dateImposee.isValid() ? m_dateImposee : vb::versQDate(vb::Date());
        // The date field must be filled and enabled or locked before the two calls below:
        // InitScroll reads its Enabled state to choose the grid's style, and ChargeDevises reads
        // its text.
        Saisie(0).Text(jour.toString(QStringLiteral("dd/MM/yy")));
        Saisie(0).Enabled(!m_dateImposee.isValid());
        // Read back from the field rather than taken from the date, because changeDate later
        // compares it with the field's own text.
        m_dateAffichee = Saisie(0).Text();
        boutonsLigne(false);
        m_charge = true;
        InitScroll();
        ChargeDevises();
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Devises  (FL)"))) forms::Unload(*this);
    }
}

void FrmDevises::Form_Activate()
{
    // Done at the first activation after a load only; Form_Unload sets the flag again. With an
    // imposed date the date field is disabled, so the grid takes the focus.
    if (m_premiereActivation && m_grille) {
        m_premiereActivation = false;
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        if (m_dateImposee.isValid()) m_grille->GotFocus();
    }
    core::AfficheStatut(QString());
    forms::Screen::MousePointer(forms::vbDefault);
}

void FrmDevises::Form_KeyDown(int& KeyCode, int Shift)
{
    // F4 alone opens the calendar and Shift+F4 the list of value dates; with other modifiers the
    // key is swallowed. When the date field is locked or does not have the focus, F4 carries on to
    // the handlers below.
    if (KeyCode == forms::vbKeyF4 && Saisie.existe(0) && ActiveControl() == &Saisie(0)
        && Saisie(0).Enabled()) {
        KeyCode = 0;
        if (Shift == forms::vbShiftMask)
            ListeDatesValeur();
        else if (Shift == 0)
            Calendrier();
        return;
    }
    if (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10) {
        // 11 and 12 are kInserer and kSupprimer. The key is cleared so that it is not handled a
        // second time.
        Bouton_Click(KeyCode == forms::vbKeyF9 ? 11 : 12);
        KeyCode = 0;
        return;
    }
    // Combinations with a modifier are offered to the grid first; those it does not take go on to
    // the common window keys.
    if (m_grille && Shift != 0) {
        grid::TouchesGrille touches(*m_grille);
        if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmDevises::Form_KeyPress(int& KeyAscii)
{
    // KeyPreview shows the key to the form first; clearing it here keeps the escape character from
    // the control that has the focus.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmDevises::Form_Unload(int&)
{
    // The grid stays until the next load: its controls still report their last focus change.
    try {
        // An error while the layout is being stored is swallowed, so that it cannot keep the
        // window from closing.
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    // The controls going away move the focus: their events find the window closing.
    m_charge = false;
    // The same instance serves the next opening, so its state is put back here. An imposed date
    // left in place would lock the date field when the window is next opened from the menu.
    m_premiereActivation = true;
    m_dateImposee = QDate();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------- the grid

void FrmDevises::InitScroll()
{
    // The order matters: the old grid points to the old screen, so it is detached and destroyed
    // before m_ecran is replaced.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->Maxligne(LignesMax);
    // RetourEntete is added only while the date field is enabled; an imposed date leaves it out.
    m_grille->Style(StyleGrilleDevises | (Saisie(0).Enabled() ? grid::style::RetourEntete : 0));
    // The layout key ends with the last two characters of NumPoste, padded with a zero on the
    // left: "7" gives DEVISE07 and "123" gives DEVISE23.
    m_grille->TypeParametrage(QStringLiteral("DEVISE") + (core::programme().NumPoste.right(2).rightJustified(2, QLatin1Char('0'))));
    // The columns come from DescriptionColonne as the layout names them.
    m_grille->ListeColOrigine(QStringLiteral("CODE@45//NOM@140//SYMB@45//IN@60//VALEURO@85//VAL@60//"));
    m_grille->ListeComplOrigine(QStringLiteral("DATEIN//"));
    m_grille->ListeColNonGereOrigine(QStringLiteral("NOTE//ODATEIN//OIN//OVAL//OVALEURO"));
    m_grille->FinParam(true);
    m_grille->MajEcran(0);
    grid::relieControles(*m_grille, *m_ecran);
}

bool FrmDevises::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    for (const DescriptionDevise& d : kColonnes) {
        if (identifiant != QLatin1String(d.id)) continue;
        c.Identifiant = identifiant;
        c.Numero = d.numero;
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.Largeur = d.largeur;
        c.TypeSaisie(d.type);
        c.Format = QString::fromUtf8(d.format);
        c.FormatAff = QString::fromUtf8(d.formatAff);
        c.Param = QString::fromUtf8(d.param);
        c.Style = d.style;
        // The switch date is placed in the complement zone, whatever its width. For the other
        // columns the width decides: 0 gives no place, anything else a place in the grid.
        if (identifiant == colonnes_devise::DateIn) {
            c.Localisation = grid::localisation::Complement;
            c.LargeurDansCompl = 100;
        } else {
            c.Localisation = d.largeur == 0 ? grid::localisation::Nulle : grid::localisation::Grille;
        }
        return true;
    }
    return false;
}

void FrmDevises::ChargeDevises()
{
    // GrilleDevises receives its update date at construction and has no setter, so each change of
    // date builds a new object and discards the lines of the previous one.
    m_devises = std::make_unique<GrilleDevises>(vb::CDate(core::DateSiecle(vb::Variant(Saisie(0).Text()))));
    m_devises->ChargeDevises();
    // The grid's call-backs wait until every line is in.
    const QList<LigneDevise> lues = m_devises->lignes;
    m_chargement = true;
    m_grille->EffaceDonnee();
    for (int i = 0; i < lues.size(); ++i)
        for (const QString& id : colonnesLigne())
            m_grille->DonneeL(i + 1, id, valeurCellule(id, valeurLigne(lues.at(i), id)));
    m_chargement = false;
    m_grille->Refresh();
}

void FrmDevises::DateMaj_LostFocus()
{
    const QString texte = Saisie(0).Text().trimmed();
    // m_dateAffichee is the date for which the lines were last loaded, so an emptied field goes
    // back to the date that the grid is showing.
    if (texte.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous devez saisir une date de mise à jour !"), QStringLiteral("Attention"));
        Saisie(0).Text(m_dateAffichee);
        Saisie(0).SetFocus();
        return;
    }
    changeDate(texte);
}

void FrmDevises::changeDate(const QString& texte)
{
    // Leaving the field with the same text must not reload, since that would replace the grid's
    // contents. Before InitScroll has run there is no grid to fill.
    if (texte == m_dateAffichee || !m_grille) return;
    m_dateAffichee = texte;
    ChargeDevises();
}

void FrmDevises::DateMaj_GotFocus()
{
    // Insert, delete and note act on a grid line, so they are switched off while the cursor is in
    // the date field; LigneGotFocus switches them on again.
    boutonsLigne(false);
    core::AfficheStatut(QStringLiteral("Shift + F4: Recherche des dates de valeurs; F4 : Calendrier"));
}

void FrmDevises::boutonsLigne(bool actifs)
{
    for (int i : { kInserer, kSupprimer, core::kNote })
        if (Bouton.existe(i)) Bouton(i).Enabled(actifs);
}

void FrmDevises::ListeDatesValeur()
{
    session::DefListe def;
    def.TypeVue = kListeDates;
    def.Table = QStringLiteral("DeviseL");
    def.TitreVue = QStringLiteral("Devises par dates de Valeurs");
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1");
    // The left join keeps rates whose code has no row in DeviseE: they are listed with an empty
    // name.
    def.SqlDefaut = QStringLiteral("SELECT DeviseL.Date,DeviseL.Code,DeviseE.Nom,DeviseL.Valeur")
        + QStringLiteral(" FROM DeviseL Left join DeviseE On DeviseL.code=DeviseE.code")
        + QStringLiteral(" WHERE DeviseL.Code <> 'F'") + QStringLiteral(" ORDER BY DeviseL.date,DeviseL.code");
    lists::OuvreListeDef(this, this, def);
}

void FrmDevises::Calendrier()
{
    // The calendar of the common dialogs writes the date chosen into the field.
    session::PopupCalendrier(Name(), Saisie(0).Name(), 0);
}

void FrmDevises::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    if (typeListe.compare(kListeDates, Qt::CaseInsensitive) != 0 || action != session::ActionChoixListe) return;
    try {
        // The row's key is its currency and its date ("Code;Date").
        const vb::Variant id = liste.GetID();
        if (id.isNull() || id.isEmpty()) return;
        vb::Variant date = id;
        // A key that is a date as a whole is used directly. Otherwise it is split: with
        // "USD;15/03/24", "USD" is passed over and "15/03/24" is kept. If several parts were
        // dates, the last would win, and with none the choice is ignored.
        if (!vb::IsDate(date)) {
            date = vb::Variant();
            for (const QString& partie : vb::CStr(id).split(u';'))
                if (vb::IsDate(vb::Variant(partie))) date = vb::CDate(vb::Variant(partie));
            if (date.isEmpty()) return;
        }
        const QString texte = vb::Format(date, QStringLiteral("dd/mm/yy"));
        Saisie(0).Text(texte);
        // Setting the text from code does not make the field lose the focus, so DateMaj_LostFocus
        // does not run and the reload is asked for here.
        changeDate(texte);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FQL)"))) forms::Unload(*this);
    }
}

void FrmDevises::lisGrille()
{
    const int n = m_grille->CurMaxLigne();
    // A cursor outside the rows counts as row 1, so at least one line is built and ligne() has a
    // valid index even on an empty grid. A new row beyond the last is read too: with 3 rows and
    // the cursor on row 4, four lines are built and the current index is 3.
    const int courante = qMax(1, m_grille->CurLig());
    // Any reference obtained earlier from ligne() is invalid from here on; callers must fetch it
    // again after lisGrille().
    m_devises->lignes.clear();
    for (int i = 1; i <= qMax(n, courante); ++i) {
        LigneDevise l;
        for (const QString& id : colonnesLigne())
            definitLigne(l, id, texteCellule(i == courante ? m_grille->Donnee(id) : m_grille->DonneeL(i, id)));
        m_devises->lignes << l;
    }
    m_devises->courante = courante - 1;
}

void FrmDevises::ecritLigneCourante()
{
    const LigneDevise& l = m_devises->ligne();
    // Only what the rules changed: a new line stays new.
    for (const QString& id : colonnesLigne()) {
        const QString v = valeurLigne(l, id);
        // Both sides are compared as texts, so an empty value matches an Empty or Null cell and
        // causes no write.
        if (v != texteCellule(m_grille->Donnee(id))) m_grille->Donnee(id, valeurCellule(id, v));
    }
    appliqueStyles();
}

void FrmDevises::appliqueStyles()
{
    for (auto it = m_devises->editables.cbegin(); it != m_devises->editables.cend(); ++it) {
        grid::ColonnePtr c = m_grille->GetCol(it.key());
        if (!c) continue;
        // Exactly one of the two bits is set, and the column's other style bits are kept. The
        // style belongs to the column and not to a row, which is why it has to be worked out again
        // whenever the cursor enters another line.
        c->Style = (c->Style & ~(grid::stylecol::Saisissable | grid::stylecol::Popup))
            | (it.value() ? grid::stylecol::Saisissable : grid::stylecol::Popup);
    }
}

void FrmDevises::celluleChange()
{
    // The code or the 'in' flag being typed sets which cells of the line can be typed, so that
    // the cursor can go on to the name (or to the rate) of a new currency.
    if (m_chargement || m_garde || !m_grille || !m_devises || !m_grille->DansScroll()) return;
    const QString colonne = m_grille->Curcol();
    if (colonne != colonnes_devise::Code && colonne != colonnes_devise::In) return;
    // The editor's text as the grid stores it (the letter of a choice).
    QString tape = m_ecran->texteSaisie();
    // Codes are compared and stored trimmed and in capitals: " usd " is handled as "USD".
    if (colonne == colonnes_devise::Code) tape = tape.trimmed().toUpper();
    if (tape == texteCellule(m_grille->Donnee(colonne))) return;
    m_garde = true;
    try {
        // The grid does not hold the typed text yet, so the lines are rebuilt first and the text
        // is laid over the current one afterwards. In the opposite order lisGrille would wipe it
        // out.
        lisGrille();
        m_devises->ligne().definit(colonne, tape);
        m_devises->StylesLigneDevise(colonne, tape);
        // The cell being typed keeps the editor's text.
        const LigneDevise& l = m_devises->ligne();
        for (const QString& id : colonnesLigne()) {
            if (id == colonne) continue;
            const QString v = valeurLigne(l, id);
            if (v != texteCellule(m_grille->Donnee(id))) m_grille->Donnee(id, valeurCellule(id, v));
        }
        appliqueStyles();
    } catch (const vb::Erreur&) {
        // Released before the error is handled, since this path returns early and a guard left set
        // would silence all later typing.
        m_garde = false;
        erreurGrille(QStringLiteral(" (CellChg)"));
        return;
    }
    m_garde = false;
}

// The delete button sets Cause to 2 around Supprime(), so the focus events raised by removing the
// row pass without checks.
bool FrmDevises::passeOutre() const { return m_grille->Cause() == 2; }

void FrmDevises::erreurGrille(const QString& contexte)
{
    m_grille->ErrScroll(-1);
    if (core::GereErreur(Caption() + contexte)) forms::Unload(*this);
}

void FrmDevises::LigneGotFocus(const QString&)
{
    // Unloading, the controls going away move the focus into the grid: nothing to show then.
    if (m_chargement || !m_charge) return;
    try {
        lisGrille();
        m_devises->LigneGotFocus();
        // The rule sets the editable cells for this line's code; this call carries them to the
        // grid's columns.
        ecritLigneCourante();
        boutonsLigne(true);
        // Image 10 marks a line that has a note, image 9 one that has none.
        Bouton(core::kNote).Image(m_devises->ligne().note.isEmpty() ? 9 : 10);
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (LigneGF)"));
    }
}

void FrmDevises::CelluleGotFocus(const QString&)
{
    if (m_chargement || !m_charge) return;
    try {
        lisGrille();
        m_devises->CelluleGotFocus(m_grille->Curcol());
        // Needed on entry as well, because the rule may have offered a date in an empty switch
        // date cell.
        ecritLigneCourante();
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellGF)"));
    }
}

int FrmDevises::CelluleLostFocus(const QString&)
{
    // The return value follows Visual Basic's True: -1 lets the cursor go and 0 keeps it in the
    // cell. An error also keeps it there.
    if (m_chargement) return -1;
    try {
        lisGrille();
        const QString colonne = m_grille->Curcol();
        const bool ok = m_devises->CelluleLostFocus(colonne, passeOutre());
        // The code or the 'in' flag just typed sets which cells of the line can be typed.
        if (ok && (colonne == colonnes_devise::Code || colonne == colonnes_devise::In))
            m_devises->StylesLigneDevise(colonne, m_devises->ligne().valeur(colonne));
        // Written back after a refusal too, so that the grid shows the line as the rule left it.
        ecritLigneCourante();
        return ok ? -1 : 0;
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

bool FrmDevises::LigneLostFocus(const QString&)
{
    if (m_chargement) return true;
    try {
        lisGrille();
        const bool ok = m_devises->LigneLostFocus(passeOutre());
        // For an accepted line this also carries the O... values taken when it was written.
        // Without them the next lisGrille would bring back the old ones and the line would count
        // as changed again.
        ecritLigneCourante();
        if (!ok) {
            // The switch date is in the complement zone, so that zone is opened for it, ahead of
            // any column request. If the rule names no column, the cursor stays where it is.
            if (m_devises->complementDemande)
                m_grille->ActiveComplement(colonnes_devise::DateIn);
            else if (!m_devises->colonneDemandee.isEmpty()) m_grille->Curcol(m_devises->colonneDemandee);
        }
        return ok;
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (LigneLf)"));
        return false;
    }
}

void FrmDevises::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
        case 1:
            // Valider first sends the cell and line being edited through their lost-focus checks,
            // and a refusal keeps the window open. Quitter unloads without this step.
            if (Index == 1 && m_grille && m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            forms::Unload(*this);
            return;
        case kInserer:
            m_grille->Insere();
            return;
        case core::kPreferences: {
            auto& f = forms::Instance<company::FrmPreference>();
            f.Affiche(this, QStringLiteral("DEVISES"));
            return;
        }
        case core::kNote: {
            // The note of the line the cursor is on, written with the line when it is left.
            if (!m_grille || m_grille->CurLig() < 1) return;
            lisGrille();
            const LigneDevise& l = m_devises->ligne();
            const QString note = dialogs::SaisieMemo(l.note, QStringLiteral("Devise ") + l.nom);
            m_grille->Donnee(colonnes_devise::Note, note);
            Bouton(core::kNote).Image(note.isEmpty() ? 9 : 10);
            m_grille->GotFocus();
            return;
        }
        case kSupprimer: {
            lisGrille();
            if (!m_devises->DeviseSupprimable()) return;
            // Copied before the row is removed: the events raised by Supprime() may rebuild the
            // lines, and the current one would then be another currency.
            const QString code = m_devises->ligne().code;
            m_grille->Cause(2);
            m_grille->Supprime();
            m_grille->Cause(0);
            // A new line without a code has no rows in the tables, so removing it from the grid is
            // enough.
            if (!code.isEmpty()) GrilleDevises::SupprimeLignesDevise(code);
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

} // namespace accounts
