/*
 * Shows the archived editions of a library as a tree and lets the user restore one, delete one or
 * switch library. SaisieEdition serves a request and SupprimeParam a single parameter set; both
 * load the window, set m_bibliotheque, fill the tree, open the window and wait. The buttons hide
 * the window without unloading it, so the waiting method can still read the outcome, from
 * m_demande or m_supprime, before it unloads. Fills of the tree go through remplitArbre, which
 * reads the library again and applies the m_numeroParam filter. The key of each node carries its
 * number, and numeroEdition turns it back into one.
 */
#include "print/fenetres/frmedtrest.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/imagesarbre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/archivage.h"
#include "print/bibliotheque.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <algorithm>

namespace print {

namespace {
    const QString TitreRestauration = QStringLiteral("Restauration d'édition(s)");
    const QString TitreBibliotheque = QStringLiteral("Bibliothèque de restauration");
    constexpr double Largeur = 6600;
    constexpr double Marge = 120;

    const QString ImageFerme = QStringLiteral("ferme");
    const QString ImageOuvert = QStringLiteral("ouvert");
    const QString ImageEdition = QStringLiteral("edition");

    // The prefix keeps a set and an edition with the same number apart in one tree: set 12 is
    // "P12", edition 12 is "E12". numeroEdition relies on these letters.
    QString cleParam(int numero) { return QStringLiteral("P%1").arg(numero); }
    QString cleEdition(int numero) { return QStringLiteral("E%1").arg(numero); }

    // The window's own texts for a library that cannot replace the one shown.
    QString messageChangement(EtatBibliotheque etat, const QString& detail)
    {
        // ChangeBibliotheque deals with SansInit before it calls this; states without a text of
        // their own take the general restoration message.
        switch (etat) {
        case EtatBibliotheque::Version:
            return QStringLiteral("!#La version de ces éditions n'est pas compatible !@Impossible d'effectuer la restauration.");
        case EtatBibliotheque::Logiciel:
            return QStringLiteral("!#Ces éditions ne sont pas sauvegardées par ce logiciel !@Impossible d'effectuer la "
                                  "restauration.");
        case EtatBibliotheque::SansEdition:
            return QStringLiteral("!#La base sélectionnée de comprend pas@d'édition à restaurer !");
        case EtatBibliotheque::SansParam:
            return QStringLiteral("!#La base sélectionnée ne comprend pas@d'informations relatives aux paramétrages des "
                                  "éditions@à restaurer !");
        default:
            return MessageRestauration(etat, detail);
        }
    }

    // The edition an item stands for; 0 for a parameter set or nothing.
    int numeroEdition(const forms::Node& n)
    {
        // "E42" gives 42 and "P42" gives 0. A key whose rest is not a number also gives 0, which
        // callers read as "no edition here".
        if (!n.existe() || !n.Key().startsWith(u'E')) return 0;
        return n.Key().mid(1).toInt();
    }
} // namespace

frmEdtRest::frmEdtRest()
    : Form(QStringLiteral("frmEdtRest"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    OutLine.NodeClick = [this](forms::Node) { TestBoutons(); };
    OutLine.DblClick = [this] { activeNoeud(true); };
    // A click on an item's picture acts as Enter does on it.
    OutLine.MouseUp = [this](int bouton, int, double x, double y) {
        if (bouton != forms::vbLeftButton) return;
        forms::Node n = OutLine.HitTestImage(x, y);
        if (!n.existe()) return;
        // The item must be selected first, because activeNoeud works on the selected item and not
        // on the one under the mouse.
        OutLine.SelectedItem(n);
        TestBoutons();
        activeNoeud(true);
    };
    // Keeps the folder picture in step when the user opens or closes a set through the tree
    // itself.
    OutLine.Expand = [this](forms::Node n) { imageDossier(n); };
    OutLine.Collapse = [this](forms::Node n) { imageDossier(n); };
    CheminBase.Sortie = [this] { sortieChemin(); };
    CheminBase.Recherche = [this](int) { rechercheChemin(); };
}

void frmEdtRest::Construit()
{
    Caption(QStringLiteral("Editions archivées"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, Largeur + 2 * Marge, 5400);

    PanFile.Move(0, 0, Largeur, 500);
    qorctl::StdLabel& bib = Texte.cree(3);
    bib.Container(PanFile);
    bib.Caption(QStringLiteral("Bibliothèque:"));
    bib.Move(Marge, 150, 1200, 255);
    CheminBase.Container(PanFile);
    CheminBase.Param(QStringLiteral("A30000 RCH"));
    CheminBase.Chemin(true);
    CheminBase.Move(1400, 90, Largeur - 1400 - Marge, 315);

    panListeParam.Move(0, 500, Largeur, 2800);
    OutLine.Container(panListeParam);
    OutLine.Move(Marge, 60, Largeur - 2 * Marge, 2680);
    // The names given here are the ones remplitArbre and imageDossier use to choose a picture.
    Images.Clear();
    Images.Add(core::ImageDossier(false), ImageFerme);
    Images.Add(core::ImageDossier(true), ImageOuvert);
    Images.Add(core::ImageDocument(), ImageEdition);
    OutLine.setImageList(&Images);

    panSortie.Move(0, 3300, Largeur, 450);
    qorctl::StdLabel& sortie = Texte.cree(0);
    sortie.Container(panSortie);
    sortie.Caption(QStringLiteral("Type de sortie :"));
    sortie.Move(Marge, 120, 1500, 255);
    saisSortie.Container(panSortie);
    saisSortie.TypeChamp(3);
    // The value of the field is the letter marked with "&": Form_Load sets "E", and Bouton_Click
    // compares with "I".
    saisSortie.Format(QStringLiteral("&Ecran;&Imprimante Soignée"));
    saisSortie.Move(1700, 90, 3000, 315);

    panExempl.Move(0, 3750, Largeur, 450);
    qorctl::StdLabel& debut = Texte.cree(2);
    debut.Container(panExempl);
    debut.Caption(QStringLiteral("Débuter édition page :"));
    debut.Move(Marge, 120, 1800, 255);
    SaisDebEdt.Container(panExempl);
    SaisDebEdt.TypeChamp(1);
    SaisDebEdt.Format(QStringLiteral("4.0"));
    SaisDebEdt.Move(1950, 90, 700, 315);
    qorctl::StdLabel& exempl = Texte.cree(1);
    exempl.Container(panExempl);
    exempl.Caption(QStringLiteral("Nbr Exemplaires:"));
    exempl.Move(3200, 120, 1500, 255);
    saisExempl.Container(panExempl);
    saisExempl.TypeChamp(1);
    saisExempl.Format(QStringLiteral("2.0"));
    saisExempl.Move(4750, 90, 600, 315);

    panBoutons.Move(0, 4200, Largeur, 600);
    // The index is what Bouton_Click receives, so it follows the action and not the place on the
    // panel. The third button starts at 6600 - 1500 - 120 = 4980 and ends at 6480, one margin from
    // the right edge.
    const struct
    {
        int index;
        const char* legende;
        int image;
        double x;
    } boutons[] = {
        { 2, "&Valider;F2", 1, Marge },
        { 1, "&Annuler;Ech", 2, Marge + 1600 },
        { 3, "&Supprimer;F3", 4, Largeur - 1500 - Marge },
    };
    for (const auto& d : boutons) {
        qorctl::StdBout& b = Bouton.cree(d.index);
        b.Container(panBoutons);
        b.Caption(QString::fromUtf8(d.legende));
        b.Image(d.image);
        b.Move(d.x, 90, 1500, 420);
    }
}

void frmEdtRest::Form_Load()
{
    m_valide = false;
    core::CentreFenetre(*this);
    saisSortie.Valeur(vb::Variant(QStringLiteral("E")));
    SaisDebEdt.ValeurNum(1);
    saisExempl.ValeurNum(1);
}

bool frmEdtRest::SaisieEdition(DemandeEditionArchivee& demande)
{
    // The request stays owned by the caller. The pointer is held just for the time the window is
    // open, so that Bouton_Click can write the choice into it.
    m_demande = &demande;
    // Refused until "&Valider" says otherwise: leaving in another way needs no further step to
    // report a refusal.
    demande.valide = false;
    demande.exemplaires = 1;
    forms::Load(*this);
    m_bibliotheque = demande.bibliotheque;
    CheminBase.Text(m_bibliotheque);
    remplitArbre();
    core::OuvreFenetre(nullptr, *this);
    // termine hides the window, which ends the wait. If the window is already hidden or unloaded
    // when OuvreFenetre returns, there is nothing to wait for.
    if (Loaded() && Visible()) core::AttendFermeture(*this);
    const bool valide = m_demande && m_demande->valide;
    // Dropped before the unload, so the window keeps no pointer to a request that may not outlive
    // this call.
    m_demande = nullptr;
    if (Loaded()) forms::Unload(*this);
    return valide;
}

bool frmEdtRest::SupprimeParam(const QString& bibliotheque, int numeroParam)
{
    // 0 would mean every set in remplitArbre, so a number below 1 is raised to 1 and the list
    // stays limited to one set. It is set before the tree is filled and cleared by Form_Unload.
    m_numeroParam = std::max(numeroParam, 1);
    m_supprime = false;
    forms::Load(*this);
    // The action behind button 3 is the same deletion as for a request; just its caption differs
    // here.
    Bouton(3).Caption(QStringLiteral("&Remplacer;F3"));
    m_bibliotheque = bibliotheque;
    CheminBase.Text(m_bibliotheque);
    remplitArbre();
    core::OuvreFenetre(nullptr, *this, nullptr, core::ModeModal);
    if (Loaded() && Visible()) core::AttendFermeture(*this);
    if (Loaded()) forms::Unload(*this);
    // True as soon as one archive was deleted, even if the user then left with "&Annuler".
    return m_supprime;
}

void frmEdtRest::remplitArbre()
{
    OutLine.Clear();
    QList<EditionArchivee> editions = EditionsArchivees(m_bibliotheque);
    // By parameter set, then by date, as the library's index NomParamDate gives them.
    std::stable_sort(editions.begin(), editions.end(), [](const EditionArchivee& a, const EditionArchivee& b) {
        // The number comes after the name so that two sets with the same name do not mix their
        // editions. The edition number settles equal dates, which gives the same order at each
        // fill.
        if (a.nomParam != b.nomParam) return a.nomParam < b.nomParam;
        if (a.numeroParam != b.numeroParam) return a.numeroParam < b.numeroParam;
        if (a.date != b.date) return a.date < b.date;
        return a.numero < b.numero;
    });
    for (const EditionArchivee& e : editions) {
        if (m_numeroParam > 0 && e.numeroParam != m_numeroParam) continue;
        const QString parent = cleParam(e.numeroParam);
        // A set gets its node with its first edition that passes the filter, so no empty set
        // appears in the tree.
        if (!OutLine.node(parent).existe())
            OutLine.Add(parent, e.nomParam.trimmed().isEmpty() ? QStringLiteral("< Non répertorié >") : e.nomParam)
                .Image(ImageFerme);
        // The text is the title followed by the date, as in "Journal [05/03/24 14:30]".
        // Bouton_Click cuts it at the last " [" to find the title again, so both must change
        // together.
        OutLine
            .Add(parent, forms::tvwChild, cleEdition(e.numero),
                e.titre + QStringLiteral(" [") + e.date.toString(QStringLiteral("dd/MM/yy hh:mm")) + u']')
            .Image(ImageEdition);
    }
    // The first item is a set, not an edition, so restoring and deleting stay disabled after a
    // fill until an edition is selected. An empty tree disables them too.
    if (QTreeWidgetItem* item = OutLine.arbre()->topLevelItem(0)) OutLine.arbre()->setCurrentItem(item);
    TestBoutons();
}

void frmEdtRest::imageDossier(forms::Node n)
{
    // An edition keeps its document picture; sets alone switch between the closed and the open
    // folder.
    if (n.existe() && numeroEdition(n) == 0) n.Image(n.Expanded() ? ImageOuvert : ImageFerme);
}

void frmEdtRest::TestBoutons()
{
    const forms::Node n = OutLine.SelectedItem();
    const bool edition = OutLine.Count() > 0 && n.existe() && n.Children() == 0 && numeroEdition(n) > 0;
    Bouton(2).Enabled(edition);
    Bouton(3).Enabled(edition);
}

void frmEdtRest::activeNoeud(bool parEntree)
{
    forms::Node n = OutLine.SelectedItem();
    if (!n.existe()) return;
    // A set opens or closes, whatever key or click led here. An edition is validated when
    // parEntree is true, so Space on an edition does nothing.
    if (n.Children() > 0 || numeroEdition(n) == 0) {
        n.Expanded(!n.Expanded());
        imageDossier(n);
        return;
    }
    if (parEntree) Bouton_Click(2);
}

void frmEdtRest::Bouton_Click(int Index)
{
    // A vb::Erreur raised by an action is reported under the window's caption and the window stays
    // usable; other exceptions pass through.
    try {
        switch (Index) {
        case 1:
            m_valide = false;
            termine();
            break;
        case 2: {
            const int numero = numeroEdition(OutLine.SelectedItem());
            if (numero == 0) {
                core::MsgBoite(QStringLiteral("!#Aucune édition ne peut être restaurée !"), TitreRestauration);
                return;
            }
            // Without a request, as under SupprimeParam, "&Valider" does no more than hide the
            // window.
            if (m_demande) {
                const QString sortie = vb::CStr(saisSortie.Valeur()).trimmed().toUpper();
                m_demande->numero = numero;
                // Anything but "I" becomes the screen, so an empty or unknown value never sends
                // the edition to the printer.
                m_demande->typeSortie = sortie == QLatin1String("I") ? sortie : QStringLiteral("E");
                // Both bounds match the field formats, two digits for copies and four for the
                // page. A value of 0 becomes 1 in either field.
                m_demande->exemplaires = std::clamp(static_cast<int>(saisExempl.ValeurNum()), 1, 99);
                m_demande->pageDebut = std::clamp(static_cast<int>(SaisDebEdt.ValeurNum()), 1, 9999);
                m_demande->bibliotheque = m_bibliotheque;
                m_demande->valide = true;
            }
            m_valide = true;
            termine();
            break;
        }
        case 3: {
            forms::Node n = OutLine.SelectedItem();
            const int numero = numeroEdition(n);
            if (numero == 0) return;
            QString titre = n.Text();
            // The last " [" is the one added by remplitArbre, so a title with brackets survives:
            // "Journal [A] [05/03/24 14:30]" gives "Journal [A]".
            titre = titre.left(titre.lastIndexOf(QLatin1String(" [")));
            // Answers count from 1 in the order of the buttons: 1 is "&Annuler", 2 is
            // "&Confirmer". Any result other than 2 keeps the archive.
            if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression de l'archive : @") + titre + QStringLiteral(" ?"),
                    Caption(), QStringLiteral("+-&Annuler;&Confirmer"))
                != 2)
                return;
            // When the deletion fails, the tree and m_supprime stay as they were.
            if (!SupprimeEditionArchivee(m_bibliotheque, numero)) return;
            m_supprime = true;
            remplitArbre();
            break;
        }
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void frmEdtRest::termine()
{
    // Hiding releases the method that waits in AttendFermeture; that method unloads the window
    // once it has the result.
    Hide();
}

bool frmEdtRest::ChangeBibliotheque(const QString& chemin)
{
    QString detail;
    const EtatBibliotheque etat = VerifieBibliotheque(chemin, &detail);
    if (etat == EtatBibliotheque::SansInit) {
        core::MsgBoite(QStringLiteral("!#Les informations d'initialisation sont absentes@la restauration d'édition est "
                                      "impossible !"),
            TitreRestauration);
        return false;
    }
    if (etat != EtatBibliotheque::Ok) {
        core::MsgBoite(messageChangement(etat, detail), TitreRestauration);
        return false;
    }
    // Reached after a successful check, so the path, the field and the tree change together or not
    // at all.
    m_bibliotheque = chemin;
    CheminBase.Text(chemin);
    remplitArbre();
    return true;
}

void frmEdtRest::sortieChemin()
{
    QString chemin = CheminBase.Text().trimmed();
    // An unchanged path is not checked again, which lets the user cross the field freely and
    // avoids a refill that would lose the selection.
    if (chemin == m_bibliotheque) return;
    // Puts the path of the library still shown back in the field and keeps the user there.
    const auto refuse = [this] {
        CheminBase.Text(m_bibliotheque);
        CheminBase.GardeFocus();
        CheminBase.SetFocus();
    };
    const QString nom = win::nomDuFichier(chemin);
    if (!ExtensionFae(chemin)) {
        // The test looks at the file name alone, so a dot in a folder name does not count. A name
        // with another extension is refused; a name with no dot, such as "SauveEdt", gets the
        // library extension.
        if (nom.contains(u'.')) {
            core::MsgBoite(QStringLiteral("!#La bibliothèque d'archivage doit être@de format .") + ExtensionBibliotheque,
                TitreBibliotheque);
            refuse();
            return;
        }
        chemin += u'.' + ExtensionBibliotheque;
    }
    // The path is kept in its Windows form and converted for this test alone. A folder of that
    // name is refused too.
    if (!QFileInfo(win::cheminLinux(chemin)).isFile()) {
        core::MsgBoite(QStringLiteral("!#La bibliothèque d'archivage n'existe pas !@Fichier") + chemin + QStringLiteral(" non trouvé !"),
            TitreBibliotheque);
        refuse();
        return;
    }
    // ChangeBibliotheque has already shown the reason of a refusal.
    if (!ChangeBibliotheque(chemin)) refuse();
}

void frmEdtRest::rechercheChemin()
{
    QString chemin = QStringLiteral("SauveEdt.") + ExtensionBibliotheque;
    const QString filtre = QStringLiteral("Fichiers ") + ExtensionBibliotheque + QStringLiteral("|*.") + ExtensionBibliotheque;
    // Repeats while the user picks a file of another type and answers "&Oui" (1) to the question.
    // Cancelling the dialog or answering "&Non" leaves the library and the field untouched.
    for (;;) {
        if (!core::DialogueFichier(false, chemin, ExtensionBibliotheque, TitreBibliotheque, filtre,
                forms::cdlOFNHideReadOnly | forms::cdlOFNPathMustExist | forms::cdlOFNExplorer | forms::cdlOFNFileMustExist))
            return;
        const QString nom = win::nomDuFichier(chemin);
        if (ExtensionFae(chemin) || !nom.contains(u'.')) break;
        if (core::MsgBoite(QStringLiteral("!#La bibliothèque d'archivage/restauration d'édition(s)@doit être de type ")
                    + ExtensionBibliotheque + QStringLiteral(" !@ Renouveler la sélection ?"),
                QStringLiteral("Sélection bibliothèque de restauration d'édition(s)"), QStringLiteral("+&Oui;-&Non"))
            != 1)
            return;
    }
    if (!ChangeBibliotheque(chemin)) CheminBase.Text(m_bibliotheque);
}

void frmEdtRest::Form_KeyDown(int& KeyCode, int Shift)
{
    // Noted when the key goes down, before the tree moves its selection. Looking at key up instead
    // would mistake an arrival for a departure: Down on the last item but one lands on the last,
    // and the focus would leave at once.
    m_basSurDernier
        = KeyCode == forms::vbKeyDown && Shift == 0 && ActiveControl() == &OutLine && dernierNoeud();
    if (Shift == 0 && ActiveControl() == &OutLine && (KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeySpace)) {
        const bool entree = KeyCode == forms::vbKeyReturn;
        // The key is consumed so that GereTouches and the tree do not act on it a second time.
        KeyCode = 0;
        activeNoeud(entree);
        return;
    }
    if (KeyCode == forms::vbKeyDelete && Shift == 0 && ActiveControl() == &OutLine) {
        KeyCode = 0;
        if (Bouton(3).Enabled()) Bouton_Click(3);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

bool frmEdtRest::dernierNoeud() const
{
    QTreeWidget* t = OutLine.arbre();
    QTreeWidgetItem* courant = t->currentItem();
    // itemBelow follows the visible items, so a closed set at the bottom counts as the last node
    // even though it has editions.
    return courant && !t->itemBelow(courant);
}

void frmEdtRest::Form_KeyUp(int& KeyCode, int Shift)
{
    // Down on the last item leaves the tree for the output, once the key is up.
    if (KeyCode == forms::vbKeyDown && Shift == 0 && m_basSurDernier && ActiveControl() == &OutLine) {
        KeyCode = 0;
        saisSortie.SetFocus();
    }
    m_basSurDernier = false;
}

void frmEdtRest::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only the buttons end the dialog: closing it is leaving it.
    if (UnloadMode == forms::vbFormControlMenu) {
        // The unload is refused and turned into "&Annuler", which hides the window. The waiting
        // method then unloads it from code, and that unload does not match this case.
        Cancel = 1;
        Bouton_Click(1);
    }
}

void frmEdtRest::Form_Unload(int&)
{
    // Clears the filter so that a later SaisieEdition on the same window lists every set again.
    m_numeroParam = 0;
    OutLine.Clear();
    core::FermeFenetre(*this);
}

void enregistreFrmEdtRest()
{
    core::enregistreFenetre(QStringLiteral("frmEdtRest"), [](core::LogiqueFenetre& logique, core::ModeOuverture) {
        // A request of another type is declined with false. True means the window was shown and
        // closed; whether the user validated is read in the request itself.
        auto* demande = dynamic_cast<DemandeEditionArchivee*>(&logique);
        if (!demande) return false;
        forms::Nouvelle<frmEdtRest>().SaisieEdition(*demande);
        return true;
    });
}

} // namespace print
