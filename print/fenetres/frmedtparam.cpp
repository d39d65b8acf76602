/*
 * Serves as two windows in one: the dialog that asks for a print job's settings, and the status
 * face shown while a job runs. Saisie shows the panels for the questions it is given, waits
 * modally and returns whether the user validated; Progression hides those panels and shows the
 * running one instead. The answers live in EtatEdtParam, held by the process and not by the form,
 * so they can be read after the form is unloaded. The ServicesImpressionFenetres methods at the
 * end drive both faces for the print engine.
 */
#include "print/fenetres/frmedtparam.h"

#include "core/environnement.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "print/etat.h"
#include "print/fenetres/frmimprimante.h"
#include "print/fenetres/infobull.h"
#include "print/fenetres/peripheriques.h"
#include "print/parametresedition.h"

#include <algorithm>

namespace print {

namespace {
    // Measures are in twips. The panel heights are also the steps by which disposition stacks
    // them: output, list and buttons together take 480 + 2200 + 600 = 3280.
    constexpr double Largeur = 6600;
    constexpr double Marge = 120;
    constexpr double HauteurSortie = 480;
    constexpr double HauteurListe = 2200;
    constexpr double HauteurChk = 420;
    constexpr double HauteurExempl = 480;
    constexpr double HauteurBoutons = 600;
    constexpr double HauteurEnCours = 1300;
    // The letter of the output chosen; "" while the field holds none.
    QString lettreSortie(const qorctl::StdSais& champ)
    {
        const vb::Variant v = champ.Valeur();
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed().toUpper();
    }
} // namespace

EtatEdtParam& etatEdtParam()
{
    // One state per process: a second form of this class would share it.
    return core::processus().etat<EtatEdtParam>();
}

frmEdtParam::frmEdtParam()
    : Form(QStringLiteral("frmEdtParam"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // These two buttons are the ones whose Tag gets a bubble text in Construit.
    Bouton.lie(&forms::Control::MouseMove, [this](int Index, int, int, double, double) {
        if (Index == 3 || Index == 4) infoBull().Affiche(&Bouton(Index));
    });
    chkDefaut.Click = [this] { MemoriseParamDefaut(); };
    lstParam.Click = [] { etatEdtParam().Pret = true; };
    lstParam.DblClick = [this] { Bouton_Click(2); };
    lstParam.GotFocus = [this] { lstParam.BackColor(forms::couleurs::vbWhite); };
    lstParam.LostFocus = [this] { lstParam.BackColor(forms::couleurs::vb3DLight); };
    lstParam.KeyDown = [this](int& KeyCode, int) {
        // Enter goes on to the next field, or validates when there is none.
        if (KeyCode != forms::vbKeyReturn) return;
        // The key is consumed here, so that Enter is not handled a second time after the focus
        // moves or the form closes.
        KeyCode = 0;
        if (panExempl.Visible())
            saisExempl.SetFocus();
        else
            Bouton_Click(2);
    };
    // Leaving the field validates only if Enter caused it, the entry raised no error and &Valider
    // is enabled; leaving with Tab or the mouse just moves on.
    saisExempl.Sortie = [this] {
        if (!qorctl::ErreurSaisie() && qorctl::KeyLostFocus() == forms::vbKeyReturn && Bouton(2).Enabled())
            Bouton_Click(2);
    };
    // Another output refills the list with the settings that suit it, trying to keep the chosen
    // number. Pret holds this back while Saisie is still filling the fields, and an empty result
    // disables &Valider.
    saisSortie.Change = [this] {
        EtatEdtParam& s = etatEdtParam();
        if (!s.Pret || !panListeParam.Visible()) return;
        const int i = lstParam.ListIndex();
        InitListe(lstParam, s.Edition,
            i >= 0 ? std::optional<int>(static_cast<int>(lstParam.ItemData(i))) : std::nullopt,
            lettreSortie(saisSortie));
        Bouton(2).Enabled(lstParam.ListCount() > 0);
    };
}

void frmEdtParam::Construit()
{
    Caption(QStringLiteral("Impression"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    MinButton(false);
    MaxButton(false);
    Move(0, 0, Largeur, HauteurEnCours + 500);

    panEditEnCours.Move(0, 0, Largeur, HauteurEnCours);
    lbl.Container(panEditEnCours);
    lbl.Caption(QStringLiteral("Impression en cours..."));
    lbl.Move(Marge, Marge, Largeur - 2 * Marge - 60, 300);
    lbl.Alignment(2);
    qorctl::StdBout& interrompre = Bouton.cree(0);
    interrompre.Container(panEditEnCours);
    interrompre.Caption(QStringLiteral("&Interrompre;Ech"));
    interrompre.Move((Largeur - 1600) / 2, 600, 1600, 420);
    panProgress.Container(panEditEnCours);
    panProgress.Move(Marge, 1100, Largeur - 2 * Marge - 60, 180);
    panProgress.Visible(false);

    panSortie.Move(0, 0, Largeur, HauteurSortie);
    // The question panels start hidden; Saisie shows those it needs, and disposition gives the
    // hidden ones no room.
    panSortie.Visible(false);
    qorctl::StdLabel& type = Texte.cree(0);
    type.Container(panSortie);
    type.Caption(QStringLiteral("Type de sortie :"));
    type.Move(Marge, 120, 1500, 255);
    saisSortie.Container(panSortie);
    saisSortie.TypeChamp(3);
    saisSortie.Move(1700, 90, 3400, 315);
    saisSortie.Visible(false);

    panListeParam.Move(0, 0, Largeur, HauteurListe);
    panListeParam.Visible(false);
    lstParam.Container(panListeParam);
    lstParam.Move(Marge, 60, Largeur - 2 * Marge - 60, HauteurListe - 420);
    chkDefaut.Container(panListeParam);
    chkDefaut.Caption(QStringLiteral("&Paramétrage par défaut"));
    chkDefaut.Move(Marge, HauteurListe - 330, 3000, 270);
    chkDefaut.Visible(false);

    PanChkOptionel.Move(0, 0, Largeur, HauteurChk);
    PanChkOptionel.Visible(false);
    ChkOptionel.Container(PanChkOptionel);
    ChkOptionel.Move(Marge, 90, 270, 270);
    LabelChkOptionel.Container(PanChkOptionel);
    LabelChkOptionel.Move(Marge + 360, 100, Largeur - 800, 255);

    panExempl.Move(0, 0, Largeur, HauteurExempl);
    panExempl.Visible(false);
    qorctl::StdLabel& exempl = Texte.cree(1);
    exempl.Container(panExempl);
    exempl.Caption(QStringLiteral("Nbr Exemplaires:"));
    exempl.Move(Marge, 120, 1500, 255);
    saisExempl.Container(panExempl);
    saisExempl.TypeChamp(1);
    saisExempl.Format(QStringLiteral("2.0"));
    saisExempl.Move(1700, 90, 600, 315);
    saisExempl.Visible(false);

    panBoutons.Move(0, 0, Largeur, HauteurBoutons);
    panBoutons.Visible(false);
    const struct
    {
        int index;
        const char* legende;
        int image;
        double x, largeur;
        const char* bulle;
    } boutons[] = {
        { 2, "&Valider;F2", 1, Marge, 1500, "" },
        { 1, "&Annuler;Ech", 2, Marge + 1600, 1500, "" },
        { 3, "&Imprimante;F3", 3, Largeur - 3260, 1500, "Imprimantes" },
        { 4, "&Sauvegarder;F7", 20, Largeur - 1680, 1500, "Sauvegarder ces paramètres par défaut" },
    };
    // The x values lay the four buttons out in one row: 120 to 1620, 1720 to 3220, 3340 to 4840
    // and 4920 to 6420, within a width of 6600. The indexes are those Bouton_Click switches on,
    // not the order on screen.
    for (const auto& d : boutons) {
        qorctl::StdBout& b = Bouton.cree(d.index);
        b.Container(panBoutons);
        b.Caption(QString::fromUtf8(d.legende));
        b.Image(d.image);
        b.Move(d.x, 90, d.largeur, 420);
        b.Tag(QString::fromUtf8(d.bulle));
    }
    // Shown by Saisie when an output is asked for and saving defaults is allowed.
    Bouton(4).Visible(false);
}

void frmEdtParam::Form_Load()
{
    EtatEdtParam& s = etatEdtParam();
    // Closing without validating therefore counts as a cancel, and a dialog that does not ask for
    // copies yields 1. Sortie and Numero are not reset: they keep their last values until a
    // validation writes them.
    s.Valide = false;
    s.Copies = 1;
    saisSortie.Format(core::environnement().ListeSorties);
    infoBull().MenuhWnd(hWnd());
    lstParam.BackColor(forms::couleurs::vb3DLight);
}

void frmEdtParam::disposition()
{
    // The panels one under the other, a hidden one taking no room.
    double y = 0;
    // The order of this list is the order on screen, from top to bottom.
    for (forms::Panel* p :
        { &panEditEnCours, &panSortie, &panListeParam, &PanChkOptionel, &panExempl, &panBoutons }) {
        if (!p->Visible()) continue;
        p->Top(y);
        y += p->Height();
    }
    // Height covers the title bar and borders, ScaleHeight the inside alone. The difference is
    // kept and added to the stacked panels; an inside measured in pixels is first turned into
    // twips.
    const double nonClient
        = Height() - ScaleHeight() * (ScaleMode() == forms::vbTwips ? 1 : forms::Screen::TwipsPerPixelY);
    Height(y + std::max(0.0, nonClient));
}

bool frmEdtParam::Saisie(forms::Form* appelant, std::optional<QString> edition, std::optional<int> numero,
    std::optional<QString> sortie, std::optional<int> copies, std::optional<bool> SauvDefVisible,
    std::optional<QString> sTexteChkOptionel, std::optional<int> option)
{
    EtatEdtParam& s = etatEdtParam();
    m_sauvDefVisible = SauvDefVisible.value_or(true);
    // Loading comes first because it runs Form_Load, which resets Valide and Copies and sets the
    // format of the output field that is filled below.
    forms::Load(*this);
    // Keeps the change handler of the output field and the saving of defaults quiet until the form
    // is filled.
    s.Pret = false;
    panEditEnCours.Visible(false);
    if (sortie) {
        panSortie.Visible(true);
        saisSortie.Visible(true);
        saisSortie.Valeur(vb::Variant(sortie->trimmed().toUpper()));
        Bouton(4).Visible(m_sauvDefVisible);
    }
    if (edition) {
        panListeParam.Visible(true);
        s.Edition = *edition;
        const int n = numero.value_or(s.NumeroMemorise);
        // When defaults can be saved, no output is passed, so InitListe takes the one of the
        // view's record if there is one; otherwise the list is restricted to the caller's output.
        InitListe(lstParam, *edition, n, m_sauvDefVisible ? std::nullopt : sortie);
    }
    // An empty list, including one that was not asked for, leaves nothing to validate.
    Bouton(2).Enabled(lstParam.ListCount() > 0);
    if (sTexteChkOptionel) {
        PanChkOptionel.Visible(true);
        LabelChkOptionel.Caption(*sTexteChkOptionel);
        // The caller's value wins, then the default stored for this edition, then unchecked.
        if (option)
            ChkOptionel.Valeur(*option ? 1 : 0);
        else if (edition)
            ChkOptionel.Valeur(OptionDefautPoste(*edition) != 0 ? 1 : 0);
        else
            ChkOptionel.Valeur(0);
    }
    if (copies) {
        panExempl.Visible(true);
        saisExempl.Visible(true);
        saisExempl.ValeurNum(*copies);
    }
    panBoutons.Visible(true);
    // Must follow the last change of visibility, since only visible panels are stacked.
    disposition();
    s.Pret = true;
    core::CentreFenetre(*this, true);
    core::OuvreFenetre(appelant, *this, nullptr, core::ModeModal);
    // The buttons have unloaded the form by now; the result is read from the process state.
    return s.Valide;
}

void frmEdtParam::InitListe(forms::ListBox& Lstparam, const QString& edition, std::optional<int> NumParam,
    std::optional<QString> sortie)
{
    EtatEdtParam& s = etatEdtParam();
    // A negative number stands for "none given" and is replaced below by the default of this
    // computer.
    int numero = NumParam.value_or(-1);
    QString mode = sortie.value_or(QString()).trimmed().toUpper();
    if (!s.Vue.isNothing()) {
        // The list view's record gives the defaults.
        numero = vb::CInt(s.Vue(QStringLiteral("ParamNum")).Value());
        try {
            // An output passed by the caller is kept. If ModeSortie cannot be read from the view,
            // the error is swallowed and the mode stays empty.
            if (!sortie) mode = vb::CStr(s.Vue(QStringLiteral("ModeSortie")).Value()).trimmed().toUpper();
        } catch (const vb::Erreur&) {
        }
    }
    if (numero < 0) numero = ParametrageDefautPoste(edition);
    Lstparam.Clear();
    const QList<EntreeParametrage> entrees = EntreesParametrage(edition, mode);
    // The first entry is the fallback when the wanted number is absent: with entries 3, 7, 9,
    // number 7 selects row 1 and number 5 selects row 0. An empty list selects nothing.
    int choisie = entrees.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < entrees.size(); ++i) {
        Lstparam.AddItem(entrees[i].texte);
        Lstparam.ItemData(Lstparam.NewIndex(), entrees[i].numero);
        if (entrees[i].numero == numero) choisie = static_cast<int>(i);
    }
    if (choisie >= 0) Lstparam.ListIndex(choisie);
}

void frmEdtParam::Bouton_Click(int Index)
{
    EtatEdtParam& s = etatEdtParam();
    switch (Index) {
    case 0:
        // Any answer other than the first button lets the job go on and leaves the window open.
        if (core::MsgBoite(QStringLiteral("!#Confirmez l'interruption de l'édition"),
                QStringLiteral("Interruption"), QStringLiteral("&Interrompre;+-&Poursuivre"))
            == 1) {
            ArreteImpression();
            forms::Unload(*this);
        }
        return;
    case 1:
        s.Valide = false;
        forms::Unload(*this);
        return;
    case 2:
        // Only the questions that were shown are written to the state, and this must happen before
        // Unload, while the fields still hold the answers.
        if (panSortie.Visible()) s.Sortie = lettreSortie(saisSortie);
        if (panExempl.Visible()) s.Copies = static_cast<int>(saisExempl.ValeurNum());
        if (PanChkOptionel.Visible()) s.ValeurChk = ChkOptionel.Valeur();
        if (lstParam.ListCount() > 0) {
            // With no row selected, the first one is taken.
            const int i = lstParam.ListIndex() >= 0 ? lstParam.ListIndex() : 0;
            s.Numero = static_cast<int>(lstParam.ItemData(i));
        }
        s.Valide = true;
        forms::Unload(*this);
        return;
    case 3:
        OuvreChoixImprimante(this);
        return;
    case 4:
        MemoriseParamDefaut();
        return;
    default:
        return;
    }
}

void frmEdtParam::MemoriseParamDefaut()
{
    EtatEdtParam& s = etatEdtParam();
    // Without a selected row there is no number to store.
    if (!s.Pret || lstParam.ListIndex() < 0) return;
    s.NumeroMemorise = static_cast<int>(lstParam.ItemData(lstParam.ListIndex()));
    const QString sortie = lettreSortie(saisSortie);
    // The defaults go where InitListe reads them: to the view's record when there is one,
    // otherwise to this computer's settings for the edition. The option is stored per edition in
    // both cases.
    if (s.Vue.isNothing())
        MemoriseDefautsPoste(s.Edition, s.NumeroMemorise, sortie);
    else
        MemoriseDefautsVue(s.Vue, s.NumeroMemorise, sortie);
    MemoriseOptionPoste(s.Edition, ChkOptionel.Valeur());
}

bool frmEdtParam::EditionFixe() const
{
    // True for every output but "D", an empty one included. The plain comparison is enough because
    // lettreSortie has already put the letter in capitals.
    return Mode() != QLatin1String("D");
}

int frmEdtParam::Exemplaires() const
{
    return etatEdtParam().Copies;
}

QString frmEdtParam::Mode() const
{
    return etatEdtParam().Sortie;
}

int frmEdtParam::Numero() const
{
    return etatEdtParam().Numero;
}

int frmEdtParam::ValeurChkOpt() const
{
    return etatEdtParam().ValeurChk;
}

void frmEdtParam::RcsVue(const dao::Recordset& vue)
{
    // Must be called before Saisie, whose InitListe takes its defaults from this record;
    // Form_Unload drops it.
    etatEdtParam().Vue = vue;
}

void frmEdtParam::Progression(const QString& legende)
{
    // May be the first use of the form: the controls must exist before they are changed.
    forms::Load(*this);
    panEditEnCours.Visible(true);
    for (forms::Panel* p : { &panSortie, &panListeParam, &PanChkOptionel, &panExempl, &panBoutons })
        p->Visible(false);
    lbl.Caption(legende);
    Bouton(0).Caption(QStringLiteral("&Interrompre;Ech"));
    panProgress.Visible(true);
    // The face laid out again for the caption: the button under the text, the bar under it.
    constexpr double Pixel = forms::Screen::TwipsPerPixelY;
    // The caption gets room for at least two lines of 255 twips. With the label at 120 and a
    // height of 300, the text ends at 120 + 510 = 630; if a pixel is 15 twips, the button goes to
    // 855, the bar to 1500 and the panel is 1875 high. Running it again gives the same figures, as
    // the label is then already 510 high.
    const double basTexte = lbl.Top() + std::max(lbl.Height(), 2 * 255.0);
    lbl.Height(basTexte - lbl.Top());
    Bouton(0).Top(basTexte + 15 * Pixel);
    panProgress.Top(Bouton(0).Top() + Bouton(0).Height() + 15 * Pixel);
    panEditEnCours.Height(Bouton(0).Top() + Bouton(0).Height() + 40 * Pixel);
    disposition();
}

void frmEdtParam::AfficheProgression(int pourcent)
{
    // A percentage that arrives after the window is closed is ignored, and one out of range is
    // brought back to 0 or 100.
    if (!Loaded()) return;
    panProgress.Value(std::clamp(pourcent, 0, 100));
}

void frmEdtParam::Form_KeyDown(int& KeyCode, int Shift)
{
    // While a job runs, Escape asks for the interruption and other keys do nothing here: the usual
    // key handling would act on buttons that are hidden.
    if (panEditEnCours.Visible()) {
        if (KeyCode == forms::vbKeyEscape) {
            KeyCode = 0;
            Bouton_Click(0);
        }
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

// An unload made by the code passes without stopping anything: the interrupt button has already
// called ArreteImpression, and FermeStatut merely closes the face.
void frmEdtParam::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    // Closed by the system menu, the task list or the system's end: the running job stops.
    if (UnloadMode != forms::vbFormCode && etat().ImpressionEnCours) ArreteImpression();
}

void frmEdtParam::Form_Unload(int& Cancel)
{
    (void)Cancel;
    infoBull().MenuhWnd(0);
    // Released so that the next dialog does not take its defaults from this view.
    etatEdtParam().Vue = dao::Recordset();
    core::FermeFenetre(*this);
}

bool ServicesImpressionFenetres::SaisieParametresListe(TravailImpression& travail, const dao::Recordset& vue)
{
    frmEdtParam& d = forms::Instance<frmEdtParam>();
    d.RcsVue(vue);
    // No number of copies is passed, so that question stays hidden and Exemplaires comes back as
    // the 1 set by Form_Load. The job is left untouched when the user cancels.
    const bool valide = d.Saisie(forms::Screen::ActiveForm(), travail.TypeEdition, travail.NumEdition, travail.ModeSortie);
    d.RcsVue(dao::Recordset());
    if (!valide) return false;
    // The form is already unloaded here; these readers go to the process state.
    travail.ModeSortie = d.Mode();
    travail.NumEdition = d.Numero();
    travail.Exemplaires = d.Exemplaires();
    travail.ParMoteur = d.EditionFixe();
    return true;
}

void ServicesImpressionFenetres::MontreStatut(const QString& legende)
{
    frmEdtParam& f = forms::Instance<frmEdtParam>();
    // Up already for the job before it in a run (SerieEditions): shown again, it would be made
    // active again; its caption alone changes, and the face is laid out again only for another one.
    const bool montree = f.Loaded() && f.Visible() && f.panEditEnCours.Visible();
    if (!montree || f.lbl.Caption() != legende) f.Progression(legende);
    if (!montree) core::OuvreFenetre(nullptr, f, nullptr, 0);
    // Lets the window paint its caption and lets a click on the interrupt button be handled before
    // the job goes on.
    forms::DoEvents();
}

void ServicesImpressionFenetres::FermeStatut()
{
    // Searches the open forms and closes one only if it shows the running face, so a settings
    // dialog of the same class stays open.
    for (forms::Form* f : forms::Forms())
        if (auto* d = dynamic_cast<frmEdtParam*>(f); d && d->panEditEnCours.Visible()) forms::Unload(*d);
}

} // namespace print
