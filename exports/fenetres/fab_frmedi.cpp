/*
 * Runs a seven-page wizard that gathers criteria and interchange settings, then exports entries or
 * a trial balance as EDIFACT. One table of settings drives the creation of the fields, their
 * loading from the ini file and their saving, through a shared map from key to field index. The
 * opener sets the kind before loading the window, because loading picks the panel and the enabled
 * fields from it. Pages change through the buttons or when a field takes the focus, and both ways
 * keep page order, visible frame and caption in step. Going forward from the last page checks,
 * saves the settings and exports.
 */
#include "exports/fenetres/fab_frmedi.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "exports/edifact.h"
#include "exports/fenetres/verification.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"

#include <algorithm>
#include <cmath>

namespace exports {

namespace {

    const QString kTitreEdifact = QStringLiteral("Export EDIFACT");
    const QString kChoixContact = QStringLiteral("&Auditeur;&Expert-Comptable;&Commissaire aux comptes");

    // One setting and the field that edits it. The order of the rows in the list is also their
    // order from top to bottom on their page.
    struct DefParametre
    {
        // Both the key of the value in ParametresEdifact and the key of the field in
        // m_indexParametres, so a change here also changes what is read and saved.
        QString cle;
        // Element number in SaisieIni. It must be unique, since Construit creates one field for
        // each row.
        int index;
        int page;
        QString libelle;
        int largeur; // 0 for a choice
        bool majuscules;
        // Choices separated by semicolons, read only when largeur is 0.
        QString choix;
    };

    // Page 2 takes indexes 0 to 4, the three parties take 11 each from 5, 16 and 27, and page 6
    // takes 49 to 53; 38 to 48 stay free. ChangePage keeps its own table of each page's first
    // index, so a renumbering here must be carried over there.
    QList<DefParametre> definitionsParametres()
    {
        QList<DefParametre> d {
            { QStringLiteral("Reference"), 0, 2, QStringLiteral("Référence message:"), 14, true, {} },
            { QStringLiteral("Emetteur"), 1, 2, QStringLiteral("Emetteur :"), 35, true, {} },
            { QStringLiteral("AdresseRetour"), 2, 2, QStringLiteral("Adresse de retour :"), 14, true, {} },
            { QStringLiteral("Recepteur"), 3, 2, QStringLiteral("Récepteur :"), 35, true, {} },
            { QStringLiteral("AdresseCheminement"), 4, 2, QStringLiteral("Adresse de cheminement :"), 14, true, {} },
        };
        const struct
        {
            const char* cle;
            const char* libelle;
            int largeur;
            bool majuscules;
        } partie[] = { { "Identification", "Identification :", 17, true }, { "Nom", "Nom de la personne :", 35, true },
            { "Adresse", "Adresse :", 35, false }, { "SuiteAdresse", "Suite :", 35, false }, { "CP", "CP/Ville :", 9, true },
            { "Ville", "", 35, true }, { "Division", "Division :", 9, true }, { "Pays", "Code pays :", 2, true },
            { "Contact", "Fonction du contact :", 0, false }, { "Telephone", "Téléphone :", 25, true },
            { "NumReference", "N° Référence :", 35, true } };
        const struct
        {
            const char* nom;
            int base, page;
        } parties[] = { { "Dossier", 5, 3 }, { "Emetteur", 16, 4 }, { "Recepteur", 27, 5 } };
        // The key joins party and part: Emetteur and Nom give EmetteurNom at index 16 + 1 = 17 on
        // page 4, distinct from the plain Emetteur of page 2. The bound of 11 must equal the rows
        // of partie and the gap between the bases, or indexes would overlap. A width of 0 selects
        // the contact choices.
        for (const auto& p : parties)
            for (int i = 0; i < 11; ++i)
                d << DefParametre { QString::fromLatin1(p.nom) + QString::fromLatin1(partie[i].cle), p.base + i, p.page,
                    QString::fromUtf8(partie[i].libelle), partie[i].largeur, partie[i].majuscules, partie[i].largeur ? QString() : kChoixContact };
        d << DefParametre { QStringLiteral("FonctionTexte"), 49, 6, QStringLiteral("Fonction texte :"), 0, false,
            QStringLiteral("&1 - Exploitation ultérieure;&2 - Exploitation immédiate") };
        d << DefParametre { QStringLiteral("Langue"), 50, 6, QStringLiteral("Code langue :"), 3, false, {} };
        // Texte1 to Texte3 take indexes 51 to 53. The first alone has a caption, so the three rows
        // read as one block.
        for (int i = 1; i <= 3; ++i)
            d << DefParametre { QStringLiteral("Texte") + QString::number(i), 50 + i, 6, i == 1 ? QStringLiteral("Texte libre :") : QString(), 70, false, {} };
        return d;
    }

} // namespace

// Ties the handlers to the control arrays while these are still empty; the elements come later, in
// Construit. Every kind of field reports its focus to PrendPage, so that the page shown follows
// the field being edited.
FabFrmEdi::FabFrmEdi()
    : FenetreExport(QStringLiteral("Fab_FrmEdi"), kTitreEdifact)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        Saisie_GotFocus(Index);
        PrendPage(Saisie(Index));
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::KeyPress, [this](int Index, int& k) { Saisie_KeyPress(Index, k); });
    // A change in one of the four date fields calls EffacePeriode, so that the period named beside
    // the dates does not go on describing other dates.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampDu || Index == ChampAu || Index == ChampBalanceDu || Index == ChampBalanceAu) core::EffacePeriode(Saisie(Index));
    });
    // Leaving a date field closes the period chooser that Saisie_Recherche may have opened for it.
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        if (Index == ChampDu || Index == ChampAu || Index == ChampBalanceDu || Index == ChampBalanceAu) core::FermePeriode(*this);
    });
    Coche.lie(&forms::Control::GotFocus, [this](int Index) {
        core::AfficheStatut(QString());
        PrendPage(Coche(Index));
    });
    SaisieIni.lie(&forms::Control::GotFocus, [this](int Index) {
        core::AfficheStatut(QString());
        PrendPage(SaisieIni(Index));
    });
    CocheIni.lie(&forms::Control::GotFocus, [this](int Index) {
        core::AfficheStatut(QString());
        PrendPage(CocheIni(Index));
    });
}

// Looks the key up in the map filled by Construit, so before that call the result is nullptr for
// every key. Accuse and Essai are boxes of CocheIni and never enter the map.
qorctl::StdSais* FabFrmEdi::ChampParametre(const QString& cle)
{
    const auto it = m_indexParametres.constFind(cle);
    return it == m_indexParametres.constEnd() ? nullptr : &SaisieIni(it.value());
}

// Creates the controls and fills m_indexParametres, which Form_Load and LanceTraitement then walk.
// No saved value is read here.
void FabFrmEdi::Construit()
{
    Caption(kTitreEdifact);
    BorderStyle(forms::vbFixedDialog);
    // The form sees keys before the focused field does, which the inherited Form_KeyDown and
    // Form_KeyPress rely on.
    KeyPreview(true);
    Move(0, 0, 8400, 6600);
    const char* titres[] = { "Sélection", "Informations générales", "Dossier", "Emetteur", "Récepteur", "Informations complémentaires",
        "Confirmation" };
    // The seven frames lie on the same spot and MontrePage shows one at a time. Titles are indexed
    // from 0 and pages from 1, hence the subtraction.
    for (int p = PageFichier; p <= PageResume; ++p) {
        qorctl::StdCarre& page = Page.cree(p);
        page.Caption(QString::fromUtf8(titres[p - PageFichier]));
        page.Move(120, 120, 8000, 5200);
        page.Visible(p == PageFichier);
    }
    int libelles = 0;
    // Labels are numbered in order of creation, so adding one shifts the numbers of those after
    // it. The 30 added to y lowers the text to line up with the field beside it.
    auto libelle = [&](forms::Control& conteneur, const QString& texte, double x, double y, double largeur) {
        qorctl::StdLabel& t = Texte.cree(libelles++);
        t.Container(conteneur);
        t.Caption(texte);
        t.Move(x, y + 30, largeur, 300);
    };
    auto place = [](forms::Control& c, forms::Control& conteneur, double x, double y, double l) {
        c.Container(conteneur);
        c.Move(x, y, l, 330);
    };

    // Page 1: the file, the reference and the criteria of the kind.
    libelle(Page(PageFichier), QStringLiteral("Fichier à exporter:"), 120, 300, 1800);
    place(Saisie.cree(ChampFichier), Page(PageFichier), 2000, 300, 5800);
    Saisie(ChampFichier).Param(QStringLiteral("A255 RCH"));
    Saisie(ChampFichier).Chemin(true);
    libelle(Page(PageFichier), QStringLiteral("Numéro référence:"), 120, 700, 1800);
    place(Saisie.cree(ChampReference), Page(PageFichier), 2000, 700, 1800);
    Saisie(ChampReference).Param(QStringLiteral("A14"));
    // Panel 0 holds the criteria of the entries and panel 1 those of the balance. They overlap
    // exactly, and Form_Load hides the one not wanted.
    for (int k = 0; k < 2; ++k) {
        qorctl::StdCarre& c = Criteres.cree(k);
        c.Container(Page(PageFichier));
        c.Move(120, 1150, 7700, 3800);
    }
    // The same row of dates is built in both panels with separate fields, so each kind keeps its
    // own dates.
    for (const auto& [du, au, periode, k] : { std::tuple { ChampDu, ChampAu, ChampPeriode, 0 },
             std::tuple { ChampBalanceDu, ChampBalanceAu, ChampBalancePeriode, 1 } }) {
        libelle(Criteres(k), QStringLiteral("Date du :"), 120, 250, 1000);
        place(Saisie.cree(du), Criteres(k), 1200, 250, 1200);
        libelle(Criteres(k), QStringLiteral("au"), 2500, 250, 300);
        place(Saisie.cree(au), Criteres(k), 2850, 250, 1200);
        for (int i : { du, au }) {
            Saisie(i).TypeChamp(2);
            Saisie(i).Format(QStringLiteral("JMA"));
            Saisie(i).Param(QStringLiteral("D JMA RCH "));
        }
        place(Saisie.cree(periode), Criteres(k), 4200, 250, 3300);
        // The period's name is set by code and cannot be typed.
        Saisie(periode).Enabled(false);
    }
    // CocheSimulation and CocheReports share one position on panel 0. Form_Load hides the first,
    // which leaves the place to the second.
    const struct
    {
        int index, panneau;
        const char* texte;
        double x, y;
    } coches[] = { { CocheValidees, 0, "Validées:", 120, 800 }, { CocheBrouillard, 0, "Brouillard:", 2500, 800 },
        { CocheSimulation, 0, "Simulation:", 4900, 800 }, { CocheReports, 0, "Reports à nouveau:", 4900, 800 },
        { CocheMouvementes, 1, "Mouvementés:", 120, 1200 }, { CocheNonMouvementes, 1, "Non Mouvementés:", 2500, 1200 },
        { CocheSoldes, 1, "Soldés:", 120, 1600 }, { CocheNonSoldes, 1, "Non Soldés:", 2500, 1600 } };
    for (const auto& c : coches) {
        qorctl::StdCoche& x = Coche.cree(c.index);
        x.Container(Criteres(c.panneau));
        x.Caption(QString::fromUtf8(c.texte));
        x.Move(c.x, c.y, 2200, 300);
    }
    libelle(Criteres(1), QStringLiteral("Comptes :"), 120, 700, 1000);
    place(Saisie.cree(ChampComptes), Criteres(1), 1200, 700, 6300);
    Saisie(ChampComptes).Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));

    // Pages 2 to 6: the settings of Ste.ini, a row each.
    QHash<int, double> ligne;
    for (const DefParametre& d : definitionsParametres()) {
        double& y = ligne[d.page];
        if (y == 0) y = 300;
        // Ville and the second and third Texte rows have no caption but still receive an empty
        // label, which uses up a number in Texte.
        if (!d.libelle.isEmpty() || d.cle.endsWith(QLatin1String("Ville")) || d.cle.startsWith(QLatin1String("Texte")))
            libelle(Page(d.page), d.libelle, 120, y, 2400);
        qorctl::StdSais& s = SaisieIni.cree(d.index);
        // The width follows the number of characters: 14 gives 300 + 14 * 110 = 1840, and 35 gives
        // 4150. For 70 the sum is 8000, cut to 5200 so that the field ends at 7800, inside the
        // frame of 8000.
        place(s, Page(d.page), 2600, y, d.largeur ? std::min(5200.0, 300.0 + d.largeur * 110.0) : 4000);
        if (d.largeur == 0) {
            s.TypeChamp(3);
            s.Format(d.choix);
        } else {
            // A width of 14 in capitals gives "A14 Car=M", and a width of 70 without them gives
            // "A70".
            s.Param(QStringLiteral("A") + QString::number(d.largeur) + (d.majuscules ? QStringLiteral(" Car=M") : QString()));
        }
        m_indexParametres.insert(d.cle, d.index);
        y += 380;
        // The two boxes follow AdresseCheminement, the last text row of page 2. Five rows from 300
        // in steps of 380 bring y to 2200, so the boxes stand at 2200 and 2580.
        if (d.page == 2 && d.index == 4) {
            for (int i = 0; i < 2; ++i) {
                qorctl::StdCoche& c = CocheIni.cree(i);
                c.Container(Page(2));
                c.Caption(i == 0 ? QStringLiteral("Demande d'accusé") : QStringLiteral("Indicateur d'essai"));
                c.Move(120, y, 3000, 300);
                y += 380;
            }
        }
    }

    // Page 7: the summary and the progress.
    libelle(Page(PageResume),
        QStringLiteral("Vous êtes sur le point de réaliser un export EDIFACT. Cliquer sur Terminer pour "
                       "lancer le traitement selon les "
                       "options que vous avez choisies :"),
        120, 300, 7700);
    // The sentence needs more than one line. This addresses the label just created, so no other
    // call to libelle may come between.
    Texte(libelles - 1).Height(600);
    TexteResume.Container(Page(PageResume));
    TexteResume.Move(120, 1000, 7700, 3200);
    Progress.Container(Page(PageResume));
    Progress.Move(120, 4400, 7700, 300);
    Progress.Visible(false);

    // Suivant and Terminer both name F2 in their captions; arriving on a page enables the one that
    // applies there.
    const struct
    {
        int index;
        const char* texte;
        double x;
    } boutons[] = { { BoutonPrecedent, "&Précédent", 1500 }, { BoutonSuivant, "&Suivant;F2", 3200 }, { BoutonTerminer, "&Terminer;F2", 4900 },
        { BoutonQuitter, "&Quitter;Ech", 6600 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& x = Bouton.cree(b.index);
        x.Caption(QString::fromUtf8(b.texte));
        x.Move(b.x, 5550, 1550, 420);
    }
}

// Prepares the window in a set order: the right first, then default criteria, saved settings, the
// panel of the kind, and last the page and caption. TypeExport must already hold its final value.
void FabFrmEdi::Form_Load()
{
    try {
        // Without the right the form unloads itself during its own load. The opener tests Loaded()
        // afterwards for this reason.
        if (!PrendOption()) {
            forms::Unload(*this);
            return;
        }
        const core::DossierOuvert& d = core::dossier();
        // Both kinds get the same default dates, from the start to the end of the open exercises,
        // although only one panel will be shown.
        for (int i : { ChampDu, ChampBalanceDu })
            Saisie(i).Text(core::JjMmAa(d.DateDebutExercices));
        for (int i : { ChampAu, ChampBalanceAu })
            Saisie(i).Text(core::JjMmAa(d.DateFinExercices));
        for (int i : { ChampPeriode, ChampBalancePeriode })
            Saisie(i).Text(QStringLiteral("Exercices N et N+1 "));
        Saisie(ChampComptes).Text(QStringLiteral("Tout"));
        core::EnregistrePeriode(
            QStringLiteral("JMA"), Saisie(ChampDu), &Saisie(ChampAu), &Saisie(ChampPeriode));
        core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(ChampBalanceDu), &Saisie(ChampBalanceAu),
            &Saisie(ChampBalancePeriode));
        // Carry-forward lines are not in this list, so the user has to ask for them.
        for (int i : { CocheValidees, CocheBrouillard, CocheMouvementes, CocheNonMouvementes, CocheSoldes, CocheNonSoldes })
            Coche(i).Value(1);
        m_pages.recommence();
        // The settings, then the company file completed from the company record.
        ParametresEdifact p = LitParametresEdifact();
        CompleteDossier(p);
        // Fills each field by its key, so a row added to definitionsParametres is loaded with no
        // change here.
        for (auto it = m_indexParametres.constBegin(); it != m_indexParametres.constEnd(); ++it)
            SaisieIni(it.value()).Text(p.valeur(it.key()));
        // Only the exact text "1" ticks a box. LanceTraitement writes the box's number back as
        // text, which gives the same form.
        CocheIni(0).Value(p.valeur(QStringLiteral("Accuse")) == QLatin1String("1") ? 1 : 0);
        CocheIni(1).Value(p.valeur(QStringLiteral("Essai")) == QLatin1String("1") ? 1 : 0);
        // The panel of the kind in front, the other's fields disabled.
        const bool balance = TypeExport == 1;
        Criteres(balance ? 1 : 0).Visible(true);
        Criteres(balance ? 0 : 1).Visible(false);
        for (int i : { ChampDu, ChampAu })
            Saisie(i).Enabled(!balance);
        for (int i : { CocheValidees, CocheBrouillard, CocheReports })
            Coche(i).Enabled(!balance);
        for (int i : { ChampBalanceDu, ChampBalanceAu, ChampComptes })
            Saisie(i).Enabled(balance);
        for (int i : { CocheMouvementes, CocheNonMouvementes, CocheSoldes, CocheNonSoldes })
            Coche(i).Enabled(balance);
        // Simulation is never exported: its box gives its place to the carry-forward lines.
        Coche(CocheSimulation).Value(0);
        Coche(CocheSimulation).Visible(false);
        Coche(CocheSimulation).Enabled(false);
        Bouton(BoutonPrecedent).Enabled(false);
        Bouton(BoutonTerminer).Enabled(false);
        MontrePage();
        MetCaption();
        core::RestaurePositionFiche(*this);
    } catch (const vb::Erreur&) {
        // The form closes only if GereErreur returns true; otherwise it stays open as far as
        // loading got.
        if (core::GereErreur(kTitreEdifact + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Gives for example "Export EDIFACT : Balance - 3/7". The page number is part of the text, so this
// must run after each page change.
void FabFrmEdi::MetCaption()
{
    Caption(kTitreEdifact + (TypeExport == 1 ? QStringLiteral(" : Balance") : QStringLiteral(" : Ecritures"))
        + QStringLiteral(" - ") + QString::number(PageCourante()) + QStringLiteral("/")
        + QString::number(NombrePages));
}

void FabFrmEdi::MontrePage()
{
    for (int p = PageFichier; p <= PageResume; ++p)
        Page(p).Visible(p == PageCourante());
}

// Brings forward the page that holds the control which took the focus. It climbs the containers
// until one is a page frame: a date field goes through its Criteres panel to page 1. The fields
// tied to it lie on pages 1 to 6, so it never lands on the summary and need not fill it.
void FabFrmEdi::PrendPage(forms::Control& c)
{
    for (forms::Control* x = c.Container(); x; x = x->Container())
        for (int p = PageFichier; p <= PageResume; ++p)
            if (x == &Page(p)) {
                // When ChangePage sets the focus, the page is already current and nothing is done
                // twice.
                if (p != PageCourante()) {
                    // The page order counts from 0, so page 4 is passed as 3.
                    m_pages.va(p - PageFichier);
                    MontrePage();
                    MetCaption();
                    Bouton(BoutonPrecedent).Enabled(p > PageFichier);
                    Bouton(BoutonSuivant).Enabled(p < PageResume);
                    Bouton(BoutonTerminer).Enabled(p == PageResume);
                }
                return;
            }
}

// Moves one page forward when sens is positive, otherwise one back. Going forward from page 1
// requires an accepted file, and going forward from the summary starts the export.
void FabFrmEdi::ChangePage(int sens)
{
    Bouton(BoutonTerminer).Enabled(false);
    Bouton(BoutonSuivant).Enabled(true);
    if (sens > 0) {
        if (PageCourante() == PageResume) {
            LanceTraitement();
            // The export may have unloaded the form, so the caption and focus steps below must not
            // run.
            return;
        }
        if (PageCourante() == PageFichier && !VerifieFichier()) return;
        m_pages.avance();
        Bouton(BoutonPrecedent).Enabled(true);
        MontrePage();
        if (PageCourante() == PageResume) {
            // The summary is rebuilt on each arrival, since the user may have gone back and
            // changed the criteria.
            AfficheResume();
            Bouton(BoutonSuivant).Enabled(false);
            Bouton(BoutonTerminer).Enabled(true);
        }
    } else if (m_pages.recule()) {
        MontrePage();
        if (PageCourante() == PageFichier) Bouton(BoutonPrecedent).Enabled(false);
    }
    MetCaption();
    // The focus to the page's topmost field (the summary on the last page).
    static const int premiers[] = { 0, 0, 5, 16, 27, 49 }; // by page order, pages 2 to 6
    const int page = PageCourante();
    forms::Control& premier = page == PageFichier ? static_cast<forms::Control&>(Saisie(ChampFichier))
        : page == PageResume                      ? static_cast<forms::Control&>(TexteResume)
                             : static_cast<forms::Control&>(SaisieIni(premiers[m_pages.courante()]));
    // The focus comes last, once the new page is visible.
    core::DonneFocus(premier);
}

// Guards the step from page 1 to page 2. An empty or blank name is refused with the focus put back
// on the field, and an existing file needs the user's consent. It only asks: nothing is deleted or
// written here.
bool FabFrmEdi::VerifieFichier()
{
    const QString chemin = Saisie(ChampFichier).Text().trimmed();
    if (chemin.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous n'avez pas renseigné le nom du fichier d'export."));
        core::DonneFocus(Saisie(ChampFichier));
        return false;
    }
    if (core::FichierExiste(chemin)
        && core::MsgBoite(QStringLiteral("?#Le fichier existe déjà . Voulez-vous l'écraser ?"), kTitreEdifact,
               QStringLiteral("+&Oui;-&Non"))
            != 1)
        return false;
    return true;
}

void FabFrmEdi::AfficheResume()
{
    // Without this, a second visit to the page would add its lines below the earlier ones.
    TexteResume.Clear();
    if (TypeExport == 1) {
        const QString comptes = Saisie(ChampComptes).Text().trimmed();
        // The word is compared without regard to case, so "Tout", the default, and "tout" both
        // count as all accounts.
        TexteResume.AddItem(comptes.toUpper() == QLatin1String("TOUT") ? QStringLiteral(" - Traitement sur tous les comptes")
                                                                        : QStringLiteral(" - Traitement sur les comptes : ") + comptes);
        const struct
        {
            int coche;
            const char* texte;
        } lignes[] = { { CocheMouvementes, " - Comptes mouvementés" }, { CocheNonMouvementes, " - Comptes non mouvementés" },
            { CocheSoldes, " - Comptes soldés" }, { CocheNonSoldes, " - Comptes non soldés" } };
        for (const auto& l : lignes)
            if (Coche(l.coche).Value() != 0) TexteResume.AddItem(QString::fromUtf8(l.texte));
        return;
    }
    TexteResume.AddItem(QStringLiteral(" - Période du ") + Saisie(ChampDu).Text() + QStringLiteral(" au ") + Saisie(ChampAu).Text());
    const struct
    {
        int coche;
        const char* texte;
    } lignes[] = { { CocheValidees, " - Ecritures validées" }, { CocheBrouillard, " - Ecritures de brouillard" },
        { CocheSimulation, " - Ecritures de simulation" }, { CocheReports, " - Ecritures de report à nouveau" } };
    for (const auto& l : lignes)
        if (Coche(l.coche).Value() != 0) TexteResume.AddItem(QString::fromUtf8(l.texte));
}

// Reads the whole wizard, checks it, saves the settings, then runs the export of the current kind.
// A refused check returns before anything is saved or exported.
void FabFrmEdi::LanceTraitement()
{
    const bool balance = TypeExport == 1;
    SaisieExport s;
    s.balance = balance;
    s.validees = Coche(CocheValidees).Value() != 0;
    s.brouillard = Coche(CocheBrouillard).Value() != 0;
    s.simulation = Coche(CocheSimulation).Value() != 0;
    s.mouvementes = Coche(CocheMouvementes).Value() != 0;
    s.nonMouvementes = Coche(CocheNonMouvementes).Value() != 0;
    s.soldes = Coche(CocheSoldes).Value() != 0;
    s.nonSoldes = Coche(CocheNonSoldes).Value() != 0;
    s.chemin = Saisie(ChampFichier).Text().trimmed();
    if (!VerifieSaisieExport(s, kTitreEdifact, Saisie(ChampFichier))) return;
    ParametresEdifact p;
    // Takes the settings back from the fields through the same map that loaded them, so loading
    // and saving cover the same keys. Accuse and Essai are added by hand, being boxes.
    for (auto it = m_indexParametres.constBegin(); it != m_indexParametres.constEnd(); ++it)
        p.valeurs.insert(it.key(), SaisieIni(it.value()).Text());
    p.valeurs.insert(QStringLiteral("Accuse"), QString::number(CocheIni(0).Value()));
    p.valeurs.insert(QStringLiteral("Essai"), QString::number(CocheIni(1).Value()));
    // Saved before the export runs, so the settings typed are kept even if the export then fails.
    EcritParametresEdifact(p);
    // Passed to either export to report progress on this window.
    SuiviFenetreExport suivi(*this);
    const QString reference = Saisie(ChampReference).Text().trimmed();
    ResultatExport r;
    if (balance) {
        SelectionBalanceEdifact b;
        const QString comptes = Saisie(ChampComptes).Text().trimmed();
        // An empty account field means all accounts.
        b.comptes.comptes = comptes.isEmpty() ? QStringLiteral("Tout") : comptes;
        b.comptes.mouvementes = s.mouvementes;
        b.comptes.nonMouvementes = s.nonMouvementes;
        b.comptes.soldes = s.soldes;
        b.comptes.nonSoldes = s.nonSoldes;
        b.du = Saisie(ChampBalanceDu).Text().trimmed();
        b.au = Saisie(ChampBalanceAu).Text().trimmed();
        r = ExporteBalanceEdifact(s.chemin, b, p, reference, &suivi);
    } else {
        SelectionEcritures e;
        e.du = Saisie(ChampDu).Text().trimmed();
        e.au = Saisie(ChampAu).Text().trimmed();
        e.reports = Coche(CocheReports).Value() != 0;
        e.valides = s.validees;
        e.brouillards = s.brouillard;
        e.simulations = s.simulation;
        r = ExporteEcrituresEdifact(s.chemin, e, p, reference, &suivi);
    }
    // DoProgress sets the hourglass during the export. It is removed, and the bar hidden, before a
    // message can wait for the user.
    forms::Screen::MousePointer(forms::vbDefault);
    FinProgress();
    if (!r.message.isEmpty()) core::MsgBoite(r.message, Caption());
    // A written file ends the wizard's work.
    if (r.ecrit) forms::Unload(*this);
}

// Wraps all the wizard's actions in one error handler. Suivant and Terminer share the default
// case, because ChangePage decides from the current page whether to move on or export.
void FabFrmEdi::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter:
            forms::Unload(*this);
            return;
        case BoutonPrecedent:
            ChangePage(-1);
            return;
        default:
            ChangePage(1);
            return;
        }
    } catch (const vb::Erreur&) {
        // An error thrown in the middle of an export skips the reset in LanceTraitement, so the
        // pointer is restored here as well.
        forms::Screen::MousePointer(forms::vbDefault);
        core::GereErreur(Caption() + (TypeExport == 1 ? QStringLiteral(" (EB)") : QStringLiteral(" (EE)")));
        // The form closes whatever GereErreur returns. The test avoids unloading it twice if it
        // was already gone when the error came.
        if (Loaded()) forms::Unload(*this);
    }
}

// Fields without an F4 search get an empty text, which clears the hint left by the previous field.
void FabFrmEdi::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampFichier ? QStringLiteral("F4 : Sélection fichier à exporter")
            : Index == ChampDu || Index == ChampAu || Index == ChampBalanceDu || Index == ChampBalanceAu
            ? QStringLiteral("F4 : Calendrier, Périodes prédefinies")
            : Index == ChampComptes ? QStringLiteral("F4 : Sélection Filtre Comptes")
                                    : QString());
}

void FabFrmEdi::Saisie_Recherche(int Index)
{
    if (Index == ChampDu || Index == ChampAu || Index == ChampBalanceDu || Index == ChampBalanceAu) {
        core::BasculePeriode(*this);
    } else if (Index == ChampComptes) {
        // The choice comes back later through FromQorListe, which recognises the same "LPC" code
        // and fills the account field.
        lists::ChoixDansVue(*this, QStringLiteral("LPC"));
    } else if (Index == ChampFichier) {
        ChoisitFichier(TypeExport == 1);
    }
}

// Enter acts on page 1 only, from any Saisie field. With no file name it clicks Quitter, so the
// wizard closes without the message of VerifieFichier; otherwise it clicks Suivant.
void FabFrmEdi::Saisie_KeyPress(int, int& KeyAscii)
{
    if (KeyAscii != forms::vbKeyReturn || PageCourante() != PageFichier) return;
    // The key is used up here, so the field does not handle it too.
    KeyAscii = 0;
    core::SimuleClic(Saisie(ChampFichier).Text().trimmed().isEmpty() ? Bouton(BoutonQuitter) : Bouton(BoutonSuivant));
}

void enregistreFabFrmEdi()
{
    session::EnregistreOuvreur(QStringLiteral("Fab_FrmEdi"), [](const QVariantList& arguments) {
        FabFrmEdi& f = forms::Nouvelle<FabFrmEdi>();
        // A missing argument reads as 0, and any value other than 1 also means entries. It is set
        // before Load because Form_Load reads it.
        f.TypeExport = arguments.value(0).toInt() == 1 ? 1 : 0;
        forms::Load(f);
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace exports
