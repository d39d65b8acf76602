/*
 * Runs the edition designer: choosing an edition reloads its parameter sets, choosing a set shows
 * its name and script, and Bouton_Click carries out the commands on them. The two lists hold the
 * current choice, which EditionCourante and ParametrageCourant read back from the selected rows,
 * so no second copy has to be kept in step. The toolbar icons end in the same Bouton_Click,
 * through the button numbers of kIcones. OuvreFrmParam hands over the icon panel before the window
 * loads, because Form_Load builds the bar from it.
 */
#include "editions/fenetres/frmparam.h"

#include "core/gereerreur.h"
#include "editions/bibliothequeeditions.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/modelesource.h"
#include "print/paramrub.h"
#include "print/parametrages.h"
#include "session/commandes.h"
#include "session/editions.h"

#include <QFile>
#include <QVariant>
#include <algorithm>
#include <QFileInfo>

namespace editions {

namespace {

    const QString kTitre = QStringLiteral("Paramétrages des éditions");
    const QString kFiltreSource = QStringLiteral("Modèles d'édition (*.xml)|*.xml");

    // The icons of the designer's bar: their picture, their label and the button they press.
    struct Icone
    {
        int image;
        const char* libelle;
        int bouton; // -1: a separator
    };
    constexpr int kSeparateur = 26;
    // The position of a row is also the icon's index in BoutonIco and in CommandesIcones,
    // separators included: row 0 presses BoutonCreer, row 4 is a separator and row 5 presses
    // BoutonImporter. Rows can be moved freely as long as the three are built from this one table.
    const Icone kIcones[] = {
        { 13, "Créer un paramétrage", frmParam::BoutonCreer },
        { 16, "Copier le paramétrage", frmParam::BoutonCopier },
        { 14, "Renommer le paramétrage", frmParam::BoutonRenommer },
        { 15, "Supprimer le paramétrage", frmParam::BoutonSupprimer },
        { kSeparateur, "", -1 },
        { 21, "Importer des paramétrages", frmParam::BoutonImporter },
        { 20, "Exporter le paramétrage", frmParam::BoutonExporter },
        { kSeparateur, "", -1 },
        { 1, "Vérifier le script", frmParam::BoutonVerifier },
        { 10, "Enregistrer le script", frmParam::BoutonEnregistrer },
        { 3, "Essai d'impression", frmParam::BoutonEssai },
        { kSeparateur, "", -1 },
        { 2, "Fermer", frmParam::BoutonFermer },
    };
    // As the main window lays its icons out: 360 twips high, centred, one after the other.
    constexpr double kHauteurIcone = 360;
    constexpr double kLargeurIcone = 390;
    constexpr double kLargeurSeparateur = 120;

    // Tells a model's source from a designer library by the extension alone, whatever its case:
    // "modele.XML" is a source.
    bool estSource(const QString& fichier)
    {
        return QFileInfo(fichier).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
    }

    // Calls OuvreParamEdition before DbParam is read, so the code of this window goes through here
    // rather than using DbParam directly.
    print::ParametragesEdition parametrages(const QString& code)
    {
        session::OuvreParamEdition();
        return print::ParametragesEdition(core::base().DbParam, code);
    }

    // The name of each edition of the menu as the rubric settings give it.
    QString nomEdition(const QString& code)
    {
        print::EditionRubriques e;
        // The code itself serves as the name when the settings do not load or give a blank name,
        // so a row of the list is not left without a label. A name found is converted from code
        // page 1252.
        if (!print::ChargeRubriques(code, e) || e.nom.trimmed().isEmpty()) return code;
        return codepage::fromCp1252(e.nom.trimmed());
    }

} // namespace

frmParam::frmParam()
    : Form(QStringLiteral("frmParam"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Choosing a row is what refreshes the window: an edition reloads the sets, a set reloads the
    // name and script. Code that sets ListIndex relies on these handlers too.
    lstEdition.Click = [this] { ChargeParametrages(); };
    lstParam.Click = [this] { afficheParametrage(); };
    txtScript.Change = [this] { m_scriptModifie = true; };
    BoutonIco.lie(&forms::CommandButton::Click, [this](int Index) {
        const QList<int>& commandes = CommandesIcones();
        // A separator's command is -1, which stops here and does not reach Bouton_Click.
        if (Index >= 0 && Index < commandes.size() && commandes.at(Index) >= 0) Bouton_Click(commandes.at(Index));
    });
}

const QList<int>& frmParam::CommandesIcones()
{
    // Built from kIcones on the first call and kept, so the reference returned stays valid for
    // later callers.
    static const QList<int> commandes = [] {
        QList<int> t;
        for (const Icone& i : kIcones)
            t << i.bouton;
        return t;
    }();
    return commandes;
}

void frmParam::Construit()
{
    Caption(kTitre);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 11400, 7200);
    const QStringList libelles { QStringLiteral("Editions"), QStringLiteral("Paramétrages"),
        QStringLiteral("Nom du paramétrage"), QStringLiteral("Script de l'édition") };
    const int gauches[] = { 120, 3480, 3480, 6360 };
    const int hauts[] = { 120, 120, 4560, 120 };
    for (int i = 0; i < 4; ++i) {
        forms::Label& l = Texte.cree(i);
        l.Caption(libelles.at(i));
        l.Move(gauches[i], hauts[i], 2760, 255);
    }
    lstEdition.Move(120, 420, 3240, 5520);
    lstParam.Move(3480, 420, 2760, 4020);
    Saisie.Move(3480, 4860, 2760, 315);
    Saisie.MaxLength(print::LongueurMaxNomParametrage);
    txtScript.MultiLine(true);
    txtScript.ScrollBars(3);
    txtScript.Move(6360, 420, 4860, 5520);
    // The position in this list becomes the button's index and must follow the enum of the header:
    // "Co&pier;F6" at position 2 is BoutonCopier. A caption moved without its enum value would run
    // another command.
    const QStringList boutons { QStringLiteral("&Fermer;Ech"), QStringLiteral("&Créer;F5"), QStringLiteral("Co&pier;F6"),
        QStringLiteral("&Renommer;F7"), QStringLiteral("&Supprimer;F8"), QStringLiteral("&Importer;F9"),
        QStringLiteral("E&xporter;F10"), QStringLiteral("&Vérifier;F3"), QStringLiteral("&Enregistrer;F2"),
        QStringLiteral("&Essai;F4") };
    for (int i = 0; i < boutons.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(boutons.at(i));
        // Buttons start 1110 twips apart and are 1080 wide, which leaves a gap of 30: the last
        // one, index 9, starts at 10110 and ends at 11190, within the window's 11400.
        b.Move(120 + i * 1110, 6120, 1080, 420);
    }
}

void frmParam::Form_Load()
{
    lstEdition.Clear();
    for (const QString& code : print::EditionsDuMenu()) {
        // The code comes before the tab, where EditionCourante and ChoisitEdition cut it out
        // again; changing this layout means changing them as well.
        lstEdition.AddItem(code + u'\t' + nomEdition(code));
    }
    lstEdition.TabStops({ 52 });
    // Choosing the first edition fills the sets and the script through lstEdition.Click.
    if (lstEdition.ListCount() > 0) lstEdition.ListIndex(0);
    construitBarre();
}

void frmParam::construitBarre()
{
    // With no panel, or one that has ceased to exist, the bar is not built and the window works
    // with its own buttons.
    if (!m_barreIcone || !m_barreIcone->existe()) return;
    forms::Control& panneau = *m_barreIcone;
    BarreOutils.Container(panneau);
    // The whole bar, however wide the main window grows: the main window's icons do not show through.
    BarreOutils.Move(0, 0, std::max(panneau.Width(), forms::Screen::Width()), panneau.Height());
    BarreOutils.BackColor(forms::couleurs::vbButtonFace);
    // Half of the height left over goes above the icons: a panel 420 twips high puts them at 30.
    const double haut = (panneau.Height() - kHauteurIcone) / 2;
    double x = 2 * forms::Screen::TwipsPerPixelX;
    int i = 0;
    for (const Icone& icone : kIcones) {
        qorctl::StdBout& b = BoutonIco.cree(i++);
        b.Container(BarreOutils);
        b.Caption(QString());
        b.Image(icone.image);
        b.TabStop(false);
        const QString libelle = QString::fromUtf8(icone.libelle);
        b.Tag(libelle);
        b.ToolTipText(libelle);
        // Each item moves x on by its own width. Four icons take 1560 twips and the separator 120,
        // so the fifth icon stands 1680 twips after the first.
        const double largeur = icone.bouton < 0 ? kLargeurSeparateur : kLargeurIcone;
        b.Move(x, haut, largeur, kHauteurIcone);
        b.Enabled(icone.bouton >= 0);
        b.Visible(true);
        x += largeur;
    }
    BarreOutils.ZOrder(0);
    BarreOutils.Visible(true);
}

// The designer's icons stand in the main window's bar while it is the active window.
void frmParam::Form_Activate()
{
    // The bar has a container only if it was placed in the main window's panel; otherwise there is
    // nothing to bring forward.
    if (!BarreOutils.Container()) return;
    BarreOutils.ZOrder(0);
    BarreOutils.Visible(true);
}

void frmParam::Form_Deactivate()
{
    // A click on its icons activates the window that holds the bar: they stay for it.
    if (!BarreOutils.Container() || (m_barreIcone && forms::Screen::ActiveForm() == &m_barreIcone->Parent())) return;
    BarreOutils.Visible(false);
}

void frmParam::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmParam::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The panel belongs to another window, so the pointer is dropped with this one; OuvreFrmParam
    // gives it again at the next opening.
    m_barreIcone = nullptr;
    core::FermeFenetre(*this);
}

QString frmParam::EditionCourante() const
{
    const int i = lstEdition.ListIndex();
    return i < 0 ? QString() : lstEdition.List(i).section(u'\t', 0, 0);
}

// A return of 0 alone does not settle whether a set is chosen, which is why afficheParametrage and
// Bouton_Click also look at ListIndex.
int frmParam::ParametrageCourant() const
{
    const int i = lstParam.ListIndex();
    return i < 0 ? 0 : int(lstParam.ItemData(i));
}

// Compares the codes without regard to case. When none matches, the present choice stays as it
// was.
bool frmParam::ChoisitEdition(const QString& code)
{
    for (int i = 0; i < lstEdition.ListCount(); ++i)
        if (lstEdition.List(i).section(u'\t', 0, 0).compare(code, Qt::CaseInsensitive) == 0) {
            lstEdition.ListIndex(i);
            return true;
        }
    return false;
}

// Rebuilds the list with each set's number in ItemData, since a row's position changes as sets
// come and go. The first row is chosen unless a set bears the number asked for, so a number no
// longer in the list falls back on the first.
void frmParam::ChargeParametrages(int numero)
{
    lstParam.Clear();
    const QString code = EditionCourante();
    if (!code.isEmpty()) {
        const QList<print::Parametrage> liste = parametrages(code).Liste();
        for (const print::Parametrage& p : liste) {
            lstParam.AddItem(p.libelle());
            lstParam.ItemData(lstParam.ListCount() - 1, p.numero);
        }
    }
    int choisi = lstParam.ListCount() > 0 ? 0 : -1;
    for (int i = 0; i < lstParam.ListCount(); ++i)
        if (lstParam.ItemData(i) == numero) choisi = i;
    // Choosing a row shows its set through lstParam.Click; an empty list has no row to choose, so
    // the fields are emptied by a direct call.
    if (choisi >= 0)
        lstParam.ListIndex(choisi);
    else
        afficheParametrage();
}

void frmParam::afficheParametrage()
{
    const int numero = ParametrageCourant();
    if (numero == 0 && lstParam.ListIndex() < 0) {
        Saisie.Text(QString());
        txtScript.Text(QString());
    } else {
        const QString libelle = lstParam.List(lstParam.ListIndex());
        // Keeps what follows the first ". " of the label, further ones included: "3. Facture. A4"
        // gives "Facture. A4".
        Saisie.Text(libelle.section(QStringLiteral(". "), 1));
        txtScript.Text(parametrages(EditionCourante()).Script(numero));
    }
    // Filling txtScript raises its Change handler, which sets the flag, so the reset has to come
    // last.
    m_scriptModifie = false;
}

// Reads the edition, the set and whether a row is chosen once, before a command changes the lists.
// Commands that add, rename or delete a set then reload the list, giving the number to choose if
// there is one. An error goes to GereErreur, whose answer decides whether the window closes.
void frmParam::Bouton_Click(int Index)
{
    try {
        const QString code = EditionCourante();
        const int numero = ParametrageCourant();
        const bool choisi = lstParam.ListIndex() >= 0;
        // Closing and checking the script work without an edition; the other commands do nothing
        // then.
        if (Index != BoutonFermer && Index != BoutonVerifier && code.isEmpty()) return;
        const bool besoinParametrage = Index == BoutonCopier || Index == BoutonRenommer || Index == BoutonSupprimer
            || Index == BoutonExporter || Index == BoutonEnregistrer || Index == BoutonEssai;
        if (besoinParametrage && !choisi) {
            core::MsgBoite(QStringLiteral("!#Veuillez choisir un paramétrage."), kTitre);
            return;
        }
        print::ParametragesEdition p = parametrages(code);
        switch (Index) {
        case BoutonFermer:
            forms::Unload(*this);
            return;
        case BoutonCreer: {
            // With a set chosen, Saisie shows that set's name, which a new set should not take
            // over; the text is used only when no set is chosen and it is not blank.
            const QString nom = Saisie.Text().trimmed().isEmpty() || choisi ? QStringLiteral("Nouveau paramétrage") : Saisie.Text();
            // A result of 0 means that no set was made, and the list and its choice are left
            // alone.
            if (const int n = p.Cree(nom)) ChargeParametrages(n);
            return;
        }
        case BoutonCopier: {
            const QString actuel = lstParam.List(lstParam.ListIndex()).section(QStringLiteral(". "), 1);
            // A name left unchanged gets "Copie de " in front, nine characters more, which is why
            // it is cut before the copy: with the limit of 50, a name of 45 would come to 54. A
            // name changed in Saisie is used as typed.
            const QString nom = Saisie.Text().trimmed() == actuel ? QStringLiteral("Copie de ") + actuel : Saisie.Text();
            if (const int n = p.Copie(numero, nom.left(print::LongueurMaxNomParametrage))) ChargeParametrages(n);
            return;
        }
        case BoutonRenommer:
            if (p.Renomme(numero, Saisie.Text())) ChargeParametrages(numero);
            return;
        case BoutonSupprimer:
            // The deleted number cannot be chosen again, so the reload goes to the first set left.
            if (p.Supprime(numero)) ChargeParametrages();
            return;
        case BoutonImporter:
            importe();
            return;
        case BoutonExporter:
            exporte();
            return;
        case BoutonVerifier: {
            int ligne = 0;
            const QString erreur = print::ParametragesEdition::VerifieScript(txtScript.Text(), &ligne);
            if (erreur.isEmpty()) {
                core::MsgBoite(QStringLiteral("i#Le script est correct."), kTitre);
                return;
            }
            core::MsgBoite(QStringLiteral("!#") + erreur, kTitre);
            if (ligne > 0) {
                // The line named, selected in the editor (which counts a line end as one character).
                const QStringList lignes = QString(txtScript.Text()).remove(u'\r').split(u'\n');
                int debut = 0;
                for (int i = 0; i < ligne - 1 && i < lignes.size(); ++i)
                    debut += int(lignes[i].size()) + 1;
                txtScript.SelStart(debut);
                txtScript.SelLength(ligne - 1 < lignes.size() ? int(lignes[ligne - 1].size()) : 0);
            }
            return;
        }
        case BoutonEnregistrer:
            // The flag stays set when the script is not saved.
            if (p.EnregistreScript(numero, txtScript.Text())) m_scriptModifie = false;
            return;
        case BoutonEssai:
            p.Essai(numero, SortieEssai);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// The file dialog of an import or an export: a library of the designer, or a model's source.
void frmParam::prepareDialogue(const session::BibliothequeParametrages& bibliotheque, bool exporter)
{
    Dialogue.FileName = bibliotheque.NomPropose();
    Dialogue.Filter = bibliotheque.Filtre() + u'|' + kFiltreSource;
    Dialogue.DefaultExt = bibliotheque.extension();
    Dialogue.DialogTitle = session::BibliothequeParametrages::TitreDialogue(exporter);
    // A cancelled dialog raises no error; the callers look for an empty FileName instead.
    Dialogue.CancelError = false;
}

void frmParam::importe()
{
    const QString code = EditionCourante();
    BibliothequeEditions bibliotheque(code);
    prepareDialogue(bibliotheque, false);
    // Shows the dialog again only when RefuseExtension turns the file down and sets recommencer;
    // the other ways through the body return.
    for (;;) {
        Dialogue.ShowOpen();
        if (Dialogue.FileName.isEmpty()) return;
        const QString fichier = Dialogue.FileName;
        if (estSource(fichier)) {
            print::ParametragesEdition p = parametrages(code);
            // The dialog's path is turned into a Linux one before the source is read. Success
            // gives the new set's number, used both to choose it and in the message.
            if (const int n = p.Importe(win::cheminLinux(fichier))) {
                ChargeParametrages(n);
                core::MsgBoite(QStringLiteral("i#Paramétrage importé avec succès sous le n° %1.").arg(n), kTitre);
            }
            return;
        }
        bool recommencer = false;
        if (bibliotheque.RefuseExtension(fichier, recommencer)) {
            if (recommencer) continue;
            return;
        }
        const QList<int> numeros = bibliotheque.Importe(fichier);
        // A library can bring in several sets; the first is the one chosen.
        if (!numeros.isEmpty()) ChargeParametrages(numeros.first());
        return;
    }
}

void frmParam::exporte()
{
    const QString code = EditionCourante();
    const int numero = ParametrageCourant();
    BibliothequeEditions bibliotheque(code);
    prepareDialogue(bibliotheque, true);
    for (;;) {
        Dialogue.ShowSave();
        if (Dialogue.FileName.isEmpty()) return;
        const QString fichier = Dialogue.FileName;
        if (estSource(fichier)) {
            // The source is written under its own name ("<number>-<name>.xml") in the folder chosen.
            QString chemin;
            // Exporte gives back in chemin the path it wrote, which the message shows since it may
            // differ from the name picked in the dialog.
            if (parametrages(code).Exporte(numero, QFileInfo(win::cheminLinux(fichier)).absolutePath(), chemin))
                core::MsgBoite(QStringLiteral("i#Paramétrage exporté avec succès :@%1").arg(chemin), kTitre);
            return;
        }
        bool recommencer = false;
        if (bibliotheque.RefuseExtension(fichier, recommencer)) {
            if (recommencer) continue;
            return;
        }
        bibliotheque.Exporte(numero, fichier);
        return;
    }
}

void OuvreFrmParam(forms::Control* barreIcone)
{
    frmParam& f = forms::Instance<frmParam>();
    // A window already loaded has been through construitBarre, so a panel given now would not be
    // used; the call then only brings the window up through the chain.
    if (!f.Loaded()) f.BarreIcone(barreIcone);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f);
}

void enregistreConcepteur()
{
    session::EnregistreOuvreur(QStringLiteral("frmParam"), [](const QVariantList& arguments) {
        try {
            // The main window hands its icon bar's panel when the bar shows.
            const QVariant v = arguments.value(0);
            // Without arguments, value(0) gives an invalid variant that does not convert, and the
            // window opens with no icon bar.
            OuvreFrmParam(v.canConvert<forms::Control*>() ? v.value<forms::Control*>() : nullptr);
        } catch (const vb::Erreur&) {
            core::GereErreur(kTitre + QStringLiteral(" (FL)"));
        }
    });
}

} // namespace editions
