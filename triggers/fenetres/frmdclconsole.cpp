/*
 * Provides a debug window in which a trigger file is loaded, its condition tested, its first
 * action run and expressions evaluated. The rows of the list are the working copy of the
 * persistent variables: they are written to the engine's store before a condition or action runs,
 * and read back after a run without error, so the script's changes show. The window expects the
 * engine to be in console mode, which OuvreConsoleDeclencheurs sets before opening it and leaves
 * afterwards. Errors are collected by the engine and shown here in a message box.
 */
#include "triggers/fenetres/frmdclconsole.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/langagemessage.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/commandes.h"
#include "session/ressource.h"
#include "triggers/declencheurs.h"
#include "triggers/fenetres/frmdclmessage.h"
#include "triggers/variables.h"

namespace declencheurs {

namespace {

    // The type list: its captions and the type words they stand for, in list order.
    const QStringList& legendesTypes()
    {
        static const QStringList l { QStringLiteral("Chaine"), QStringLiteral("Entier"), QStringLiteral("Décimal"),
            QStringLiteral("Booléen"), QStringLiteral("Date"), QStringLiteral("Null") };
        return l;
    }
    // Paired with legendesTypes by index, and cbxType uses that index for both: "Entier" and "int"
    // are both at 1. A new type must be added at the same place in each list.
    const QStringList& motsTypes()
    {
        static const QStringList l { QStringLiteral("str"), QStringLiteral("int"), QStringLiteral("dbl"), QStringLiteral("bool"),
            QStringLiteral("date"), QStringLiteral("null") };
        return l;
    }

    // Arrays, objects and Null are handled before CStr, which has no text for them: in VB,
    // converting Null to a string is an error.
    QString texteValeur(const vbscript::Valeur& v)
    {
        if (v.tableau) return QStringLiteral("<tableau>");
        if (v.estObjet) return v.objet ? v.objet->Nom() : QStringLiteral("Nothing");
        if (v.v.isNull()) return QStringLiteral("Null");
        return vb::CStr(v.v);
    }

} // namespace

FrmDclConsole::FrmDclConsole()
    : Form(QStringLiteral("FrmDclConsole"))
{
    btnFichier.Click = [this] { choisitFichier(false); };
    btnRessource.Click = [this] { choisitFichier(true); };
    btnRecharger.Click = [this] {
        // saisFile is filled only by a successful load, so the button does nothing until one file
        // has been read.
        if (!saisFile.Text().isEmpty() && !m_fichier.isEmpty()) chargeFichier(m_fichier);
    };
    btnTester.Click = [this] { testeCondition(); };
    btnExecuter.Click = [this] { executeAction(); };
    btnVider.Click = [this] { videVariables(); };
    btnRemplacer.Click = [this] { remplace(); };
    btnAjouter.Click = [this] { ajoute(); };
    btnSupprimer.Click = [this] { supprime(); };
    btnFermer.Click = [this] { forms::Unload(*this); };
    Grid1.Click = [this] {
        // A click on the row already selected is ignored; otherwise it would overwrite what is
        // being typed in the fields.
        if (Grid1.ListIndex() != m_selection) selectionLigne();
    };
    saisCode.KeyDown = [this](int& KeyCode, int Shift) { toucheCode(KeyCode, Shift); };
}

void FrmDclConsole::Construit()
{
    Caption(QStringLiteral("Console des déclencheurs"));
    BorderStyle(forms::vbFixedDialog);
    Move(0, 0, 9600, 8700);
    lblFichier.Caption(QStringLiteral("Fichier"));
    lblFichier.Move(120, 120, 1000, 255);
    saisFile.Move(120, 375, 5400, 315);
    saisFile.Locked(true);
    btnFichier.Caption(QStringLiteral("Sélection du fichier"));
    btnFichier.Move(5640, 360, 1900, 345);
    btnRessource.Caption(QStringLiteral("Sélection ressource"));
    btnRessource.Move(7580, 360, 1860, 345);
    lblDclId.Caption(QStringLiteral("DCL-ID"));
    lblDclId.Move(120, 780, 1000, 255);
    saisDclId.Move(120, 1035, 3000, 315);
    saisDclId.Locked(true);
    btnRecharger.Caption(QStringLiteral("Recharger"));
    btnRecharger.Move(5640, 1020, 1900, 345);

    lblGrille.Caption(QStringLiteral("Liste des variables persistentes"));
    lblGrille.Move(120, 1470, 5400, 255);
    // The titles over the list's columns (its tab stops, in dialog units).
    lblTitreNom.Caption(QStringLiteral("Nom"));
    lblTitreNom.Move(150, 1725, 1800, 255);
    lblTitreType.Caption(QStringLiteral("Type"));
    lblTitreType.Move(2055, 1725, 900, 255);
    lblTitreValeur.Caption(QStringLiteral("Valeur"));
    lblTitreValeur.Move(3015, 1725, 2400, 255);
    Grid1.Move(120, 1980, 5400, 2760);
    // Each row is one text whose name, type and value are separated by tabs. These stops place the
    // type and the value, so the titles above must be moved along with them.
    Grid1.TabStops({ 80, 120 });

    fraModification.Caption(QStringLiteral("Modification variable"));
    fraModification.Move(5640, 1470, 3800, 3270);
    lblNom.Caption(QStringLiteral("Nom"));
    lblNom.Move(5760, 1770, 900, 255);
    saisName.Move(6720, 1740, 2600, 315);
    lblType.Caption(QStringLiteral("Type"));
    lblType.Move(5760, 2190, 900, 255);
    cbxType.Move(6720, 2160, 2600, 315);
    lblValeur.Caption(QStringLiteral("Valeur"));
    lblValeur.Move(5760, 2610, 900, 255);
    saisValue.Move(6720, 2580, 2600, 315);
    btnRemplacer.Caption(QStringLiteral("Remplacer"));
    btnRemplacer.Move(5760, 3120, 1140, 345);
    btnAjouter.Caption(QStringLiteral("Ajouter"));
    btnAjouter.Move(6960, 3120, 1140, 345);
    btnSupprimer.Caption(QStringLiteral("Supprimer"));
    btnSupprimer.Move(8160, 3120, 1160, 345);

    fraCommandes.Caption(QStringLiteral("Commandes"));
    fraCommandes.Move(120, 4860, 9320, 750);
    btnTester.Caption(QStringLiteral("Tester la condition"));
    btnTester.Move(240, 5130, 2400, 345);
    btnExecuter.Caption(QStringLiteral("Exécuter l'action"));
    btnExecuter.Move(2760, 5130, 2400, 345);
    btnVider.Caption(QStringLiteral("Vider les variables"));
    btnVider.Move(5280, 5130, 2400, 345);

    saisCode.MultiLine(true);
    saisCode.ScrollBars(2);
    saisCode.Move(120, 5730, 9320, 1920);
    btnFermer.Caption(QStringLiteral("Fermer"));
    btnFermer.Move(8040, 7770, 1400, 390);
    // Makes Escape close the console through this button.
    btnFermer.Cancel(true);
}

void FrmDclConsole::Form_Load()
{
    core::CentreFenetre(*this);
    CommonDialog1.DialogTitle = QStringLiteral("Sélection d'un déclencheur");
    CommonDialog1.Filter = QStringLiteral("Document XML (dcl_*.xml)|dcl_*.xml|Tous|*.*");
    CommonDialog1.InitDir = core::programme().RepProgramme;
    cbxType.Clear();
    // Added in the order of legendesTypes, because the selected index is later used to look up the
    // type word.
    for (const QString& l : legendesTypes())
        cbxType.AddItem(l);
    ClearVars();
    Reset();
}

void FrmDclConsole::Reset()
{
    activeCommandes(false);
}

// Recharger is switched on with the others but not off: after a failed reload the user can correct
// the file and read it again.
void FrmDclConsole::activeCommandes(bool actives)
{
    for (forms::CommandButton* b : { &btnRemplacer, &btnAjouter, &btnSupprimer, &btnVider, &btnTester, &btnExecuter })
        b->Enabled(actives);
    if (actives) btnRecharger.Enabled(true);
}

// The error stays collected after it has been shown, so each command calls EffaceErreur before it
// starts.
void FrmDclConsole::DisplayError()
{
    const ErreurDeclencheur& e = ErreurCourante();
    if (!e.presente()) return;
    core::BoiteMessage boite;
    boite.titre = QStringLiteral("Erreur");
    boite.texte = e.description;
    boite.icone = core::IconeMessage::Avertissement;
    boite.boutons = { QStringLiteral("OK") };
    boite.defaut = 0;
    boite.echap = 0;
    core::MsgBoite(boite);
}

// Empties the list only; the engine's store keeps its variables until appliqueVariables runs.
void FrmDclConsole::ClearVars()
{
    m_lignes.clear();
    rafraichitListe(-1);
    m_selection = -1;
}

// Rebuilds the list from m_lignes, which holds the real data. The list has one line more than
// m_lignes, so index m_lignes.size() is the empty line, and -1 selects nothing.
void FrmDclConsole::rafraichitListe(int courante)
{
    Grid1.Clear();
    for (const Ligne& l : m_lignes)
        Grid1.AddItem(l.nom + u'\t' + l.type + u'\t' + l.valeur);
    Grid1.AddItem(QString()); // the empty last line
    Grid1.ListIndex(courante);
}

void FrmDclConsole::choisitFichier(bool ressource)
{
    CommonDialog1.InitDir = ressource ? DossierDeclencheurs() : core::programme().RepProgramme;
    // Cleared first, so a name still empty after the dialog means that nothing was chosen.
    CommonDialog1.FileName.clear();
    CommonDialog1.ShowOpen();
    if (CommonDialog1.FileName.isEmpty()) return;
    // Kept before the load is tried, so Recharger works on the file last chosen even if it could
    // not be read.
    m_fichier = win::cheminLinux(CommonDialog1.FileName);
    chargeFichier(m_fichier);
}

// The commands are disabled first and come back only after a successful load. The rows of the list
// are not touched, and the next run writes them under the id of the new trigger.
void FrmDclConsole::chargeFichier(const QString& chemin)
{
    Reset();
    // Must come before the load: the current id is still that of the earlier trigger, whose
    // variables are the ones to drop.
    ViderVariablesPersistantes();
    EffaceErreur();
    if (!ChargeDeclencheur(chemin)) {
        DisplayError();
        return;
    }
    saisFile.Text(win::cheminPourUtilisateur(FichierDeclencheur()));
    saisDclId.Text(IdDeclencheur());
    activeCommandes(true);
}

// The store is emptied first, so rows deleted from the list disappear from it too. Conversion
// errors are ignored, because each row was either converted once by valeurSaisie or made from a
// stored value.
void FrmDclConsole::appliqueVariables()
{
    ViderVariablesPersistantes();
    for (const Ligne& l : m_lignes) {
        ErreurDeclencheur ignoree;
        EcritVariablePersistante(l.nom, ConvertitValeur(l.type, l.valeur, &ignoree));
    }
}

void FrmDclConsole::afficheVariables()
{
    ClearVars();
    for (int i = 1; i <= NombreVariablesPersistantes(); ++i) {
        const QString nom = NomVariablePersistante(i);
        const vb::Variant v = LitVariablePersistante(vb::Variant(nom));
        // Each variable goes in front of the earlier ones, so A, B, C in the store are shown as C,
        // B, A. A row's index is therefore not its position in the store.
        m_lignes.prepend({ nom, TypeVariable(v), ValeurTexte(v) });
    }
    rafraichitListe(-1);
    m_selection = -1;
    Grid1.SetFocus();
}

// The list is refreshed before the result is shown, so the variables the condition changed are
// visible behind the message. After an error the rows stay as they were before the run.
void FrmDclConsole::testeCondition()
{
    EffaceErreur();
    appliqueVariables();
    const bool vrai = TesteCondition();
    if (ErreurCourante().presente()) {
        DisplayError();
        return;
    }
    afficheVariables();
    core::BoiteMessage boite;
    boite.titre = core::programme().TitreApplication;
    boite.texte = vrai ? QStringLiteral("Résultat : Condition Vrai ") : QStringLiteral("Résultat : Condition Fausse ");
    boite.boutons = { QStringLiteral("OK") };
    boite.defaut = 0;
    boite.echap = 0;
    core::MsgBoite(boite);
}

void FrmDclConsole::executeAction()
{
    EffaceErreur();
    appliqueVariables();
    DeclencheEvenement(QStringLiteral("1"));
    // After an error the list is not read back, so the user keeps the values with which the action
    // was started.
    if (ErreurCourante().presente()) DisplayError();
    else afficheVariables();
}

// Copies the selected row into the fields. The empty last line, or no selection, clears them and
// sets m_selection to -1, which makes Supprimer do nothing.
void FrmDclConsole::selectionLigne()
{
    const int i = Grid1.ListIndex();
    if (i >= 0 && i < m_lignes.size() && !m_lignes.at(i).type.isEmpty()) {
        saisName.Text(m_lignes.at(i).nom);
        saisValue.Text(m_lignes.at(i).valeur);
        // indexOf gives -1 for a type word that is not in the list, and the type box then shows no
        // selection.
        cbxType.ListIndex(static_cast<int>(motsTypes().indexOf(m_lignes.at(i).type)));
        m_selection = i;
    } else {
        saisName.Text(QString());
        saisValue.Text(QString());
        cbxType.ListIndex(-1);
        m_selection = -1;
    }
    Grid1.SetFocus();
}

// Converts the typed text to a value and back, so that the row holds the type and text the value
// really has, not the raw input. On false the error has already been shown, and the three results
// must not be used.
bool FrmDclConsole::valeurSaisie(QString& nom, QString& type, QString& valeur)
{
    EffaceErreur();
    const int t = cbxType.ListIndex();
    type = t >= 0 && t < motsTypes().size() ? motsTypes().at(t) : QString();
    try {
        nom = NormaliseNomVariable(saisName.Text().trimmed());
    } catch (const vb::Erreur& e) {
        // The name check throws, whereas the value conversion fills an error structure; both end
        // up as a collected error for DisplayError.
        CollecteErreur(e.numero(), e.description());
        DisplayError();
        return false;
    }
    ErreurDeclencheur erreur;
    const vb::Variant v = ConvertitValeur(type, saisValue.Text(), &erreur);
    if (erreur.presente()) {
        CollecteErreur(erreur.numero, erreur.description);
        DisplayError();
        return false;
    }
    type = TypeVariable(v);
    valeur = ValeurTexte(v);
    return true;
}

// Writes the fields over the selected line. An empty name is taken as a request to delete the
// selected variable.
void FrmDclConsole::remplace()
{
    if (saisName.Text().trimmed().isEmpty()) {
        supprime();
        return;
    }
    QString nom, type, valeur;
    if (!valeurSaisie(nom, type, valeur)) return;
    int i = Grid1.ListIndex();
    // No line is selected, so there is nothing to replace.
    if (i < 0) return;
    if (i >= m_lignes.size()) {
        m_lignes.append(Ligne {}); // the empty last line becomes a variable; another follows it
        // With three rows the empty line is index 3: after the append it is the fourth row, and
        // the rebuilt list has its empty line at 4.
        i = static_cast<int>(m_lignes.size()) - 1;
    }
    m_lignes[i] = { nom, type, valeur };
    rafraichitListe(i);
    selectionLigne();
}

// A name already in the list has its row overwritten, so adding creates no duplicate. In both
// cases i ends on the row written: an appended row lands at the old size, where the search
// stopped.
void FrmDclConsole::ajoute()
{
    QString nom, type, valeur;
    if (!valeurSaisie(nom, type, valeur)) return;
    int i = 0;
    while (i < m_lignes.size() && m_lignes.at(i).nom != nom)
        ++i;
    if (i < m_lignes.size()) m_lignes[i] = { nom, type, valeur };
    else m_lignes.append({ nom, type, valeur });
    rafraichitListe(i);
    // Reads the row back into the fields, which then show the normalised name and value instead of
    // what was typed.
    selectionLigne();
}

// Deletes the row last loaded into the fields, not just any highlighted line; without one, nothing
// happens.
void FrmDclConsole::supprime()
{
    if (m_selection < 0 || m_lignes.isEmpty() || m_selection >= m_lignes.size()) return;
    const int courante = Grid1.ListIndex();
    m_lignes.removeAt(m_selection);
    int nouvelle = courante;
    // The selection moves to the row above: deleting row 2 of 0 to 2 selects row 1. Deleting row 0
    // keeps index 0, which is then the next row, or the empty line if none is left.
    if (courante == m_selection && courante > 0) nouvelle = courante - 1;
    rafraichitListe(std::min<int>(nouvelle, static_cast<int>(m_lignes.size())));
    selectionLigne();
}

// Only the list and the fields are emptied here. The store follows at the next test or run, when
// appliqueVariables copies the empty list into it.
void FrmDclConsole::videVariables()
{
    ClearVars();
    saisName.Text(QString());
    saisValue.Text(QString());
    cbxType.ListIndex(-1);
    m_selection = -1;
}

// Enter on a line that begins with "?" evaluates the rest and inserts the value below: after "?
// 1+2" comes 3. The engine is the one left by the last test or run, so its variables can be
// inspected. Enter on other lines is left to the box.
void FrmDclConsole::toucheCode(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != forms::vbKeyReturn) return;
    // The caret counts a line end as one character, as the box holds it.
    const QString texte = QString(saisCode.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int curseur = std::min<int>(saisCode.SelStart(), static_cast<int>(texte.size()));
    int debut = curseur;
    while (debut > 0 && texte.at(debut - 1) != u'\r' && texte.at(debut - 1) != u'\n')
        --debut;
    // Only the text between the start of the line and the caret is evaluated; what follows the
    // caret is ignored.
    const QString ligne = texte.mid(debut, curseur - debut);
    int i = 0;
    while (i < ligne.size() && (ligne.at(i) == u' ' || ligne.at(i) == u'\t'))
        ++i;
    if (i >= ligne.size() || ligne.at(i) != u'?') return;
    // Swallows the key, so the box does not add a line end of its own to the one inserted below.
    KeyCode = 0;
    EffaceErreur();
    const vbscript::Valeur v = EvalueExpression(ligne.mid(i + 1));
    // Setting SelText replaces the selection, so it is closed first to keep the selected text.
    saisCode.SelLength(0);
    if (ErreurCourante().presente()) {
        // The key was swallowed, so the line end is inserted here for the caret to move on even
        // after an error.
        saisCode.SelText(QStringLiteral("\n"));
        DisplayError();
        return;
    }
    // The box writes its line ends CR LF (Text).
    saisCode.SelText(u'\n' + texteValeur(v));
}

void enregistreFenetres()
{
    core::enregistreFenetre(QStringLiteral("FrmDclConsole"), [](core::LogiqueFenetre&, core::ModeOuverture) {
        FrmDclConsole& f = forms::Nouvelle<FrmDclConsole>();
        forms::Load(f);
        // Loading can end with the form no longer loaded; false then tells the caller that no
        // window was opened.
        if (!f.Loaded()) return false;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        // Fermer already unloads the form, so it is unloaded here only if it is still loaded.
        if (f.Loaded()) forms::Unload(f);
        return true;
    });
    // The command goes through OuvreConsoleDeclencheurs, so outside debug mode it does nothing.
    session::EnregistreOuvreur(QStringLiteral("ConsoleDeclencheurs"), [](const QVariantList&) { OuvreConsoleDeclencheurs(); });
    enregistreFenetreMessage();
}

} // namespace declencheurs
