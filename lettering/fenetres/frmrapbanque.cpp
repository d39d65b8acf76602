/*
 * Drives the bank reconciliation window, where statement amounts in one grid are matched with
 * accounting entries in the other. Choosing a journal reserves it with its account, creates
 * m_pointage and loads the amounts. Moving to an amount hands it to m_pointage and searches the
 * entries; marking entries changes the state and link, which majMontantCourant writes back to the
 * amount's line. m_requete remembers the last search, so an identical one is not read again, and
 * it is cleared whenever the entries must be reread. SetPointage settles the marking under way and
 * must run before SaveMontant, which stores the amounts' lines.
 */
#include "lettering/fenetres/frmrapbanque.h"

#include "accounts/controledevise.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "grid/fenetres/ecranforms.h"
#include "lettering/ecriturerap.h"
#include "lettering/fenetres/colonnes.h"
#include "lettering/fenetres/lignesgrille.h"
#include "lettering/pointagemanuel.h"
#include "lettering/qif.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

#include <QSet>
#include <algorithm>

namespace lettering {

namespace {

    // The grid call-backs receive one of these names and tell the two grids apart by it.
    const QString kEcriture = QStringLiteral("ECRITURE");
    const QString kMontant = QStringLiteral("MONTANT");
    // Colours are in blue, green, red order, so 0x80 in the lowest byte is a dark red.
    constexpr long RougeSombre = 0x000080;
    // Both grids: held in memory, their events answered, columns chosen by the user, a complement.
    constexpr long kStyleGrilles = grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::LigneGotFocus | grid::style::LigneLostFocus | grid::style::RetourEntete | grid::style::PopupColonnes
        | grid::style::Complement;

    QString montantTexte(vb::Currency c)
    {
        return vb::Format(vb::Variant(c), core::formatsMontant().FormatMontant);
    }

    // The columns of the entries grid; the amount formats are the company's.
    const DefColonne kColonnesEcritures[] = {
        { "JOURNAL", 1, 0, "Journal", "Journal", "J.", 0, "", 100, 1, JauneClair },
        { "COMPTE", 2, 0, "Compte", "Compte", "C.", 65, "9", 100, 1, JauneClair },
        { "REF", 3, 0, "Reference", "Référence", "Réf.", 56, "8", 36, 1, JauneClair },
        { "DATE", 4, 2, "Date", "Date", "D.", 56, "JMA", 36, 1, JauneClair },
        { "LIBM", 5, 0, "Libmanu", "Libellé écriture", "Lib.", 100, "60", 36, 1, JauneClair },
        { "DEBIT", 6, 1, "Debit", "Débit", "D.", 75, "$", 36, 9, VertClair },
        { "CREDIT", 7, 1, "Credit", "Crédit", "C.", 75, "$", 36, 9, VertClair },
        { "POINTAGE", 8, 0, "Pointage", "Pointage", "P.", 25, "", 180, 9, 0 },
        { "CARRAP", 9, 0, "CarRap", "Caractères pointage", "Car.", 30, "3", 4, 2, JauneClair },
        { "DATERAP", 10, 2, "DateRap", "Date Pointage", "D.P", 56, "JMA", 4, 2, JauneClair },
        { "TYPERAP", 11, 0, "TypeRap", "Type pointage", "T.", 30, "1", 4, 2, JauneClair },
        { "DEVISE", 12, 0, "Devise", "Monnaie", "Mon.", 30, "8", 4, 2, JauneClair },
        { "DEVDEB", 13, 1, "DevDeb", "Débit Monnaie", "D. Mon. ", 75, "$", 36, 2, VertClair },
        { "DEVCRE", 14, 1, "DevCre", "Crédit Monnaie", "C. Mon.", 75, "$", 36, 2, VertClair },
        { "CARLETT", 15, 0, "CarLett", "Caract. Lettrage", "C.L.", 0, "3", 36, 4, JauneClair },
        { "NUMERO", 16, 1, "Numero", "", "", 0, "", 36, 4, 0 },
        { "PIECE", 17, 1, "Piece", "Piece", "", 0, "", 36, 4, 0 },
    };
    // The identifiers are the keys of the cells. InitScroll's column lists, ecritLigneMontant and
    // ligneMontant use the same texts, so a renamed column must change in all of them.
    const DefColonne kColonnesMontants[] = {
        { "MT", 1, 1, "", "Montant", "Mt", 85, "$", 2, 9, 0 },
        { "COMPTE", 2, 4, "", "Compte", "C.", 0, "", 4, 4, JauneClair },
        { "REFMT", 3, 0, "", "Référence", "Réf.", 56, "15", 2, 2, 0 },
        { "LIBMT", 4, 0, "", "Libellé", "Lib.", 60, "60", 2, 2, 0 },
        { "OPE", 5, 0, "", "Code opération", "Opé.", 60, "10", 2, 2, 0 },
        { "DATEMT", 6, 2, "", "Date Valeur", "D.V", 56, "JMA", 2, 2, 0 },
        { "COMPTEUR", 7, 1, "", "", "", 0, "", 36, 4, 0 },
        { "ETAT", 8, 0, "", "Etat", "E.", 15, "", 52, 9, 0 },
        { "LIEN", 9, 0, "", "", "", 0, "", 36, 4, 0 },
        { "DEVMT", 10, 0, "", "Monnaie", "Mon.", 60, "4", 2, 9, 0 },
    };

} // namespace

frmRapBanque::frmRapBanque()
    : DialogueDiffere(QStringLiteral("frmRapBanque"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == 0) lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true, QStringLiteral("Journaux.Type = 'T'"));
        else if (Index == 2 || Index == 3)
            core::BasculePeriode(*this);
    });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        // A header field taking the focus means no grid is being worked on: majCommandes then
        // turns off the buttons that need a grid and allows the QIF import if a journal is chosen.
        m_focus = Focus::Aucune;
        majCommandes();
        if (Index == 0) core::AfficheStatut(QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche; PgDn : Saisie du relevé"));
        else if (Index == 2 || Index == 3)
            core::AfficheStatut(QStringLiteral("F4 : Calendrier, Périodes prédéfinies; PgDn : Saisie du relevé"));
        else core::AfficheStatut(QString());
    });
    Saisie1.lie(&forms::Control::GotFocus, [this](int Index) { Saisie1_GotFocus(Index); });
    // Only press and release are handled, so the splitter moves once, on release, and the grids
    // are laid out a single time per drag.
    Picture2.MouseDown = [this](int b, int s, double x, double y) { Splitter_MouseDown(b, s, x, y); };
    Picture2.MouseUp = [this](int b, int s, double x, double y) { Splitter_MouseUp(b, s, x, y); };
}

// Detaches each grid from its screen before the members are destroyed, so a grid going away cannot
// reach a screen that has already gone. After Form_Unload both pointers are null and nothing is
// left to do.
frmRapBanque::~frmRapBanque()
{
    if (m_ecritures) m_ecritures->ecran(nullptr);
    if (m_montants) m_montants->ecran(nullptr);
}

// Creates the controls and their captions. The grids, scroll bars, totals and buttons get no
// position here; dispose places them from Form_Load, once the size of the window is known.
void frmRapBanque::Construit()
{
    Caption(QStringLiteral("Rapprochement bancaire"));
    KeyPreview(true);
    const struct {
        int index;
        const char* libelle;
        const char* param;
        int gauche, haut, largeur;
    } champs[] = { { 0, "Journal:", "A5@CODE Car=M RCH", 120, 120, 900 }, { 1, "", "A9", 120, 120, 900 },
        { 2, "Date début:", "D JMA RCH", 5400, 120, 1100 }, { 3, "Date fin :", "D JMA RCH", 7800, 120, 1100 },
        { 4, "Solde relevé:", "13.2;B", 5400, 480, 1500 } };
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, c.haut + 30, 1100, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Param(QString::fromLatin1(c.param));
        s.Move(c.gauche + 1150, c.haut, c.largeur, 330);
    }
    // Field 1 stays hidden: choisitJournal writes the account of the chosen journal into it, and
    // the visible label shows that account to the user.
    Texte(1).Visible(false);
    Saisie(1).Visible(false);
    Picture2.BackColor(0xC0C0C0);
    Info.cree(0).Move(2200, 150, 3000, 300);
    Info.cree(1).Move(2200, 510, 3000, 300);
    lblInfosCompte.Move(120, 510, 5000, 300);
    for (int i : { 0, 1 }) {
        forms::PictureBox& p = Picture1.cree(i);
        p.BackColor(0xFFFFFF);
        VScroll1.cree(i);
        Saisie1.cree(i);
        Ressource.cree(i);
    }
    // Each panel has its amount in an InfoP of another number: panel 0 goes with InfoP 2, 1 with
    // 5, 2 with 6 and 3 with 7. dispose and majPanneaux rely on the same pairs, so a change here
    // must be made there too.
    const struct {
        int index;
        const char* libelle;
        int info;
    } panneaux[] = { { 0, "Ecriture(s) rapprochée(s) :", 2 }, { 1, "Ecriture(s) non rapprochée(s) :", 5 },
        { 2, "Montant(s) rapproché(s)", 6 }, { 3, "Montant(s) non rapproché(s)", 7 } };
    for (const auto& p : panneaux) {
        PanelSaisie.cree(p.index).Caption(QString::fromUtf8(p.libelle));
        InfoP.cree(p.info).Alignment(1);
    }
    const struct {
        int index;
        const char* legende;
    } boutons[] = { { 0, "&Quitter;Ech" }, { 2, "&Saisie Montants;Entrée" }, { 3, "&Rech. Montant;Entrée" }, { 4, "&Compl.;F6" },
        { 5, "&Inverser;" }, { 7, "&Calculer" }, { 8, "&Préférences" }, { 11, "Q&IF" }, { 6, "&EteBac;F5" },
        { 10, "&Paramétrage" }, { 13, "" } };
    for (const auto& b : boutons)
        Bouton.cree(b.index).Caption(QString::fromUtf8(b.legende));
}

void frmRapBanque::Form_Load()
{
    try {
        // A missing setting counts as "O", the large window, and is written back, so the file
        // shows the value in use from then on.
        QString v4 = core::LitIni(QStringLiteral("RAPBJ"), QStringLiteral("FENETREV4")).trimmed();
        if (v4.isEmpty()) {
            v4 = QStringLiteral("O");
            core::EcritIni(QStringLiteral("RAPBJ"), QStringLiteral("FENETREV4"), vb::Variant(v4));
        }
        m_grand = v4.toUpper() == QLatin1String("O");
        // Keeps Form_Resize out while the window is moved and filled. It compares the width with
        // m_largeur, which has its value only at the end of the loading.
        m_chargement = true;
        // Large: the screen less a margin around it; normal: the smallest size. A small screen
        // still gives the grids the room they need.
        const double largeur
            = m_grand ? std::max<double>(LargeurMin, forms::Screen::Width() - 1000) : LargeurMin;
        const double hauteur
            = m_grand ? std::max<double>(HauteurMin, forms::Screen::Height() - 3000) : HauteurMin;
        Move(0, 0, largeur, hauteur);
        // The entries grid takes two thirds of the width.
        dispose(120 + static_cast<int>(ScaleWidth() - 240) * 2 / 3);
        // These three buttons are created but stay hidden, and dispose gives them no place in the
        // row.
        for (int i : { 6, 10, 13 }) {
            Bouton(i).Visible(false);
            Bouton(i).Enabled(false);
        }
        m_marques = InitPreferences();
        // The period offered is the current month. Its end is the first day plus one month less
        // one day: from 01/04, 01/05 and then 30/04, which holds for months of any length.
        const vb::Variant debut(vb::DateSerial(vb::Year(vb::Variant(vb::Date())), vb::Month(vb::Variant(vb::Date())), 1));
        Saisie(2).Text(vb::Format(debut, QStringLiteral("dd/mm/yy")));
        Saisie(3).Text(vb::Format(vb::Variant(vb::DateAdd(QStringLiteral("d"), -1, vb::Variant(vb::DateAdd(QStringLiteral("m"), 1, debut)))),
            QStringLiteral("dd/mm/yy")));
        Saisie(4).Text(QStringLiteral("0,00"));
        core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(2), &Saisie(3));
        // Comes after the first dispose, so the grids are built on pictures that already have
        // their size.
        InitScroll();
        majCommandes();
        Bouton(11).Enabled(false);
        session::JournalUtilisateur(QStringLiteral("Quotidien"), Caption());
        // The grids stay disabled until choisitJournal accepts a journal; donneFocus tests this
        // before it gives one of them the focus.
        for (int i : { 0, 1 })
            Picture1(i).Enabled(false);
        if (core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("ECARTPOINTAGEMAX")).trimmed().isEmpty())
            core::EcritIni(QStringLiteral("DIVERS"), QStringLiteral("ECARTPOINTAGEMAX"), vb::Variant(QStringLiteral("0,3")));
        core::CentreFenetre(*this);
        // The size from which Form_Resize reckons the next change of width.
        m_largeur = Width();
        m_hauteur = Height();
        m_chargement = false;
    } catch (const vb::Erreur&) {
        m_chargement = false;
        core::GereErreur(QStringLiteral("Rapprochement bancaire relevé (FL)"));
        forms::Unload(*this);
    }
}

void frmRapBanque::InitScroll()
{
    // Builds a screen on the controls of index i, then the grid drawn on it. The grid is given a
    // bare pointer to the screen, which must therefore live at least as long as the grid.
    const auto monte = [&](std::unique_ptr<grid::EcranForms>& ecran, std::unique_ptr<grid::Scroll>& g, int i) {
        chargeImagesGrille(Ressource(i), i == 0 ? QStringLiteral("select_coche.png") : QStringLiteral("etat_rapban.png"));
        ecran = std::make_unique<grid::EcranForms>(*this, Picture1(i), Saisie1(i), &VScroll1(i), nullptr, &Ressource(i));
        g = std::make_unique<grid::Scroll>();
        g->MajEcran(0);
        g->ecran(ecran.get());
        g->Form(this);
        g->CouleurInverse(65535);
    };
    monte(m_ecranEcritures, m_ecritures, 0);
    m_ecritures->NomScroll(kEcriture);
    // The lines read by a search are held in memory: pointing writes the marks itself, line by
    // line, and shows them here.
    m_ecritures->Maxligne(32000);
    m_ecritures->Style(kStyleGrilles);
    // The key under which the column layout is kept ends with PosteDeuxChiffres(), so layouts are
    // held apart by that value. The amounts grid has a key of its own.
    m_ecritures->TypeParametrage(QStringLiteral("RAPRJE3") + core::PosteDeuxChiffres());
    // The three lists share out the 17 columns of kColonnesEcritures: 7 in the grid, 6 in the
    // complement and 4 that the user does not manage. A new column has to join one of them.
    m_ecritures->ListeColOrigine(QStringLiteral("COMPTE@70//REF@56//DATE@56//LIBM@100//DEBIT@75//CREDIT@75//POINTAGE@25//"));
    m_ecritures->ListeComplOrigine(QStringLiteral("CARRAP//DATERAP//TYPERAP//DEVISE//DEVDEB//DEVCRE//"));
    m_ecritures->ListeColNonGereOrigine(QStringLiteral("CARLETT//NUMERO//PIECE//JOURNAL//"));
    m_ecritures->FinParam(true);
    m_ecritures->Saisie(0);
    grid::relieControles(*m_ecritures, *m_ecranEcritures);
    monte(m_ecranMontants, m_montants, 1);
    m_montants->NomScroll(kMontant);
    m_montants->Maxligne(32000);
    m_montants->Style(kStyleGrilles);
    m_montants->TypeParametrage(QStringLiteral("RAPRMJ3") + core::PosteDeuxChiffres());
    // The large window shows five columns and leaves two to the complement; the small one shows
    // three and leaves four. Label and value date move from one list to the other, so both choices
    // cover the same seven.
    m_montants->ListeColOrigine(m_grand ? QStringLiteral("DEVMT@60//MT@85//LIBMT@50//DATEMT@50//ETAT@10//")
                                        : QStringLiteral("DEVMT@60//MT@85//ETAT@10//"));
    m_montants->ListeComplOrigine(m_grand ? QStringLiteral("REFMT//OPE//") : QStringLiteral("REFMT//LIBMT//OPE//DATEMT//"));
    m_montants->ListeColNonGereOrigine(QStringLiteral("COMPTE//COMPTEUR//LIEN//"));
    m_montants->FinParam(true);
    grid::relieControles(*m_montants, *m_ecranMontants);
    for (int i : { 0, 1 }) {
        // The handler already in place is captured and called only when appuiGrille agrees, so a
        // click does nothing in the grid while no journal is chosen. This must follow
        // relieControles, which ties the grid to its controls. The height of the click is kept
        // because DblClick gives no position.
        Picture1(i).MouseDown = [this, i, grille = Picture1(i).MouseDown](int b, int s, double x, double y) {
            m_ySouris[i] = y;
            if (appuiGrille(i) && grille) grille(b, s, x, y);
        };
        Picture1(i).DblClick = [this, i] { doubleClicGrille(i); };
    }
    for (grid::Scroll* g : { m_ecritures.get(), m_montants.get() }) {
        g->MajEcran(-1);
        g->Refresh();
    }
}

// ---------------------------------------------------------------- layout

void frmRapBanque::dispose(int x)
{
    // Places everything for a splitter whose middle is at x, in twips. It runs at loading, on
    // release of the splitter and on each resize. The first call comes before InitScroll, hence
    // the test for null grids in the last loop.
    constexpr int marge = 120, haut = 900, barre = 255, minGrille = 1500;
    // The splitter is six pixels wide; two pixels part it from each grid.
    constexpr int demi = 3 * forms::Screen::TwipsPerPixelX, jeu = 2 * forms::Screen::TwipsPerPixelX;
    // Reckoned in twips, placed in the window's scale (the grids set it to pixels).
    const double ex = echelleX(), ey = echelleY();
    const auto place = [&](forms::Control& c, int gauche, int dessus, int largeur, int hauteur) {
        c.Move(gauche / ex, dessus / ey, largeur / ex, hauteur / ey);
    };
    const int largeur = static_cast<int>(ScaleWidth() * ex);
    const int hauteur = static_cast<int>(ScaleHeight() * ey);
    // 900 twips above the grids and 1740 below are set aside for the header, totals and buttons. A
    // height of 6000 gives grids of 3360; a very low window still gives 600.
    const int hautGrilles = std::max(600, hauteur - 1740 - haut);
    const int mini = marge + minGrille + demi + jeu;
    // Right of the splitter, the statement's totals (a label and its amount, 4260 twips) stay whole.
    const int miniDroite = std::max(mini, marge + 4260 + demi + jeu);
    // Keeps both sides usable. At 15 twips a pixel, mini is 120 + 1500 + 45 + 30 = 1695 and
    // miniDroite 120 + 4260 + 75 = 4455, so in a window 12000 wide x stays between 1695 and 7545.
    // In a window too narrow for both, the left minimum wins.
    x = std::max(mini, std::min(x, largeur - miniDroite));
    // Stores the corrected position, not the one asked for, because Form_Resize adds the change of
    // width to it.
    m_splitter = x;
    const int finGauche = x - demi - jeu;
    const int debutDroite = x + demi + jeu;
    const int finDroite = largeur - marge;
    place(Picture1(0), marge, haut, finGauche - marge - barre, hautGrilles);
    place(VScroll1(0), finGauche - barre, haut, barre, hautGrilles);
    place(Picture2, x - demi, haut, 2 * demi, hautGrilles);
    place(Picture1(1), debutDroite, haut, finDroite - debutDroite - barre, hautGrilles);
    place(VScroll1(1), finDroite - barre, haut, barre, hautGrilles);
    const int basGrilles = haut + hautGrilles;
    // The statement's totals stay under the statement's grid.
    for (int i = 0; i < 4; ++i) {
        // Panels 0 and 1 go under the entries grid, 2 and 3 under the statement's; the parity of i
        // gives the row. Panel 3 is thus on the right, 60 + 330 = 390 below the grids.
        const int gauche = i < 2 ? marge : debutDroite;
        const int y = basGrilles + 60 + (i % 2) * 330;
        place(PanelSaisie(i), gauche, y, 2700, 300);
        place(InfoP(i == 0 ? 2 : i == 1 ? 5 : i == 2 ? 6 : 7), gauche + 2760, y, 1500, 300);
    }
    place(InfoFinal, debutDroite, basGrilles + 720, 4000, 300);
    // Eight buttons share the width with a gap of 60 each: a window 12000 wide gives (12000 - 240)
    // / 8 - 60 = 1410. From 13200 on they stop growing at 1560.
    const int largeurBouton = std::min(1560, (largeur - 2 * marge) / 8 - 60);
    int gauche = marge;
    for (int i : { 2, 3, 4, 5, 7, 8, 11, 0 }) {
        place(Bouton(i), gauche, hauteur - 540, largeurBouton, 420);
        gauche += largeurBouton + 60;
    }
    // The grids' lines and columns follow their pictures.
    for (grid::Scroll* g : { m_ecritures.get(), m_montants.get() })
        if (g && g->InitFnctTaille(true)) g->Refresh();
}

void frmRapBanque::Splitter_MouseDown(int Button, int, double, double)
{
    if (Button == forms::vbLeftButton) m_glisse = true;
}

void frmRapBanque::Splitter_MouseUp(int, int, double X, double)
{
    // A release that follows no left press on the splitter is ignored.
    if (!m_glisse) return;
    m_glisse = false;
    // The splitter goes where the mouse was let go (its middle, in twips).
    dispose(static_cast<int>(Picture2.Left() * echelleX() + X * Picture2.echelleSourisX()));
}

void frmRapBanque::Form_Resize()
{
    // Setting Top, Left, Height or Width below can raise this event again, and m_redimension stops
    // that second pass. A minimized window is left alone, since its size would crush the layout.
    if (m_chargement || m_redimension || !m_ecritures || WindowState() == forms::vbMinimized) return;
    m_redimension = true;
    if (Top() < 0) Top(0);
    if (Left() < 0) Left(0);
    // Only a window in its normal state is brought back to the minimum size; a maximized one
    // cannot be given a size.
    if (WindowState() == forms::vbNormal) {
        if (Height() < HauteurMin) Height(HauteurMin);
        if (Width() < LargeurMin) Width(LargeurMin);
    }
    // The entries grid takes the change of width; both take the change of height.
    dispose(m_splitter + static_cast<int>(Width() - m_largeur));
    // Updated after dispose, which needs the old width: from 12000 to 13000 the splitter moves
    // right by 1000. The next change is then reckoned from 13000.
    m_largeur = Width();
    m_hauteur = Height();
    m_redimension = false;
}

void frmRapBanque::Form_Deactivate()
{
    DialogueDiffere::Form_Deactivate();
    core::FermePeriode(*this);
}

// ---------------------------------------------------------------- mouse on the grids

bool frmRapBanque::appuiGrille(int i)
{
    // Returning false keeps the press from the grid's own handler, so neither line nor cell
    // changes.
    if (m_journal.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous devez choisir un journal."), Caption());
        core::DonneFocus(Saisie(0));
        return false;
    }
    // Going to the statement validates the pointing under way.
    if (i == 1 && m_focus == Focus::Ecritures) SetPointage();
    return true;
}

// Needs a journal and both ends of the period before it points anything. The height kept by the
// last MouseDown is compared with the title row, so a double click on the column titles points no
// line.
void frmRapBanque::doubleClicGrille(int i)
{
    try {
        if (m_journal.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Veuillez saisir un journal."), Caption());
            core::DonneFocus(Saisie(0));
            return;
        }
        if (Saisie(2).Text().trimmed().isEmpty() || Saisie(3).Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Veuillez renseigner les périodes"), Caption());
            core::DonneFocus(Saisie(2));
            return;
        }
        // A double click on a line of the entries grid points it as the space bar does.
        if (i == 0 && m_ecritures && m_ySouris[0] > m_ecritures->HauteurTitre()) espace();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (DblClick)"));
    }
}

// Returns false when the identifier is not in the grid's table. The text is taken from the table
// first and then adapted to the company's currencies, so the changes must come after decrit.
bool frmRapBanque::DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& identifiant)
{
    // Several currencies: the currency columns say "Devise", else "Monnaie" (euro and franc).
    const bool multiDevise = core::dossier().MultiDevise;
    if (nomScroll == kEcriture) {
        if (!decrit(std::begin(kColonnesEcritures), std::end(kColonnesEcritures), c, identifiant)) return false;
        if (identifiant == QLatin1String("POINTAGE")) imagesParValeur(c, 2);
        if (multiDevise && identifiant == QLatin1String("DEVISE")) {
            c.TitreLong = QStringLiteral("Devise");
            c.TitreCourt = QStringLiteral("Dev.");
        } else if (multiDevise && identifiant == QLatin1String("DEVDEB")) {
            c.TitreLong = QStringLiteral("Débit Devise");
            c.TitreCourt = QStringLiteral("D. Dev. ");
        } else if (multiDevise && identifiant == QLatin1String("DEVCRE")) {
            c.TitreLong = QStringLiteral("Crédit Devise");
            c.TitreCourt = QStringLiteral("C. Dev.");
        }
        return true;
    }
    if (!decrit(std::begin(kColonnesMontants), std::end(kColonnesMontants), c, identifiant)) return false;
    if (identifiant == QLatin1String("ETAT")) imagesParValeur(c, 3);
    if (identifiant == QLatin1String("DEVMT")) {
        if (multiDevise) {
            // Any currency code, F4 listing them.
            c.Format = QStringLiteral("M;S");
            c.Param = QStringLiteral("A4@CODE Car=M RCH");
            c.TitreLong = QStringLiteral("Devise");
            c.TitreCourt = QStringLiteral("Dev.");
        } else {
            // The euro or the franc, the keeping currency first.
            c.TypeSaisie(grid::types::Choix);
            c.Format = core::dossier().MonnaieDossier == core::CodeFranc ? QStringLiteral("&Franc;&Euro;#F")
                                                                         : QStringLiteral("&Euro;&Franc;#F");
        }
    }
    return true;
}

QString frmRapBanque::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) { return LibelleCodeGrille(cle, valeur); }

// ---------------------------------------------------------------- journal

void frmRapBanque::Saisie_Sortie(int Index)
{
    try {
        if (forms::Screen::ActiveControl() == &Bouton(0)) return;
        if (Index == 4) {
            AfficheEcart();
            return;
        }
        if (Index != 0) return;
        const QString code = Saisie(0).Text().trimmed().toUpper();
        // An emptied field or an unchanged code leaves the reconciliation under way as it is.
        if (code.isEmpty() || code == m_journal) return;
        if (!choisitJournal(code)) {
            // On a refusal the field shows the journal still in use again, or nothing if there was
            // none, and keeps the focus.
            Saisie(0).Text(m_journal);
            Saisie(0).GardeFocus();
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (SLF)"));
    }
}

// All the checks and reservations that can refuse come before the journal under way is touched. A
// false return therefore leaves its grids, its marking and its reservations unchanged.
bool frmRapBanque::choisitJournal(const QString& code)
{
    server::ClsJournal j;
    // The journal object is told not to show messages; the ones below take their place.
    j.SetMessage(false);
    if (!j.Init(code)) {
        core::MsgBoite(QStringLiteral("!#Le Journal ") + code + QStringLiteral(" n'existe pas."), QStringLiteral("Erreur de saisie"));
        return false;
    }
    if (j.vType() != QLatin1String("T")) {
        core::MsgBoite(QStringLiteral("!#Le Journal ") + code + QStringLiteral(" n'est pas de type trésorerie."),
            QStringLiteral("Erreur de saisie"));
        return false;
    }
    const QString compte = j.vCmpts().trimmed();
    // A journal pointed by hand (option 51) is not reconciled meanwhile.
    QString refus = company::VerrouEnregistrement(OptionJournalRapproche, code, { QString::number(OptionPointageManuel) });
    // Journal and account must both be held. If the account is refused, the journal just reserved
    // is released at once, else it would stay locked with nobody working on it.
    if (refus.isEmpty() && !compte.isEmpty()) {
        refus = company::VerrouEnregistrement(OptionCompteRapproche, compte);
        if (!refus.isEmpty()) session::LibereOptionContexte(OptionJournalRapproche, code);
    }
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Accès impossible"));
        return false;
    }
    // The marking and amounts of the former journal are settled while m_journal, m_compte and
    // m_pointage still describe it. After the assignments below they would be counted and stored
    // under the new one.
    if (!m_journal.isEmpty()) {
        SetPointage();
        SaveMontant();
        libereReservations();
    }
    m_journal = m_journalReserve = code;
    m_compte = m_compteReserve = compte;
    m_modeRapp = j.vModeRapp();
    m_mode = ModeDuJournal(m_modeRapp);
    // A fresh object for each journal, so no amount, link or mark carries over from the one
    // before.
    m_pointage.emplace(m_mode, m_marques, core::dossier().MonnaieDossier);
    Saisie(0).Text(code);
    Saisie(1).Text(compte);
    Info(0).Caption(j.vNom());
    const bool compteMode = m_mode == Mode::Compte;
    lblInfosCompte.Caption(QStringLiteral("Compte ") + compte + QStringLiteral(" - Rapprochement sur ")
        + (compteMode ? QStringLiteral("compte") : QStringLiteral("contrepartie")));
    Caption((compteMode ? QStringLiteral("Rapprochement d'un compte bancaire - ") : QStringLiteral("Rapprochement d'un journal bancaire - "))
        + j.vNom());
    for (int i : { 0, 1 })
        Picture1(i).Enabled(true);
    Bouton(11).Enabled(true);
    // Forgets the last search and the last amount's line. Grid lines start at 1, so with 0 here
    // prendMontant takes the first line visited even when its amount equals the one held.
    m_requete.clear();
    m_ligneMontant = 0;
    videEcritures();
    chargeMontants();
    InitPanelEcr(false);
    return true;
}

// The names are cleared once released, so a second call does nothing; it is called on a change of
// journal and on unloading.
void frmRapBanque::libereReservations()
{
    if (!m_journalReserve.isEmpty()) session::LibereOptionContexte(OptionJournalRapproche, m_journalReserve);
    if (!m_compteReserve.isEmpty()) session::LibereOptionContexte(OptionCompteRapproche, m_compteReserve);
    m_journalReserve.clear();
    m_compteReserve.clear();
}

void frmRapBanque::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (indexBouton != session::ActionChoixListe) return;
    // The choice is read before the list closes, because it is the list that holds it.
    const vb::Variant id = liste.GetID();
    liste.Ferme();
    if (id.isNull() || id.isEmpty()) return;
    const QString code = vb::CStr(id).trimmed();
    // Only fills the field: the journal itself is checked and reserved by Saisie_Sortie when the
    // field is left.
    if (typeListe.toUpper() == QLatin1String("LJOURN")) {
        Info(0).Caption(session::LibelleListe(QStringLiteral("LJOURN"), code));
        Saisie(0).Text(code);
    } else if (typeListe.toUpper() == QLatin1String("LDEVISEENT") && m_montants) {
        m_montants->Donnee(QStringLiteral("DEVMT"), code);
        m_montants->Refresh();
    }
}

// ---------------------------------------------------------------- statement amounts

void frmRapBanque::ecritLigneMontant(int n, const MontantReleve& m)
{
    // Counterpart of ligneMontant, with the same ten columns. The grid is the working copy of the
    // amounts, and SaveMontant rebuilds the records from it, so a value missing from either method
    // would be lost when saving.
    m_montants->DonneeL(n, QStringLiteral("COMPTEUR"), vb::Variant(static_cast<long long>(m.compteur)));
    m_montants->DonneeL(n, QStringLiteral("DEVMT"), m.devise);
    m_montants->DonneeL(n, QStringLiteral("MT"), vb::Variant(m.montant));
    m_montants->DonneeL(n, QStringLiteral("COMPTE"), m.compte);
    m_montants->DonneeL(n, QStringLiteral("LIBMT"), m.libelle);
    m_montants->DonneeL(n, QStringLiteral("OPE"), m.codeOpe);
    m_montants->DonneeL(n, QStringLiteral("DATEMT"), m.date);
    m_montants->DonneeL(n, QStringLiteral("REFMT"), m.reference);
    m_montants->DonneeL(n, QStringLiteral("ETAT"), vb::Variant(m.etat));
    m_montants->DonneeL(n, QStringLiteral("LIEN"), m.lien);
}

// Rebuilds the record from the cells of line n. Currency and account are trimmed because they are
// compared with codes or tested for emptiness; label, operation code and reference keep their text
// as typed.
MontantReleve frmRapBanque::ligneMontant(int n) const
{
    MontantReleve m;
    m.compteur = static_cast<long>(core::ValNum(m_montants->DonneeL(n, QStringLiteral("COMPTEUR"))));
    m.devise = core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("DEVMT"))).trimmed();
    m.montant = VersMontant(m_montants->DonneeL(n, QStringLiteral("MT")));
    m.compte = core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("COMPTE"))).trimmed();
    m.libelle = core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("LIBMT")));
    m.codeOpe = core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("OPE")));
    m.date = m_montants->DonneeL(n, QStringLiteral("DATEMT"));
    m.reference = core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("REFMT")));
    m.etat = static_cast<int>(core::ValNum(m_montants->DonneeL(n, QStringLiteral("ETAT"))));
    m.lien = core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("LIEN")));
    return m;
}

// Keeps a line that has an amount or a counter. A new line left blank (0 and 0) is dropped, but a
// stored amount brought down to zero, say counter 12 and amount 0, still reaches SaveMontant.
QList<MontantReleve> frmRapBanque::lignesMontants() const
{
    QList<MontantReleve> l;
    if (!m_montants) return l;
    for (int n = 1; n <= m_montants->CurMaxLigne(); ++n) {
        const MontantReleve m = ligneMontant(n);
        if (m.montant.raw() != 0 || m.compteur != 0) l << m;
    }
    return l;
}

void frmRapBanque::chargeMontants()
{
    m_montants->EffaceDonnee(0, std::nullopt, true);
    const QList<MontantReleve> l = ChargeMontants(m_compte);
    for (int n = 1; n <= l.size(); ++n)
        ecritLigneMontant(n, l.at(n - 1));
    m_montants->Refresh();
    CalculTotauxMontants();
}

// Returns true when there is nothing to save, so quitting without a journal is not held up. A
// false result makes Bouton_Click keep the window open.
bool frmRapBanque::SaveMontant()
{
    if (!m_montants || m_journal.isEmpty()) return true;
    QList<MontantReleve> l = lignesMontants();
    return lettering::SaveMontant(l);
}

void frmRapBanque::DeleteMontant()
{
    if (!m_montants || m_montants->CurLig() < 1) return;
    lettering::DeleteMontant(ligneMontant(m_montants->CurLig()).compteur);
}

// Ctrl+Delete passes true: an amount already reconciled then needs a confirmation, and its entries
// are unpointed first. rechercheMontant passes false after a search that found no entry, where
// there is nothing to ask or unpoint.
void frmRapBanque::supprimeMontant(bool demander)
{
    const int n = m_montants->CurLig();
    if (n < 1 || n > m_montants->CurMaxLigne()) return;
    const MontantReleve m = ligneMontant(n);
    if (demander && m.etat != EtatNonRapproche) {
        // The box returns the rank of the button, so 1 is "Oui"; any other answer leaves the
        // amount and its entries as they are.
        if (core::MsgBoite(QStringLiteral("!#Si vous supprimez ce montant, toutes les écritures pointées seront dépointées.@Voulez-vous supprimer ce montant ?"),
                QStringLiteral("Suppression Montant"), QStringLiteral("&Oui;+&Non"))
            != 1)
            return;
        LignesGrille lignes(*m_ecritures);
        m_pointage->multiLignes(true);
        m_pointage->PointeLignes(lignes, false);
        m_ecritures->Refresh();
    }
    // The stored record goes first: DeleteMontant reads its counter from the current line, which
    // Supprime then takes out of the grid.
    DeleteMontant();
    m_montants->Supprime();
    m_montants->Refresh();
    m_pointage->MajTotauxEcritures(m_panneaux, m_calculer);
    CalculTotauxMontants();
}

// Adds up the grid's lines rather than the stored records, so amounts typed but not yet saved are
// counted.
void frmRapBanque::CalculTotauxMontants()
{
    lettering::CalculTotauxMontants(lignesMontants(), core::dossier().MonnaieDossier, m_panneaux);
    majPanneaux();
}

// ---------------------------------------------------------------- pointing

bool frmRapBanque::prendMontant()
{
    // Gives the current line's amount to m_pointage and returns true when it was taken. A line out
    // of range counts as an empty record, and an empty currency stands for the company's keeping
    // currency.
    if (!m_pointage || !m_montants) return false;
    const int n = m_montants->CurLig();
    const MontantReleve m = n >= 1 && n <= m_montants->CurMaxLigne() ? ligneMontant(n) : MontantReleve();
    // The same amount on the same line (the grid drawn again) keeps its pointing under way.
    if (n == m_ligneMontant && m.montant == m_pointage->A()) return false;
    m_ligneMontant = n;
    m_pointage->montant(m.montant, m.devise.isEmpty() ? core::dossier().MonnaieDossier : m.devise, m.lien, m.etat);
    return true;
}

// Writes the state and link held by m_pointage into the current line, then redoes the totals that
// depend on the state. The current line must still be the one given to m_pointage, else another
// amount would receive them.
void frmRapBanque::majMontantCourant()
{
    const int n = m_montants->CurLig();
    if (n < 1 || !m_pointage) return;
    m_montants->DonneeL(n, QStringLiteral("ETAT"), vb::Variant(m_pointage->etat()));
    m_montants->DonneeL(n, QStringLiteral("LIEN"), m_pointage->lien());
    m_montants->Refresh();
    CalculTotauxMontants();
}

QString frmRapBanque::periode()
{
    core::ChampPeriode debut { Saisie(2).Text(), QStringLiteral("JMA") };
    core::ChampPeriode fin { Saisie(3).Text(), QStringLiteral("JMA") };
    return core::FiltreDate(&debut, &fin, QStringLiteral("Ecritures"), QStringLiteral("Date"));
}

void frmRapBanque::videEcritures()
{
    if (!m_ecritures) return;
    m_ecritures->EffaceDonnee(0, std::nullopt, true);
    m_ecritures->Refresh();
}

void frmRapBanque::remplitEcritures(const LignesMemoire& lignes) { RemplitGrille(*m_ecritures, lignes); }

// Lists the entries that suit the amount held by m_pointage, so prendMontant has to come first.
// toutesLignes is passed on to the query for pointing several entries by hand; garderFocus leaves
// the focus where it is when something is found.
bool frmRapBanque::RechercheEcritures(bool toutesLignes, bool garderFocus)
{
    core::SablierEcran sablier;
    core::AfficheStatut(QStringLiteral("Recherche en cours..."));
    m_pointage->avantRecherche();
    const int n = m_montants->CurLig();
    const MontantReleve m = n >= 1 && n <= m_montants->CurMaxLigne() ? ligneMontant(n) : MontantReleve();
    Recherche r;
    r.mode = m_mode;
    r.compte = m_compte;
    r.lien = m.lien;
    r.montant = m_pointage->A();
    r.devise = m.devise.isEmpty() ? core::dossier().MonnaieDossier : m.devise;
    r.monnaieTenue = core::dossier().MonnaieDossier;
    r.toutesLignes = toutesLignes;
    r.dejaPointees = company::GetPref(QStringLiteral("RAP03")).trimmed().toUpper() == QLatin1String("O");
    r.periode = periode();
    const QString requete = RequeteRecherche(r);
    // The same request keeps the grid as it stands, marks included. Code that changes the entries
    // behind the grid must therefore clear m_requete, as PasseEcriture does. The text is kept
    // without its order clause, which is added only for the reading.
    if (requete != m_requete) {
        const bool parMontant = company::GetPref(QStringLiteral("RAP04")).trimmed().toUpper() == QLatin1String("M");
        remplitEcritures(LitLignes(requete + OrdreRecherche(parMontant)));
        m_requete = requete;
    }
    const int trouvees = m_ecritures->CurMaxLigne();
    m_pointage->apresRecherche(trouvees);
    // A single line counts as found only if it has a date, so a lone blank line in the grid is not
    // taken for an entry.
    const bool trouve = trouvees > 1
        || (trouvees == 1 && !core::TexteOuVide(m_ecritures->DonneeL(1, QStringLiteral("DATE"))).isEmpty());
    // Read by Saisie1_GotFocus and majCommandes, so it has to be set before donneFocus moves the
    // focus.
    m_montre = trouve;
    if (trouve && !garderFocus) {
        m_ecritures->CurLig(1);
        donneFocus(Focus::Ecritures);
    } else if (!trouve) {
        donneFocus(Focus::Montants);
    }
    Bouton(5).Enabled(m_montre);
    core::AfficheStatut(QString());
    m_pointage->MajTotauxEcritures(m_panneaux, m_calculer);
    majPanneaux();
    return trouve;
}

// Answers Enter on an amount. With no amount, the entries are emptied and the focus stays on the
// statement; with entries found, the user goes on to point them; otherwise the box below offers
// four ways on.
void frmRapBanque::rechercheMontant()
{
    if (!m_pointage) return;
    prendMontant();
    if (m_pointage->A().raw() == 0) {
        videEcritures();
        m_requete.clear();
        donneFocus(Focus::Montants);
        return;
    }
    m_pointage->total({});
    if (RechercheEcritures(false, false)) {
        m_pointage->multiLignes(m_pointage->N() >= 2);
        return;
    }
    const int choix = core::MsgBoite(QStringLiteral("?Aucune écriture non pointée de ce montant n'a été trouvée.")
            + QStringLiteral("@Vous voulez : @") + QStringLiteral("@_ Annuler le montant,")
            + QStringLiteral("@_ Conserver le montant pour un rapprochement futur,")
            + QStringLiteral("@_ Pointer manuellement plusieurs écritures,") + QStringLiteral("@_ Générer une écriture de trésorerie."),
        QStringLiteral("Montant ") + vb::CStr(vb::Variant(m_pointage->A())) + QStringLiteral(" non trouvé"),
        QStringLiteral("-&Annuler;+&Conserver;&Pointer;&Générer"));
    Refresh();
    // The choice is the rank of the button: 1 cancels the amount, 3 points several entries by
    // hand, 4 generates an entry. 2 keeps the amount and falls under default, as does any other
    // answer.
    switch (choix) {
    case 1:
        m_pointage->multiLignes(false);
        supprimeMontant(false);
        break;
    case 3:
        m_pointage->multiLignes(true);
        // Searches again with toutesLignes true, because the search for this amount alone has just
        // found nothing.
        RechercheEcritures(true, false);
        break;
    case 4:
        if (PasseEcriture()) InitPanelEcr(false);
        donneFocus(Focus::Montants);
        break;
    default:
        m_pointage->multiLignes(false);
        // An amount kept for later is put back to not reconciled, without a link, before the line
        // is written.
        m_pointage->etat(EtatNonRapproche);
        m_pointage->lien(QString());
        majMontantCourant();
        donneFocus(Focus::Montants);
        break;
    }
}

void frmRapBanque::espace()
{
    if (!m_pointage || m_ecritures->CurMaxLigne() < 1) return;
    // LignesGrille wraps the grid for m_pointage, which changes the marks through it. The grid is
    // redrawn afterwards, and the amount's line takes the new state.
    LignesGrille lignes(*m_ecritures);
    m_pointage->espace(lignes, m_ecritures->CurLig());
    m_ecritures->Refresh();
    m_pointage->MajTotauxEcritures(m_panneaux, m_calculer);
    majMontantCourant();
}

// Ends the marking under way. It returns at once when m_pointage has nothing to settle, so the
// many ways out of the entries can each call it: button 2, a click on the statement, a change of
// journal, quitting.
void frmRapBanque::SetPointage()
{
    if (!m_pointage || !m_pointage->M() || !m_ecritures) return;
    LignesGrille lignes(*m_ecritures);
    m_pointage->SetPointage(lignes);
    m_ecritures->Refresh();
    majMontantCourant();
    InitPanelEcr(false);
}

// A false result means that nothing was inverted, so neither the grid nor the totals are redone.
void frmRapBanque::TraitementInversion()
{
    if (!m_pointage) return;
    LignesGrille lignes(*m_ecritures);
    if (!m_pointage->TraitementInversion(lignes)) return;
    m_ecritures->Refresh();
    majMontantCourant();
    InitPanelEcr(false);
}

void frmRapBanque::InitPanelEcr(bool)
{
    if (m_journal.isEmpty()) return;
    core::AfficheStatut(QStringLiteral("Calculs des cumuls"));
    // The totals are read again through TotauxLignes for the journal and account, rather than from
    // the lines in the grid, which hold only the last search.
    const auto [rapp, nonRapp] = TotauxLignes(m_mode, m_compte, m_journal);
    m_panneaux.ecrituresRapprochees = rapp;
    m_panneaux.ecrituresNonRapprochees = nonRapp;
    core::AfficheStatut(QString());
    majPanneaux();
}

// Shows m_panneaux as it stands, without reckoning anything. It ends with the gap because that
// depends on the reconciled entries' total just shown.
void frmRapBanque::majPanneaux()
{
    InfoP(2).Caption(montantTexte(m_panneaux.ecrituresRapprochees));
    InfoP(5).Caption(montantTexte(m_panneaux.ecrituresNonRapprochees));
    InfoP(6).Caption(montantTexte(m_panneaux.montantsRapproches));
    InfoP(7).Caption(montantTexte(m_panneaux.montantsNonRapproches));
    AfficheEcart();
}

// Compares the reconciled entries with the statement balance typed in field 4. It runs again when
// that field is left and each time the totals are shown, so the gap follows both sides.
void frmRapBanque::AfficheEcart()
{
    if (m_journal.isEmpty()) {
        InfoFinal.Caption(QString());
        return;
    }
    const EcartReleve e = lettering::AfficheEcart(m_mode, m_panneaux.ecrituresRapprochees, VersMontant(vb::Variant(Saisie(4).Text())));
    InfoFinal.Caption(e.texte);
    InfoFinal.ForeColor(e.rapproche ? RougeSombre : 0);
}

// Generates the entry that matches the current amount and returns true only if it was written. The
// user first completes it in a modal dialog; giving up there writes nothing and leaves the
// amount's line unchanged.
bool frmRapBanque::PasseEcriture()
{
    if (!m_pointage || m_pointage->A().raw() == 0) {
        m_requete.clear();
        return false;
    }
    const int n = m_montants->CurLig();
    const MontantReleve m = ligneMontant(n);
    m_pointage->multiLignes(true);
    DemandeEcritureRap d;
    // The dialog takes the amount without its sign, and the sign apart in prSens: for -150 it
    // receives 150 and the sign of -150.
    d.prMontant = Absolu(m_pointage->A());
    d.prReference = m.reference;
    // The date of the statement line comes first; a line without one takes the pointing date from
    // the preferences.
    d.prDateEcr = core::EstVide(m.date) || core::TexteOuVide(m.date).trimmed().isEmpty()
        ? core::DateSiecle(vb::Variant(m_marques.date))
        : core::DateSiecle(m.date);
    d.prJournal = m_journal;
    d.prSens = Signe(m_pointage->A());
    core::ecran().OuvreFenetre(d, core::OuvertureModale);
    if (d.retour.abandon) return false;
    m_pointage->lien(QString());
    MontantReleve courant = m;
    courant.montant = m_pointage->A();
    if (courant.devise.isEmpty()) courant.devise = core::dossier().MonnaieDossier;
    const EcritureGeneree g = lettering::PasseEcriture(
        d.retour, courant, m_modeRapp, m_compte, m_marques, core::dossier().MonnaieDossier);
    if (!g.ecrite) return false;
    // The amount takes the link of the new entry and its total equals the amount, so it is
    // reconciled at once. majMontantCourant must follow, to carry state and link into the grid.
    m_pointage->lien(g.lien);
    m_pointage->total(m_pointage->A());
    m_pointage->etat(EtatRapprocheEcriture);
    majMontantCourant();
    // The entry just written is not in the grid, though the request may read the same. Clearing it
    // forces a new reading.
    m_requete.clear();
    RechercheEcritures(false, true);
    return true;
}

// ---------------------------------------------------------------- grid call-backs

void frmRapBanque::Saisie1_GotFocus(int Index)
{
    // m_montre is used up here: after a search that found entries, the next focus counts as the
    // entries', and the one after that follows the index again.
    if (Index == 1 && !m_montre) {
        m_focus = Focus::Montants;
        core::AfficheStatut(QStringLiteral("Ctrl Suppr = Supprimer, Flèches = Déplacement, Enter = Recherche Ecritures, Ctrl+Enter = Saisie Ecritures"));
    } else {
        m_montre = false;
        m_focus = Focus::Ecritures;
        core::AfficheStatut(QStringLiteral("Espace = (dé)sélectionner, Flèches = déplacement, Enter = Saisie Montants"));
    }
    majCommandes();
}

void frmRapBanque::CelluleGotFocus(const QString& nomScroll)
{
    if (nomScroll != kMontant || !m_montants) return;
    const QString id = m_montants->Curcol();
    if ((id == QLatin1String("MT") || id == QLatin1String("DEVMT"))
        && core::TexteOuVide(m_montants->Donnee(QStringLiteral("DEVMT"))).trimmed().isEmpty()) {
        const int n = m_montants->CurLig();
        QString devise = n > 1
            ? core::TexteOuVide(m_montants->DonneeL(n - 1, QStringLiteral("DEVMT"))).trimmed()
            : QString();
        if (devise.isEmpty()) devise = core::dossier().MonnaieDossier;
        m_montants->Donnee(QStringLiteral("DEVMT"), devise);
    }
    // Kept for CelluleLostFocus, which puts them back on a refusal. They are read after the
    // default currency is filled in, so a refused change returns to that default and not to an
    // empty cell.
    m_avantEdition = VersMontant(m_montants->Donnee(QStringLiteral("MT")));
    m_deviseAvantEdition = core::TexteOuVide(m_montants->Donnee(QStringLiteral("DEVMT"))).trimmed();
}

// Returns -1 to let the cell be left and 0 to stay in it. A refused amount or currency is put back
// to its value before editing, and an unknown currency code also holds the cell.
int frmRapBanque::CelluleLostFocus(const QString& nomScroll)
{
    try {
        if (nomScroll != kMontant) return -1;
        forms::Control* destination = forms::Screen::ActiveControl();
        // Going to Quitter or Préférences passes without a check.
        if (destination == &Bouton(0) || destination == &Bouton(8)) return -1;
        const QString id = m_montants->Curcol();
        const int etat = static_cast<int>(core::ValNum(m_montants->Donnee(QStringLiteral("ETAT"))));
        if (id == QLatin1String("MT")) {
            const RefusMontant refus = RefusChangementMontant(
                etat, m_avantEdition, VersMontant(m_montants->Donnee(QStringLiteral("MT"))));
            if (refus.refuse()) {
                m_montants->Donnee(QStringLiteral("MT"), vb::Variant(m_avantEdition));
                core::MsgBoite(refus.texte, refus.titre);
                CalculTotauxMontants();
                return 0;
            }
            CalculTotauxMontants();
        } else if (id == QLatin1String("DEVMT")) {
            const QString code
                = core::TexteOuVide(m_montants->Donnee(QStringLiteral("DEVMT"))).trimmed().toUpper();
            const RefusMontant refus = RefusChangementDevise(etat, m_deviseAvantEdition, code);
            if (refus.refuse()) {
                m_montants->Donnee(QStringLiteral("DEVMT"), m_deviseAvantEdition);
                core::MsgBoite(refus.texte, refus.titre);
                return 0;
            }
            // An empty code or the keeping currency needs no lookup; any other code is checked at
            // today's date.
            if (!code.isEmpty() && code != core::dossier().MonnaieDossier && !accounts::InitIdSaisi(code, vb::Variant(vb::Date()), true, true))
                return 0;
        }
        return -1;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellLF)"));
        return -1;
    }
}

// Completes the line reached with today's date and the account, then searches its entries while
// the focus stays on the statement.
void frmRapBanque::LigneGotFocus(const QString& nomScroll)
{
    try {
        if (nomScroll != kMontant || !m_pointage) return;
        const int n = m_montants->CurLig();
        if (core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("DATEMT"))).trimmed().isEmpty())
            m_montants->DonneeL(n, QStringLiteral("DATEMT"), vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")));
        if (core::TexteOuVide(m_montants->DonneeL(n, QStringLiteral("COMPTE"))).trimmed().isEmpty())
            m_montants->DonneeL(n, QStringLiteral("COMPTE"), m_compte);
        // A false result means the same line with the same amount, for instance after a redraw.
        // Searching again would disturb the marking under way.
        if (!prendMontant()) return;
        bool trouve = false;
        if (m_pointage->A().raw() != 0)
            trouve = RechercheEcritures(false, true);
        else
            m_requete.clear();
        // Nothing matches this amount, so the entries listed for the previous one are removed. The
        // request is cleared with them, else the same search later would be taken as already
        // shown.
        if (!trouve && m_ecritures->CurMaxLigne() > 0) {
            videEcritures();
            m_requete.clear();
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (LigneGF)"));
    }
}

bool frmRapBanque::LigneLostFocus(const QString& nomScroll)
{
    if (nomScroll != kMontant) return true;
    forms::Control* destination = forms::Screen::ActiveControl();
    if (destination == &Bouton(0) || destination == &Bouton(8) || destination == &Bouton(4)) return true;
    const int n = m_montants->CurLig();
    // Takes back the currency that CelluleGotFocus proposes, so a line merely passed through, with
    // no amount, does not keep one.
    if (VersMontant(m_montants->DonneeL(n, QStringLiteral("MT"))).raw() == 0) m_montants->DonneeL(n, QStringLiteral("DEVMT"), QString());
    return true;
}

// The button clicked already has the focus here, so m_focus is set from the destination. For
// Compl. and Préférences it is left as it was: button 4 needs it to know which grid's complement
// to open. Going back to the journal field settles the marking first.
void frmRapBanque::SortieScroll(const QString&)
{
    forms::Control* destination = forms::Screen::ActiveControl();
    if (destination == &Bouton(0)) m_focus = Focus::Aucune;
    else if (destination == &Bouton(2)) m_focus = Focus::Montants;
    else if (destination == &Bouton(3) || destination == &Bouton(5)) m_focus = Focus::Ecritures;
    else if (destination == &Bouton(8) || destination == &Bouton(4)) return;
    else if (destination == &Saisie(0) && m_focus == Focus::Ecritures) SetPointage();
    majCommandes();
}

// Goes back one step at a time: from the entries to the amounts, and from the amounts to the end
// date.
void frmRapBanque::retourentete2(const QString& nomScroll)
{
    if (nomScroll == kEcriture) donneFocus(Focus::Montants);
    else core::DonneFocus(Saisie(3));
}

// Sorts the entries by reading them again in another order. Without a current request there is
// nothing to read.
void frmRapBanque::TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant)
{
    if (nomScroll != kEcriture || m_requete.isEmpty()) return;
    core::AfficheStatut(QStringLiteral("Tri en cours..."));
    const QString requete = SansOrdre(m_requete);
    // The lines pointed since the search are no longer "not pointed": read again with the others.
    QList<long> pointees;
    for (int i = 1; i <= m_ecritures->CurMaxLigne(); ++i)
        if (!celluleGrille(m_ecritures->DonneeL(i, QStringLiteral("CARRAP"))).isEmpty())
            pointees << static_cast<long>(core::ValNum(m_ecritures->DonneeL(i, QStringLiteral("NUMERO"))));
    // Left empty during the reading: if that fails, the next search finds no request to match and
    // reads afresh.
    m_requete.clear();
    remplitEcritures(LitLignes(AvecLignes(requete, pointees) + OrdreTri(identifiant, champ, !croissant)));
    // The request is put back without the pointed lines added for the sort, so the next search for
    // the same amount still recognizes it and keeps the grid.
    m_requete = requete;
    core::AfficheStatut(QString());
}

// Derives the buttons from m_focus, m_montre, m_calculer and the journal, so it must run after
// each change to them. With the focus on the amounts, search and complement are on and "Saisie
// Montants" is off.
void frmRapBanque::majCommandes()
{
    Bouton(2).Enabled(m_focus == Focus::Ecritures);
    Bouton(3).Enabled(m_focus == Focus::Montants);
    Bouton(4).Enabled(m_focus != Focus::Aucune);
    Bouton(5).Enabled(m_focus == Focus::Ecritures || m_montre);
    Bouton(7).Enabled(m_calculer);
    Bouton(11).Enabled(!m_journal.isEmpty() && m_focus == Focus::Aucune);
}

// m_focus is set first, then the grid takes the focus if it is enabled. The buttons are brought up
// to date last, because the focus event may itself have changed m_focus.
void frmRapBanque::donneFocus(Focus f)
{
    m_focus = f;
    if (f == Focus::Aucune) return;
    grid::Scroll& g = f == Focus::Ecritures ? *m_ecritures : *m_montants;
    if (Picture1(f == Focus::Ecritures ? 0 : 1).Enabled()) g.SetFocus();
    majCommandes();
}

// ---------------------------------------------------------------- commands and keys

void frmRapBanque::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            // Without a journal there is nothing to lose, and the window closes without asking.
            if (!m_journal.isEmpty()
                && core::MsgBoite(QStringLiteral("?#Voulez-vous quitter le rapprochement ?"), QStringLiteral("Sortie"),
                       QStringLiteral("+&Oui;-&Non"))
                    != 1)
                return;
            // The marking is settled first, because it writes the state and link into the line
            // that SaveMontant then stores. If saving fails, the window stays open.
            SetPointage();
            if (!SaveMontant()) return;
            forms::Unload(*this);
            return;
        case 2:
            // Guards against a second entry while SetPointage is running. The handler at the end
            // clears the flag too, else one error would leave this button dead.
            if (m_dansEntree) return;
            m_dansEntree = true;
            SetPointage();
            m_dansEntree = false;
            donneFocus(Focus::Montants);
            return;
        case 3:
            // Ends the editing of the cell, so the amount being typed is in the grid before
            // prendMontant reads it.
            if (m_montants) m_montants->TraitementLostFocus();
            rechercheMontant();
            return;
        case 4:
            if (m_focus == Focus::Ecritures) m_ecritures->ActiveComplement();
            else if (m_focus == Focus::Montants) m_montants->ActiveComplement();
            return;
        case 5:
            TraitementInversion();
            return;
        case 7:
            InitPanelEcr(true);
            return;
        case 8: {
            // The pointing character and date are read again only once the editor is closed.
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("RAPBQE"));
            core::AttendFermeture(preferences);
            // F1 opens the reconciliation's page again.
            HelpContextID(9);
            m_marques = InitPreferences();
            // The marking under way takes the new character and date at once; without this it
            // would keep the old ones until the next journal.
            if (m_pointage) m_pointage->marques(m_marques);
            return;
        }
        case 11: {
            if (m_journal.isEmpty()) return;
            QString fichier;
            if (!core::DialogueOuvrir(fichier, QStringLiteral("QIF"))) return;
            // The file is imported for the journal first, then the statement is taken from it; the
            // grid changes only if at least one amount came in.
            if (ImportFichierQIF(fichier, m_journal) && ImportReleve(m_journal, m_compte) > 0) {
                // The amounts taken join the grid after those already there, which keep their state.
                QSet<long> presents;
                for (const MontantReleve& m : lignesMontants())
                    presents.insert(m.compteur);
                int n = static_cast<int>(lignesMontants().size());
                for (const MontantReleve& m : ChargeMontants(m_compte))
                    if (!presents.contains(m.compteur)) ecritLigneMontant(++n, m);
                m_montants->Refresh();
                CalculTotauxMontants();
            }
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        m_dansEntree = false;
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

// Returns true when the key has been dealt with. The tests go from the window's keys to those of
// the grid that has the focus, so a key caught early never reaches the grid part.
bool frmRapBanque::toucheFenetre(int& KeyCode, int Shift)
{
    const bool ctrl = Shift & forms::vbCtrlMask;
    forms::Control* actif = forms::Screen::ActiveControl();
    const bool dansEcritures = m_ecritures && actif == &Saisie1(0);
    const bool dansMontants = m_montants && actif == &Saisie1(1);
    // Ctrl+Alt+O: both grids get their starting layout back.
    if (ctrl && (Shift & forms::vbAltMask) && (KeyCode == 'O' || KeyCode == 'o')) {
        for (grid::Scroll* g : { m_ecritures.get(), m_montants.get() }) {
            if (!g) continue;
            g->RestitutionEnvironnementOrigine();
            g->Refresh();
        }
        return true;
    }
    // F4 in the statement's currency: the list of currencies.
    if (dansMontants && KeyCode == forms::vbKeyF4 && Shift == 0
        && m_montants->Curcol() == QLatin1String("DEVMT") && core::dossier().MultiDevise) {
        lists::ChoixDansVue(*this, QStringLiteral("LDEVISEENT"), true);
        return true;
    }
    // F7 is let through from the journal field alone, where the next test opens the record sheet.
    if (KeyCode == forms::vbKeyF11 || (KeyCode == forms::vbKeyF7 && actif != &Saisie(0))) {
        core::ecran().Bip();
        return true;
    }
    if (KeyCode == forms::vbKeyF7) {
        const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(0).Text().trimmed());
        if (!code.isEmpty()) Saisie(0).Text(code);
        return true;
    }
    // Goes down from the header to the statement; inside a grid, Page Down is left to the grid.
    if (KeyCode == forms::vbKeyPageDown && !dansEcritures && !dansMontants && !m_journal.isEmpty()) {
        donneFocus(Focus::Montants);
        return true;
    }
    if (dansEcritures) {
        if (KeyCode == forms::vbKeySpace && Shift == 0) {
            espace();
            return true;
        }
        // Entries cannot be added or removed from this grid, so these keys only beep. The test
        // comes before the plain Enter below, which would otherwise also catch Ctrl+Enter.
        if (ctrl && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete || KeyCode == forms::vbKeyReturn)) {
            core::ecran().Bip();
            if (KeyCode == forms::vbKeyDelete) m_pointage->MajTotauxEcritures(m_panneaux, m_calculer);
            return true;
        }
        if (KeyCode == forms::vbKeyReturn) {
            Bouton_Click(2);
            return true;
        }
        return false;
    }
    if (dansMontants) {
        const bool colonneMontant = m_montants->Curcol() == QLatin1String("MT");
        if (ctrl && KeyCode == forms::vbKeyInsert) {
            m_montants->Insere();
            m_montants->Refresh();
            return true;
        }
        if (ctrl && KeyCode == forms::vbKeyDelete) {
            supprimeMontant(true);
            return true;
        }
        if (KeyCode == forms::vbKeyReturn && colonneMontant) {
            // The cell's editing is ended before the amount is taken, so both paths work on what
            // was just typed: Ctrl+Enter generates an entry for it, Enter alone searches for
            // entries.
            m_montants->TraitementLostFocus();
            prendMontant();
            if (ctrl) PasseEcriture();
            else Bouton_Click(3);
            return true;
        }
    }
    return false;
}

void frmRapBanque::Form_Unload(int&)
{
    // The column layouts are stored while the grids still exist.
    for (grid::Scroll* g : { m_ecritures.get(), m_montants.get() })
        if (g) g->StockerParametrage(false);
    libereReservations();
    core::LiberePeriodes(*this);
    // The grids go before their screens, since each was given a pointer to its own.
    m_ecritures.reset();
    m_montants.reset();
    m_ecranEcritures.reset();
    m_ecranMontants.reset();
    m_pointage.reset();
    m_journal.clear();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// Registers the window under its name, so other code can open it through the session without
// knowing the class. Each opening creates a new window over the active one.
void enregistreFrmRapBanque()
{
    session::EnregistreOuvreur(QStringLiteral("frmRapBanque"), [](const QVariantList&) {
        frmRapBanque& f = forms::Nouvelle<frmRapBanque>();
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace lettering
