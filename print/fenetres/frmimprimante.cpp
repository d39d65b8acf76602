/*
 * Holds three windows for printers: the list from which the current printer is chosen, the margins
 * of one printer, and the control sequences of its text mode. The list window opens the other two
 * as modal windows for the selected row and must name the printer first, since they read their
 * settings from that name when they load or activate. The choice ends in etat().Courante, written
 * by ChoisitImprimante for the button, the double click and Selectionne alike. In the text mode
 * window m_decimal decides whether sequences are shown as characters or as codes, while the stored
 * form is codes in both cases.
 */
#include "print/fenetres/frmimprimante.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"

#include <QApplication>

namespace print {

namespace {
    // Fields 0 to 9 are the sequences, which follow the character or code display. Fields from 10
    // on are plain settings and are never converted that way. These indexes are also the positions
    // in the list that is read and written.
    constexpr int NombreSequences = 10;
    constexpr int ChampSemiGraphique = 10;
    constexpr int ChampLpi = 11;

    // Creates a button with the common height and returns it, so that the caller can add a picture
    // or move it into a panel.
    qorctl::StdBout& bouton(forms::ControlArray<qorctl::StdBout>& tableau, int index, const QString& legende,
        double x, double y, double largeur = 1300)
    {
        qorctl::StdBout& b = tableau.cree(index);
        b.Caption(legende);
        b.Move(x, y, largeur, 420);
        return b;
    }

    const QString TitreErreur = QStringLiteral("Erreur");
} // namespace

// ---------------------------------------------------------------------------------------------
// frmImprimante

frmImprimante::frmImprimante()
    : Form(QStringLiteral("frmImprimante"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    lstImprimantes.DblClick = [this] { Bouton_Click(1); };
}

void frmImprimante::Construit()
{
    Caption(QStringLiteral("Imprimantes"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    HelpContextID(6066);
    Move(0, 0, 7800, 4500);
    const char* colonnes[] = { "Imprimantes", "Rapide", "Connexion" };
    const double x[] = { 120, 3180, 3900 };
    for (int i = 0; i < 3; ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(colonnes[i]));
        l.Move(x[i], 120, 2000, 255);
    }
    lstImprimantes.Move(120, 400, 7440, 2800);
    lstImprimantes.TabStops({ 130, 160 });
    bouton(Bouton, 1, QStringLiteral("&Valider;F2"), 120, 3360).Image(1);
    bouton(Bouton, 2, QStringLiteral("&Options;F3"), 1560, 3360).Image(8);
    bouton(Bouton, 3, QStringLiteral("&Rapide;F4"), 3000, 3360);
    bouton(Bouton, 4, QStringLiteral("&Marges"), 4440, 3360);
    bouton(Bouton, 0, QStringLiteral("&Quitter;Ech"), 6260, 3360).Image(2);
}

void frmImprimante::Form_Load()
{
    core::RestaurePositionFiche(*this);
    RemplitImprimantes();
}

void frmImprimante::RemplitImprimantes()
{
    // Stays at -1 when LignesImprimantes finds no row to select; the list then opens without a
    // selection.
    int choisie = -1;
    m_lignes = LignesImprimantes(choisie, Connexion);
    // The list is filled in the order of m_lignes, so ListIndex serves directly as an index into
    // it. Both must be refilled together.
    lstImprimantes.Clear();
    for (const LigneImprimante& l : m_lignes)
        lstImprimantes.AddItem(l.entree());
    if (choisie >= 0) lstImprimantes.ListIndex(choisie);
}

void frmImprimante::ChoisitImprimante()
{
    const int i = lstImprimantes.ListIndex();
    // Reached without a selection through "&Valider": the window stays open so that the user can
    // choose.
    if (i < 0 || i >= m_lignes.size()) {
        core::MsgBoite(QStringLiteral("i#Sélectionnez d'abord une imprimante..."), TitreErreur);
        return;
    }
    const LigneImprimante& l = m_lignes.at(i);
    // Taken before the unload, since l refers to a row that belongs to this window.
    etat().Courante = { l.nom, l.pilote, l.port };
    forms::Unload(*this);
}

void frmImprimante::Bouton_Click(int Index)
{
    const int i = lstImprimantes.ListIndex();
    // Guards options, fast mode and margins, which need a row. "&Valider" makes its own test in
    // ChoisitImprimante because it also shows a message.
    const bool choisie = i >= 0 && i < m_lignes.size();
    switch (Index) {
    case 0:
        forms::Unload(*this);
        return;
    case 1:
        ChoisitImprimante();
        return;
    case 2:
        lstImprimantes.SetFocus();
        if (!choisie) return;
        // Buttons 0 to 2 are off while the driver's set-up is open, so they can't close this
        // window or start a second set-up. They come back whatever the set-up returned.
        for (int b = 0; b <= 2; ++b)
            Bouton(b).Enabled(false);
        // The driver's own set-up: the page set-up of the queue.
        ReglagePilote(m_lignes.at(i).nom, widget());
        for (int b = 0; b <= 2; ++b)
            Bouton(b).Enabled(true);
        return;
    case 3: {
        lstImprimantes.SetFocus();
        if (!choisie) return;
        frmModeTexte& mode = forms::Instance<frmModeTexte>();
        // Must come before the window opens: Form_Activate reads the sequences of the printer
        // named in Tag, and EcritSequences saves under the same name.
        mode.Tag(m_lignes.at(i).nom);
        core::OuvreFenetre(forms::Screen::ActiveForm(), mode, &lstImprimantes, core::ModeModal);
        // Reads the printers again, since their fast mode settings may have changed. The selection
        // goes back to the row LignesImprimantes designates, which may differ from the one just
        // edited.
        RemplitImprimantes();
        return;
    }
    case 4: {
        lstImprimantes.SetFocus();
        if (!choisie) return;
        frmMargesImp& marges = forms::Instance<frmMargesImp>();
        // Name and port are set before the window opens because its Form_Load uses them to read
        // the margins.
        marges.Impr_Nom = m_lignes.at(i).nom;
        marges.Impr_Port = m_lignes.at(i).port;
        core::OuvreFenetre(forms::Screen::ActiveForm(), marges, &lstImprimantes, core::ModeModal);
        return;
    }
    default:
        return;
    }
}

void frmImprimante::Selectionne(const QString& imprimante)
{
    // The text is cut at the first comma: "Laser,LPT1:" gives the name "Laser" and the port
    // "LPT1:". Without a comma the whole text is the name and the port is empty.
    const int virgule = static_cast<int>(imprimante.indexOf(QLatin1Char(',')));
    const QString nom = virgule >= 0 ? imprimante.left(virgule) : imprimante;
    const QString port = virgule >= 0 ? imprimante.mid(virgule + 1) : QString();
    // Loading is enough to fill m_lignes through Form_Load; the window is not opened by this
    // method.
    forms::Load(*this);
    const int i = TrouveImprimante(m_lignes, nom, port);
    if (i >= 0) {
        // ChoisitImprimante reads the selection of the list, so the row found has to be selected
        // first. It also unloads the window.
        lstImprimantes.ListIndex(i);
        ChoisitImprimante();
        return;
    }
    // The current printer is left unchanged when the name is not found.
    core::MsgBoite(MessageImprimanteIntrouvable(nom, port), TitreErreur);
    forms::Unload(*this);
}

void frmImprimante::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmImprimante::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Pairs with RestaurePositionFiche in Form_Load, so the window comes back where the user left
    // it.
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

void OuvreChoixImprimante(forms::Form* appelant)
{
    core::OuvreFenetre(appelant ? appelant : forms::Screen::ActiveForm(), forms::Instance<frmImprimante>(),
        nullptr, core::ModeModal);
}

// ---------------------------------------------------------------------------------------------
// frmMargesImp

frmMargesImp::frmMargesImp()
    : Form(QStringLiteral("frmMargesImp"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmMargesImp::Construit()
{
    Caption(QStringLiteral("Marges Imprimantes"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    HelpContextID(6811);
    Move(0, 0, 4200, 2900);
    // The order left, top, right, bottom is also the order of the list exchanged with LitMarges
    // and EcritMarges. Changing it here alone would swap margins.
    const char* libelles[] = { "Marge gauche", "Marge haut", "Marge droite", "Marge bas" };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(libelles[i]));
        l.Move(240, 210 + i * 420, 1800, 255);
        qorctl::StdSais& s = Saisie.cree(i);
        s.TypeChamp(1);
        s.Format(QStringLiteral("3.0"));
        s.Move(2160, 180 + i * 420, 900, 315);
        s.Text(QStringLiteral("0"));
    }
    bouton(Bouton, 1, QStringLiteral("&Valider;F2"), 240, 1980).Image(1);
    bouton(Bouton, 0, QStringLiteral("&Quitter;Ech"), 2520, 1980).Image(2);
}

void frmMargesImp::Form_Load()
{
    core::RestaurePositionFiche(*this);
    const QList<int> marges = LitMarges(Impr_Nom, Impr_Port);
    // value(i) gives 0 for a margin missing from the list, so a short or empty list still fills
    // the four fields.
    for (int i = 0; i < 4; ++i)
        Saisie(i).Text(QString::number(marges.value(i)));
}

void frmMargesImp::Bouton_Click(int Index)
{
    if (Index == 1) {
        QList<int> marges;
        for (int i = 0; i < 4; ++i)
            marges << static_cast<int>(Saisie(i).ValeurNum());
        // If the write fails, the window stays open with the values typed. If it succeeds, control
        // goes on to the unload shared with "&Quitter".
        if (!EcritMarges(Impr_Nom, Impr_Port, marges)) {
            core::MsgBoite(QStringLiteral("!#Les marges n'ont pu être enregistrées."), TitreErreur);
            return;
        }
    }
    if (Index == 0 || Index == 1) forms::Unload(*this);
}

void frmMargesImp::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmMargesImp::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------------------------------------
// frmModeTexte

frmModeTexte::frmModeTexte()
    : Form(QStringLiteral("frmModeTexte"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Remembers the field last entered, because a click on "&Mode" takes the focus away and
    // Bouton_Click has to give it back.
    saisie.lie(&forms::Control::GotFocus, [this](int Index) { m_dernierChamp = Index; });
    // Bound for every field, including the numeric ones, which normalise ignores by their index.
    saisie.lie(&forms::Control::LostFocus, [this](int Index) { normalise(Index); });
    lstCourantes.DblClick = [this] { Bouton_Click(5); };
    // The panel's label drags it: the label moves with it, so the point taken stays under the mouse.
    lblCourantes.MouseDown = [this](int bouton, int, double x, double y) {
        if (bouton == forms::vbLeftButton) m_prise = QPointF(x, y);
    };
    lblCourantes.MouseMove = [this](int bouton, int, double x, double y) {
        if (!m_prise || bouton != forms::vbLeftButton) return;
        // Moves the panel by the distance from the point taken. Taken at x = 50 with the mouse now
        // at 80, the panel goes 30 to the right; the label follows, so the mouse is at 50 again
        // for the next move.
        panCourantes.Move(panCourantes.Left() + x - m_prise->x(), panCourantes.Top() + y - m_prise->y());
    };
    lblCourantes.MouseUp = [this](int, int, double, double) { m_prise.reset(); };
    lstCourantes.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != forms::vbKeyReturn) return;
        // Enter is consumed here and acts as the double click does.
        KeyCode = 0;
        Bouton_Click(5);
    };
}

void frmModeTexte::Construit()
{
    Caption(QStringLiteral("Mode Texte"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    HelpContextID(6068);
    Move(0, 0, 8400, 7200);
    const char* libelles[] = { "Début Edition:", "Fin Edition:", "Ejection:", "Début Gras:", "Fin Gras:",
        "Début Italique:", "Fin Italique:", "Inférieure à 8 pts:", "Entre 8 et 12 pts:",
        "Supérieure à 12 pts:", "Caractères semi-graphiques:", "Lignes par pouce:", "Lignes par page:" };
    for (int i = 0; i < 13; ++i) {
        const double y = 180 + i * 400;
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(libelles[i]));
        l.Move(120, y + 30, 2500, 255);
        qorctl::StdSais& s = saisie.cree(i);
        s.Move(2700, y, i < NombreSequences ? 3600 : 900, 315);
        // Three kinds of field: free text for the sequences, a yes/no choice for field 10, and
        // whole numbers for fields 11 and 12.
        if (i < NombreSequences) {
            s.TypeChamp(0);
            s.Param(QStringLiteral("A250"));
        } else if (i == ChampSemiGraphique) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Oui;&Non"));
        } else {
            s.TypeChamp(1);
            s.Format(i == ChampLpi ? QStringLiteral("2.0") : QStringLiteral("3.0"));
        }
    }
    qorctl::StdLabel& cpp = Texte.cree(13);
    cpp.Caption(QStringLiteral("Cpp"));
    cpp.Move(6480, 180 + 6 * 400 + 30, 600, 255);
    // Each of these fields stands beside a sequence for a character size: field 13 is on row 13 -
    // 6 = 7, at 180 + 7 * 400 = 2980, level with "Inférieure à 8 pts:". Fields 14 and 15 follow on
    // rows 8 and 9.
    for (int i = 13; i <= 15; ++i) {
        qorctl::StdSais& s = saisie.cree(i);
        s.TypeChamp(1);
        s.Format(QStringLiteral("2.1"));
        s.Move(6480, 180 + (i - 6) * 400, 900, 315);
    }
    bouton(Bouton, 1, QStringLiteral("&Valider;F2"), 120, 5600).Image(1);
    bouton(Bouton, 2, QStringLiteral("&Mode;F3"), 1560, 5600);
    bouton(Bouton, 3, QStringLiteral("&Imprimantes définies;F4"), 3000, 5600, 2300);
    bouton(Bouton, 0, QStringLiteral("&Annuler;Ech"), 6860, 5600).Image(2);

    panCourantes.Move(2400, 600, 3600, 3600);
    panCourantes.BevelOuter(2);
    panCourantes.Visible(false);
    lblCourantes.Container(panCourantes);
    lblCourantes.Caption(QStringLiteral("Imprimantes définies"));
    lblCourantes.Move(120, 90, 3300, 255);
    lstCourantes.Container(panCourantes);
    lstCourantes.Move(120, 400, 3360, 2500);
    qorctl::StdBout& valider = bouton(Bouton, 5, QStringLiteral("&Valider;F2"), 120, 3040, 1500);
    // Buttons 4 and 5 live in the panel: their positions count from its corner and they are shown
    // and hidden with it. They repeat the keys of buttons 0 and 1, and Form_KeyDown decides
    // between them.
    valider.Container(panCourantes);
    qorctl::StdBout& annuler = bouton(Bouton, 4, QStringLiteral("&Annuler;Ech"), 1980, 3040, 1500);
    annuler.Container(panCourantes);
}

void frmModeTexte::Form_Load()
{
    core::CentreFenetre(*this);
    lstCourantes.Clear();
    for (const QString& nom : ImprimantesDefinies())
        lstCourantes.AddItem(nom);
    if (lstCourantes.ListCount() > 0) lstCourantes.ListIndex(0);
    m_decimal = false;
    // The sequences are not read here but at the first activation, which this flag allows once per
    // load.
    m_charge = false;
    m_dernierChamp = 0;
}

void frmModeTexte::legende()
{
    Caption(QStringLiteral("Mode Rapide - ") + Tag() + QStringLiteral(" (")
        + (m_decimal ? QStringLiteral("DECIMAL") : QStringLiteral("ASCII")) + QLatin1Char(')'));
}

void frmModeTexte::Form_Activate()
{
    legende();
    // The window may be activated again while it is open. Reading again then would overwrite what
    // the user has typed.
    if (m_charge) return;
    m_charge = true;
    LitSequences(Tag());
}

void frmModeTexte::LitSequences(const QString& imprimante)
{
    QStringList v;
    // Without stored settings the fields keep their content. When the read succeeds, the code
    // below needs at least 16 entries, positions 0 to 15.
    if (!LitModeTexte(imprimante, v)) return;
    for (int i = 0; i < NombreSequences; ++i)
        saisie(i).Text(m_decimal ? v.at(i) : CodesVersTexte(v.at(i)));
    // Brought to upper case to match the letters of "&Oui;&Non".
    saisie(ChampSemiGraphique).Valeur(vb::Variant(v.at(ChampSemiGraphique).trimmed().toUpper()));
    saisie(ChampLpi).Text(v.at(ChampLpi));
    // These numbers are shown in the regional form and stored in an invariant one; EcritSequences
    // does the reverse conversion.
    for (int i = 12; i <= 15; ++i)
        saisie(i).Text(NombreRegional(v.at(i)));
}

void frmModeTexte::EcritSequences()
{
    // Entries are appended in the positions LitSequences expects: 0 to 9 sequences, 10 and 11
    // settings, 12 to 15 numbers. Adding or moving one shifts those after it.
    QStringList v;
    for (int i = 0; i < NombreSequences; ++i) {
        const QString t = saisie(i).Text();
        // In decimal mode the typed codes pass through characters and back, so that what is saved
        // has the one form TexteVersCodes produces.
        v << (m_decimal ? TexteVersCodes(CodesVersTexte(t)) : TexteVersCodes(t));
    }
    v << vb::CStr(saisie(ChampSemiGraphique).Valeur());
    v << saisie(ChampLpi).Text().trimmed();
    for (int i = 12; i <= 15; ++i)
        v << NombreInvariant(saisie(i).Text());
    EcritModeTexte(Tag(), v);
    // Entry 14 is the Cpp value beside "Entre 8 et 12 pts:". The warning comes after the save and
    // does not prevent it.
    const QString avertissement = AvertissementCpi(v.at(14));
    if (!avertissement.isEmpty()) core::MsgBoite(avertissement, QStringLiteral("Attention"));
}

void frmModeTexte::normalise(int index)
{
    if (index < 0 || index >= NombreSequences) return;
    qorctl::StdSais& s = saisie(index);
    // Converts to the other form and back, which rewrites the entry in its standard spelling
    // without changing the display mode.
    s.Text(m_decimal ? TexteVersCodes(CodesVersTexte(s.Text())) : CodesVersTexte(TexteVersCodes(s.Text())));
}

void frmModeTexte::montrePanneau(bool visible)
{
    panCourantes.Visible(visible);
    // While the panel is shown, the fields and buttons 0 to 3 behind it are disabled. When it
    // closes they are enabled before the focus returns to the first field, since a disabled
    // control cannot take it.
    for (int i = 0; i <= 15; ++i)
        saisie(i).Enabled(!visible);
    for (int i = 0; i <= 3; ++i)
        Bouton(i).Enabled(!visible);
    if (visible) {
        panCourantes.ZOrder(0);
        lstCourantes.SetFocus();
    } else
        saisie(0).SetFocus();
}

void frmModeTexte::Bouton_Click(int Index)
{
    switch (Index) {
    case 0:
        forms::Unload(*this);
        return;
    case 1:
        EcritSequences();
        forms::Unload(*this);
        return;
    case 2:
        // Switched before the loop, so m_decimal already names the target form: once it is true,
        // the fields still hold characters and are turned into codes. The other ten minus ten
        // fields, numbers and choice, are not touched.
        m_decimal = !m_decimal;
        legende();
        for (int i = 0; i < NombreSequences; ++i) {
            const QString t = saisie(i).Text();
            saisie(i).Text(m_decimal ? TexteVersCodes(t) : CodesVersTexte(t));
        }
        saisie(m_dernierChamp).SetFocus();
        return;
    case 3:
        montrePanneau(true);
        return;
    case 4:
        montrePanneau(false);
        return;
    case 5:
        // Copies the settings of the chosen printer into the fields and saves nothing. "&Valider"
        // later writes them under Tag, the printer this window was opened for.
        if (lstCourantes.ListIndex() >= 0) LitSequences(lstCourantes.List(lstCourantes.ListIndex()));
        montrePanneau(false);
        return;
    default:
        return;
    }
}

void frmModeTexte::Form_KeyDown(int& KeyCode, int Shift)
{
    if (Shift & forms::vbShiftMask) return;
    const bool panneau = panCourantes.Visible();
    int index = -1;
    switch (KeyCode) {
    case forms::vbKeyEscape:
        // Escape and F2 act on the panel when it is open and on the window otherwise, so Escape
        // closes the panel first.
        index = panneau ? 4 : 0;
        break;
    case forms::vbKeyF2:
        index = panneau ? 5 : 1;
        break;
    case forms::vbKeyF3:
        index = 2;
        break;
    case forms::vbKeyF4:
        index = 3;
        break;
    case forms::vbKeyF1:
        core::GereTouches(*this, KeyCode, Shift);
        return;
    default:
        return;
    }
    // Consumed even if the button turns out to be disabled: F3 and F4 do nothing while the panel
    // is open, and the field does not receive them either.
    KeyCode = 0;
    // A key that comes while an earlier one is still handled is passed over.
    if (m_toucheEnCours || !Bouton(index).Enabled() || !Bouton(index).Visible()) return;
    m_toucheEnCours = true;
    // Moving the focus to the button makes the current field lose it, so its entry is normalised
    // before the click reads it. If the active window's focus did not reach the button, the click
    // is dropped.
    Bouton(index).SetFocus();
    if (forms::Screen::ActiveControl() == &Bouton(index) || !widget()->isActiveWindow()) Bouton_Click(index);
    m_toucheEnCours = false;
}

void frmModeTexte::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) {
        // Form_KeyDown has already handled Escape, so its character is kept from the field.
        KeyAscii = 0;
        return;
    }
    // Character mode accepts any input, and combinations with Ctrl are let through in both modes.
    if (!m_decimal || (QApplication::keyboardModifiers() & Qt::ControlModifier)) return;
    forms::Control* actif = ActiveControl();
    // The filter applies to the ten sequence fields alone. There, decimal mode takes digits,
    // spaces and Backspace, as codes are numbers parted by spaces.
    if (!actif || actif->Tableau() != &saisie || actif->Index() >= NombreSequences) return;
    const bool permis
        = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == ' ' || KeyAscii == forms::vbKeyBack;
    if (!permis) KeyAscii = 0;
}

void frmModeTexte::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace print
