/*
 * Drives a four-page window (0 introduction, 1 bases and copy, 2 detailed options, 3 run report)
 * that collects reorganisation options and runs LanceReorganisation with the window itself as
 * progress screen. Openers registered at the end load the form, prepare it through Reorganisation
 * or ReorganisationComplete, and show it; Lancer then confirms, switches to page 3 and treats the
 * open company or loops over the whole list. The shared state of etatReorganisation() carries the
 * outcome, the running mark and the journal, whose lines are fed into the report box from
 * Form_Load until Form_Unload. Form_Load also forces SansTransaction on, and Form_Unload puts the
 * earlier value back.
 */
#include "maintenance/fenetres/frmutireorg.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/miseajour.h"

namespace maintenance {

namespace {

    const QString kTitre = QStringLiteral("Utilitaire de réorganisation de bases de données");
    constexpr int OptionReorganisation = 119;
    constexpr int Gauche = 120, Haut = 960, Largeur = 7800;
    constexpr int HauteurTitre = 840;
    // Colours carry red in the low byte and blue in the high one: 14054755 is 0xD67563, so blue
    // 0xD6, green 0x75, red 0x63. By the same order 0x800000 is a dark blue, not a red.
    constexpr long BleuPage = 14054755; // RGB 99, 117, 214
    constexpr long Marine = 0x800000;

    // Returns a reference to the process-wide slot, so that the same function serves both to read
    // the installed pointer and to assign it.
    ServicesReorganisation*& servicesInstalles()
    {
        return core::processus().crochet<ServicesReorganisation*>();
    }

    // The default object is built at the first call and kept for the whole process; it answers as
    // long as the slot holds null.
    ServicesReorganisation& services()
    {
        static ServicesReorganisation defaut;
        return servicesInstalles() ? *servicesInstalles() : defaut;
    }

} // namespace

// Only the pointer is kept: the caller retains ownership and must keep the object alive while it
// is installed. Passing null brings back the default services.
void installeServicesReorganisation(ServicesReorganisation* s)
{
    servicesInstalles() = s;
}

frmUtiReorg::frmUtiReorg()
    : Form(QStringLiteral("frmUtiReorg"))
{
    // One handler serves the whole button array and receives the index. The elements are created
    // later, in Construit, so the handlers look them up when the click comes and not here.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Page 1 is declared as skipped, which is why AffichePage asks the page object where it ended
    // up instead of relying on the number it requested.
    m_pages.Saute = [](int page) { return page == 1; };
    BoutonNew.Click = [this] { BoutonNew_Click(); };
    VisuRapport.Click = [this] { VisuRapport_Click(); };
    // Advanced mode opens the way to page 2 through "Détails" and carries the extended check
    // along: ticking sets it, unticking clears it, even if the user had changed it on page 2
    // meanwhile.
    chAvancee.Click = [this] {
        const bool coche = chAvancee.Valeur() == 1;
        Bouton(BoutonDetails).Enabled(coche);
        Coche(CocheEtendu).Valeur(coche ? 1 : 0);
    };
    Image1.DblClick = [this] { AppliqueStyle(m_style == 0 ? 1 : 0); };
    // The model base and the line by line option have a meaning only when records are copied.
    // Form_Load disables these same four controls for the initial state, so both lists must stay
    // alike.
    chCopie.Click = [this] {
        const bool coche = chCopie.Valeur() == 1;
        for (forms::Control* c : { static_cast<forms::Control*>(&Texte(1)), static_cast<forms::Control*>(&Saisie(1)),
                 static_cast<forms::Control*>(&chLigneALigne), static_cast<forms::Control*>(&lblLigneALigne) })
            c->Enabled(coche);
    };
}

// Creates the elements of the control arrays and lays out the pages one over the other in the same
// area below the title; page() later decides which group shows. An array element must be created
// here before other methods index it.
void frmUtiReorg::Construit()
{
    Caption(kTitre);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    // The title picture spans the client area, the buttons sit 120 twips above its bottom.
    TailleClient(8160, 5840);
    Image1.Move(0, 0, 8160, HauteurTitre);
    LabelLiasse.Caption(QStringLiteral("REORGANISATION"));
    LabelLiasse.FontBold(true);
    LabelLiasse.Move(120, 240, 7800, 360);
    Picture3.Move(Gauche, Haut, Largeur, 720);
    Picture3.Visible(false);
    Label2.Move(Gauche + 120, Haut + 60, Largeur - 240, 255);
    Label2.Visible(false);
    FullProgress.Move(Gauche + 120, Haut + 360, Largeur - 240, 240);
    FullProgress.Visible(false);

    Text1.WordWrap(true);
    Text1.Move(Gauche + 240, Haut + 240, Largeur - 480, 2400);
    chAvancee.Caption(QStringLiteral("Réorganisation avancée"));
    chAvancee.Move(Gauche + 240, Haut + 3000, 4000, 300);
    imgDecors.Move(Gauche + Largeur - 2040, Haut + 2760, 1800, 1200);

    // Index 0 is the base to analyse and index 1 the model base. Rows are 480 twips apart, so the
    // labels stand at 1200 and 1680, with the inputs 40 twips higher to line up with the text.
    for (int i = 0; i < 2; ++i) {
        qorctl::StdLabel& t = Texte.cree(i);
        t.Caption(i == 0 ? QStringLiteral("Base à analyser :") : QStringLiteral("Base modèle :"));
        t.Move(Gauche + 240, Haut + 240 + i * 480, 1800, 255);
        Saisie.cree(i).Move(Gauche + 2160, Haut + 200 + i * 480, 5000, 315);
    }
    chCopie.Caption(QStringLiteral("Copie des enregistrements"));
    chCopie.Move(Gauche + 240, Haut + 1320, 4000, 300);
    chLigneALigne.Caption(QStringLiteral("Copie ligne à ligne"));
    chLigneALigne.Move(Gauche + 240, Haut + 1800, 4000, 300);
    lblLigneALigne.WordWrap(true);
    lblLigneALigne.Caption(QStringLiteral("La copie des enregistrements ligne à ligne permet de recopier les enregistrements un par un. "
                                          "Cette option ralentit la copie, mais permet souvent de trouver l'origine des problèmes de bases "
                                          "cassées."));
    lblLigneALigne.Move(Gauche + 240, Haut + 2160, Largeur - 480, 720);

    // The position in this list is the index of the box, so the order must follow the Coche...
    // constants used by Form_Load and Options. The same index links each box to its explanation in
    // Texte1.
    const char* const legendes[] = { "Vérifications primaires", "Réparation / Compactage", "Compactage", "Mode sécurisé", "Contrôle étendu",
        "Traitement exhaustif" };
    for (int i = 0; i < 6; ++i) {
        qorctl::StdCoche& c = Coche.cree(i);
        c.Caption(QString::fromUtf8(legendes[i]));
        c.Move(Gauche + 240, Haut + 120 + i * 660, 2700, 300);
        qorctl::StdLabel& t = Texte1.cree(i);
        t.WordWrap(true);
        t.Move(Gauche + 3000, Haut + 120 + i * 660, Largeur - 3240, 600);
    }

    SaisieAnalyse.MultiLine(true);
    SaisieAnalyse.Locked(true);
    SaisieAnalyse.FontName(QStringLiteral("Courier New"));
    SaisieAnalyse.FontSize(7);
    SaisieAnalyse.Move(Gauche + 120, Haut + 120, Largeur - 240, 2880);
    TypeAvancement.Move(Gauche + 120, Haut + 3060, Largeur - 240, 255);
    Avancement.Move(Gauche + 120, Haut + 3330, Largeur - 240, 255);
    Progress.Move(Gauche + 120, Haut + 3630, Largeur - 240, 240);
    VisuRapport.Caption(QStringLiteral("Rapport"));
    VisuRapport.ToolTipText(QStringLiteral("Visualiser le journal de réorganisation comme fichier texte"));
    VisuRapport.Move(Gauche + 120, Haut + 3900, 1500, 300);
    BoutonNew.Caption(QStringLiteral("Lancer une nouvelle analyse"));
    BoutonNew.Move(Gauche + 1740, Haut + 3900, 3000, 300);

    const char* const boutons[] = { "&Quitter;Ech", "&Précédent", "&Détails;F3", "&Lancer;F2", "&Aperçu" };
    // The order follows the Bouton... constants. With a step of 1560 and a width of 1440 the
    // buttons are 120 twips apart: the first starts at 120, the last at 6360 and ends at 7800.
    for (int i = 0; i < 5; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(boutons[i]));
        b.Move(120 + i * 1560, 5300, 1440, 420);
    }
    Bouton(BoutonApercu).Visible(false);
}

// Single source for which controls belong to which page; showing, hiding and the downward shift in
// Lancer rely on it. A control added to a page must be listed here or it stays visible on the
// others. Numbers other than 0, 1 and 2 give the report page.
QList<forms::Control*> frmUtiReorg::page(int p)
{
    switch (p) {
    case 0:
        return { &Text1, &chAvancee, &imgDecors };
    case 1:
        return { &Texte(0), &Texte(1), &Saisie(0), &Saisie(1), &chCopie, &chLigneALigne, &lblLigneALigne };
    case 2: {
        QList<forms::Control*> l;
        for (int i = 0; i < 6; ++i)
            l << &Coche(i) << &Texte1(i);
        return l;
    }
    default:
        return { &SaisieAnalyse, &TypeAvancement, &Avancement, &Progress, &VisuRapport, &BoutonNew };
    }
}

void frmUtiReorg::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // The previous value is kept before being overwritten, because Form_Unload restores it for
        // the rest of the application.
        m_sansTransaction = core::base().SansTransaction;
        core::base().SansTransaction = true;
        // "Lancer" stays off until Reorganisation or ReorganisationComplete has finished preparing
        // the window.
        for (int b : { BoutonPrecedent, BoutonDetails, BoutonLancer })
            Bouton(b).Enabled(false);
        // The loop counts on these constants being consecutive; the extended and exhaustive boxes
        // lie beyond the range and are left alone.
        for (int i = CochePrimaires; i <= CocheSecurise; ++i)
            Coche(i).Valeur(1);
        Text1.Caption(QStringLiteral("L'utilitaire de réorganisation de bases de données vous permet de réparer, compacter, mais aussi "
                                     "d'analyser vos bases de données. \n\nCliquez sur 'Lancer' pour effectuer une réorganisation "
                                     "simple. \n\nSi vous souhaitez une réorganisation plus poussée, cochez 'Réorganisation avancée', "
                                     "vous aurez ainsi accès à toutes les options de la réorganisation, grâce au bouton 'Détails'."));
        Texte1(CochePrimaires).Caption(QStringLiteral("Ouverture de la base et lecture des enregistrements"));
        Texte1(CocheReparation)
            .Caption(QStringLiteral("Réparation : Restructuration des fichiers .mdb altérés, corrompus ou contenant des données erronnées.\n"
                                    "Compactage : Suppression des espaces vides correspondant aux éléments supprimés. Cette option permet "
                                    "de réduire la taille de la base de données."));
        Texte1(CocheSecurise).Caption(TexteSecurise());
        Texte1(CocheEtendu)
            .Caption(QStringLiteral("En complément de la base de données principale, vérifie également les bases de données système (codes "
                                    "postaux, paramétrages ...)"));
        Texte1(CocheExhaustif)
            .Caption(QStringLiteral("Vérification intégrale de la conformité de chaque champ de la base. Selon la taille de votre base de "
                                    "données, la durée de ce traitement peut être relativement longue."));
        for (forms::Control* c : { static_cast<forms::Control*>(&Texte(1)), static_cast<forms::Control*>(&Saisie(1)),
                 static_cast<forms::Control*>(&chLigneALigne), static_cast<forms::Control*>(&lblLigneALigne) })
            c->Enabled(false);
        TypeAvancement.Caption(QStringLiteral("Préparation ..."));
        Avancement.Caption(QStringLiteral("Préparation ..."));
        VisuRapport.Visible(false);
        BoutonNew.Visible(false);
        HelpContextID(6080);
        // The journal calls back for each line, and the text is appended with a line end. The
        // lambda holds this window, so it must be removed before the window goes, which
        // Form_Unload does.
        etatReorganisation().journal.surLigne = [this](const QString& ligne) {
            SaisieAnalyse.Text(SaisieAnalyse.Text() + ligne + QStringLiteral("\r\n"));
        };
        // The page counter goes back to its start before the style is applied, since fondDePage
        // chooses colours and the decoration from the current page.
        m_pages.recommence();
        for (int p = 1; p < 4; ++p)
            for (forms::Control* c : page(p))
                c->Visible(false);
        AppliqueStyle(0);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// GetTailleDossier returns the figure and fills in the unit by reference, so it must run before
// the sentence is built. The figure is doubled for the space announced: 350 gives 700, in the same
// unit.
QString frmUtiReorg::TexteSecurise() const
{
    QString unite;
    const qint64 taille = GetTailleDossier(unite).toLongLong();
    return QStringLiteral("Une copie de sécurité de la base sera effectuée avant de lancer le traitement. (nécessite %1 %2 sur votre disque dur.)")
        .arg(2 * taille)
        .arg(unite);
}

// Reads the shared state and not a member, so the answer outlives the window. Reorganisation
// resets it to false before each opening.
bool frmUtiReorg::Traite() const
{
    return etatReorganisation().traite;
}

// Prepares and opens the window for the current company. True means only that the window was
// opened, not that a run took place: Traite tells that. False means that the right was refused or
// the user declined, and the form is then already unloaded.
bool frmUtiReorg::Reorganisation(bool ForceTest, bool FlagIcone, bool FlagVerifRelation)
{
    (void)FlagIcone;
    m_tous = false;
    m_verifRelation = FlagVerifRelation;
    etatReorganisation().traite = false;
    forms::Load(*this);
    // On success the option is held until LibereOption: after a declined confirmation, at the end
    // of LanceUne, or at unloading.
    if (!session::VerifDroit(OptionReorganisation, session::MotifTout)) {
        forms::Unload(*this);
        return false;
    }
    for (int i = CochePrimaires; i <= CocheSecurise; ++i)
        Coche(i).Valeur(1);
    m_forceTest = ForceTest;
    // A forced run skips the warning, ticks the boxes and locks them, so the user can start it but
    // not lighten it.
    if (ForceTest) {
        Coche(CocheEtendu).Valeur(1);
        Coche(CocheExhaustif).Valeur(1);
        chAvancee.Valeur(1);
        for (int i = 0; i < 6; ++i)
            Coche(i).Enabled(false);
        chAvancee.Enabled(false);
        core::dossier().EtatDossier = 2;
    } else if (core::MsgBoite(QStringLiteral("!#Avant de procéder à la réorganisation de vos données,@il est préférable d'effectuer par mesure "
                                             "de sécurité @une sauvegarde sur un nouveau jeu de disquettes.@@Confirmez-vous la "
                                             "réorganisation ?"),
                   QStringLiteral("Réorganisation"), QStringLiteral("&Oui;+-&Non"), 6080)
        != 1) {
        // The right was granted above, so declining has to give it back before the window is
        // dropped.
        session::LibereOption(OptionReorganisation);
        forms::Unload(*this);
        return false;
    }
    // "Détails" starts off and is turned on by the click on chAvancee. In a forced run that box is
    // locked, so page 2 stays out of reach.
    Bouton(BoutonDetails).Enabled(false);
    Bouton(BoutonLancer).Enabled(true);
    core::OuvreFenetre(core::FenetrePrincipale(), *this);
    return true;
}

// Opens the same window for the whole list of companies. No right is checked here because it is
// checked company by company in ReorganiseTousDossiers, and the confirmation is left to Lancer.
void frmUtiReorg::ReorganisationComplete()
{
    forms::Load(*this);
    m_tous = true;
    LabelLiasse.Caption(QStringLiteral("Réorganiser tous les dossiers"));
    Label2.Caption(QStringLiteral("Réorganisation..."));
    Bouton(BoutonLancer).Enabled(true);
    core::OuvreFenetre(core::FenetrePrincipale(), *this);
}

// Moves to a page by hiding the controls of all four and then showing those of the page reached.
// "Lancer" is enabled again on every call, so a caller that wants it off, as Lancer does, must
// disable it afterwards.
void frmUtiReorg::AffichePage(int p)
{
    m_pages.va(p);
    p = m_pages.courante();
    Bouton(BoutonLancer).Enabled(true);
    for (int i = 0; i < 4; ++i)
        for (forms::Control* c : page(i))
            c->Visible(false);
    for (forms::Control* c : page(p))
        c->Visible(true);
    // These two belong to the report page but make sense only after a run; Lancer shows them once
    // it has finished.
    if (p == 3) {
        VisuRapport.Visible(false);
        BoutonNew.Visible(false);
    }
    // Has to come last: the loop above has just shown imgDecors on page 0, and this call hides it
    // again unless style 1 is active.
    fondDePage();
}

// Switches between the plain look (0) and the coloured one (1), toggled by a double click on the
// title picture. Text1 and chAvancee turn white in style 1 because page 0 then has a blue
// background; the other labels stay dark on white.
void frmUtiReorg::AppliqueStyle(int style)
{
    m_style = style;
    QList<qorctl::StdLabel*> libelles { &Texte(0), &Texte(1), &lblLigneALigne };
    for (int i = 0; i < 6; ++i)
        libelles << &Texte1(i);
    for (qorctl::StdLabel* l : libelles) {
        l->ForeColor(Marine);
        l->BackColor(style == 1 ? forms::couleurs::vbWhite : forms::couleurs::vbButtonFace);
    }
    Text1.ForeColor(style == 1 ? forms::couleurs::vbWhite : Marine);
    chAvancee.ForeColor(style == 1 ? forms::couleurs::vbWhite : forms::couleurs::vbButtonText);
    fondDePage();
}

void frmUtiReorg::fondDePage()
{
    // Page 0 blue and the others white in style 1; the button face in style 0.
    const long fond = m_style == 0 ? forms::couleurs::vbButtonFace
                                   : (m_pages.courante() == 0 ? BleuPage : forms::couleurs::vbWhite);
    BackColor(fond);
    Text1.BackColor(fond);
    chAvancee.BackColor(fond);
    imgDecors.Visible(m_style == 1 && m_pages.courante() == 0);
    // A new back colour clears the drawing: the title area is painted again, a gradient in
    // style 1, white in style 0.
    core::ParamDegradeFond titre;
    titre.haut = 0;
    titre.bas = HauteurTitre;
    // Two equal colours make the gradient a flat white; in style 1 the default colours of the
    // structure are kept.
    if (m_style == 0) titre.couleur1 = titre.couleur2 = forms::couleurs::vbWhite;
    core::DegradeFond(*this, titre);
}

void frmUtiReorg::Bouton_Click(int Index)
{
    switch (Index) {
    case BoutonQuitter:
        forms::Unload(*this);
        break;
    case BoutonPrecedent:
        if (!m_pages.premiere()) AffichePage(m_pages.courante() - 1);
        break;
    case BoutonDetails:
        // "Détails" goes back and forth between the introduction and the options; on the other
        // pages it does nothing.
        if (m_pages.courante() == 0)
            AffichePage(2);
        else if (m_pages.courante() == 2)
            AffichePage(0);
        break;
    case BoutonLancer:
        Lancer();
        break;
    default:
        break;
    }
}

// Takes a snapshot of the controls, so that LanceReorganisation works from values and not from the
// window's boxes.
OptionsReorganisation frmUtiReorg::Options() const
{
    OptionsReorganisation o;
    o.verificationsPrimaires = Coche(CochePrimaires).Valeur() == 1;
    o.reparation = Coche(CocheReparation).Valeur() == 1;
    o.securise = Coche(CocheSecurise).Valeur() == 1;
    o.etendu = Coche(CocheEtendu).Valeur() == 1;
    // Read from the flag and not from the box: Lancer copies the box into it for an ordinary run,
    // while a forced run keeps the value its opener has set.
    o.exhaustif = L_bFlagVersionAvancee;
    o.copie = chCopie.Valeur() == 1;
    o.ligneALigne = chLigneALigne.Valeur() == 1;
    o.baseModele = Saisie(1).Text();
    o.forceTest = m_forceTest;
    o.verifRelation = m_verifRelation;
    return o;
}

// Confirms, runs and brings the window back to a state where it can be closed. Each way out
// enables "Quitter" again, since Form_QueryUnload takes that disabled button as the sign of a run
// in progress.
void frmUtiReorg::Lancer()
{
    try {
        const int avant = m_pages.courante();
        Bouton(BoutonQuitter).Enabled(false);
        Bouton(BoutonLancer).Enabled(false);
        if (!m_forceTest) L_bFlagVersionAvancee = Coche(CocheExhaustif).Valeur() == 1;
        const QString nom = core::dossier().RaisonSocialeDossier.trimmed();
        // The name is added after an '@' only when there is one; a blank name gives simply "du
        // dossier ?". The additions belong to the second branch alone, so the question for all
        // companies is used as it stands.
        const QString question = m_tous ? QStringLiteral("?#Confirmez-vous la réorganisation de l'ensemble des dossiers ?")
                                        : QStringLiteral("?#Confirmez-vous la réorganisation du dossier") + (nom.isEmpty() ? QString() : u'@' + nom)
                + QStringLiteral(" ?");
        if (core::MsgBoite(question, QStringLiteral("Réorganisation"), QStringLiteral("&Confirmer;+-&Annuler")) != 1) {
            // Going back to the page of departure also enables "Lancer" again, through
            // AffichePage.
            AffichePage(avant);
            Bouton(BoutonQuitter).Enabled(true);
            return;
        }
        AffichePage(3);
        Bouton(BoutonDetails).Enabled(false);
        // Repeated after AffichePage(3), which has just enabled it; without this a second run
        // could be started while DoEvents handles clicks.
        Bouton(BoutonLancer).Enabled(false);
        if (m_tous) {
            // The progress of the loop above the report: the report and the buttons move below
            // it and the window grows by its height, once.
            if (!m_decale) {
                // Picture3 covers 960 to 1680 and the report box starts at 1080. Moved down by the
                // 720 twips of Picture3, the box starts at 1800, clear of the overall progress.
                QList<forms::Control*> dessous = page(3);
                for (int i = 0; i < 5; ++i)
                    dessous << &Bouton(i);
                for (forms::Control* c : dessous)
                    c->Top(c->Top() + Picture3.Height());
                Height(Height() + Picture3.Height());
                m_decale = true;
            }
            Picture3.Visible(true);
            Label2.Visible(true);
            FullProgress.Visible(true);
            ReorganiseTousDossiers();
        } else if (!LanceUne()) {
            // The run could not go on in this context: the company is open again, the window goes.
            Bouton(BoutonQuitter).Enabled(true);
            forms::Unload(*this);
            return;
        }
        VisuRapport.Visible(true);
        BoutonNew.Visible(true);
        Bouton(BoutonQuitter).Enabled(true);
        forms::Screen::MousePointer(forms::vbDefault);
    } catch (const vb::Erreur&) {
        // Enabled before the error is handled, so the user can still close the window if
        // GereErreur chooses to keep it open.
        Bouton(BoutonQuitter).Enabled(true);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Runs the engine once on the company now open, with this window as its screen, then gives back
// the right taken by the caller. False means that the engine reported a context problem; Lancer
// closes the window on it, whereas the loop over all companies goes on to the next.
bool frmUtiReorg::LanceUne()
{
    forms::Screen::MousePointer(forms::vbHourglass);
    const ResultatReorganisation r = LanceReorganisation(Options(), *this, services());
    session::LibereOption(OptionReorganisation);
    forms::Screen::MousePointer(forms::vbDefault);
    return !r.contexte;
}

// Opens each company of the data folder in turn, runs the reorganisation on it, then reopens the
// one that was current at the start.
void frmUtiReorg::ReorganiseTousDossiers()
{
    const QStringList codes = ListeDossiersSociete(core::programme().RepDonnees);
    const QString garde = core::dossier().CodeDossier;
    session::ServicesCommandes& s = session::servicesCommandes();
    const int n = static_cast<int>(codes.size());
    // With an empty list the maximum is still 1 and the loop does not run; the starting company is
    // simply closed and reopened.
    FullProgress.Max(std::max(1, n));
    for (int i = 0; i < n; ++i) {
        // Set again on each turn, before the company is closed, so the closing and reopening take
        // place with the running mark on.
        etatReorganisation().enCours = true;
        s.FermeSociete();
        core::dossier().CodeDossier = codes[i];
        // Code and folder must change together, between closing and reopening. No separator is
        // inserted after RepDonnees, so it has to end with one: "D:\Data\" and "012" give
        // "D:\Data\012\".
        core::dossier().RepDossier = core::programme().RepDonnees + codes[i] + u'\\';
        s.RouvreSociete();
        // Built after the reopening so that it shows the name of the new company. The count
        // includes the company about to be treated: the first of three shows 1 out of 3 while it
        // runs.
        Label2.Caption(QStringLiteral("Réorganisation Dossier %1 sur %2 (%3)").arg(i + 1).arg(n).arg(core::dossier().RaisonSocialeDossier));
        FullProgress.Value(i + 1);
        // A company for which the right is refused is passed over, though it still counts in the
        // progress.
        if (session::VerifDroit(OptionReorganisation, session::MotifTout)) {
            // Each company gets its own report.
            etatReorganisation().journal.Ferme();
            LanceUne();
        }
    }
    etatReorganisation().enCours = true;
    s.FermeSociete();
    core::dossier().CodeDossier = garde;
    core::dossier().RepDossier = core::programme().RepDonnees + garde + u'\\';
    s.RouvreSociete();
    m_tous = false;
    etatReorganisation().enCours = false;
}

void frmUtiReorg::BoutonNew_Click()
{
    BoutonNew.Visible(false);
    VisuRapport.Visible(false);
    AffichePage(0);
}

void frmUtiReorg::VisuRapport_Click()
{
    // The path is empty when the journal has no file to show; the click then does nothing.
    const QString chemin = etatReorganisation().journal.chemin();
    if (!chemin.isEmpty()) core::ecran().OuvreFichierBureau(chemin);
}

// Turns keys pressed without Shift, Ctrl or Alt into page moves, and leaves the rest to
// GereTouches. A handled key is set to 0 even when its button is disabled, so it goes no further.
void frmUtiReorg::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (Shift == 0) {
            // Page 2 is left out so that Enter, Page Up and the right arrow keep their ordinary
            // handling among the option boxes.
            if ((KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyPageUp
                    || KeyCode == forms::vbKeyRight)
                && m_pages.courante() != 2) {
                KeyCode = 0;
                if (Bouton(BoutonDetails).Enabled()) Bouton_Click(BoutonDetails);
                return;
            }
            if (KeyCode == forms::vbKeyPageDown || KeyCode == forms::vbKeyLeft) {
                KeyCode = 0;
                if (Bouton(BoutonPrecedent).Enabled()) Bouton_Click(BoutonPrecedent);
                return;
            }
            if (KeyCode == forms::vbKeyF2) {
                KeyCode = 0;
                if (m_pages.courante() == 2) Bouton_Click(BoutonDetails);
                return;
            }
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmUtiReorg::Form_KeyPress(int& KeyAscii)
{
    // Escape has pressed "Quitter" at its key down: its character goes nowhere.
    if (KeyAscii == 27) KeyAscii = 0;
}

// An unloading asked for by the code itself always passes; the others are judged by the state of
// "Quitter".
void frmUtiReorg::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closed by the user while a run goes: refused.
    if (UnloadMode != forms::vbFormCode && !Bouton(BoutonQuitter).Enabled()) Cancel = 1;
}

void frmUtiReorg::Form_Unload(int&)
{
    // An error while releasing the option is swallowed on purpose: the cleaning below must still
    // happen, or the journal would keep a callback to a window that is gone.
    try {
        session::LibereOption(OptionReorganisation);
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
    EtatReorganisation& e = etatReorganisation();
    e.journal.Ferme();
    e.journal.surLigne = nullptr;
    core::base().SansTransaction = m_sansTransaction;
}

// ---------------------------------------------------------------- the screen of the run

void frmUtiReorg::AfficheAvancement(const QString& type, const QString& avancement)
{
    TypeAvancement.Caption(type);
    Avancement.Caption(avancement);
    // Lets the captions repaint during the run, but also lets clicks and keys through, hence the
    // buttons disabled by Lancer.
    forms::DoEvents();
}

// The maximum is kept at 1 or more and the value is brought into range: (200, 250) shows a full
// bar at 200. A maximum of 0 or less hides the bar.
void frmUtiReorg::Progression(int maximum, int valeur)
{
    Progress.Max(std::max(1, maximum));
    Progress.Value(std::clamp(valeur, 0, std::max(1, maximum)));
    Progress.Visible(maximum > 0);
}

void frmUtiReorg::AfficheStatut(const QString& texte)
{
    core::AfficheStatut(texte);
}

void frmUtiReorg::Fin(bool interrompu, bool placeInsuffisante)
{
    (void)placeInsuffisante;
    if (interrompu) {
        Avancement.ForeColor(forms::couleurs::vbWhite);
        // White on red, as 0x0000FF has only its low byte, the red one, set.
        Avancement.BackColor(0x0000FF);
    } else {
        core::ecran().Bip();
    }
}

// ---------------------------------------------------------------- registration

void enregistreFenetresReorganisation()
{
    session::EnregistreOuvreur(QStringLiteral("FrmUtiReorg"), [](const QVariantList&) {
        forms::Nouvelle<frmUtiReorg>().Reorganisation();
    });
    session::EnregistreOuvreur(QStringLiteral("FrmUtiReorgTous"), [](const QVariantList&) {
        forms::Nouvelle<frmUtiReorg>().ReorganisationComplete();
    });
    // Installs the forced run as a callback that blocks until the window is closed and then says
    // whether the treatment was done. The exhaustive flag is set beforehand because Lancer does
    // not touch it in this mode.
    session::installeReorganisationForcee([] {
        frmUtiReorg& f = forms::Nouvelle<frmUtiReorg>();
        f.L_bFlagVersionAvancee = true;
        if (!f.Reorganisation(true)) return false;
        core::AttendFermeture(f);
        // Read from the shared state, since the window has been closed by now and f must no longer
        // be used.
        return etatReorganisation().traite;
    });
}

} // namespace maintenance
