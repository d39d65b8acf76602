/*
 * Runs the monthly closing as a wizard: choose a month and the journals, close them with a report,
 * then archive the data. The month field fills the grid, each row carries the month its journal is
 * to be closed to, and "Suivant" checks, confirms and launches the run. A run without anomalies
 * leads on to the archive, whose work reports its progress back to this window and can be
 * interrupted from it. m_pages decides which buttons are allowed, while m_grilleActive and
 * m_moisCharge tell whether the grid still matches the month. Events are let through during the
 * page slide and the archive, so the window can be unloaded in the middle of a method; several
 * steps test Loaded() before touching a control.
 */
#include "closing/fenetres/frmclotm.h"
#include "closing/fenetres/editioncloture.h"

#include "closing/rapportcloture.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "grid/fenetres/ecranforms.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "print/impression.h"
#include "print/parametresedition.h"
#include "session/acces.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/sortieedition.h"

namespace closing {

namespace {

    const QString kTitreClotureMensuelle = QStringLiteral("Assistant de clôture mensuelle");
    // The grid hands this name back to its callbacks, which ignore a call made under another name.
    const QString kNomGrille = QStringLiteral("SCROLL_CLOTURE");
    // These identifiers must stay the same as those in the column list of Form_Load and in the
    // table of DescriptionColonne.
    const QString JOU = QStringLiteral("JOU");
    const QString DESJOU = QStringLiteral("DESJOU");
    const QString DERNCLOT = QStringLiteral("DERNCLOT");
    const QString MOISCLOT = QStringLiteral("MOISCLOT");
    constexpr int kStyleEditable = 2;
    constexpr int kStyleProtege = 4;

    // The page area (the wizards' frame) and the report's settings, on page 0.
    constexpr double kEditionGauche = 240;
    constexpr double kEditionHaut = 3210;
    // Not a page: pages are 0 to 2, and place() turns this value into an offset on page 0.
    constexpr int ZoneEdition = 3;

    QString texteSansBlancs(const vb::Variant& v)
    {
        // Null and empty are set aside before the conversion to text, so both compare as an empty
        // string.
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
    }

    // What the report run tells of a journal whose voucher stayed held elsewhere.
    QString statutTenus(const QStringList& tenus)
    {
        return QStringLiteral("Journaux non clôturés (pièce en cours sur un autre poste) : ") + tenus.join(QStringLiteral(", "));
    }

} // namespace

frmClotM::frmClotM()
    : Form(QStringLiteral("frmClotM"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [](int Index) {
        core::AfficheStatut(Index == ChampMois ? QStringLiteral("F4 : Calendrier") : QString());
    });
}

frmClotM::~frmClotM()
{
    // Form_Unload has normally released the grid already. If not, it lets go of its screen first,
    // so the order in which the members are destroyed does not matter.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmClotM::place(forms::Control& c, int zone, double x, double y, double largeur, double hauteur)
{
    // Every control sits on the window itself; a page shows and hides its own.
    if (zone == ZoneEdition) m_cadre.place(c, 0, kEditionGauche + x, kEditionHaut + y, largeur, hauteur);
    else m_cadre.place(c, zone, x, y, largeur, hauteur);
}

void frmClotM::Construit()
{
    m_cadre.construit(kTitreClotureMensuelle, QStringLiteral("ASSISTANT DE CLOTURE MENSUELLE"),
        QStringLiteral("Réalisez vos clôtures périodiques et archivages"),
        { QStringLiteral("Clôture mensuelle"), QStringLiteral("Archivage"),
            QStringLiteral("Fin de la clôture mensuelle") },
        { 360, 540, 480 });

    // The pages, each with its title, texts and link.
    const char* const liens[] = { "Plus d'infos ...", "Sélectionnez la période et le chemin de l'archive...", "Informations..." };
    for (int p = 0; p < 3; ++p) {
        qorctl::StdLabel& t = Titre.cree(p);
        t.FontBold(true);
        t.FontSize(11);
        place(t, p, 240, 120, 6900, 330);
        qorctl::StdLabel& v = lblVert.cree(p);
        v.Caption(QString::fromUtf8(liens[p]));
        v.ForeColor(0x008000);
        place(v, p, 240, dialogs::CadreAssistant::PageHauteur - 360, 6900, 255);
        // Page 0 has only its title and link here, as the journals and report settings fill the
        // rest. Page 1 needs a tall upper text, 540 to 2400, followed by the bold text, the two
        // fields and the lower text at 4020.
        if (p == 0) continue;
        qorctl::StdLabel& h = TexteHaut.cree(p);
        h.WordWrap(true);
        place(h, p, 240, 540, 6900, p == 1 ? 1860 : 600);
        qorctl::StdLabel& b = TexteBas.cree(p);
        b.WordWrap(true);
        place(b, p, 240, p == 1 ? 4020 : 1320, 6900, 600);
    }
    qorctl::StdLabel& gras = TexteGras.cree(1);
    gras.FontBold(true);
    gras.WordWrap(true);
    place(gras, 1, 240, 2460, 6900, 480);

    // Page 0: the month, the journals, the report's settings.
    qorctl::StdLabel& lMois = Texte.cree(0);
    lMois.Caption(QStringLiteral("Mois :"));
    place(lMois, 0, 240, 570, 1500, 255);
    qorctl::StdSais& mois = Saisie.cree(ChampMois);
    mois.TypeChamp(2);
    mois.Format(QStringLiteral("MA;R"));
    mois.Param(QStringLiteral("D MA RCH"));
    place(mois, 0, 1800, 540, 900, 315);
    qorctl::StdLabel& lSimu = Texte.cree(1);
    lSimu.Caption(QStringLiteral("Exclure simulation:"));
    place(lSimu, 0, 3000, 570, 1700, 255);
    qorctl::StdCoche& simu = CocheSimulation.cree(0);
    place(simu, 0, 4740, 570, 255, 255);
    // The grid's picture ends at 240 + 6660 = 6900, exactly where the scroll bar starts, and both
    // end at 3090, above the report panel at 3210.
    place(Picture1, 0, 240, 990, 6660, 2100);
    Picture1.BackColor(forms::couleurs::vbWhite);
    place(VScroll1, 0, 6900, 990, 255, 2100);
    place(PanelEdition, 0, 240, 3210, 6900, 1440);
    PanelEdition.BackColor(qorctl::Assombrir(qorctl::Assombrir(forms::couleurs::vbButtonFace)));
    PanelEdition.TabStop(false);
    StdLabel2.Caption(QStringLiteral("Rapport de clôture"));
    StdLabel2.FontBold(true);
    place(StdLabel2, ZoneEdition, 120, 60, 3000, 255);
    qorctl::StdLabel& lSortie = Texte.cree(8);
    lSortie.Caption(QStringLiteral("Sortie sur :"));
    place(lSortie, ZoneEdition, 120, 420, 1500, 255);
    qorctl::StdSais& sortie = Saisie.cree(ChampSortie);
    sortie.TypeChamp(3);
    place(sortie, ZoneEdition, 1680, 390, 2700, 315);
    qorctl::StdLabel& lParam = Texte.cree(9);
    lParam.Caption(QStringLiteral("Paramétrage:"));
    place(lParam, ZoneEdition, 120, 810, 1500, 255);
    place(lstParam, ZoneEdition, 1680, 780, 5100, 600);
    lstParam.GotFocus = [this] { lstParam.BackColor(forms::couleurs::vbWhite); };
    // The list has no Sortie event like the entry fields, so it records itself as the last control
    // used. "Suivant" gives the focus back to that control before it checks anything.
    lstParam.LostFocus = [this] {
        lstParam.BackColor(core::FondListe());
        m_dernierControle = &lstParam;
    };
    lstParam.KeyDown = [this](int& KeyCode, int Shift) { lstParam_KeyDown(KeyCode, Shift); };
    lstParam.DblClick = [this] {
        // The key handler takes its code by reference and may clear it, hence a variable. A double
        // click thus follows the same rules as F2.
        int touche = forms::vbKeyF2;
        Form_KeyDown(touche, 0);
    };

    // Page 1: where and what to archive.
    const struct
    {
        int label, champ;
        const char* texte;
        double haut;
    } champs[] = { { 0, ChampUnite, "Unité d'archivage", 3120 }, { 1, ChampPeriode, "Période", 3540 } };
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Label.cree(c.label);
        l.Caption(QString::fromUtf8(c.texte));
        place(l, 1, 240, c.haut + 30, 1800, 255);
        qorctl::StdSais& s = Saisie.cree(c.champ);
        s.Param(QStringLiteral("A255 RCH"));
        place(s, 1, 2100, c.haut, 4200, 315);
    }

    m_cadre.construitBoutons({ 2640, 4440, 6240, 8040 }, 6270, 1680);
    // The backgrounds behind the controls: the pages, then the report's panel over page 0.
    PanelEdition.ZOrder(1);
    m_cadre.arrierePlans();
}

void frmClotM::Form_Load()
{
    try {
        // The month first: the field may take the focus while the window loads.
        m_moisPrecedent = moisDemande.trimmed().isEmpty() ? MoisParDefaut() : moisDemande.trimmed();
        Saisie(ChampMois).Text(m_moisPrecedent);
        core::CentreFenetre(*this);
        m_pages.recommence();
        m_clotureEffectuee = m_grilleActive = m_copie = false;

        // The report's parameter sets and outputs.
        ChargeEditionCloture(lstParam, Saisie(ChampSortie));

        // The grid of the journals.
        m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
        m_grille = std::make_unique<grid::Scroll>();
        m_grille->MajEcran(0);
        // The grid keeps a plain pointer to the screen object, which this window owns. The screen
        // must therefore outlive the grid, as the order in Form_Unload ensures.
        m_grille->ecran(m_ecran.get());
        m_grille->Form(this);
        m_grille->ListeColOrigine(QStringLiteral("JOU@60//DESJOU@200//DERNCLOT@90//MOISCLOT@90//"));
        m_grille->ListeComplOrigine(QString());
        m_grille->ListeColNonGereOrigine(QString());
        m_grille->TypeParametrage(core::programme().NumPoste + EditionCloture);
        const long journaux = static_cast<long>(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM Journaux"))));
        // One row more than the journals, with a floor of 20: 5 journals give 20 rows, 45 give 46.
        // It has to be set before the journals are loaded, because loading stops at this limit.
        m_grille->Maxligne(static_cast<int>(qMax(20L, journaux + 1)));
        m_grille->CouleurInverse(65535);
        m_grille->Style(grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus | grid::style::LigneGotFocus
        | grid::style::LigneLostFocus | grid::style::RetourEntete | grid::style::SansLigneLibre | grid::style::ColonnesFixes);
        m_grille->NomScroll(kNomGrille);
        m_grille->FinParam(true);
        grid::relieControles(*m_grille, *m_ecran);
        // Two shortcuts of the cell editor: Ctrl+Alt+O restores the original grid layout, and
        // Ctrl+L copies the value above in the current column. The first row has nothing above it
        // and beeps. The modifiers are compared exactly, so an extra Shift disables both.
        Saisie1.KeyDown = [this](int& KeyCode, int Shift) {
            if (Shift == forms::vbCtrlMask + forms::vbAltMask && KeyCode == 'O') {
                KeyCode = 0;
                m_grille->RestitutionEnvironnementOrigine();
                m_grille->MajEcran(-1);
            } else if (Shift == forms::vbCtrlMask && KeyCode == 'L') {
                KeyCode = 0;
                const int ligne = m_grille->CurLig();
                if (ligne <= 1) {
                    core::ecran().Bip();
                    return;
                }
                const QString c = m_grille->Curcol();
                m_grille->Donnee(c, m_grille->DonneeL(ligne - 1, c));
                // Tells CelluleGotFocus that the value comes from a copy, so that the value
                // remembered for the cell is not replaced.
                m_copie = true;
            }
        };
        Saisie1.Recherche = [this](int) {
            // The grid is released on unload while the editor still exists, hence the test before
            // it is used.
            if (m_grille && m_grille->Curcol() == MOISCLOT) session::PopupCalendrier(Name(), Saisie1.Name());
        };
        m_grille->MajEcran(-1);
        // Needs the month field filled and the grid fully set up, both done above.
        ChargeJournauxACloturer();

        // "Exclure simulation:" stays hidden and ticked: a simulation voucher keeps its journal open.
        Texte(1).Visible(false);
        CocheSimulation(0).Visible(false);
        // Showing page 0 would make these two controls visible again; this list is handed to
        // montreControles to keep them hidden.
        m_toujoursCaches = { &Texte(1), &CocheSimulation(0) };
        // Though hidden, the box is still read by ConfirmeCloture and LanceCloture, so its value
        // takes effect.
        CocheSimulation(0).Valeur(1);
        lstParam.BackColor(core::FondListe());

        // The pages' texts.
        Titre(0).Caption(QStringLiteral("Clôture mensuelle"));
        Titre(1).Caption(QStringLiteral("Archivage des données"));
        Titre(2).Caption(QStringLiteral("Traitement en cours"));
        TexteHaut(1).Caption(QStringLiteral("IMPORTANT :") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("   1- N'oubliez pas d'archiver également les données des logiciels externes générateurs "
                             "d'écritures comptables et chaînés avec notre comptabilité (Gestion Commerciale, Ressources "
                             "Humaines, etc.). Une fonction d'archivage dédiée est proposée à cette fin dans les dernières "
                             "versions de nos progiciels.")
            + QStringLiteral("\r\n")
            + QStringLiteral("   2- Les fichiers archivés pourront vous être réclamés en cas de contrôle fiscal. Veillez par "
                             "conséquent à les sauvegarder sur un support fiable (CD-Rom, DVD, disque dur externe...) que "
                             "vous placerez en sûreté dans un endroit approprié.")
            + QStringLiteral("\r\n"));
        TexteGras(1).Caption(
            QStringLiteral("   3- Sachez que l'archive n'est pas sauvegardée dans le progiciel et qu'elle ne peut y être restaurée."));
        TexteBas(1).Caption(QStringLiteral(
            "Sélectionnez l'archive que vous souhaitez réaliser, puis cliquez sur Terminer pour lancer l'archivage."));
        TexteHaut(2).Caption(QStringLiteral("Veuillez patienter..."));
        TexteBas(2).Caption(QStringLiteral("Le traitement peut durer plusieurs minutes selon les données de votre dossier."));

        // Read-only to the keyboard: unit and period change through the lists of Saisie_Recherche
        // or from the code.
        Saisie(ChampUnite).LectureSeule(1);
        Saisie(ChampPeriode).LectureSeule(1);
        CreeTablesArchive();
        m_animationActive = true;
        AffichePage(0);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

void frmClotM::Form_Activate()
{
    core::ModeFleches(1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

// ---------------------------------------------------------------- pages

void frmClotM::AffichePage(int page)
{
    Bouton(BoutonPrecedent).Enabled(m_pages.precedentPermis());
    Bouton(BoutonSuivant).Enabled(m_pages.suivantPermis());
    Bouton(BoutonTerminer).Enabled(m_pages.terminerPermis());
    // Without a valid page to leave, such as -1, the page itself is used, and glissePage then
    // neither slides nor hides anything.
    const int precedente = m_pages.precedente() >= 0 && m_pages.precedente() < 3 ? m_pages.precedente() : page;
    for (int p = 0; p < 3; ++p) {
        dialogs::CadreAssistant::replace(Page(p));
        // Both the page shown and the one left must be visible during the slide; glissePage hides
        // the old one at the end.
        Page(p).Visible(p == page || p == precedente);
    }
    // Done before the slide, since the controls of an incoming page travel with it.
    m_cadre.montreControles(page, m_toujoursCaches);
    glissePage(page, precedente);
    // Closed during the slide (its steps let the clicks through): a control touched now would
    // load the window again.
    if (!Loaded()) return;
    m_cadre.flecheSur(page);
    if (page == 1) core::DonneFocus(Saisie(ChampPeriode));
    // Page 0 is also displayed while the window loads, when it is not yet on screen and the focus
    // is left alone.
    if (page == 0 && Visible()) core::DonneFocus(Saisie(ChampMois));
}

void frmClotM::glissePage(int page, int precedente)
{
    // Going forward the new page slides in from the right over the one it replaces, its controls
    // with it; going back the page left slides out to the right and uncovers the new one. The
    // pages keep their size (a picture box's surface is made again at every change of size). A
    // fixed number of steps, each drawn: the slide lasts the same on every machine.
    constexpr int etapes = 24;
    forms::PictureBox& nouvelle = Page(page);
    forms::PictureBox& ancienne = Page(precedente);
    if (page != precedente && m_animationActive && Visible()) {
        const bool avance = page >= precedente;
        forms::PictureBox& mobile = avance ? nouvelle : ancienne;
        // Starting positions are remembered and each step is computed from them, so rounding does
        // not build up and the controls return exactly to their place.
        QList<QPair<forms::Control*, double>> avecElle;
        if (avance) {
            // The page comes to the front first and its controls after it; in the other order the
            // page would cover them.
            mobile.ZOrder(0);
            for (forms::Control* c : m_cadre.controlesPage(page)) {
                avecElle << qMakePair(c, c->Left());
                c->ZOrder(0);
            }
        } else {
            nouvelle.ZOrder(1);
        }
        // Form_Unload clears m_animationActive, so a window closed during DoEvents ends the loop
        // before another control is moved.
        for (int i = 1; i < etapes && m_animationActive; ++i) {
            // Going forward the offset shrinks from 23/24 of the page width to 1/24; going back it
            // grows from 1/24 to 23/24. The exact final position is set after the loop.
            const double decalage = dialogs::CadreAssistant::PageLargeur * (avance ? etapes - i : i) / etapes;
            mobile.Move(dialogs::CadreAssistant::PageGauche + decalage, dialogs::CadreAssistant::PageHaut,
                dialogs::CadreAssistant::PageLargeur, dialogs::CadreAssistant::PageHauteur);
            for (const auto& [c, gauche] : avecElle) c->Left(gauche + decalage);
            core::ecran().DoEvents();
        }
        if (!Loaded()) return;
        for (const auto& [c, gauche] : avecElle) c->Left(gauche);
    }
    // The window may have been closed while the events ran.
    if (!Loaded()) return;
    dialogs::CadreAssistant::replace(nouvelle);
    if (page != precedente) {
        ancienne.Visible(false);
        dialogs::CadreAssistant::replace(ancienne);
    }
    nouvelle.Visible(true);
    // The grid's editor stays over its page.
    if (page == 0) Saisie1.ZOrder(0);
}

void frmClotM::Bouton_Click(int Index)
{
    try {
        // Clicks also come from the keys and from Form_QueryUnload, so a disabled button is
        // refused here as well.
        if (!Bouton(Index).Enabled()) return;
        switch (Index) {
        case BoutonQuitter:
            // m_pages chooses between three answers: ask the running archive to stop, close at
            // once, or fall through to the question below.
            switch (m_pages.annule(m_enTraitement)) {
            case closing::PagesAssistant::Annulation::Interruption:
                // "Annuler" while the archive is made: asked at its next step.
                m_interruption = true;
                return;
            case closing::PagesAssistant::Annulation::Fermeture:
                forms::Unload(*this);
                return;
            case closing::PagesAssistant::Annulation::Confirmation:
                break;
            }
            if (core::MsgBoite(QStringLiteral("?#Etes-vous sûr de vouloir quitter l'assistant de clôture mensuelle ?"), Caption(),
                    QStringLiteral("&Oui;&Non"))
                == 1)
                forms::Unload(*this);
            return;
        case BoutonPrecedent:
            if (m_pages.recule()) AffichePage(m_pages.courante());
            return;
        case BoutonSuivant: {
            if (!m_pages.suivantPermis()) return;
            // The button took the focus. Giving it back to the last control used leaves the user
            // there if a check refuses.
            if (m_dernierControle) core::DonneFocus(*m_dernierControle);
            // A cell being typed in is validated first.
            if (m_grille && forms::Screen::ActiveControl() == &Saisie1 && !m_grille->TraitementLostFocus()) return;
            // The run starts from the month field: a grid left by a run with anomalies, or
            // another month, is loaded again first.
            const QString mois = Saisie(ChampMois).Text().trimmed();
            const QString refus = ControleMoisCloture(mois);
            if (!refus.isEmpty()) {
                QString t = refus;
                core::MsgErreurSaisie(Saisie(ChampMois), t);
                return;
            }
            if (closing::RechargeAvantCloture(mois, m_grilleActive, m_moisCharge)) ChargeJournauxACloturer();
            if (!ConfirmeCloture()) return;
            LanceCloture(Saisie(ChampSortie).Text().trimmed().toUpper());
            // A run that was not carried out or that left anomalies keeps the wizard on page 0,
            // with the report to read.
            if (!m_clotureEffectuee) return;
            // The order matters: InitArchivage fills m_archivage, its path goes into the field,
            // and SuiteApresCloture then decides from it which period to propose and whether the
            // wizard ends here for lack of anything to archive.
            InitArchivage();
            Saisie(ChampUnite).Text(m_archivage.chemin);
            const closing::SuiteCloture suite = closing::SuiteApresCloture(m_archivage, Saisie(ChampPeriode).Text());
            // The period is replaced only when a new one is given; otherwise the field keeps its
            // text.
            if (suite.periode) Saisie(ChampPeriode).Text(*suite.periode);
            if (suite.fin) {
                core::MsgBoite(MessageAucunArchivage, Caption());
                forms::Unload(*this);
                return;
            }
            m_pages.avance();
            AffichePage(m_pages.courante());
            return;
        }
        case BoutonTerminer:
            if (!m_pages.terminerPermis()) return;
            if (core::MsgBoite(QStringLiteral("?#Confirmez-vous le lancement de l'archivage des données?"), Caption(),
                    QStringLiteral("+&Oui;-&Non"))
                != 1)
                return;
            Bouton(BoutonPrecedent).Enabled(false);
            Bouton(BoutonSuivant).Enabled(false);
            // Puts the wizard into its processing state before the page is shown, because
            // AffichePage sets the buttons again from m_pages.
            m_pages.lanceTraitement();
            AffichePage(m_pages.courante());
            if (!Loaded()) return;
            if (TraiterArchivage()) {
                forms::Unload(*this);
                return;
            }
            // A failed or interrupted archive leaves the processing state, and the page given back
            // by m_pages is shown so that the user can try again or quit.
            m_pages.rendTraitement();
            AffichePage(m_pages.courante());
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        // An error can strike while the hourglass is showing, so the pointer is restored before
        // the message.
        forms::Screen::MousePointer(forms::vbDefault);
        piege(QStringLiteral(" (BC)"));
    }
}

// ---------------------------------------------------------------- the closing

void frmClotM::ChargeJournauxACloturer()
{
    if (!m_grille) return;
    m_grille->MajEcran(0);
    // Stays false until a first row is written, so an empty month or a month without journals
    // leaves the grid disabled.
    m_grilleActive = false;
    const QString mois = Saisie(ChampMois).Text().trimmed();
    m_journaux = mois.isEmpty() ? QList<LigneJournal>() : closing::ChargeJournauxACloturer(vb::Variant(mois));
    // Recorded even when nothing was found. For that reason Saisie_Sortie also looks at
    // m_grilleActive before it skips a reload.
    m_moisCharge = mois;
    m_grille->EffaceDonnee(0, std::nullopt, true);
    int n = 0;
    for (const LigneJournal& j : m_journaux) {
        // Journals beyond the grid's capacity are not shown, and lignes() applies the same limit,
        // so they are not closed unseen either.
        if (++n > m_grille->Maxligne()) break;
        m_grille->DonneeL(n, JOU, j.code);
        m_grille->DonneeL(n, DESJOU, j.nom);
        m_grille->DonneeL(n, DERNCLOT, core::EstVide(j.dernMoisClot) ? vb::Variant(QString()) : j.dernMoisClot);
        // The month becomes its last day: "02/24" is read as 01/02/24 and stored as 29/02/24. The
        // column shows it again as a month.
        m_grille->DonneeL(n, MOISCLOT, vb::Variant(core::FinDeMois(core::DateSiecle(vb::Variant(QString(QStringLiteral("01/") + j.moisClot))))));
        m_grilleActive = true;
    }
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    if (m_grilleActive) m_grille->MoveCellule(1, MOISCLOT);
    activeGrille();
}

void frmClotM::activeGrille()
{
    Picture1.Enabled(m_grilleActive);
    Saisie1.Enabled(m_grilleActive);
    VScroll1.Enabled(m_grilleActive);
}

// Row n of the grid is entry n - 1 of m_journaux, so the rows must keep the order in which they
// were loaded. Only the closing month is taken from the grid, where the user may have changed it;
// the rest comes from the loaded list. A cleared month comes out empty.
QList<LigneJournal> frmClotM::lignes() const
{
    QList<LigneJournal> l;
    if (!m_grille) return l;
    for (int n = 1; n <= m_journaux.size() && n <= m_grille->Maxligne(); ++n) {
        LigneJournal j = m_journaux.at(n - 1);
        j.moisClot = core::MmAa(m_grille->DonneeL(n, MOISCLOT));
        l << j;
    }
    return l;
}

bool frmClotM::ConfirmeCloture()
{
    // One journal with a month is enough to go on. Rows without a month are allowed and do not
    // count.
    bool unMois = false;
    for (const LigneJournal& l : lignes())
        unMois = unMois || !l.moisClot.isEmpty();
    if (!unMois) {
        core::MsgBoite(MessageAucunJournalDefini, QStringLiteral("Validation"));
        if (m_dernierControle) core::DonneFocus(*m_dernierControle);
        return false;
    }
    // The report settings are checked before the question, so a confirmed closing does not start
    // without a usable set.
    if (!session::VerifParametrageEdition(
            EditionCloture, ParametragesListe(lstParam), lstParam.ListIndex())) {
        core::DonneFocus(lstParam);
        return false;
    }
    return core::MsgBoite(QuestionCloture(CocheSimulation(0).Valeur() == 1), QStringLiteral("Clôture mensuelle"),
               QStringLiteral("&Oui;+-&Non"))
        == 1;
}

void frmClotM::LanceCloture(const QString& sortie)
{
    // Cleared first, so that an error or an abandoned run cannot leave the success of an earlier
    // one behind.
    m_clotureEffectuee = false;
    const int parametrage = ParametrageChoisi(lstParam);
    // The job works on a copy of the rows taken now, so reloading the grid afterwards does not
    // affect it.
    ImpressionCloture job(lignes(), CocheSimulation(0).Valeur() == 1);
    job.Lance(parametrage, sortie);
    const Bilan& b = job.bilan();
    // Success needs all three: the run took place, no block was printed and the outcome is
    // complete. The journals are then loaded again to show their new state. If the run did not
    // take place, the grid keeps the months entered.
    if (job.execute() && job.aucunBlocImprime() && b.complet()) {
        core::MsgBoite(MessageClotureTerminee, Caption());
        m_clotureEffectuee = true;
        ChargeJournauxACloturer();
    } else if (job.execute()) {
        // The report is the account of the run; the next run loads the grid again.
        m_grilleActive = false;
    }
    forms::Screen::MousePointer(forms::vbDefault);
    // Set after the run and any reload, so the list of held journals is the last thing written to
    // the status bar. Otherwise the bar is cleared.
    core::AfficheStatut(job.execute() && !b.tenus.isEmpty() ? statutTenus(b.tenus) : QString());
}

// ---------------------------------------------------------------- the archive

void frmClotM::InitArchivage()
{
    m_archivage = closing::InitArchivage();
}

bool frmClotM::TraiterArchivage()
{
    try {
        const QString chemin = Saisie(ChampUnite).Text().trimmed();
        // The window passes itself as the receiver of progress: SetProgress opens the work,
        // DoProgress is called at its steps and FinProgress ends it.
        return closing::TraiterArchivage(m_archivage, Saisie(ChampPeriode).Text(), chemin, *this, Caption());
    } catch (const vb::Erreur&) {
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(forms::App::Title() + QStringLiteral(" (Archivage-CM)"))) forms::Unload(*this);
        return false;
    }
}

bool frmClotM::SetProgress(long nombre, const QString& texteTache)
{
    (void)nombre;
    // While this is true, Escape and the quit button no longer close the window; they raise
    // m_interruption, which DoProgress examines.
    m_enTraitement = true;
    m_interruption = false;
    Bouton(BoutonQuitter).Caption(QStringLiteral("&Annuler;Ech"));
    Bouton(BoutonTerminer).Enabled(false);
    if (!texteTache.isEmpty()) TexteHaut(2).Caption(texteTache + QStringLiteral(" ..."));
    Refresh();
    // The first step is made at once, so a request to stop already counts here and its answer is
    // returned to the archive.
    return DoProgress();
}

// Returns false when the user confirms the interruption and true to go on. A new task text is
// taken into account only together with a title.
bool frmClotM::DoProgress(const QString& titre, const QString& texteTache)
{
    forms::Screen::MousePointer(forms::vbHourglass);
    if (!titre.isEmpty()) {
        Titre(2).Caption(titre);
        if (!texteTache.isEmpty()) TexteHaut(2).Caption(texteTache + QStringLiteral(" ..."));
    }
    // Escape or "Annuler", pressed since the last step or still pending, asks before the archive
    // is given up.
    const bool demande = core::ToucheEnAttente(forms::vbKeyEscape, Bouton(BoutonQuitter).hWnd()) || m_interruption;
    // Cleared before the question is asked: after "Poursuivre" the same request must not come up
    // again at the next step.
    m_interruption = false;
    if (demande) {
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::MsgBoite(QStringLiteral("!#Confirmez-vous l'interruption ?"), Titre(2).Caption(),
                QStringLiteral("&Interrompre;+-&Poursuivre"))
            == 1)
            return false;
        forms::Screen::MousePointer(forms::vbHourglass);
    }
    // Lets the window redraw and receive clicks. A click on "Annuler" handled here sets
    // m_interruption, which is seen at the next call.
    core::ecran().DoEvents();
    return true;
}

void frmClotM::FinProgress()
{
    // Undoes what SetProgress set, except for "Terminer", whose state comes back with the next
    // AffichePage.
    m_enTraitement = false;
    m_interruption = false;
    Bouton(BoutonQuitter).Caption(QStringLiteral("&Quitter;Ech"));
}

void frmClotM::Saisie_Recherche(int Index)
{
    try {
        if (Index == ChampMois) {
            session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
            return;
        }
        // The periods and the locations are chosen from their lists only.
        const QStringList& liste = Index == ChampPeriode ? m_archivage.libelles : m_archivage.chemins;
        // The lists stay empty until InitArchivage has run, and then there is nothing to choose
        // from.
        if (liste.isEmpty()) return;
        const QString choix = qorcmn::PopupListBox(Saisie(Index), liste, nullptr, -1, Saisie(Index).Text());
        if (choix.isEmpty()) return;
        // This entry is not a path but opens the folder chooser. If that is cancelled or blank,
        // the path already in the field is kept.
        if (Index == ChampUnite && choix == AutreChemin) {
            const QString dossier = core::ChoixDossierWindows(this, QStringLiteral("Définissez le chemin d'archivage de vos données."));
            if (!dossier.trimmed().isEmpty()) Saisie(Index).Text(dossier.trimmed());
            return;
        }
        Saisie(Index).Text(choix);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Assistant Report (SRech)"))) forms::Unload(*this);
    }
}

// Lets the user leave through "Quitter" with a wrong entry: the field and cell checks are skipped
// when the focus has gone to that button.
bool frmClotM::quitteVersQuitter() const
{
    return forms::Screen::ActiveControl() == &Bouton(BoutonQuitter);
}

// Common end of several error handlers. The suffix tells which one caught the error, and the
// window is unloaded only if GereErreur asks for it; the result says whether it was.
bool frmClotM::piege(const QString& suffixe)
{
    if (!core::GereErreur(Caption() + suffixe)) return false;
    forms::Unload(*this);
    return true;
}

void frmClotM::Saisie_Sortie(int Index)
{
    if (quitteVersQuitter()) return;
    try {
        qorctl::StdSais& s = Saisie(Index);
        m_dernierControle = &s;
        // Every field left is remembered above, but only the month on page 0 has checks and a grid
        // to refresh.
        if (Index != ChampMois || m_pages.courante() != 0) return;
        if (s.Text().trimmed().isEmpty()) {
            QString t = MessageMoisVide;
            s.Text(m_moisPrecedent);
            core::MsgErreurSaisie(s, t);
            return;
        }
        if (qorctl::ErreurSaisie()) {
            QString t;
            s.Text(m_moisPrecedent);
            core::MsgErreurSaisie(s, t);
            return;
        }
        const QString mois = s.Text().trimmed();
        QString refus = ControleMoisCloture(mois);
        if (refus.isEmpty()) {
            // Leaving the field without changing the month must not reload the grid, or the months
            // typed in its rows would be lost.
            if (mois == m_moisCharge && m_grilleActive) return;
            ChargeJournauxACloturer();
            if (m_grilleActive) {
                // The fallback month advances only once a month has produced journals, so a
                // refusal goes back to one that worked.
                m_moisPrecedent = mois;
                return;
            }
            refus = MessageAucunJournalTrouve;
        }
        // Say 03/24 worked and 05/24 has no journal: the field returns to 03/24, but the grid is
        // inactive and m_moisCharge holds 05/24. The next exit from the field therefore loads
        // 03/24 again.
        s.Text(m_moisPrecedent);
        core::MsgErreurSaisie(s, refus);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"));
    }
}

void frmClotM::lstParam_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // At the top of the list, or with nothing selected (-1), the up arrow goes to the output
    // field. At the bottom, the down arrow goes to the grid's editor, provided a row was loaded.
    // Inside the list the arrows keep their usual effect.
    if (KeyCode == forms::vbKeyUp && lstParam.ListIndex() <= 0) {
        KeyCode = 0;
        core::DonneFocus(Saisie(ChampSortie));
    } else if (KeyCode == forms::vbKeyDown && lstParam.ListIndex() >= lstParam.ListCount() - 1) {
        KeyCode = 0;
        if (Saisie1.Enabled()) core::DonneFocus(Saisie1);
    } else if (KeyCode == forms::vbKeyReturn) {
        KeyCode = forms::vbKeyF2;
    }
}

// ---------------------------------------------------------------- keys and unloading

void frmClotM::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        forms::Control* actif = forms::Screen::ActiveControl();
        // The grid's editor moves between cells with the arrows and Enter; the entry fields keep
        // their arrows.
        const bool dansGrille = actif == &Saisie1;
        const bool dansChamp = dansGrille || dynamic_cast<qorctl::StdSais*>(actif) != nullptr;
        const int touche = KeyCode;
        // Tested before the other keys: during the archive Escape only records the request, and
        // DoProgress asks the question at its next step.
        if (m_enTraitement && touche == forms::vbKeyEscape) {
            KeyCode = 0;
            m_interruption = true;
            return;
        }
        // Page Down goes back and Page Up goes forward. The left and right arrows do the same,
        // except in an entry field or in the grid, where they move the cursor.
        if (Shift == 0 && (touche == forms::vbKeyPageDown || (touche == forms::vbKeyLeft && !dansChamp))) {
            KeyCode = 0;
            core::SimuleClic(Bouton(BoutonPrecedent));
            return;
        }
        if (Shift == 0
            && ((touche == forms::vbKeyReturn && !dansGrille) || touche == forms::vbKeyPageUp
                || (touche == forms::vbKeyRight && !dansChamp))) {
            KeyCode = 0;
            // On the last page the key is consumed without effect, so Enter cannot start the
            // archive by accident; F2 does that.
            if (m_pages.courante() != DernierePage) core::SimuleClic(Bouton(BoutonSuivant));
            return;
        }
        if (Shift == 0 && touche == forms::vbKeyF2) {
            KeyCode = 0;
            if (m_pages.courante() == DernierePage) core::SimuleClic(Bouton(BoutonTerminer));
            return;
        }
        // Stopped here so that the general key handling of GereTouches does not receive F12 in
        // this window.
        if (touche == forms::vbKeyF12) {
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void frmClotM::Form_KeyPress(int& KeyAscii)
{
    // Escape has already been dealt with as a key press in Form_KeyDown, so its character goes no
    // further.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmClotM::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload made by the program goes through. Closing by another way, such as the title bar,
    // is cancelled and turned into a click on "Quitter", so the same question or interruption
    // applies. That click calls Unload in its turn, which then passes this test.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    if (Bouton(BoutonQuitter).Enabled()) Bouton_Click(BoutonQuitter);
}

void frmClotM::Form_Unload(int&)
{
    // Stops a page slide that is still looping further up the call stack.
    m_animationActive = false;
    // The grid's layout is stored while the grid still exists; it is released just below.
    if (m_grille) m_grille->StockerParametrage(false);
    // Released only if this window holds it, and the flag is cleared at once so that it is not
    // given back twice.
    if (m_optionTenue) session::LibereOption(OptionClotureMensuelle);
    m_optionTenue = false;
    // The grid goes before the screen it points to. The callbacks that may still arrive test
    // m_grille for null.
    m_grille.reset();
    m_ecran.reset();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------- the grid

bool frmClotM::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // Describes each column the grid asks for by its identifier. MOISCLOT alone can be edited; the
    // other three are protected. An unknown identifier returns false and leaves the column
    // untouched.
    const struct
    {
        const char* id;
        int numero;
        const char* titre;
        const char* court;
        int largeur, type;
        const char* formatAff;
        const char* format;
        const char* param;
        int style;
    } colonnes[] = {
        { "JOU", 1, "Journal", "J.", 47, 0, "", "", "A5@CODE Car=M", kStyleProtege },
        { "DESJOU", 2, "Désignation journal", "désignation", 136, 0, "", "30", "", kStyleProtege },
        { "DERNCLOT", 3, "Dernière Clôture", "Clôt au", 88, 2, "mm/yy", "MA;F", "", kStyleProtege },
        { "MOISCLOT", 4, "Clôturer jusqu'au", "Clôture", 88, 2, "mm/yy", "MA;R;F", "", kStyleEditable },
    };
    for (const auto& d : colonnes) {
        if (identifiant != QLatin1String(d.id)) continue;
        c.Identifiant = identifiant;
        c.Numero = d.numero;
        c.TitreLong = QString::fromUtf8(d.titre);
        c.TitreCourt = QString::fromUtf8(d.court);
        c.Largeur = d.largeur;
        c.TypeSaisie(d.type);
        c.FormatAff = QString::fromLatin1(d.formatAff);
        c.Format = QString::fromLatin1(d.format);
        c.Param = QString::fromLatin1(d.param);
        c.Style = d.style;
        c.CouleurInv = identifiant == DESJOU ? forms::couleurs::vbButtonFace : qorctl::Eclaircir(forms::couleurs::vbButtonFace);
        return true;
    }
    return false;
}

void frmClotM::LigneGotFocus(const QString& nomScroll)
{
    try {
        if (nomScroll != kNomGrille || !m_grille) return;
        // A journal closed through the end of year N has nothing left to close in it.
        const QString dern = core::MmAa(m_grille->Donnee(DERNCLOT));
        // Compared as month and year, so the day plays no part: with year N ending 31/12/24, a
        // journal last closed at 12/24 has its month cleared. It then comes out of lignes()
        // without a month.
        const bool closFinN = !dern.isEmpty() && dern == core::MmAa(core::dossier().DateFinN);
        if (closFinN) m_grille->Donnee(MOISCLOT, vb::Variant(QString()));
        // The style belongs to the column, not to the row, so it must be set on every row entered;
        // otherwise a closed journal would leave the column protected for the next one.
        m_grille->LetColStyle(MOISCLOT, closFinN ? kStyleProtege : kStyleEditable, QStringLiteral("Style"));
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (LigneGF)"));
        if (m_grille) m_grille->ErrScroll(-1);
        forms::Unload(*this);
    }
}

bool frmClotM::LigneLostFocus(const QString&)
{
    core::AfficheStatut(QString());
    return true;
}

void frmClotM::CelluleGotFocus(const QString& nomScroll)
{
    if (nomScroll != kNomGrille || !m_grille) return;
    core::AfficheStatut(m_grille->CurLig() > 1 ? QStringLiteral("Ctrl+L:Copie ligne Précédente") : QString());
    if (m_copie)
        m_copie = false;
    else
        m_valeurCellule = texteSansBlancs(m_grille->Donnee(m_grille->Curcol()));
}

// Returns -1 to let the cell be left and 0 to keep the user in it after a message. Columns other
// than the closing month are accepted once the entry itself is valid.
int frmClotM::CelluleLostFocus(const QString& nomScroll)
{
    try {
        if (nomScroll != kNomGrille || !m_grille) return -1;
        if (quitteVersQuitter()) return -1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), QStringLiteral("Erreur saisie"));
            return 0;
        }
        if (m_grille->Curcol() != MOISCLOT) return -1;
        const QString mois = core::MmAa(m_grille->Donnee(MOISCLOT));
        // An empty month is accepted: it leaves the journal out of the run.
        if (mois.isEmpty()) return -1;
        const int ligne = m_grille->CurLig();
        // The last closed month comes from the loaded list, row n being entry n - 1. A row outside
        // the list is checked with Null, as having no earlier closing.
        const vb::Variant dern = ligne >= 1 && ligne <= m_journaux.size() ? m_journaux.at(ligne - 1).dernMoisClot : vb::Variant(vb::Null);
        const QString refus = ControleMoisJournal(dern, mois);
        if (refus.isEmpty()) return -1;
        core::MsgBoite(refus, QStringLiteral("Erreur saisie"));
        return 0;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellLF)"));
        if (m_grille) m_grille->ErrScroll(-1);
        forms::Unload(*this);
        return 0;
    }
}

void frmClotM::retourentete2(const QString& nomScroll)
{
    if (nomScroll != kNomGrille) return;
    // Form_Load hides the box, so leaving the grid upwards leads to the month field.
    if (CocheSimulation(0).Visible())
        core::DonneFocus(CocheSimulation(0));
    else if (Saisie(ChampMois).Visible())
        core::DonneFocus(Saisie(ChampMois));
}

// ---------------------------------------------------------------- opening

namespace {

    void ouvre(const QString& mois, bool modal)
    {
        // One monthly closing at a time in the company: a refusal is told and nothing opens.
        if (!session::VerifAccesPoste(OptionClotureMensuelle, MotifsClotureMensuelle)) return;
        frmClotM& f = forms::Nouvelle<frmClotM>();
        // Set before loading, because Form_Load reads the requested month; blank means the default
        // month.
        f.moisDemande = mois;
        // Taken before loading too, so that Form_Unload gives the option back even if the load
        // fails and closes the window.
        f.TientOption();
        forms::Load(f);
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, modal ? core::ModeModal : 0);
    }

} // namespace

// Makes the wizard available in two ways: by name, with the month as an optional first argument
// and never modal, or through a ClotureMensuelle object that carries the month, modal if the
// caller asks for it. Both end in the same function, so the access check applies to each.
void enregistreFrmClotM()
{
    session::EnregistreOuvreur(QStringLiteral("frmClotM"), [](const QVariantList& arguments) {
        ouvre(arguments.isEmpty() ? QString() : arguments.first().toString(), false);
    });
    core::enregistreFenetre(QStringLiteral("frmClotM"), [](core::LogiqueFenetre& logique, core::ModeOuverture mode) {
        auto* cloture = dynamic_cast<session::ClotureMensuelle*>(&logique);
        ouvre(cloture ? cloture->mois : QString(), mode == core::OuvertureModale);
        return true;
    });
}

} // namespace closing
