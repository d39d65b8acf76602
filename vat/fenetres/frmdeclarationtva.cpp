/*
 * Runs the VAT declaration wizard: company and tax office, choice of period or stored declaration,
 * control edition, last warning, end. The pages share m_etat, into which the fields are copied
 * again before each step that uses them, and the functions doing the VAT work take it as their
 * argument. A page change is first tried on m_pages, then checked by changePage, and only then
 * confirmed or cancelled, so the page number and the window stay in agreement. While the code
 * itself fills controls, m_chargement keeps the Change and Click handlers silent. Long work calls
 * back through SetProgress, DoProgress and FinProgress, and since events run meanwhile, the code
 * tests Loaded() before it touches the window again.
 */
#include "vat/fenetres/frmdeclarationtva.h"

#include "company/preferences.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "vatreturn/appeltva.h"

namespace vat {

namespace {

    using dialogs::CadreAssistant;

    // The fields of page 0: number, label (empty for a field under the one before), its place.
    struct ChampPage0
    {
        int champ;
        const char* libelle;
        double gauche, haut, largeur;
    };
    // The first number is the index in the Saisie control array. Numbers 3 to 7 and 9 to 13 are
    // written again as literals in chargeSociete and lisPage0, so renumbering a row here means
    // changing both. The order of the rows also decides the numbers of the labels.
    const ChampPage0 kChampsPage0[] = {
        { 0, "De Raison Sociale", 1800, 600, 4500 },
        { 1, "", 1800, 960, 4500 },
        { 9, "A la trésorerie", 1800, 1440, 4500 },
        { 10, "", 1800, 1800, 4500 },
        { 11, "", 1800, 2160, 4500 },
        { 12, "", 1800, 2520, 900 },
        { 13, "", 2760, 2520, 3540 },
        { 3, "SIE", 1800, 3000, 1200 },
        { 4, "Dossier", 4200, 3000, 1200 },
        { 5, "Clé", 1800, 3360, 600 },
        { 6, "CDI", 4200, 3360, 900 },
        { 7, "Service", 1800, 3720, 900 },
        { 8, "Régime", 4200, 3720, 2940 },
    };

    // Entries are separated by semicolons, each with a code before the colon and its wording after
    // it. The regime field is the only one on page 0 that takes such a list.
    const QString kFormatRegime
        = QStringLiteral("&EM : Régime Réel Mensuel;R&M : Régime Simplifié Mensuel;"
                         "E&T : Régime Réel Trimestriel;&RT : Régime Simplifié Trimestriel");

} // namespace

FrmDeclarationTVA::FrmDeclarationTVA()
    : Form(QStringLiteral("FrmDeclarationTVA"))
{
    // etapeBibliotheque hands these two functions to LanceDeclarationTVA, which is how that step
    // reaches the return library: one finds the DLL for a date, the other calls it with three
    // strings it may modify.
    m_bibliotheque.cherche = [](const vb::Variant& date) { return vatreturn::ChercheDllTVA(date); };
    m_bibliotheque.appelle = [](const QString& dll, QString& d, QString& r, QString& s) {
        return vatreturn::AppelDeclarationTVA(dll, d, r, s);
    };
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    // The event comes from every field of the array, but only the period has a pop-up to open or
    // close.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampPeriode) core::BasculePeriode(*this);
    });
    ListeTVA.Click = [this] { ListeTVA_Click(); };
    // The test reads m_etat as it stands at the time of the move, not a copy made here, so what
    // quittePeriode has just decided counts.
    m_pages.Saute = [this](int page) { return PageSauteeTVA(m_etat, page); };
}

// Each control is placed with its page, left, top, width and height. Fields and buttons are
// created under fixed numbers that the handlers test, while labels simply take the next value of
// numeroLabel, so inserting a label shifts only the labels after it.
void FrmDeclarationTVA::Construit()
{
    m_cadre.construit(LegendeAssistantTVA, QStringLiteral("DECLARATION DE TVA"),
        QStringLiteral("Paramétrez et imprimez votre déclaration de TVA"),
        { QString(), QStringLiteral("Liste des déclarations réalisées"),
            QStringLiteral("Contrôles des éléments à déclarer"),
            QStringLiteral("Avant de lancer votre déclaration..."), QStringLiteral("Déclaration terminée") },
        { 360, 540, 480 });

    // One title per page: the loop below reads this array up to NombrePages - 1, so a page added
    // to the wizard needs its entry here as well as in the list given to m_cadre.
    const char* const titres[] = { "", "Liste des déclarations réalisées",
        "Contrôles des éléments à déclarer", "Avant de lancer votre déclaration...", "Déclaration terminée" };
    for (int p = 0; p < NombrePages; ++p) {
        qorctl::StdLabel& t = Titre.cree(p);
        t.Caption(QString::fromUtf8(titres[p]));
        t.FontBold(true);
        t.FontSize(12);
        m_cadre.place(t, p, 240, 120, 6900, 330);
    }
    // The text is created under its page's number, so TexteHaut(2) is the upper text of page 2;
    // SetProgress and etapeBibliotheque rely on that to find it. The label is returned so that the
    // caller can set the caption in the same statement.
    const auto texte
        = [&](forms::ControlArray<qorctl::StdLabel>& tableau, int p, double haut, double hauteur) {
              qorctl::StdLabel& l = tableau.cree(p);
              l.WordWrap(true);
              l.FontSize(8);
              m_cadre.place(l, p, 240, haut, 6900, hauteur);
              return &l;
          };

    // Page 0: the company and its tax office.
    int numeroLabel = 0;
    for (const ChampPage0& c : kChampsPage0) {
        if (*c.libelle) {
            qorctl::StdLabel& l = Label.cree(numeroLabel++);
            l.Caption(QString::fromUtf8(c.libelle));
            // A field starting beyond 4000 is in the right-hand column, and its label goes just
            // before it rather than at the margin. For "Dossier" at 4200 the label starts at 3200
            // and is 960 wide, ending at 4160, 40 short of the field.
            const bool aDroite = c.gauche > 4000;
            m_cadre.place(l, 0, aDroite ? c.gauche - 1000 : 240, c.haut + 30, aDroite ? 960 : 1500, 255);
        }
        qorctl::StdSais& s = Saisie.cree(c.champ);
        if (c.champ == ChampRegime) {
            s.TypeChamp(3);
            s.Format(kFormatRegime);
        } else {
            s.Param(QStringLiteral("A50"));
        }
        m_cadre.place(s, 0, c.gauche, c.haut, c.largeur, 315);
    }
    texte(TexteBas, 0, 4140, 900)
        ->Caption(QStringLiteral("Vérifiez que les adresses ci-dessous sont exactes, puis cliquez sur  "
                                 "'Suivant'. Si vous modifiez les adresses "
                                 "ci-dessus, elles seront prises en compte dans votre  déclaration, mais ne "
                                 "seront pas sauvegardées. Pour "
                                 "modifier défintivement ces adresses, vous devez le faire dans la fiche des "
                                 "renseignement généraux (menu "
                                 "Initialisation)."));

    // Page 1: the declarations made, the period and its reference.
    m_cadre.place(ListeTVA, 1, 240, 540, 4800, 2400);
    ListeTVA.TabStop(true);
    m_cadre.place(lblPeriode, 1, 240, 3150, 1200, 255);
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.TypeChamp(2);
    periode.Format(QStringLiteral("MA;R"));
    periode.Param(QStringLiteral("D MA RCH"));
    m_cadre.place(periode, 1, 1500, 3120, 900, 315);
    m_cadre.place(lblFinPeriode, 1, 2520, 3150, 1200, 255);
    // Page 0 has eight labelled rows and used the numbers 0 to 7, so this label is number 8,
    // followed by 9 and 10 on page 2.
    qorctl::StdLabel& lCode = Label.cree(numeroLabel++);
    lCode.Caption(QStringLiteral("Code Déclaration"));
    m_cadre.place(lCode, 1, 240, 3570, 1500, 255);
    qorctl::StdSais& code = Saisie.cree(ChampReference);
    code.Param(QStringLiteral("A17"));
    // The reference is not typed: it is filled from m_etat.Reference, which follows the period or
    // the declaration chosen in the list. That is why it is also out of the tab order.
    code.LectureSeule(1);
    code.TabStop(false);
    m_cadre.place(code, 1, 1800, 3540, 1500, 315);
    lblConseil.WordWrap(true);
    lblConseil.ForeColor(0x008000);
    m_cadre.place(lblConseil, 1, 240, 4200, 6900, 480);

    // Page 2: the control edition.
    qorctl::StdLabel* info = nullptr;
    for (int p : { 2, 3 }) {
        info = &Informations.cree(p);
        info->Caption(QStringLiteral("Informations..."));
        info->FontBold(true);
        m_cadre.place(*info, p, 240, 540, 6900, 255);
    }
    texte(TexteHaut, 2, 840, 720)
        ->Caption(QStringLiteral(
            "Ces éditions vous permettent de vérifier que l'ensemble des écritures à déclarer seront "
            "prises en compte. La TVA sur enciassements est accessible sur les écritures de "
            "règlements, par le module TVA sur encaissements."));
    qorctl::StdLabel& lParam = Label.cree(numeroLabel++);
    lParam.Caption(QStringLiteral("Paramétrage:"));
    m_cadre.place(lParam, 2, 240, 1650, 1500, 255);
    m_cadre.place(lstParam, 2, 1800, 1620, 5100, 720);
    qorctl::StdLabel& lSortie = Label.cree(numeroLabel++);
    lSortie.Caption(QStringLiteral("Sortie"));
    m_cadre.place(lSortie, 2, 240, 2490, 1500, 255);
    qorctl::StdSais& sortie = Saisie.cree(ChampSortie);
    sortie.TypeChamp(3);
    m_cadre.place(sortie, 2, 1800, 2460, 2700, 315);
    const char* const coches[] = { "Liste des écritures exploitées pour le calcul sur Débits",
        "Liste des écritures exploitées pour le calcul sur Encaissements",
        "Registres de TVA sur Encaissement" };
    // The index carries the meaning: 0 is the debits, 1 the receipts, 2 the register.
    // quittePeriode and editionControle read the boxes by these numbers, and Form_Load hides
    // number 2. All three start ticked.
    for (int i = 0; i < 3; ++i) {
        qorctl::StdCoche& c = Coche.cree(i);
        c.Caption(QString::fromUtf8(coches[i]));
        c.Valeur(1);
        c.BackColor(forms::couleurs::vbWhite);
        m_cadre.place(c, 2, 240, 2940 + i * 360, 6600, 300);
    }
    texte(TexteBas, 2, 4200, 480)
        ->Caption(
            QStringLiteral("En cliquant sur le bouton 'Suivant', vous lancerez l'édition de contrôle."));

    // Page 3: the last warning; page 4: the end.
    texte(TexteHaut, 3, 840, 1200)
        ->Caption(
            QStringLiteral(
                "Assurez vous, grâce à l'édition de la page précédente, que tous les éléments à déclarer "
                "(Ecritures et registres) ont bien été pris en compte.")
            + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Vous pourrez choisir au moment de l'édition de la déclaration si vous "
                             "souhaitez qu'elle soit "
                             "défintive (non modifiable) ou non."));
    texte(TexteBas, 3, 4200, 480)
        ->Caption(QStringLiteral(
            "En cliquant sur le bouton 'Terminer', vous lancerez le module d'édition de la TVA."));
    // Left without a caption here, because the text depends on the reference and on whether the
    // declaration is final; etapeBibliotheque writes it once the result is recorded.
    texte(TexteHaut, 4, 600, 2400);

    m_cadre.construitBoutons({ 2640, 4440, 6240, 8040 }, 6270, 1680);
    qorctl::StdBout& init = Bouton.cree(BoutonInitialiser);
    init.Caption(QStringLiteral("&Initialiser"));
    // Moved directly on the form, on the same line as the navigation buttons, instead of being
    // placed on a page like Créer and Supprimer. Its enabled state therefore has to be set at each
    // page change.
    init.Move(240, 6270, 1680, 420);
    qorctl::StdBout& creer = Bouton.cree(BoutonCreer);
    creer.Caption(QStringLiteral("&Créer"));
    m_cadre.place(creer, 1, 5280, 540, 1680, 420);
    qorctl::StdBout& suppr = Bouton.cree(BoutonSupprimer);
    suppr.Caption(QStringLiteral("&Supprimer"));
    m_cadre.place(suppr, 1, 5280, 1080, 1680, 420);
    m_cadre.arrierePlans();
}

void FrmDeclarationTVA::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Déclaration de TVA"));
        // The wizard's statements run without workspace transactions; the value found comes back
        // at the unload.
        m_sansTransaction = core::base().SansTransaction;
        core::base().SansTransaction = true;
        m_fenetreActive = true;
        m_etat = AssistantTVA {};
        m_pages.recommence();
        const BoutonsTVA b = BoutonsPageTVA(0);
        Bouton(BoutonPrecedent).Enabled(b.precedent);
        Bouton(BoutonSuivant).Enabled(b.suivant);
        Bouton(BoutonTerminer).Enabled(b.terminer);
        Bouton(BoutonInitialiser).Enabled(b.initialiser);
        // F4 on the period opens the periods' pop-up.
        core::EnregistrePeriode(QStringLiteral("MA"), Saisie(ChampPeriode));
        // Must come before the list or a new declaration: nouvelleDeclaration reads page 0 back
        // into m_etat, and fields still empty would wipe the company's values there.
        chargeSociete();
        chargeListe();
        if (ListeTVA.ListCount() > 0) {
            m_etat.ModeDeclaration = QStringLiteral("R");
            // Outside m_chargement on purpose of effect: the selection goes through
            // ListeTVA_Click, which loads the stored declaration into m_etat and the fields.
            // ModeDeclaration is set before it so that the handler already finds the mode.
            ListeTVA.ListIndex(0);
        } else {
            nouvelleDeclaration();
        }
        m_chargement = true;
        Saisie(ChampSortie).Format(FormatSortiesControle());
        Saisie(ChampSortie).Text(QStringLiteral("D"));
        m_chargement = false;
        m_etat.MouvementsAnterieurs = false;
        // The register's box only where the company keeps the register.
        if (company::GetPref(QStringLiteral("TVAREG")) != u"O") {
            Coche(2).Visible(false);
            // Hiding the box once would not be enough, since montreControles is called at every
            // page change; m_caches is the list of controls it is given to leave hidden.
            m_caches << &Coche(2);
        }
        // Needs the output field filled just above: the models offered depend on it, and its value
        // is kept in m_sortie for the comparison in Saisie_Sortie.
        InitListeParamContext();
        // Paired with retireRafraichissement in Form_Unload; the registration holds a pointer to
        // this form and must not outlive it.
        editions::enregistreRafraichissement(this);
        m_cadre.montreControles(0, m_caches);
        for (int p = 0; p < NombrePages; ++p)
            Page(p).Visible(p == 0);
        m_cadre.flecheSur(0);
        HelpContextID(AideContexteTVA(0));
    } catch (const vb::Erreur&) {
        // When the error handler asks for it, piege unloads the form, and Form_Unload then
        // restores SansTransaction and releases what was taken. The opener tests Loaded()
        // afterwards for this case.
        piege(QStringLiteral(" (FL)"));
    }
}

void FrmDeclarationTVA::chargeSociete()
{
    ChargeSocieteTVA(m_etat);
    const TresorerieTVA& t = m_etat.Tresorerie;
    const QList<QPair<int, QString>> valeurs { { ChampNom, m_etat.NomSociete },
        { ChampCpVille, m_etat.CpVilleSociete }, { 3, t.Recette }, { 4, t.NumDossier }, { 5, t.Cle },
        { 6, t.Cdi }, { 7, t.CodeService }, { 9, t.Nom }, { 10, t.Adresse }, { 11, t.AdresseSuite },
        { 12, t.CodePostal }, { 13, t.Ville } };
    for (const auto& [champ, valeur] : valeurs)
        Saisie(champ).Text(valeur);
    // Set last because m_chargement is not raised here: a Change on the regime runs lisPage0,
    // which copies the tax office fields back into m_etat, and by now they hold their values.
    Saisie(ChampRegime).Text(m_etat.Regime);
}

// Called before a new declaration, on leaving page 0 forward, on leaving the period and before the
// library, so what the user edits on the page is taken for this declaration without being stored
// in the company's record.
void FrmDeclarationTVA::lisPage0()
{
    TresorerieTVA& t = m_etat.Tresorerie;
    const auto v = [&](int champ) { return Saisie(champ).Text().trimmed(); };
    t.Recette = v(3);
    t.NumDossier = v(4);
    t.Cle = v(5);
    t.Cdi = v(6);
    t.CodeService = v(7);
    t.Nom = v(9);
    t.Adresse = v(10);
    t.AdresseSuite = v(11);
    t.CodePostal = v(12);
    t.Ville = v(13);
    const vb::Variant regime = Saisie(ChampRegime).Valeur();
    // A regime not chosen gives a null value, turned into an empty string; changePage tests for
    // exactly that and refuses to go on to page 1.
    m_etat.Regime = regime.isNull() ? QString() : vb::CStr(regime).trimmed().toUpper();
}

// Refills the list with its events silenced, so no declaration is loaded by it. A caller that
// wants one selected must set ListIndex afterwards.
void FrmDeclarationTVA::chargeListe()
{
    m_chargement = true;
    ListeTVA.Clear();
    for (const QString& l : LignesDeclarationsTVA())
        ListeTVA.AddItem(l);
    m_chargement = false;
}

void FrmDeclarationTVA::nouvelleDeclaration()
{
    m_etat.Periode = Saisie(ChampPeriode).Text();
    lisPage0();
    // Takes the period already typed and today's date through m_etat, and the period and reference
    // are then read back from it into the fields.
    NouvelleDeclarationTVA(m_etat, vb::Date());
    // Without the guard, writing the period would run Saisie_Change, which would work out the
    // reference a second time and replace the advice shown to the user.
    m_chargement = true;
    Saisie(ChampPeriode).Text(m_etat.Periode);
    Saisie(ChampReference).Text(m_etat.Reference);
    ListeTVA.ListIndex(-1);
    m_chargement = false;
    lblConseil.Caption(QStringLiteral("Choisissez la période de déclaration puis cliquez sur Suivant."));
    Saisie(ChampPeriode).Enabled(true);
    lblPeriode.Enabled(true);
    Bouton(BoutonSupprimer).Enabled(false);
    affichePeriode();
}

void FrmDeclarationTVA::affichePeriode()
{
    // The regime comes from m_etat, not from the field on page 0, so a caller reacting to a change
    // of regime has to run lisPage0 first.
    const LibellePeriode l = LibellePeriodeTVA(m_etat.Regime, Saisie(ChampPeriode).Text());
    lblPeriode.Caption(l.libelle);
    lblFinPeriode.Caption(l.fin);
    // The label's state is kept in m_caches as well, so that coming back to page 1 later shows or
    // hides it correctly. The contains test keeps it from being listed twice, and the last line
    // shows it at once only when page 1 is the current one.
    if (l.finVisible)
        m_caches.removeAll(&lblFinPeriode);
    else if (!m_caches.contains(&lblFinPeriode))
        m_caches << &lblFinPeriode;
    lblFinPeriode.Visible(l.finVisible && m_pages.courante() == 1);
}

void FrmDeclarationTVA::ListeTVA_Click()
{
    if (m_chargement) return;
    try {
        const int i = ListeTVA.ListIndex();
        const QString ligne = i >= 0 ? ListeTVA.List(i) : QString();
        Bouton(BoutonSupprimer).Enabled(!ligne.trimmed().isEmpty());
        if (ligne.trimmed().isEmpty()) return;
        // On a refusal the fields and the period's state stay as they were.
        if (!ChoisitDeclarationTVA(m_etat, ReferenceDeLigneTVA(ligne))) return;
        m_chargement = true;
        Saisie(ChampPeriode).Text(m_etat.Periode);
        Saisie(ChampReference).Text(m_etat.Reference);
        m_chargement = false;
        // The period of a stored declaration is fixed; nouvelleDeclaration, through the Créer
        // button, opens the field again.
        Saisie(ChampPeriode).Enabled(false);
        lblPeriode.Enabled(false);
        lblConseil.Caption(
            QStringLiteral("Si vous souhaitez rééditer la déclaration ci-dessous, cliquez sur Suivant."));
        affichePeriode();
    } catch (const vb::Erreur&) {
        // The error may have come between the two assignments of the guard. Left true, it would
        // silence the list and the fields for as long as the window is open.
        m_chargement = false;
        piege(QStringLiteral(" (LC)"));
    }
}

void FrmDeclarationTVA::Saisie_Change(int Index)
{
    if (m_chargement) return;
    try {
        if (Index == ChampPeriode) {
            core::EffacePeriode(Saisie(ChampPeriode));
            // PeriodeChangeeTVA receives nothing but m_etat, so the new period has to be there
            // before the call; the reference it leaves there is then shown.
            m_etat.Periode = Saisie(ChampPeriode).Text();
            PeriodeChangeeTVA(m_etat);
            m_chargement = true;
            Saisie(ChampReference).Text(m_etat.Reference);
            m_chargement = false;
            lblConseil.Caption(QStringLiteral("Cliquez sur suivant pour continuer."));
            Saisie(ChampPeriode).Enabled(true);
            lblPeriode.Enabled(true);
            affichePeriode();
        } else if (Index == ChampRegime) {
            lisPage0();
            affichePeriode();
        }
    } catch (const vb::Erreur&) {
        m_chargement = false;
        piege(QStringLiteral("_SLF"));
    }
}

void FrmDeclarationTVA::Saisie_Sortie(int Index)
{
    if (Index == ChampPeriode) core::FermePeriode(*this);
    if (Index != ChampSortie) return;
    const QString sortie = Saisie(ChampSortie).Text().trimmed().toUpper();
    // The models are reloaded only when the output passes from D to something else or back.
    // Between two outputs other than D the list, and the model the user chose in it, are kept;
    // m_sortie then holds the older code, which still compares correctly with D.
    if ((sortie == u"D") != (m_sortie == u"D")) InitListeParamContext();
}

void FrmDeclarationTVA::InitListeParamContext()
{
    m_sortie = Saisie(ChampSortie).Text().trimmed().toUpper();
    // The qualifier is required: inside the class, the member function of the same name hides the
    // free function, and the call with an argument would not compile.
    const ModelesControle modeles = vat::InitListeParamContext(m_sortie);
    lstParam.Clear();
    for (const print::EntreeParametrage& e : modeles.entrees) {
        lstParam.AddItem(e.texte);
        // The model's number is stored with its line, as the position in the list says nothing
        // about it. NewIndex is the place the line just added really took.
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
    }
    if (modeles.choisie >= 0) lstParam.ListIndex(modeles.choisie);
}

// ---------------------------------------------------------------- pages

void FrmDeclarationTVA::Bouton_Click(int Index)
{
    try {
        // Clicks also come from the keyboard through SimuleClic, so the state is tested here
        // whatever the path.
        if (!Bouton(Index).Enabled()) return;
        switch (Index) {
        case BoutonQuitter:
            // While the control edition runs, this button means Annuler: the click only leaves a
            // request, which DoProgress picks up at its next call and asks the user to confirm.
            // Unloading here would take the window away from under the edition.
            if (m_enTraitement) {
                m_interruption = true;
                return;
            }
            // On the end page nothing is left to lose, so no question is asked there; elsewhere
            // answer 1 is the first button, Oui.
            if (m_pages.courante() == DerniereEtapeTVA + 1
                || core::MsgBoite(QuestionQuitterTVA, Caption(), QStringLiteral("&Oui;&Non")) == 1)
                forms::Unload(*this);
            return;
        case BoutonPrecedent:
            if (m_pages.premiere()) return;
            m_pages.tente(m_pages.courante() - 1);
            changePage();
            return;
        case BoutonSuivant:
            if (m_pages.courante() == 2) editionControle();
            // The edition lets events run, so the window may be gone by now. Suivant stops at the
            // last step: only etapeBibliotheque, after a recorded result, leads to the end page.
            if (!Loaded() || m_pages.courante() >= DerniereEtapeTVA) return;
            m_pages.tente(m_pages.courante() + 1);
            changePage();
            return;
        case BoutonTerminer:
            etapeBibliotheque();
            return;
        case BoutonCreer:
            nouvelleDeclaration();
            core::DonneFocus(Saisie(ChampPeriode));
            return;
        case BoutonSupprimer:
            supprime();
            return;
        case BoutonInitialiser:
            session::OuvreFenetreParNom(QStringLiteral("FrmInitTVA"), { true });
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        // The error may have interrupted the edition or the library step while the hourglass was
        // showing.
        forms::Screen::MousePointer(forms::vbDefault);
        piege(QStringLiteral(" (BC)"));
    }
}

void FrmDeclarationTVA::supprime()
{
    const int i = ListeTVA.ListIndex();
    if (i < 0) return;
    // Position and count are taken before the deletion, because the list is reloaded before
    // LigneApresSuppressionTVA uses them. A negative answer means no line to select, and a new
    // declaration is started.
    const int nombre = ListeTVA.ListCount();
    if (!SupprimeDeclarationTVA(ReferenceDeLigneTVA(ListeTVA.List(i)))) return;
    chargeListe();
    const int suivante = LigneApresSuppressionTVA(i, nombre);
    if (suivante < 0) {
        nouvelleDeclaration();
        core::DonneFocus(Saisie(ChampPeriode));
    } else {
        m_etat.ModeDeclaration = QStringLiteral("R");
        ListeTVA.ListIndex(suivante);
        core::DonneFocus(ListeTVA);
    }
    affichePeriode();
}

// Gathers everything page 1 decides and says whether the wizard may leave it. The boxes of page 2
// are read here as they stand, since the preparation needs them; editionControle reads them again
// after the user has seen that page.
bool FrmDeclarationTVA::quittePeriode()
{
    lisPage0();
    m_etat.Periode = Saisie(ChampPeriode).Text();
    m_etat.Reference = Saisie(ChampReference).Text().trimmed();
    m_etat.Debits = Coche(0).Valeur() == 1;
    m_etat.Encaissements = Coche(1).Valeur() == 1;
    m_etat.Registre = Coche(2).Valeur() == 1;
    QString existante;
    const SuitePreparation suite = PrepareDeclarationTVA(m_etat, Caption(), &existante);
    // Done before the outcome is tested, so that the window shows the declaration m_etat now
    // refers to even when the wizard stays on page 1. The guard keeps the selection from running
    // ListeTVA_Click and choosing the declaration a second time.
    if (!existante.isEmpty()) {
        // The declaration of that period chosen in the list, as a click would.
        m_chargement = true;
        for (int i = 0; i < ListeTVA.ListCount(); ++i)
            if (ReferenceDeLigneTVA(ListeTVA.List(i)).compare(existante, Qt::CaseInsensitive) == 0)
                ListeTVA.ListIndex(i);
        Saisie(ChampPeriode).Text(m_etat.Periode);
        Saisie(ChampReference).Text(m_etat.Reference);
        m_chargement = false;
        Saisie(ChampPeriode).Enabled(false);
        lblPeriode.Enabled(false);
        Bouton(BoutonSupprimer).Enabled(true);
        affichePeriode();
    }
    if (suite == SuitePreparation::Avance) return true;
    core::DonneFocus(Saisie(ChampPeriode));
    return false;
}

void FrmDeclarationTVA::changePage()
{
    // The checks read the page asked for; the page skipped (a declaration shown again as stored)
    // depends on what leaving the period decided, so the move is confirmed after them.
    const int precedente = m_pages.precedente();
    try {
        // Only the forward moves are checked, here from 0 to 1 and below from 1 to 2; going back
        // is free. At this point courante() is the page asked for, not yet the page shown.
        if (precedente == 0 && m_pages.courante() == 1) {
            lisPage0();
            if (m_etat.Regime.isEmpty()) {
                core::MsgBoite(MessageRegimeVide);
                core::DonneFocus(Saisie(ChampRegime));
                m_pages.annuleDernierMouvement();
                return;
            }
        }
        if (precedente == 1 && m_pages.courante() == 2 && !quittePeriode()) {
            m_pages.annuleDernierMouvement();
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::programme().ModeDebug) core::GereErreur(QStringLiteral("Erreur AP"));
        // An error during the checks counts as a refusal: without the cancellation m_pages would
        // stand on a page that was never displayed.
        m_pages.annuleDernierMouvement();
        return;
    }
    if (!Loaded()) return;
    m_pages.confirme();
    // Read again after the confirmation, which may have passed over a page; the buttons, the slide
    // and the help must follow the page really reached.
    const int page = m_pages.courante();
    const BoutonsTVA b = BoutonsPageTVA(page);
    Bouton(BoutonInitialiser).Enabled(b.initialiser);
    Bouton(BoutonPrecedent).Enabled(b.precedent);
    Bouton(BoutonSuivant).Enabled(b.suivant);
    Bouton(BoutonTerminer).Enabled(b.terminer);
    glisse(page, precedente);
    if (!Loaded()) return;
    m_cadre.flecheSur(page);
    HelpContextID(AideContexteTVA(page));
    if (page == 0) core::DonneFocus(Saisie(ChampNom));
    if (page == 1) {
        if (m_etat.ModeDeclaration == u"R")
            core::DonneFocus(ListeTVA);
        else
            core::DonneFocus(Saisie(ChampPeriode));
    }
}

void FrmDeclarationTVA::glisse(int page, int precedente)
{
    // Going forward the new page comes in from the right over the one it replaces; going back the
    // page left goes out to the right and uncovers the new one. A fixed number of drawn steps.
    constexpr int etapes = 24;
    for (int p = 0; p < NombrePages; ++p) {
        CadreAssistant::replace(Page(p));
        Page(p).Visible(p == page || p == precedente);
    }
    m_cadre.montreControles(page, m_caches);
    if (page != precedente && m_fenetreActive && Visible()) {
        const bool avance = page >= precedente;
        // The page that moves is the new one going forward and the old one going back; the other
        // stays still underneath.
        forms::PictureBox& mobile = avance ? Page(page) : Page(precedente);
        const QList<forms::Control*>& avecElle = m_cadre.controlesPage(avance ? page : precedente);
        // The controls do not move with the page's picture box, so each is shifted by the same
        // offset from its own left, remembered here.
        QList<double> gauches;
        mobile.ZOrder(0);
        for (forms::Control* c : avecElle) {
            gauches << c->Left();
            c->ZOrder(0);
            // montreControles has just been asked for the new page's controls only, while going
            // back it is the old page that slides away; its controls are shown again for the time
            // of the slide, and the call after the loop settles them.
            if (!avance && !m_caches.contains(c)) c->Visible(true);
        }
        for (int i = 1; i < etapes && m_fenetreActive; ++i) {
            // Going forward, the offset shrinks from 23/24 of the page width at the first step to
            // 1/24 at the last; going back, it grows from 1/24 to 23/24. The loop draws 23 steps,
            // and the exact final place is set after it.
            const double decalage = CadreAssistant::PageLargeur * (avance ? etapes - i : i) / etapes;
            mobile.Left(CadreAssistant::PageGauche + decalage);
            for (int k = 0; k < avecElle.size(); ++k)
                avecElle.at(k)->Left(gauches.at(k) + decalage);
            core::ecran().DoEvents();
            if (!Loaded()) return;
        }
        // Puts the remembered positions back exactly, including after a slide cut short; otherwise
        // the next visit would start from shifted controls.
        for (int k = 0; k < avecElle.size(); ++k)
            avecElle.at(k)->Left(gauches.at(k));
        if (!avance) m_cadre.montreControles(page, m_caches);
    }
    if (!Loaded()) return;
    for (int p = 0; p < NombrePages; ++p) {
        CadreAssistant::replace(Page(p));
        Page(p).Visible(p == page);
    }
}

// ---------------------------------------------------------------- the control edition and the library

void FrmDeclarationTVA::editionControle()
{
    m_etat.Debits = Coche(0).Valeur() == 1;
    m_etat.Encaissements = Coche(1).Valeur() == 1;
    m_etat.Registre = Coche(2).Valeur() == 1;
    // The register's box, hidden where the company keeps no register, prints nothing alone.
    const bool registreVisible = !m_caches.contains(&Coche(2));
    // With nothing to print the method simply returns, and the Suivant click goes on to the next
    // page.
    if (!m_etat.Debits && !m_etat.Encaissements && !(m_etat.Registre && registreVisible)) return;
    m_edition.Selection = SelectionDe(PreparationDe(m_etat));
    m_edition.MouvementsAnterieurs = m_etat.MouvementsAnterieurs;
    m_edition.Sortie = Saisie(ChampSortie).Text().trimmed().toUpper();
    const int i = lstParam.ListIndex();
    m_edition.Modele = i >= 0 ? static_cast<int>(lstParam.ItemData(i)) : 0;
    // Its progress shows on page 2, and Esc on Quitter offers to stop it.
    m_edition.Suivi = this;
    m_edition.Lance();
}

void FrmDeclarationTVA::etapeBibliotheque()
{
    if (m_pages.courante() != DerniereEtapeTVA) return;
    lisPage0();
    m_etat.Reference = Saisie(ChampReference).Text().trimmed();
    m_etat.Periode = Saisie(ChampPeriode).Text();
    forms::Screen::MousePointer(forms::vbHourglass);
    // With Quitter disabled too, Form_QueryUnload refuses to close the window, so it cannot be
    // left by that way while the declaration is being produced.
    for (int b : { BoutonQuitter, BoutonPrecedent, BoutonSuivant, BoutonTerminer })
        Bouton(b).Enabled(false);
    const IssueDeclaration issue = LanceDeclarationTVA(m_etat, m_bibliotheque);
    forms::Screen::MousePointer(forms::vbDefault);
    if (!Loaded()) return;
    if (issue != IssueDeclaration::Enregistree) {
        // Nothing recorded: the last page again, its buttons as they were.
        const BoutonsTVA b = BoutonsPageTVA(DerniereEtapeTVA);
        Bouton(BoutonQuitter).Enabled(true);
        Bouton(BoutonPrecedent).Enabled(b.precedent);
        Bouton(BoutonSuivant).Enabled(b.suivant);
        Bouton(BoutonTerminer).Enabled(b.terminer);
        return;
    }
    TexteHaut(4).Caption(TexteFinDeclarationTVA(m_etat.Reference, m_etat.Declaration.Definitive));
    // Goes straight to the end page, without changePage's checks and without the slide.
    m_pages.va(DerniereEtapeTVA + 1);
    const int fin = m_pages.courante();
    for (int p = 0; p < NombrePages; ++p) {
        CadreAssistant::replace(Page(p));
        Page(p).Visible(p == fin);
    }
    m_cadre.montreControles(fin, m_caches);
    m_cadre.flecheSur(fin);
    // Only Quitter comes back: Précédent, Suivant and Terminer stay disabled, so a recorded
    // declaration cannot be launched again from this window.
    Bouton(BoutonQuitter).Enabled(true);
    HelpContextID(AideContexteTVA(fin));
    chargeListe();
}

// ---------------------------------------------------------------- progress

void FrmDeclarationTVA::AvanceFleche()
{
    // Runs from 1 to 9 and then starts again at 1; a start from 0 also gives 1.
    m_fleche = m_fleche >= 9 ? 1 : m_fleche + 1;
}

// Opens a long task: from here until FinProgress, Esc and the Quitter button ask for an
// interruption instead of closing. The result is DoProgress's, false when the user confirmed the
// stop.
bool FrmDeclarationTVA::SetProgress(long nombre, const QString& texte)
{
    m_enTraitement = true;
    Bouton(BoutonQuitter).Caption(QStringLiteral("&Annuler;Ech"));
    Bouton(BoutonTerminer).Enabled(false);
    if (!texte.isEmpty()) TexteHaut(2).Caption(texte + QStringLiteral(" ..."));
    Refresh();
    PictureLeft.Refresh();
    return DoProgress(nombre);
}

bool FrmDeclarationTVA::DoProgress(long, const QString& titre, const QString& texte)
{
    if (forms::Screen::MousePointer() != forms::vbHourglass) forms::Screen::MousePointer(forms::vbHourglass);
    // The text is taken only together with a title; given alone it is ignored.
    if (!titre.isEmpty()) {
        Titre(2).Caption(titre);
        if (!texte.isEmpty()) TexteHaut(2).Caption(texte + QStringLiteral(" ..."));
    }
    // The request can be an Esc still waiting in the queue or a flag left by Bouton_Click or
    // Form_KeyDown. The flag is cleared before the question, so answering Poursuivre does not
    // bring the same question back at the next call.
    const bool demande
        = core::ToucheEnAttente(forms::vbKeyEscape, Bouton(BoutonQuitter).hWnd()) || m_interruption;
    m_interruption = false;
    if (demande
        && core::MsgBoite(QStringLiteral("!#Confirmez-vous l'interruption ?"), Titre(2).Caption(),
               QStringLiteral("&Interrompre;+-&Poursuivre"))
            == 1)
        return false;
    // Lets the window redraw and receives the click on Annuler, which is how m_interruption gets
    // set between two calls.
    core::ecran().DoEvents();
    return true;
}

void FrmDeclarationTVA::ParametrageRefuse()
{
    core::DonneFocus(lstParam);
}

void FrmDeclarationTVA::FinProgress()
{
    // Until this is false again, Quitter would only record an interruption nobody reads. Terminer,
    // disabled by SetProgress, gets its state back from changePage.
    m_enTraitement = false;
    m_interruption = false;
    Bouton(BoutonQuitter).Caption(QStringLiteral("&Quitter;Ech"));
    forms::Screen::MousePointer(forms::vbDefault);
}

// ---------------------------------------------------------------- keys and unloading

void FrmDeclarationTVA::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        forms::Control* actif = forms::Screen::ActiveControl();
        // The fields keep their arrows.
        const bool dansChamp = dynamic_cast<qorctl::StdSais*>(actif) != nullptr;
        // The key is copied first because KeyCode is a reference: setting it to 0 marks the key as
        // used and keeps it from being handled further.
        const int touche = KeyCode;
        if (m_enTraitement && touche == forms::vbKeyEscape) {
            KeyCode = 0;
            m_interruption = true;
            return;
        }
        if (Shift == 0
            && (touche == forms::vbKeyReturn || touche == forms::vbKeyPageUp
                || (touche == forms::vbKeyRight && !dansChamp))) {
            KeyCode = 0;
            // Enter, Page Up and the right arrow go forward, but at the last step they do nothing,
            // so the declaration is not launched by one keystroke too many; F2 or the Terminer
            // button is needed there.
            if (m_pages.courante() != DerniereEtapeTVA) core::SimuleClic(Bouton(BoutonSuivant));
            return;
        }
        if (Shift == 0 && (touche == forms::vbKeyPageDown || (touche == forms::vbKeyLeft && !dansChamp))) {
            KeyCode = 0;
            core::SimuleClic(Bouton(BoutonPrecedent));
            return;
        }
        if (Shift == 0 && touche == forms::vbKeyF4 && actif == &Saisie(ChampPeriode)) {
            KeyCode = 0;
            core::BasculePeriode(*this);
            return;
        }
        if (Shift == 0 && touche == forms::vbKeyF2) {
            KeyCode = 0;
            if (m_pages.courante() == DerniereEtapeTVA) core::SimuleClic(Bouton(BoutonTerminer));
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void FrmDeclarationTVA::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Unload called by the code itself passes. Other ways of closing are cancelled and turned into
    // a click on Quitter, so they get the same question, or the same interruption when a task is
    // running.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    if (Bouton(BoutonQuitter).Enabled()) Bouton_Click(BoutonQuitter);
}

void FrmDeclarationTVA::Form_Unload(int&)
{
    // Set first, as glisse tests it at each step of its loop and stops there.
    m_fenetreActive = false;
    editions::retireRafraichissement(this);
    core::LiberePeriodes(*this);
    core::base().SansTransaction = m_sansTransaction;
    // Released only if held, and the flag is cleared at once so that it cannot be released twice.
    // Until then the company's other attempts to open the declaration are refused.
    if (m_optionTenue) session::LibereOption(OptionDeclarationTVA);
    m_optionTenue = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// The suffix is added to the caption to tell which handler failed. True means that the form has
// been unloaded, so a caller must not use its controls afterwards.
bool FrmDeclarationTVA::piege(const QString& suffixe)
{
    if (!core::GereErreur(Caption() + suffixe)) return false;
    forms::Unload(*this);
    return true;
}

// ---------------------------------------------------------------- opening

void enregistreFrmDeclarationTVA()
{
    session::EnregistreOuvreur(QStringLiteral("FrmDeclarationTVA"), [](const QVariantList&) {
        // One declaration at a time in the company: a refusal is told and nothing opens.
        if (!session::VerifAccesPoste(OptionDeclarationTVA, MotifsDeclarationTVA)) return;
        FrmDeclarationTVA& f = forms::Nouvelle<FrmDeclarationTVA>();
        // Before the loading, so that a form unloaded by an error in Form_Load still gives the
        // option back.
        f.TientOption();
        forms::Load(f);
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, 0);
    });
}

} // namespace vat
