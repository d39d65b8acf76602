/*
 * Grid windows show the tables of the company database with their record counts, and the fields or
 * indexes of the table on the current line; the structure of the listed tables can also be
 * printed. FenetreStatistique runs the shared cycle: loading asks PeutSOuvrir, builds the grid,
 * takes the columns from AjouteColonnes and the data from InitDonneeScroll, the first activation
 * draws it, and unloading stores its settings and frees it. Derived windows supply those steps.
 * Their ActiveForm has to store its arguments before opening the window, because loading already
 * uses them.
 */
#include "maintenance/fenetres/frmstattable.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "grid/fenetres/ecranforms.h"
#include "maintenance/statistiques.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "print/fenetres/frmedtparam.h"
#include "print/impression.h"
#include "session/commandes.h"

namespace maintenance {

namespace {

    const QString TitreStatistiques = QStringLiteral("Statistiques de la base de données");
    // Given both to the parameter dialog and to the print job, which must agree for the edition
    // number chosen in the first to fit the second.
    const QString EditionStructure = QStringLiteral("INTERNE");
    constexpr int Largeur = 6780;
    constexpr int HauteurBoutons = 600;
    constexpr long CouleurInverse = 65535;
    // In the VB key codes a letter key has the code of its capital, 79 for O, whichever case is
    // typed.
    constexpr int ToucheO = 'O';

    QString ouiNon(bool v)
    {
        return v ? QStringLiteral("Oui") : QStringLiteral("Non");
    }

} // namespace

// ================================================================== the shared design

FenetreStatistique::FenetreStatistique(const QString& nom, const Conception& conception)
    : Form(nom)
    , m_conception(conception)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

// A window freed without its unload (the end of the program) drops its grid without touching
// controls that are gone.
FenetreStatistique::~FenetreStatistique()
{
    if (m_grille) m_grille->ecran(nullptr);
}

// Lays the window out from its design height: for 4770, the grid area is 4770 - 600 - 400 = 3770
// high and the button panel starts at 3770. Form_Load recomputes the grid area once the real size
// is known.
void FenetreStatistique::Construit()
{
    Caption(QString::fromUtf8(m_conception.titre));
    KeyPreview(true);
    Move(0, 0, Largeur, m_conception.hauteur);
    Picture1.Move(0, 0, Largeur - 120, m_conception.hauteur - HauteurBoutons - 400);
    Picture1.BackColor(0xFFFFFF);
    BoutonPanel.Move(0, m_conception.hauteur - HauteurBoutons - 400, Largeur, HauteurBoutons);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Esc"));
    // The container is set before Move, since a control's coordinates are relative to its
    // container.
    quitter.Container(BoutonPanel);
    quitter.Move(Largeur - 1500, 100, 1200, 400);
}

void FenetreStatistique::Form_Load()
{
    try {
        core::RestaurePositionFiche(*this);
        // Asked before the grid exists, so a refused window unloads with a null m_grille, a case
        // Form_Unload and the other handlers test for.
        if (!PeutSOuvrir()) {
            forms::Unload(*this);
            return;
        }
        double hauteur = m_conception.hauteur, largeur = Largeur;
        core::TailleFormulaire(*this, hauteur, largeur, &BoutonPanel);
        // The grid fills the window above the buttons (twips, before the grid takes pixels).
        Picture1.Move(0, 0, ScaleWidth(), std::max(0.0, ScaleHeight() - BoutonPanel.Height()));
        // The columns come before the data: remplit does nothing without a grid and addresses its
        // cells by column identifier.
        DefinitColonnes();
        InitDonneeScroll();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QString::fromUtf8(m_conception.contexteErreur) + QStringLiteral(" (FL)")))
            forms::Unload(*this);
    }
}

// Adds one column to the grid, which must already exist, so it belongs in AjouteColonnes.
// identifiant is the key by which cells are later written and read. A null formatAff leaves the
// column's own display format in place.
void FenetreStatistique::colonne(const char* titreLong, const char* titreCourt, int largeur, int typeSaisie,
    const char* format, const char* formatAff, const char* identifiant, int style, int localisation)
{
    auto c = std::make_shared<grid::Colonne>();
    c->TitreLong = QString::fromUtf8(titreLong);
    c->TitreCourt = QString::fromUtf8(titreCourt);
    c->Largeur = largeur;
    c->TypeSaisie(typeSaisie);
    c->Format = QString::fromUtf8(format);
    if (formatAff) c->FormatAff = QString::fromUtf8(formatAff);
    c->Identifiant = QString::fromUtf8(identifiant);
    c->Style = style;
    c->Localisation = localisation;
    m_grille->AddCol(c);
}

void FenetreStatistique::DefinitColonnes()
{
    // The grid holds a plain pointer to this screen object, so the screen is created first and
    // released last.
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    // Screen updating stays off while the grid is set up and filled; AfficheGrille turns it on
    // with -1, VB's True.
    m_grille->MajEcran(0);
    AjouteColonnes();
    m_grille->Form(this);
    m_grille->Saisie(0);
    m_grille->TypeParametrage(QString::fromLatin1(m_conception.typeParametrage));
    m_grille->Style(m_conception.style);
    m_grille->CouleurInverse(CouleurInverse);
    m_grille->DataBase(core::base().DbDossier);
    m_grille->FinParam();
    // Control events are connected last, so none reaches a grid that is still being configured.
    grid::relieControles(*m_grille, *m_ecran);
}

void FenetreStatistique::remplit(const QStringList& colonnes, const QList<QList<vb::Variant>>& lignes)
{
    if (!m_grille) return;
    m_grille->EffaceDonnee();
    // The grid keeps at least one line: without data it shows a single blank one, which the
    // readers of the grid have to expect.
    m_grille->Maxligne(std::max(static_cast<int>(lignes.size()), 1));
    for (int i = 0; i < lignes.size(); ++i)
        for (int c = 0; c < colonnes.size(); ++c)
            m_grille->DonneeL(i + 1, colonnes.at(c), lignes.at(i).value(c));
}

void FenetreStatistique::AfficheGrille()
{
    if (!m_grille) return;
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    m_grille->GotFocus();
}

void FenetreStatistique::Form_Activate()
{
    // The arrow mode and the first drawing are done once, at the first activation; later ones only
    // restore the pointer.
    if (!m_activee) {
        m_activee = true;
        core::ModeFleches(-1);
        AfficheGrille();
    }
    forms::Screen::MousePointer(forms::vbDefault);
}

void FenetreStatistique::Form_Resize()
{
    // Form_Load resizes the window before the grid is ready, so resizing counts only from the
    // first activation. A minimized window has no useful size to pass on.
    if (m_activee && m_grille && WindowState() != forms::vbMinimized) m_grille->Resize();
}

void FenetreStatistique::Form_KeyDown(int& KeyCode, int Shift)
{
    // Ctrl+Alt+O puts the grid back to its original layout and redraws it. The mask is compared
    // exactly, so adding Shift does not trigger it.
    if (KeyCode == ToucheO && Shift == (forms::vbCtrlMask | forms::vbAltMask) && m_grille) {
        KeyCode = 0;
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->MajEcran(-1);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void FenetreStatistique::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// Settings are stored while the grid still has its screen, then the screen is detached and both
// are freed. A window refused by PeutSOuvrir arrives here without a grid.
void FenetreStatistique::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    if (m_grille) {
        m_grille->StockerParametrage(false);
        m_grille->ecran(nullptr);
    }
    // The grid goes before the controls it draws on.
    m_grille.reset();
    m_ecran.reset();
    core::FermeFenetre(*this);
}

void FenetreStatistique::Bouton_Click(int Index)
{
    if (Index == BoutonQuitter) forms::Unload(*this);
}

// ================================================================== the tables

FrmStatTable::FrmStatTable()
    : FenetreStatistique(QStringLiteral("FrmStatTable"),
        { "Statistiques de la base de données", 4770, "STATBASE",
            grid::style::Memoire | grid::style::SansLigneLibre | grid::style::TriParEntete
                | grid::style::PopupColonnes,
            "StatTable" })
{
    Picture1.DblClick = [this] { ImprimeStructure(); };
}

void FrmStatTable::Construit()
{
    FenetreStatistique::Construit();
    const struct
    {
        int index;
        const char* legende;
        int gauche;
    } boutons[] = { { BoutonImprimante, "&Imprimante;F5", 120 }, { BoutonChamps, "&Champs;F6", 1380 },
        { BoutonIndex, "Inde&x;F7", 2640 } };
    // Each button is 1200 wide and starts 1260 after the previous one; Quitter, made by the base
    // class, stands at 6780 - 1500 = 5280.
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Container(BoutonPanel);
        bouton.Move(b.gauche, 100, 1200, 400);
    }
}

// The prefixes are stored before the window opens because InitDonneeScroll filters the tables with
// them during loading.
void FrmStatTable::ActiveForm(
    forms::Form* parent, const QString& titreEdition, const QString& racineInterdite)
{
    m_titreEdition = titreEdition;
    m_racineInterdite = RacinesInterdites(racineInterdite);
    core::OuvreFenetre(parent, *this);
}

bool FrmStatTable::PeutSOuvrir()
{
    if (!core::base().DbDossier.isNothing()) return true;
    core::MsgBoite(QStringLiteral("i#Aucune base de données pour génération de statistiques"),
        QStringLiteral("Attention"));
    return false;
}

// The identifiers Table, Nom and NbEnreg are used again by InitDonneeScroll, and the first two by
// ouvreDetail and ImprimeStructure; renaming one means changing it in all those places.
void FrmStatTable::AjouteColonnes()
{
    colonne("Table", "T.", 119, grid::types::Texte, "", nullptr, "Table", 2, 9);
    colonne("Nom en clair", "Nom", 181, grid::types::Texte, "", nullptr, "Nom", 2, 1);
    colonne("Nombre d'élément", "Nb.", 98, grid::types::Nombre, "8.0;M;>0", "#######0", "NbEnreg", 2, 1);
}

void FrmStatTable::InitDonneeScroll()
{
    QList<QList<vb::Variant>> lignes;
    for (const LigneTable& t : TablesDecrites(core::base().DbDossier, m_racineInterdite))
        lignes.append(
            { vb::Variant(t.table), vb::Variant(t.nom), vb::Variant(static_cast<qint32>(t.nombre)) });
    remplit({ QStringLiteral("Table"), QStringLiteral("Nom"), QStringLiteral("NbEnreg") }, lignes);
}

void FrmStatTable::VerifRacine(const QString& nom, int& resultat) const
{
    // The namespace is spelled out because the bare name would find this method instead of the
    // free function.
    resultat = maintenance::VerifRacine(m_racineInterdite, nom);
}

vb::Variant FrmStatTable::FROMQORIMPR(int&, QList<vb::Variant>&)
{
    // An empty answer: the engine keeps its own values (a value given here would replace them).
    return {};
}

// Opens the fields or indexes window for the current line and waits for it to close. On the blank
// line of an empty list the table name is empty, and the detail window then refuses to open with
// its own message.
void FrmStatTable::ouvreDetail(const QString& fenetre)
{
    grid::Scroll* g = Grille();
    if (!g || g->CurLig() < 1) return;
    const QString table = core::TexteOuVide(g->DonneeL(g->CurLig(), QStringLiteral("Table")));
    const QString nom = core::TexteOuVide(g->DonneeL(g->CurLig(), QStringLiteral("Nom")));
    if (fenetre == QLatin1String("StatField"))
        forms::Nouvelle<StatField>().ActiveForm(this, table, nom);
    else
        forms::Nouvelle<StatIndex>().ActiveForm(this, table, nom);
    core::AttendFermetureForm(fenetre);
    // The grid is asked for again instead of using g: this window may have been closed during the
    // wait, and its grid freed.
    if (Grille()) Grille()->GotFocus();
}

void FrmStatTable::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonChamps:
            ouvreDetail(QStringLiteral("StatField"));
            return;
        case BoutonIndex:
            ouvreDetail(QStringLiteral("StatIndex"));
            return;
        case BoutonImprimante:
            ImprimeStructure();
            return;
        default:
            // Buttons not known here, Quitter among them, go to the base class.
            FenetreStatistique::Bouton_Click(Index);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("StatTable (BC)"))) forms::Unload(*this);
    }
}

// Works in two stages: the structure of the listed tables is written to this workstation's table,
// then the print engine reads it back through the INITSQL query. The table is filled before the
// dialog appears, so cancelling the dialog skips only the printing.
void FrmStatTable::ImprimeStructure()
{
    grid::Scroll* g = Grille();
    if (!g) return;
    dao::Database& db = core::base().DbDossier;
    const QString table = TableStructurePoste();
    {
        // The inner block ends the hourglass before the dialog opens.
        core::SablierEcran sablier;
        QList<LigneStructure> lignes;
        // The tables are taken from the grid, so the print covers what the window lists. The blank
        // line of an empty grid has no name and is skipped.
        for (int i = 1; i <= g->CurMaxLigne(); ++i) {
            const QString nom = core::TexteOuVide(g->DonneeL(i, QStringLiteral("Table")));
            if (nom.isEmpty()) continue;
            core::AfficheStatut(QStringLiteral("Traitement de la table ") + nom);
            // One table is described at a time so that the status bar can name it; the record
            // count is passed as 0.
            lignes << LignesStructure(
                db, { { nom, core::TexteOuVide(g->DonneeL(i, QStringLiteral("Nom"))), 0 } });
        }
        core::AfficheStatut(QString());
        RemplitStructure(db, table, lignes);
    }
    print::frmEdtParam& dialogue = forms::Instance<print::frmEdtParam>();
    // The user chooses the parameter set, the output (the program's current one proposed) and
    // the copies.
    if (!dialogue.Saisie(
            this, EditionStructure, std::nullopt, print::moteurImpression().ModeSortieCourant(), 1))
        return;
    print::TravailImpression travail;
    travail.TypeEdition = EditionStructure;
    travail.Titre = m_titreEdition;
    travail.ModeSortie = dialogue.Mode();
    travail.NumEdition = dialogue.Numero();
    travail.Exemplaires = dialogue.Exemplaires();
    travail.Proprietaire = this;
    // The model reads this workstation's rows, in the order they were written.
    travail.Variables = { { QStringLiteral("INITSQL"), QStringLiteral("SELECT * FROM [") + table + u']' } };
    print::moteurImpression().ImprimeEdition(travail);
    // The window may have been closed while printing, so both the grid and the form are checked
    // before the focus returns.
    if (Grille() && Loaded()) Grille()->GotFocus();
}

void FrmStatTable::Form_Unload(int& Cancel)
{
    FenetreStatistique::Form_Unload(Cancel);
    m_racineInterdite.clear();
}

// ================================================================== the fields and indexes

FenetreDetailTable::FenetreDetailTable(
    const QString& nom, const Conception& conception, const char* prefixeTitre)
    : FenetreStatistique(nom, conception)
    , m_prefixeTitre(prefixeTitre)
{
}

// Looks the table up before opening the window. An empty name or a failed lookup raises no error
// here: it clears m_tableDonnee, and PeutSOuvrir then shows the message and refuses. The title
// closes the bracket begun by the prefix, as in "Champs de la table [Clients]".
void FenetreDetailTable::ActiveForm(forms::Form* parent, const QString& table, const QString& nomClair)
{
    m_tableDonnee = !table.isEmpty();
    try {
        if (m_tableDonnee) m_table = core::base().DbDossier.tableDefs()(table);
    } catch (const vb::Erreur&) {
        m_tableDonnee = false;
    }
    m_titre = QString::fromUtf8(m_prefixeTitre) + nomClair + u']';
    core::OuvreFenetre(parent, *this);
}

void FenetreDetailTable::Construit()
{
    FenetreStatistique::Construit();
    // Set after the base class, which has just put the general title.
    if (m_tableDonnee) Caption(m_titre);
}

bool FenetreDetailTable::PeutSOuvrir()
{
    if (m_tableDonnee) return true;
    core::MsgBoite(QStringLiteral("i#Veuillez indiquer un nom de table@sur laquelle vous voulez avoir les "
                                  "détails@des champs la composant !"),
        QStringLiteral("Attention"));
    return false;
}

StatField::StatField()
    : FenetreDetailTable(QStringLiteral("StatField"),
        { "Détail d'une table", 4785, "STATFIELD",
            grid::style::Memoire | grid::style::SansLigneLibre | grid::style::TriParEntete, "StatField" },
        "Champs de la table [")
{
}

void StatField::AjouteColonnes()
{
    colonne("Nom", "N.", 80, grid::types::Texte, "", nullptr, "Nom", 2, 9);
    colonne("Nom en clair", "N.C", 145, grid::types::Texte, "", nullptr, "NomClair", 2, 1);
    colonne("Type", "T.", 85, grid::types::Texte, "", nullptr, "Type", 130, 1);
    colonne("Taille (octets)", "T.", 75, grid::types::Nombre, "4.0", "###0", "Taille", 2, 1);
}

// The fields come from the table definition that ActiveForm kept. After an error remplit still
// runs, so the grid receives its one blank line instead of staying unfilled.
void StatField::InitDonneeScroll()
{
    QList<QList<vb::Variant>> lignes;
    try {
        for (const LigneChamp& c : ChampsDecrits(m_table))
            lignes.append(
                { vb::Variant(c.nom), vb::Variant(c.nomClair), vb::Variant(c.taille), vb::Variant(c.type) });
    } catch (const vb::Erreur&) {
        // A table gone meanwhile shows no field.
    }
    remplit({ QStringLiteral("Nom"), QStringLiteral("NomClair"), QStringLiteral("Taille"),
                QStringLiteral("Type") },
        lignes);
}

StatIndex::StatIndex()
    : FenetreDetailTable(QStringLiteral("StatIndex"),
        { "Détail d'une table", 4785, "STATINDEX",
            grid::style::Memoire | grid::style::SansLigneLibre | grid::style::TriParEntete, "StatIndex" },
        "Index de la table [")
{
}

void StatIndex::AjouteColonnes()
{
    colonne("Nom", "N.", 80, grid::types::Texte, "", nullptr, "Nom", 2, 9);
    colonne("Champs", "C.", 145, grid::types::Texte, "", nullptr, "Champs", 2, 1);
    colonne("Primaire", "P.", 70, grid::types::Texte, "", nullptr, "Primaire", 130, 1);
    colonne("Unique", "U.", 70, grid::types::Texte, "", nullptr, "Unique", 2, 1);
    colonne("Obligatoire", "O.", 70, grid::types::Texte, "", nullptr, "Obligatoire", 2, 1);
}

// The three flags are turned into "Oui" or "Non" because their columns are declared as text. As
// for the fields, a failed read still ends in remplit with no rows.
void StatIndex::InitDonneeScroll()
{
    QList<QList<vb::Variant>> lignes;
    try {
        for (const LigneIndex& x : IndexDeTable(m_table))
            lignes.append({ vb::Variant(x.nom), vb::Variant(x.champs), vb::Variant(ouiNon(x.primaire)),
                vb::Variant(ouiNon(x.unique)), vb::Variant(ouiNon(x.obligatoire)) });
    } catch (const vb::Erreur&) {
        // A table gone meanwhile shows no index.
    }
    remplit({ QStringLiteral("Nom"), QStringLiteral("Champs"), QStringLiteral("Primaire"),
                QStringLiteral("Unique"), QStringLiteral("Obligatoire") },
        lignes);
}

// ================================================================== registration

void enregistreFenetresStatistiques()
{
    // If the menu passes no argument, value(0) gives an invalid QVariant whose text is empty, so
    // the window opens with an empty prefix text.
    session::EnregistreOuvreur(QStringLiteral("FrmStatTable"), [](const QVariantList& arguments) {
        // The menu gives the forbidden prefixes; the printed title is the window's caption.
        forms::Nouvelle<FrmStatTable>().ActiveForm(
            core::FenetrePrincipale(), TitreStatistiques, arguments.value(0).toString());
    });
}

} // namespace maintenance
