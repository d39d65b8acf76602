#include "exchange/fenetres/frmrecupecr.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "exchange/fenetres/frmimportecx.h"
#include "exchange/importfixe.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/touchesgrille.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "session/acces.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/ressource.h"
#include "session/servicessaisie.h"
#include "session/societe.h"

#include <QPixmap>
#include <algorithm>

namespace exchange {

namespace {

    const QString kLegende = QStringLiteral("Importation Brouillard");
    // The help topic of the ECX exchanges, which describes the import of these files.
    constexpr int kAideRecupEcr = 6180;
    const QString kToutSelectionner = QStringLiteral("Tout sélectionner");

    // The grid's columns, its layout and its pictures: unticked and ticked files, then the first
    // line with none and with all ticked.
    const QString kATraiter = QStringLiteral("ATraiter");
    const QString kNomFichier = QStringLiteral("NomFichier");
    const QString kCheminFichier = QStringLiteral("CheminFichier");
    const QString kEntete = QStringLiteral("Entete");
    const QString kTypeFichier = QStringLiteral("TypeFichier");
    const QString kCleGrille = QStringLiteral("FICH_INT");
    const QString kImagesCoches = QStringLiteral("coche.bmp");
    constexpr int kLignesMax = 100;
    constexpr long kStyleGrille = grid::style::SetFormatLigne | grid::style::Memoire
        | grid::style::PopupColonnes | grid::style::ColonnesFixes;
    constexpr int kLocalisation = grid::localisation::Grille | grid::localisation::ListeGrille;
    constexpr int kStyleCoche = grid::stylecol::Popup | grid::stylecol::Image | grid::stylecol::NonEcrite
        | grid::stylecol::LargeurFixe;
    constexpr int kStyleTexte = grid::stylecol::Popup | grid::stylecol::NonEcrite;

    int valeur(const vb::Variant& v)
    {
        return static_cast<int>(core::ValNum(v));
    }

} // namespace

const QString FrmRecupEcr::NomGrille = QStringLiteral("Scroll");

FrmRecupEcr::FrmRecupEcr()
    : forms::Form(QStringLiteral("FrmRecupEcr"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

// Defaulted here, where the grid classes held by unique_ptr are complete, as their deletion
// requires.
FrmRecupEcr::~FrmRecupEcr() = default;

void FrmRecupEcr::Construit()
{
    Caption(kLegende);
    HelpContextID(kAideRecupEcr);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 6300);
    // The list's panel runs down to just under the grid; the lower one takes the rest.
    PanelHaut.BorderStyle(0);
    // The picture of the grid ends at 660 + 2880 = 3540, inside this panel's 3600; the counters,
    // from 3660 on, lie over the lower panel. Moving one of these heights means moving the others.
    PanelHaut.Move(0, 0, ScaleWidth(), 3600);
    // Sent to the back, as the lower panel is, so that the panels do not cover the controls placed
    // over them.
    PanelHaut.ZOrder(1);
    PanelBas.BorderStyle(0);
    PanelBas.Move(0, 3600, ScaleWidth(), ScaleHeight() - 3600);
    PanelBas.ZOrder(1);
    Entete.WordWrap(true);
    Entete.Caption(
        QStringLiteral("Les fichiers ci-dessous sont prêts à être importés dans votre comptabilité. "
                       "Cochez les fichiers que vous souhaitez importer."));
    Entete.Move(120, 120, 6240, 480);
    Picture1.BackColor(0xFFFFFF);
    Picture1.Move(120, 660, 5985, 2880);
    // Touches the grid's right edge, 120 + 5985 = 6105, and ends at 6360 like the text above it.
    VScroll1.Move(6105, 660, 255, 2880);
    const struct
    {
        int champ;
        const char* legende;
        double x, y;
    } compteurs[]
        = { { ChampFichiers, "Fichiers Traités:", 120, 3660 }, { ChampComptes, "Comptes:", 3300, 3660 },
              { ChampEcritures, "Ecritures:", 120, 4020 }, { ChampRejets, "Rejets:", 3300, 4020 } };
    for (const auto& c : compteurs) {
        qorctl::StdLabel& l = Texte.cree(c.champ);
        l.Caption(QString::fromUtf8(c.legende));
        l.Move(c.x, c.y, 1500, 300);
        forms::TextBox& s = Saisie.cree(c.champ);
        s.Locked(true);
        s.TabStop(false);
        s.Text(QStringLiteral("0"));
        s.Move(c.x + 1560, c.y, 1200, 300);
    }
    // Two lines: the status names the folder read, whose path may be long.
    FicEnCours.Move(120, 4380, 6240, 420);
    Progress.Move(120, 4800, 6240, 255);
    Progress.Visible(false);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4920, 5280, 1440, 420);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3360, 5280, 1440, 420);
}

void FrmRecupEcr::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // The opening function reserves the option before the load and says so through
        // TientOption. The window reserves it itself when that was not done, so it is taken once
        // and released once by Form_Unload.
        if (!m_optionTenue) {
            if (!session::VerifAccesPoste(Option)) {
                forms::Unload(*this);
                return;
            }
            m_optionTenue = true;
        }
        initGrille();
        peintPanneaux();
        FicEnCours.Caption(QStringLiteral("Choisissez les fichiers à intégrer"));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Récupération (FL)"))) forms::Unload(*this);
    }
}

// Builds the grid and ties it to the window's controls. The order matters: the screen object
// exists before the grid receives it, the columns are declared before FinParam, and the first
// Refresh comes last.
void FrmRecupEcr::initGrille()
{
    Ressource.Visible(false);
    // Without an open resource the grid still works, but the tick column has no pictures to show.
    if (session::RessourceOuverte()) {
        QPixmap images;
        images.loadFromData(session::DonneesBitmapRessource(session::BitmapRessource(kImagesCoches)));
        Ressource.Picture(images);
    }
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1, nullptr, &Ressource);
    m_grille = std::make_unique<grid::Scroll>();
    // Screen updating stays off until MajEcran(-1) below, so that the half-configured grid is not
    // drawn.
    m_grille->MajEcran(0);
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->NomScroll(NomGrille);
    m_grille->Maxligne(kLignesMax);
    m_grille->Style(kStyleGrille);
    m_grille->TypeParametrage(kCleGrille);
    // The text built is "ATraiter@32//NomFichier@190//": two shown columns with their widths. The
    // next call names the columns that carry data without being shown, such as the mark that makes
    // a line bold.
    m_grille->ListeColOrigine(kATraiter + QStringLiteral("@32//") + kNomFichier + QStringLiteral("@190//"));
    m_grille->ListeColNonGereOrigine(kCheminFichier + QStringLiteral("//") + kEntete + QStringLiteral("//")
        + kTypeFichier + QStringLiteral("//"));
    m_grille->FinParam(true);
    m_grille->Saisie(0);
    // Must come before MouseDown is replaced below: the handler present at that moment is captured
    // and still called by the new one.
    grid::relieControles(*m_grille, *m_ecran);
    // A press below the title row ticks the line it moved to.
    Picture1.MouseDown = [this, grille = Picture1.MouseDown](int bouton, int shift, double x, double y) {
        // The grid's own handler goes first because it moves the current line, which is the one
        // ticked next.
        if (grille) grille(bouton, shift, x, y);
        // m_grille is tested because Form_Unload destroys the grid while the picture still exists.
        // The subtraction below turns a grid line, counted from 1, into a place in the tick list,
        // counted from 0.
        if (m_grille && !m_enCours && Picture1.Enabled() && y > m_grille->HauteurTitre())
            Coche(m_grille->CurLig() - 1);
    };
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

void FrmRecupEcr::peintPanneaux()
{
    // A new back colour clears a drawing: the colour first, then the gradient, which on the
    // lower panel ends on that same colour.
    PanelBas.BackColor(qorctl::Assombrir(forms::couleurs::vbButtonFace));
    core::DegradeFond(PanelHaut);
    core::DegradeFond(PanelBas, { .style = 4 });
}

bool FrmRecupEcr::DegradeXP_OLD(forms::PictureBox& controle)
{
    constexpr int kEpaisseur = 6;
    const long sombre = qorctl::Melanger(forms::couleurs::vbButtonFace, forms::couleurs::vbBlack, 20);
    const long claire = qorctl::Eclaircir(forms::couleurs::vbButtonFace);
    controle.BackColor(claire);
    controle.AutoRedraw(true);
    // The kept drawing is cleared to the new colour, as a new back colour does.
    forms::Surface& dessin = controle.Dessin();
    dessin.BackColor(claire);
    const QRect tout(QPoint(0, 0), dessin.image().size());
    // Draws six nested rectangles, each one pixel further in. Dividing by kEpaisseur - 1 makes the
    // mix run 0, 20, 40, 60, 80, 100, so the last one reaches the full percentage.
    for (int pas = 0; pas < kEpaisseur; ++pas)
        dessin.Rectangle(tout.adjusted(pas, pas, -pas, -pas),
            qorctl::Melanger(sombre, claire, pas * 100 / (kEpaisseur - 1)));
    dessin.Refresh();
    return true;
}

// Answers the grid's request for a column by looking its identifier up in the table, without
// regard to case. An unknown identifier gives false and leaves the column as received.
bool FrmRecupEcr::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    const struct
    {
        const QString* id;
        int numero;
        const char *titre, *court;
        int largeur, type;
        const char* format;
        int style, localisation;
    } colonnes[] = {
        { &kATraiter, 1, "Sélectionné", "Sél.", 32, grid::types::Nombre, "", kStyleCoche, kLocalisation },
        { &kNomFichier, 2, "Fichier", "Fic.", 100, grid::types::Texte, "A100", kStyleTexte, kLocalisation },
        { &kCheminFichier, 3, "Chemin", "Ch.", 100, grid::types::Texte, "A255", kStyleTexte, 0 },
        { &kEntete, 4, "E", "E", 0, grid::types::Nombre, "", kStyleTexte, 0 },
        { &kTypeFichier, 5, "Type", "T.", 20, grid::types::Texte, "A50", kStyleTexte, 0 },
    };
    for (const auto& d : colonnes) {
        if (identifiant.compare(*d.id, Qt::CaseInsensitive) != 0) continue;
        c.Identifiant = *d.id;
        c.Numero = d.numero;
        c.TitreLong = QString::fromUtf8(d.titre);
        c.TitreCourt = QString::fromUtf8(d.court);
        c.Largeur = d.largeur;
        c.TypeSaisie(d.type);
        c.Format = QString::fromLatin1(d.format);
        c.Style = d.style;
        c.Localisation = d.localisation;
        if (d.id == &kATraiter) {
            // The tick column shows pictures instead of its values: value v takes picture v + 1,
            // so the order of the pictures must follow the values of the coche constants.
            c.Champ = QStringLiteral("Sel");
            for (int v : { coche::Non, coche::Oui, coche::Aucun, coche::Tous })
                c.AddRessource(vb::Variant(v), v + 1);
        } else if (d.type == grid::types::Texte) {
            c.CouleurInv = qorctl::Eclaircir(forms::couleurs::vbButtonFace);
        }
        return true;
    }
    return false;
}

// Puts a line marked in the Entete column, the "select all" line, in bold. The font belongs to the
// picture shared by the lines, so it is set back to normal for the others too.
void FrmRecupEcr::SetFormatLigne(const QString&, double ligne)
{
    if (!m_grille) return;
    m_grille->ForeColor(0);
    Picture1.FontBold(valeur(m_grille->DonneeL(static_cast<int>(ligne), kEntete)) != 0);
}

void FrmRecupEcr::Form_Activate()
{
    try {
        // The list is read at the first activation and kept: coming back from another window
        // neither rereads the folder nor loses the ticks.
        if (!m_listeRemplie) remplitListe();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral("(FA)"))) forms::Unload(*this);
    }
}

void FrmRecupEcr::remplitListe()
{
    // Set before the folder is read, so that a failure there is reported once and not again at
    // each activation.
    m_listeRemplie = true;
    m_fichiers = FichiersRecuperables(core::dossier().RepDossier);
    montreFichiers();
    // The list holds only what lies in the company's folder: the status says which one, so that a
    // file from elsewhere is known to go there first.
    const QString dossier = win::cheminPourUtilisateur(core::dossier().RepDossier);
    FicEnCours.Caption(m_fichiers.isEmpty()
            ? QStringLiteral("Aucun fichier à intégrer dans le dossier de la société : ") + dossier
            : QStringLiteral("Choisissez les fichiers à intégrer, lus dans le dossier de la société : ")
                + dossier);
    // Focus goes to the grid when its picture can take it, so that the space bar works at once.
    if (Picture1.Visible() && Picture1.Enabled()) m_grille->SetFocus();
}

void FrmRecupEcr::montreFichiers()
{
    m_grille->EffaceDonnee();
    m_grille->CurMaxLigne(static_cast<int>(m_fichiers.size()) + 1);
    // This line uses the Aucun and Tous values where the files use Non and Oui, which gives it its
    // own pictures.
    m_grille->DonneeL(1, kATraiter, coche::Aucun);
    m_grille->DonneeL(1, kNomFichier, kToutSelectionner);
    m_grille->DonneeL(1, kCheminFichier, QString());
    m_grille->DonneeL(1, kEntete, 1);
    m_grille->DonneeL(1, kTypeFichier, QString());
    for (int i = 0; i < m_fichiers.size(); ++i) {
        const FichierRecuperable& f = m_fichiers.at(i);
        m_grille->DonneeL(i + 2, kATraiter, coche::Non);
        m_grille->DonneeL(i + 2, kNomFichier, f.nom);
        m_grille->DonneeL(i + 2, kCheminFichier, f.dossier);
        m_grille->DonneeL(i + 2, kEntete, 0);
        m_grille->DonneeL(i + 2, kTypeFichier, f.type);
    }
    m_grille->CurLig(1);
    m_grille->Refresh(false);
}

// Reads the tick column into a list where place 0 is the "select all" line and place i is file i -
// 1. The list is empty when there is no grid.
QList<int> FrmRecupEcr::coches() const
{
    QList<int> v;
    if (!m_grille) return v;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i)
        v << valeur(m_grille->DonneeL(i, kATraiter));
    return v;
}

// Toggles a line given by its place from 0, through BasculeCoche on a copy of the ticks. Ignored
// during a run.
void FrmRecupEcr::Coche(int ligne)
{
    if (!m_grille || m_enCours) return;
    QList<int> v = coches();
    BasculeCoche(v, ligne);
    // The whole column is written back, since toggling the first line changes the files' lines as
    // well.
    for (int i = 0; i < v.size(); ++i)
        m_grille->DonneeL(i + 1, kATraiter, v.at(i));
    m_grille->Refresh(false);
}

bool FrmRecupEcr::Cochee(int ligne) const
{
    const QList<int> v = coches();
    // Oui and Tous count as ticked. A place outside the list gives false.
    return ligne >= 0 && ligne < v.size() && v.at(ligne) != coche::Non && v.at(ligne) != coche::Aucun;
}

void FrmRecupEcr::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            // A running import sees the request after its current line and asks.
            m_arret = true;
            if (!m_enCours) forms::Unload(*this);
            return;
        }
        if (Index != 1 || m_enCours) return;
        const QList<int> v = coches();
        // The search starts after the "select all" line, whose unticked value is Aucun and not
        // Non, so it would pass for a chosen file. The min keeps the start inside an empty list.
        if (std::none_of(v.begin() + std::min<qsizetype>(1, v.size()), v.end(),
                [](int c) { return c != coche::Non; })) {
            core::MsgBoite(
                QStringLiteral("!#Vous devez sélectionner au moins un fichier à importer"), Caption());
            return;
        }
        lance();
        // One run per opening: lance has hidden the grid and put files aside, so the list no
        // longer matches the folder.
        Bouton(1).Enabled(false);
    } catch (const vb::Erreur&) {
        m_enCours = false;
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Takes the ticked files from the grid, hides it and imports them in list order under one shared
// session stamp. The journal entry and the final status are written even when the run was cut
// short.
void FrmRecupEcr::lance()
{
    const QString session = session::HorodatageNom();
    QList<FichierRecuperable> choisis;
    const QList<int> v = coches();
    // Place i of the ticks belongs to file i - 1. With files A and B and the second alone ticked,
    // the match is at i = 2 and B is taken. The second bound protects m_fichiers if the grid has
    // more lines.
    for (int i = 1; i < v.size() && i - 1 < m_fichiers.size(); ++i)
        if (v.at(i) != coche::Non) choisis.append(m_fichiers.at(i - 1));
    Picture1.Visible(false);
    VScroll1.Visible(false);
    // Set before the first file, as the importers let events through and a click on Valider or on
    // the grid must then do nothing.
    m_enCours = true;
    m_arret = false;
    // The accounts files come first in the list: the grid's order is the run's.
    for (const FichierRecuperable& f : choisis)
        if (!importe(f, session)) break;
    m_enCours = false;
    Progress.Visible(false);
    session::JournalUtilisateur(QStringLiteral("Utilitaires"), QStringLiteral("Récupération automatique"));
    FicEnCours.Caption(QStringLiteral("Procédure terminée"));
}

// Adds the running file's counts to the totals for display alone; m_compteurs changes in importe,
// once the file is finished.
void FrmRecupEcr::montreCompteurs(long comptes, long ecritures, long rejets)
{
    Saisie(ChampFichiers).Text(QString::number(m_compteurs[ChampFichiers]));
    Saisie(ChampComptes).Text(QString::number(m_compteurs[ChampComptes] + comptes));
    Saisie(ChampEcritures).Text(QString::number(m_compteurs[ChampEcritures] + ecritures));
    Saisie(ChampRejets).Text(QString::number(m_compteurs[ChampRejets] + rejets));
}

// Moves a treated file out of the way: with `historique` it is moved and renamed under the current
// date, otherwise it goes through RenomKill. The import stands even if this fails; the error is
// shown and may close the window.
void FrmRecupEcr::metDeCote(const FichierRecuperable& f, bool historique)
{
    QString raison;
    const bool ok = historique
        ? DeplaceRenommeFichierTraite(core::dossier().RepDossier, f, vb::versQDate(vb::Date()), raison)
        : RenomKill(f.chemin(), raison);
    if (!ok && core::GereErreur(Caption() + QStringLiteral(" (DepFile)"), 75, raison)) forms::Unload(*this);
}

// Imports one file and returns whether the run goes on, which is not the same as success: a failed
// ECX file and a declined accounts file both give true.
bool FrmRecupEcr::importe(const FichierRecuperable& f, const QString& session)
{
    FicEnCours.Caption((f.type == TypePlanComptable ? QStringLiteral("Import du plan comptable : ")
                                                    : QStringLiteral("Fichier en cours : "))
        + f.nom);
    Progress.Value(0);
    Progress.Visible(true);
    // Lets the status and the empty bar appear before the import starts.
    forms::DoEvents();
    if (f.type == TypeECX) {
        // The cast relies on the name "ImportECX" being registered for FrmImportECX; registering
        // another class under it would break this line without a message.
        auto& import = static_cast<FrmImportECX&>(*forms::NouvelleParNom(QStringLiteral("ImportECX")));
        const bool ok = import.Importer(f.chemin(), true, session, true);
        // The results are read before FinImport is called. A failed file adds nothing to the
        // totals and is not put aside, so it can be offered again at a later opening.
        if (ok) {
            ++m_compteurs[ChampFichiers];
            m_compteurs[ChampComptes] += import.GetNbComptesCrees();
            m_compteurs[ChampRejets] += import.GetNbRejets();
            m_compteurs[ChampEcritures] += import.GetNbLignesImportees();
        }
        import.FinImport();
        montreCompteurs(0, 0, 0);
        if (ok) metDeCote(f, true);
        // A stop asked meanwhile is asked again by the next entries file.
        return true;
    }
    ImportFixe import;
    import.Session = session;
    import.DemandeArret = &m_arret;
    import.Progression = [ this, &import ](qint64 lues, qint64 total) {
        // The total is raised to at least 1 against a division by zero, and the bar is held at
        // 100. For 30 of 120 it shows 25.
        Progress.Value(std::min<double>(100, 100.0 * double(lues) / double(std::max<qint64>(1, total))));
    montreCompteurs(import.Comptes, import.Ecritures, import.Rejets);
    // Gives the Quitter button its chance during the run; its click sets m_arret, which the import
    // sees through DemandeArret.
    forms::DoEvents();
};
const bool plan = f.type == TypePlanComptable;
const ImportFixe::Issue issue = plan ? import.TraitementPlan(f.chemin()) : import.Traitement(f.chemin());
// A stopped file is treated like an integrated one: its counts are added, it is put aside and the
// run goes on to the next file.
const bool ecrit = issue == ImportFixe::Issue::Integre || issue == ImportFixe::Issue::Arrete;
if (ecrit) {
    ++m_compteurs[ChampFichiers];
    m_compteurs[ChampComptes] += import.Comptes;
    m_compteurs[ChampEcritures] += import.Ecritures;
    m_compteurs[ChampRejets] += import.Rejets;
}
// Zeros, because the file's counts are now in the totals. For a file that was not written, this
// also removes its running counts from the display.
montreCompteurs(0, 0, 0);
if (issue == ImportFixe::Issue::Echec)
    core::MsgBoite(
        QStringLiteral("!#") + import.Raison() + QStringLiteral("@@Le fichier n'a pas été importé."),
        Caption());
// An accounts file declined at its question is put aside all the same, and the run goes on.
if (plan && issue == ImportFixe::Issue::Abandon) {
    metDeCote(f, false);
    return true;
}
// What is left here is a failure, or an entries file declined at its question. The run ends, and
// the file stays in the folder.
if (!ecrit) return false;
// The two ECR types go to the dated history; the rest, accounts files among them, are renamed by
// RenomKill.
metDeCote(f, f.type == TypeECR || f.type == TypeECR2);
return true;
}

void FrmRecupEcr::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // The grid's keys apply while its input box has the focus; elsewhere the keys go straight
        // to the window's shortcuts.
        if (m_grille && forms::Screen::ActiveControl() == &Saisie1) {
            // The space bar ticks the current line (the first one: every file).
            if (KeyCode == forms::vbKeySpace && Shift == 0) {
                Coche(m_grille->CurLig() - 1);
                KeyCode = 0;
                return;
            }
            // Lines stand for files on disk, so the insert and delete keys of the grid are refused
            // with a beep before TouchesGrille can see them.
            if ((Shift & forms::vbCtrlMask)
                && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete)) {
                core::ecran().Bip();
                KeyCode = 0;
                return;
            }
            grid::TouchesGrille touches(*m_grille);
            // The grid has the first say; a key it does not take falls through to the window's
            // shortcuts below.
            if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmRecupEcr::Form_KeyPress(int& KeyAscii)
{
    // A zero cancels the character, so Escape does not reach the focused control.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmRecupEcr::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box acts as "&Quitter;Ech": a running import is asked to stop, not torn down.
    if (UnloadMode == forms::vbFormControlMenu && m_enCours) {
        m_arret = true;
        Cancel = 1;
    }
}

void FrmRecupEcr::Form_Unload(int&)
{
    if (m_grille) {
        // The column layout is stored while the grid still exists. Then the grid is detached from
        // its screen object and destroyed before it, as it holds a plain pointer to that object.
        m_grille->StockerParametrage(false);
        m_grille->ecran(nullptr);
    }
    m_grille.reset();
    m_ecran.reset();
    core::MemorisePositionFiche(*this);
    // Released when the window holds it. An unload after a refused reservation must not free an
    // option that it does not have.
    if (m_optionTenue) session::LibereOption(Option);
    m_optionTenue = false;
    core::FermeFenetre(*this);
}

namespace {

// Opens the window over the caller, option 121 reserved first (refused: the box says who
// holds it, and nothing opens).
void ouvre(int mode)
{
    if (!session::VerifAccesPoste(FrmRecupEcr::Option)) return;
    forms::Form* appelant = forms::Screen::ActiveForm();
    FrmRecupEcr& f = forms::Nouvelle<FrmRecupEcr>();
    // Must come before Load: Form_Load would otherwise try to reserve the option a second time.
    // From here on Form_Unload is in charge of releasing it.
    f.TientOption();
    forms::Load(f);
    // Form_Load may have closed the window after an error; the option has then been released by
    // Form_Unload and nothing is opened.
    if (f.Loaded()) core::OuvreFenetre(appelant, f, nullptr, mode);
}

} // namespace

// Registers two ways in: through the window's logic object, opened modal so that the caller waits,
// and by name, opened with mode 0.
void enregistreFrmRecupEcr()
{
    forms::enregistreFenetre<FrmRecupEcr>(QStringLiteral("FrmRecupEcr"));
    // At the company's opening, the loading waits until the window is closed.
    core::enregistreFenetre(
        QStringLiteral("FrmRecupEcr"), [](core::LogiqueFenetre& logique, core::ModeOuverture) {
            // Another kind of logic is declined with false, without opening anything.
            if (!dynamic_cast<session::RecuperationEcritures*>(&logique)) return false;
            ouvre(core::ModeModal);
            // True means the request was handled, even when the option was refused and no window
            // appeared; the caller then simply carries on.
            return true;
        });
    session::EnregistreOuvreur(QStringLiteral("FrmRecupEcr"), [](const QVariantList&) { ouvre(0); });
}

} // namespace exchange
