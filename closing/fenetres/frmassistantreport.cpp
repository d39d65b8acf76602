/*
 * Leads the user through the year-end closing as a wizard. Suivant leaves a page through
 * quittePage, which runs that page's checks or its archive, then AffichePage shows the next one;
 * reaching the report page starts the last checks, and Terminer runs the carry-forward. Both are
 * delegated to a hidden FrmClotExe loaded with the window. CaptureParametres copies the typed
 * values into members and has to run before those members are used. Loading changes a shared
 * transaction setting and takes the rights guard, and unloading undoes both.
 */
#include "closing/fenetres/frmassistantreport.h"

#include "closing/fenetres/commandes.h"
#include "closing/fenetres/fenetrecloture.h"
#include "closing/resultat.h"
#include "company/reservations.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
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
#include "dialogs/fenetres/frmmemo.h"
#include "lettering/manuel.h"
#include "lists/fenetres/ouverture.h"
#include "platform/dao/dao.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/rensgen.h"
#include "statements/fenetres/frmeditbal.h"
#include "statements/fenetres/frmeditbil.h"
#include "statements/fenetres/frmlivres.h"

namespace closing {

namespace {

    const QString kTitreClotureAnnuelle = QStringLiteral("Assistant de clôture annuelle");
    // Colours are in the platform's blue-green-red order: 0xC000 sets the middle byte, green, to
    // 192, and 0xFF sets the low byte, red, to 255.
    constexpr long kVert = 0xC000;
    constexpr long kRouge = 0xFF;
    constexpr int kAideClotureAnnuelle = 6230;

    // The page area (the wizards' frame).

    const char* const kEtapes[FrmAssistantReport::NombrePages] = { "Page d'accueil", "Vérifications comptables",
        "Editions légales", "Archivage", "Nouvel Exercice", "Reports à nouveau", "Fin de la clôture d'exercice" };

    // The two notices of the welcome page.
    QString texteAvertissement(int avertissement)
    {
        // 0 gives the warning that the closing is irreversible; another value gives the notice on
        // entries carried forward one by one and on lettering across the two years.
        if (avertissement == 0)
            return QStringLiteral("La clôture d'exercice va modifier l'exercice en cours de votre dossier (exercice N des "
                                  "renseignements généraux). Toutes les écritures d'inventaire et de fin d'exercice doivent "
                                  "avoir été saisies.\r\n")
                + QStringLiteral("Attention, cette clôture est une action irréversible.") + QStringLiteral("\r\n")
                + QStringLiteral("Si vous n'êtes pas sûr de  votre  choix, cliquez  sur Annuler et") + QLatin1Char(' ')
                + QStringLiteral("consultez votre expert comptable.");
        return QStringLiteral("Les écritures non lettrées des comptes lettrables ayant l'option de report en détail seront "
                              "reportées une à une, afin de pouvoir être lettrées sur le nouvel exercice. ")
            + QStringLiteral("Les écritures de reports à nouveau lettrées à cheval sur N et") + QLatin1Char(' ')
            + QStringLiteral("N+1 se verront attribuer le caractère de lettrage ***.") + QStringLiteral("\r\n")
            + QStringLiteral("Les écritures de banque ont la même option pour le pointage. Vérifiez les options de vos comptes "
                             "avant de lancer la clôture.");
    }

    // The welcome text (shown as plain text: the page has no HTML view).
    QString pageAccueil()
    {
        return QStringLiteral("L'assistant de clôture annuelle est là pour vous\r\naccompagner durant les étapes de la clôture "
                              "annuelle. Avant la clôture de l'exercice comptable, n'oubliez pas de faire :\r\n")
            + QStringLiteral("  - l'inventaire physique des immobilisations et des stocks,\r\n")
            + QStringLiteral("  - la liste des factures non encore parvenues,\r\n")
            + QStringLiteral("  - le rapprochement des comptes financiers avec la comptabilité.");
    }

} // namespace

// The assistant as the progress of the checks it runs itself.
class FrmAssistantReport::Suivi : public SuiviReport
{
public:
    // Keeps a reference, not a copy, so the assistant must outlive it; quittePage creates it on
    // the stack for the length of one check.
    explicit Suivi(FrmAssistantReport& f)
        : m_f(f)
    {
    }
    void SetProgress(const QString&, long total, long, const QString& titre, const QString& texte) override
    {
        // The order matters for the text: SetProgress resets the stop request and shows the title
        // alone, then DoProgress overwrites it with title and text together.
        m_f.SetProgress(total, titre);
        m_f.DoProgress(titre, texte);
    }
    // False means that the user confirmed the interruption; the answer goes back to the check that
    // is running.
    bool DoProgress(long, const QString& titre, const QString& texte) override { return m_f.DoProgress(titre, texte); }
    void FinProgress() override { m_f.FinProgress(); }

private:
    FrmAssistantReport& m_f;
};

FrmAssistantReport::FrmAssistantReport()
    : Form(QStringLiteral("FrmAssistantReport"))
{
    // The handlers are bound on the arrays before Construit creates their elements; the index they
    // receive is the one given to cree.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    btEdit.lie(&forms::CommandButton::Click, [this](int Index) { btEdit_Click(Index); });
    btDetail.lie(&forms::CommandButton::Click, [this](int Index) { btDetail_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
}

FrmAssistantReport::~FrmAssistantReport() = default;

void FrmAssistantReport::place(forms::Control& c, int page, double x, double y, double largeur, double hauteur)
{
    // Positions are relative to the page area, and the page number goes with the control so that
    // m_cadre can show it with its page. A control moved directly has to add PageGauche and
    // PageHaut itself.
    m_cadre.place(c, page, x, y, largeur, hauteur);
}

void FrmAssistantReport::Construit()
{
    QStringList etapes;
    for (const char* e : kEtapes) etapes << QString::fromUtf8(e);
    m_cadre.construit(kTitreClotureAnnuelle, QStringLiteral("ASSISTANT DE CLOTURE ANNUELLE"),
        QStringLiteral("Réalisez vos reports à nouveau et la clôture d'exercice"), etapes, { 300, 600, 510 });

    // The pages: title, texts, side note.
    const char* const notes[NombrePages] = { "", "Attention ...", "Informations...", "Archivage des éditions", "", "Avertissement...", "" };
    // Each page gets the same four labels, with the page number as their index, which is how
    // Form_Load finds them to fill in the texts.
    for (int p = 0; p < NombrePages; ++p) {
        qorctl::StdLabel& t = Titre.cree(p);
        t.FontBold(true);
        t.FontSize(12);
        place(t, p, 240, 120, 6900, 360);
        qorctl::StdLabel& h = TexteHaut.cree(p);
        h.WordWrap(true);
        // The upper text is taller where more is written: 2100 on the archive page, which then
        // ends at 2640.
        place(h, p, 240, 540, 6900, p == 0 ? 1500 : p == PageArchivage ? 2100 : 900);
        qorctl::StdLabel& b = TexteBas.cree(p);
        b.WordWrap(true);
        place(b, p, 240, p == 0 ? 3420 : 3900, 6900, p == 0 ? 1200 : 600);
        qorctl::StdLabel& v = lblVert.cree(p);
        v.Caption(QString::fromUtf8(notes[p]));
        v.ForeColor(0x008000);
        place(v, p, 240, dialogs::CadreAssistant::PageHauteur - 360, 6900, 255);
    }
    qorctl::StdLabel& accueil = TexteGras.cree(0);
    accueil.WordWrap(true);
    place(accueil, 0, 240, 120, 6900, 1200);
    qorctl::StdLabel& important = TexteGras.cree(PageArchivage);
    important.FontBold(true);
    important.WordWrap(true);
    place(important, PageArchivage, 240, 2160, 6900, 480);
    // On the welcome page the upper text moves below the bold introduction: that one ends at 120 +
    // 1200 = 1320, this one runs from 1440 to 3340, and the lower text starts at 3420.
    TexteHaut(0).Move(
        dialogs::CadreAssistant::PageGauche + 240, dialogs::CadreAssistant::PageHaut + 1440, 6900, 1900);

    // Page 1: the three checks.
    const char* const controles[] = { "Clôture mensuelle effectuée :", "Calcul du résultat:", "Sauvegarde avant clôture:" };
    // The index links a check's label, mark and details button, and must match the order of the
    // results in MajControles and of the texts in btDetail_Click. The rows are 600 apart: the
    // labels stand at 1560, 2160 and 2760.
    for (int i = 0; i < 3; ++i) {
        qorctl::StdLabel& l = lblControle.cree(i);
        l.Caption(QString::fromUtf8(controles[i]));
        place(l, PageVerifications, 480, 1560 + i * 600, 3000, 300);
        qorctl::StdLabel& m = lblCoche.cree(i);
        m.FontBold(true);
        m.FontSize(12);
        place(m, PageVerifications, 3600, 1500 + i * 600, 600, 360);
        qorctl::StdBout& d = btDetail.cree(i);
        d.Caption(QStringLiteral("Détails..."));
        place(d, PageVerifications, 4320, 1500 + i * 600, 1200, 360);
    }

    // Page 2: the legal editions.
    const char* const editions[] = { "Grand-Livre", "Journaux", "Journaux centralisateurs", "Balance", "Bilan", "Compte de résultat" };
    // Two columns, filled row by row: button 3 falls in column 3 % 2 = 1, at 480 + 3240 = 3720,
    // and in row 3 / 2 = 1, at 1560 + 660 = 2220. The index also selects the window in
    // btEdit_Click.
    for (int i = 0; i < 6; ++i) {
        qorctl::StdBout& b = btEdit.cree(i);
        b.Caption(QString::fromUtf8(editions[i]));
        place(b, PageEditions, 480 + (i % 2) * 3240, 1560 + (i / 2) * 660, 3000, 480);
    }

    // Page 3: the archive's period and location, and where it will go.
    const struct
    {
        int index;
        const char* libelle;
        int page;
        double y, largeur;
    } champs[] = {
        { ChampPeriode, "Période", PageArchivage, 2760, 4200 },
        { ChampUnite, "Unité d'archivage", PageArchivage, 3150, 4200 },
        { ChampDebut, "Date début nouvel exercice:", PageExercice, 1020, 900 },
        { ChampFin, "Date fin nouvel exercice:", PageExercice, 1440, 900 },
        { ChampJournal, "Journal :", PageExercice, 2160, 900 },
        { ChampReference, "Référence:", PageExercice, 2580, 1200 },
    };
    // The label and its field share one index. The label sits 30 lower than the field to line up
    // with the text typed in it.
    for (const auto& c : champs) {
        qorctl::StdLabel& t = Texte.cree(c.index);
        t.Caption(QString::fromUtf8(c.libelle));
        place(t, c.page, 240, c.y + 30, 2400, 300);
        place(Saisie.cree(c.index), c.page, 2700, c.y, c.largeur, 330);
    }
    qorctl::StdLabel& intro = Texte.cree(10);
    intro.Caption(QStringLiteral("A partir des informations fournies ci-dessus, le logiciel archivera vos données actuelles dans le "
                                 "répertoire suivant :"));
    intro.WordWrap(true);
    place(intro, PageArchivage, 240, 3570, 6900, 420);
    place(LibCheminArchive, PageArchivage, 480, 4020, 6660, 300);
    LibCheminArchive.FontBold(true);
    Saisie(ChampPeriode).Param(QStringLiteral("A255 RCH"));
    Saisie(ChampUnite).Param(QStringLiteral("A255 RCH"));

    // Page 4: the new year and the opening voucher.
    for (int i : { ChampDebut, ChampFin }) {
        // Only a month and year are entered; the code that reads these fields puts "01/" in front
        // to get a date.
        Saisie(i).Param(QStringLiteral("D MA RCH "));
        Saisie(i).Format(QStringLiteral("MA"));
    }
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    Saisie(ChampReference).Param(QStringLiteral("A8 Car=M"));
    // Shows the journal's name next to its field, which ends at 2700 + 900 = 3600. It takes the
    // field's index so that both are found with ChampJournal.
    place(info.cree(ChampJournal), PageExercice, 3720, 2190, 3300, 300);
    qorctl::StdLabel& simulation = Texte.cree(11);
    simulation.Caption(QStringLiteral("Simulation de clôture  :"));
    place(simulation, PageExercice, 240, 3030, 2400, 300);
    place(Coche.cree(0), PageExercice, 2700, 3030, 255, 255);
    place(Coche1, PageExercice, 3060, 3030, 255, 255);
    // Handed to the frame at each page change, so that showing the new year's page does not bring
    // these three back.
    m_toujoursCaches = { &simulation, &Coche(0), &Coche1 };

    // The progress and the fields' hints, under the pages' texts.
    lblProgression.WordWrap(true);
    // Moved directly instead of through place, so it is tied to no page and can serve them all. It
    // ends 390 above the bottom of the page area, just over the side notes, which start at 360.
    lblProgression.Move(dialogs::CadreAssistant::PageGauche + 240,
        dialogs::CadreAssistant::PageHaut + dialogs::CadreAssistant::PageHauteur - 720, 6900, 330);

    m_cadre.construitBoutons({ 240, 4560, 6300, 8040 },
        dialogs::CadreAssistant::PageHaut + dialogs::CadreAssistant::PageHauteur + 240, 1620);
    m_cadre.arrierePlans();
}

void FrmAssistantReport::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        HelpContextID(kAideClotureAnnuelle);
        core::EtatBase& b = core::base();
        // The setting is shared with the rest of the program: its former value is kept here and
        // Form_Unload puts it back.
        m_transaction = b.SansTransaction;
        b.SansTransaction = true;
        // Held in a member so that it lasts as long as the window; Form_Unload resets it.
        m_droits.emplace(company::controleDroits().SansControleDroits);

        // The carry-forward window the checks and the run go through, never shown.
        m_clotExe = &forms::Nouvelle<FrmClotExe>();
        forms::Load(*m_clotExe);

        // Page 4's defaults.
        const vb::Variant finN = core::dossier().DateFinN;
        if (!core::EstVide(finN)) {
            // The new year starts the day after year N ends, and floor drops a time of day if
            // there is one. With year N ending on 31/12/2023 the start is 01/01/2024 and the end,
            // 12 months later, 31/12/2024; the fields keep the month and year. Without an end date
            // both fields stay empty.
            Saisie(ChampDebut)
                .Text(core::MmAa(vb::Variant(vb::DateVB(std::floor(vb::CDate(finN).serie) + 1))));
            Saisie(ChampFin).Text(
                core::MmAa(core::DateSiecle(vb::Variant(vb::DateAdd(QStringLiteral("m"), 12, finN)))));
        }
        // The company's OD journal as loaded with it, else as its record names it.
        const QString od = session::etatSociete().JournalOD.trimmed();
        const QString journal = od.isEmpty() ? lettering::JournalODDossier() : od;
        Saisie(ChampJournal).Text(journal);
        info(ChampJournal).Caption(LibelleJournal(journal));
        // The simulation stays hidden and cleared: the assistant closes for real.
        for (forms::Control* c : m_toujoursCaches) c->Visible(false);
        Coche(0).Valeur(0);
        Coche1.Valeur(0);

        // The pages' texts.
        Titre(PageVerifications).Caption(QStringLiteral("Vérifications comptables"));
        TexteHaut(PageVerifications).Caption(QStringLiteral("Avant de pouvoir clôturer, certaines étapes doivent être vérifiées."));
        Titre(PageEditions).Caption(QStringLiteral("Editions légales"));
        TexteHaut(PageEditions).Caption(QStringLiteral("Certaines éditions sont obligatoires avant la clôture d'exercice. Cliquez sur "
                                                       "les éditions proposées ci-dessous afin d'ouvrir les fiches correspondantes."));
        TexteBas(PageEditions).Caption(QStringLiteral("Pour plus d'informations sur les éditions obligatoires, reportez vous à l'aide "
                                                      "ou consultez votre expert-comptable."));
        Titre(PageArchivage).Caption(QStringLiteral("Archivage des données"));
        TexteHaut(PageArchivage).Caption(QStringLiteral("IMPORTANT :") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("   1- N'oubliez pas d'archiver également les données des logiciels externes générateurs "
                             "d'écritures comptables et chaînés avec notre comptabilité (Gestion Commerciale, Ressources "
                             "Humaines, etc.), avec la fonction d'archivage de ces logiciels.")
            + QStringLiteral("\r\n")
            + QStringLiteral("   2- Les fichiers archivés pourront vous être réclamés en cas de contrôle fiscal. Veillez par "
                             "conséquent à les sauvegarder sur un support fiable (CD-Rom, DVD, disque dur externe...) que "
                             "vous placerez en sûreté dans un endroit approprié."));
        TexteGras(PageArchivage).Caption(
            QStringLiteral("   3- Sachez que l'archive n'est pas sauvegardée dans le progiciel et qu'elle ne peut y être restaurée."));
        Titre(PageExercice).Caption(QStringLiteral("Nouvel Exercice "));
        Titre(PageReport).Caption(QStringLiteral("Reports à nouveau"));
        TexteHaut(PageReport).Caption(QStringLiteral("Les vérifications d'usage ont été effectuées.") + QStringLiteral("\r\n\r\n\r\n")
            + QStringLiteral("Cliquez maintenant sur le bouton 'Terminer' en bas à droite") + QStringLiteral("\r\n")
            + QStringLiteral("pour effectuer les reports à nouveau."));
        TexteBas(PageReport).Caption(QStringLiteral("Cette étape peut prendre quelques minutes..."));
        Titre(PageFin).Caption(QStringLiteral("Clôture de l'exercice terminée."));
        TexteHaut(PageFin).Caption(QStringLiteral("     La clôture est maintenant réalisée."));
        TexteGras(0).Caption(pageAccueil());
        TexteHaut(0).Caption(texteAvertissement(0));
        TexteBas(0).Caption(texteAvertissement(1));

        Saisie(ChampUnite).LectureSeule(1);
        Saisie(ChampPeriode).LectureSeule(1);
        CreeTablesArchive();
        // Before AffichePage, which reads the results stored here to decide which details buttons
        // to show.
        MajControles();
        AffichePage(0);
    } catch (const vb::Erreur&) {
        piege(Caption() + QStringLiteral(" (FL)"));
    }
}

void FrmAssistantReport::Form_Activate()
{
    core::ModeFleches(1);
    // While an archive or a check is running the hourglass stays, even if the user comes back from
    // another window.
    if (!m_enCours) forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

// Returns true when the error has made it unload the window, which the caller must then leave
// alone.
bool FrmAssistantReport::piege(const QString& contexte)
{
    forms::Screen::MousePointer(forms::vbDefault);
    if (!core::GereErreur(contexte)) return false;
    forms::Unload(*this);
    return true;
}

// ---------------------------------------------------------------- pages

void FrmAssistantReport::AffichePage(int page)
{
    try {
        // On the last page these three conditions are all false, which leaves Quitter as the only
        // way out.
        Bouton(BoutonPrecedent).Enabled(page >= 1 && page <= PageReport);
        Bouton(BoutonSuivant).Enabled(page <= PageExercice);
        Bouton(BoutonTerminer).Enabled(page == PageReport);
        Bouton(BoutonQuitter).Enabled(true);
        // The focus leaves the old page first: a field hidden with it would pass it on to
        // another field of that page, checked when left.
        if (Visible() && page != m_pages.courante()) core::DonneFocus(Bouton(BoutonQuitter));
        m_pages.va(page);
        for (int p = 0; p < NombrePages; ++p) Page(p).Visible(p == page);
        m_cadre.montreControles(page, m_toujoursCaches);
        // A passed check has no details.
        for (int i = 0; i < 3; ++i) btDetail(i).Visible(page == PageVerifications && !m_passes[i]);
        m_cadre.flecheSur(page);
        // Cleared before the focus is given: entering a field writes its hint in this label, and
        // clearing it later would erase the hint.
        lblProgression.Caption(QString());
        // From the first of these pages on, m_debut is filled and MajControles tests the year
        // typed rather than the default one.
        if (page == PageEditions || page == PageExercice || page == PageReport) CaptureParametres();
        if (page == PageArchivage) {
            PrepareArchivage();
            // No key means that there is no period left to archive, so the page is passed over.
            // The return after the nested call is needed: going on here would give the focus to a
            // field of the archive page, now hidden.
            if (m_archivage.cle.isEmpty()) {
                core::MsgBoite(QStringLiteral("i#Toutes les sessions d'archivage possibles ont été réalisées.@@Vous pouvez consulter "
                                              "l'historique des archivages par le menu \"Utilitaires/Archivage/Consultation des "
                                              "historiques\"."),
                    Caption());
                AffichePage(PageExercice);
                return;
            }
        }
        // During Form_Load the window is not yet visible and cannot take the focus.
        if (!Visible()) return;
        if (page == PageArchivage) core::DonneFocus(Saisie(ChampPeriode));
        if (page == PageExercice) core::DonneFocus(Saisie(ChampFin));
        // The other pages put the focus on the button that leads on. On the last page Suivant is
        // off, so the focus stays on Quitter.
        if (page != PageArchivage && page != PageExercice && Bouton(page == PageReport ? BoutonTerminer : BoutonSuivant).Enabled())
            core::DonneFocus(Bouton(page == PageReport ? BoutonTerminer : BoutonSuivant));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Erreur AP"));
    }
}

void FrmAssistantReport::CaptureParametres()
{
    // The page's fields can change after this copy, so it is taken again when the new year's page
    // is left and just before the run.
    m_journal = Saisie(ChampJournal).Text().trimmed().toUpper();
    m_simulation = Coche(0).Valeur() != 0 || Coche1.Valeur() != 0;
    // The prefix turns the month typed into its first day. m_fin is built the same way and so
    // names the first day of the closing month, not its last.
    m_debut = core::DateSiecle(QString(QStringLiteral("01/") + Saisie(ChampDebut).Text().trimmed()));
    m_fin = core::DateSiecle(QString(QStringLiteral("01/") + Saisie(ChampFin).Text().trimmed()));
}

// True lets Suivant go on to the next page. The welcome and report pages have nothing to check and
// fall to the default.
bool FrmAssistantReport::quittePage(int page)
{
    switch (page) {
    // m_debut is empty until a later page has captured it; the following year's start as recorded
    // in the company then stands in.
    case PageVerifications: return VerifClotureAssistant(m_debut.isEmpty() ? core::dossier().DateDebutN1 : m_debut, *this);
    case PageEditions: {
        Suivi suivi(*this);
        return VerificationEditionsLegales(&suivi);
    }
    case PageArchivage:
        // Answering no returns true: the archive is optional and the wizard moves on without it.
        // False is kept for an archive that was started and did not succeed.
        if (core::MsgBoite(QStringLiteral("?#Confirmez-vous le lancement de l'archivage des données?"), Caption(),
                QStringLiteral("+&Oui;-&Non"))
            != 1)
            return true;
        return TraiterArchivage();
    case PageExercice: {
        // Taken again because the user may have edited the fields since the page was shown.
        CaptureParametres();
        // The new year lasts 24 months at most, as in the carry-forward window.
        QString refus = ControleFinExercice(m_debut, Saisie(ChampFin).Text());
        if (!refus.isEmpty()) {
            core::MsgErreurSaisie(Saisie(ChampFin), refus);
            return false;
        }
        if (m_journal.isEmpty()) {
            QString message = QStringLiteral("!#Vous devez renseigner le journal à mouvementer.");
            core::MsgErreurSaisie(Saisie(ChampJournal), message);
            return false;
        }
        return ValideJournalOD(m_journal);
    }
    default: return true;
    }
}

void FrmAssistantReport::Bouton_Click(int Index)
{
    try {
        // Form_QueryUnload calls this method directly, so the state of the button is tested here:
        // while Quitter is off, during a backup or the run, a request to close the window is
        // dropped.
        if (!Bouton(Index).Enabled()) return;
        switch (Index) {
        case BoutonQuitter:
            if (m_enCours) {
                // "&Annuler" while the archive runs: asked at its next step.
                m_arretDemande = true;
                return;
            }
            // Once the closing is done there is nothing to abandon, so the window closes without a
            // question.
            if (m_pages.courante() == PageFin) {
                forms::Unload(*this);
                return;
            }
            if (core::MsgBoite(QStringLiteral("?#Etes-vous sûr de vouloir arrêter@la préparation des reports à nouveau ?"), Caption(),
                    QStringLiteral("&Oui;&Non"))
                == 1)
                forms::Unload(*this);
            return;
        case BoutonPrecedent:
            if (m_pages.courante() >= 1 && m_pages.courante() <= PageReport)
                AffichePage(m_pages.courante() == PageExercice && m_archivage.cle.isEmpty()
                        ? PageEditions
                        : m_pages.courante() - 1);
            return;
        case BoutonSuivant: {
            if (m_pages.courante() > PageExercice) return;
            const int page = m_pages.courante();
            if (!quittePage(page)) return;
            // quittePage shows messages and lets events through, so the window may have been
            // unloaded or the page changed meanwhile; going on would then act on a stale page.
            if (!Loaded() || m_pages.courante() != page) return;
            AffichePage(page + 1);
            // Tested after the call because AffichePage may land elsewhere. The page is shown
            // first: it captures the values that the verification passes to FrmClotExe.
            if (m_pages.courante() == PageReport) PassageVerification();
            return;
        }
        case BoutonTerminer:
            if (m_pages.courante() != PageReport) return;
            // Only Terminer on the report page leads here; the checks made on arrival are not
            // repeated in this method.
            lanceReport();
            return;
        default: return;
        }
    } catch (const vb::Erreur&) {
        piege(Caption() + QStringLiteral(" (BC)"));
    }
}

// ---------------------------------------------------------------- page 1: the checks

void FrmAssistantReport::MajControles()
{
    // Before a new year has been captured, the start date recorded in the company is used.
    const vb::Variant debut = core::EstVide(m_debut) ? core::dossier().DateDebutN1 : m_debut;
    // Read afresh at each call, so this has to be called again after an operation that can change
    // a result, as sauvegarde and PassageVerification do.
    const bool passes[3] = { JournauxClotures(), ResultatCalcule(debut), SauvegardeAJour() };
    for (int i = 0; i < 3; ++i) {
        m_passes[i] = passes[i];
        qorctl::StdLabel& m = lblCoche(i);
        m.Caption(passes[i] ? QStringLiteral("√  ") : QStringLiteral("×  "));
        m.ForeColor(passes[i] ? kVert : kRouge);
        // Tests the current page because this also runs during loading and on the report page,
        // where the details buttons must stay hidden.
        btDetail(i).Visible(!passes[i] && m_pages.courante() == PageVerifications);
    }
    TexteBas(PageVerifications)
        .Caption(passes[0] && passes[1] && passes[2]
                ? QStringLiteral("Tous les contrôles ont été été vérifiés, vous pouvez passer à l'étape suivante.")
                : QStringLiteral("Veuillez effectuer tous les contrôles et opérations ci-dessus, afin de pouvoir continuer..."));
}

void FrmAssistantReport::btDetail_Click(int Index)
{
    try {
        // Same order as the marks: closed journals, result, then backup.
        const QString texte = Index == 0 ? DetailJournauxClotures() : Index == 1 ? DetailResultat() : DetailSauvegarde();
        dialogs::AfficheMemo(texte, Caption());
    } catch (const vb::Erreur&) {
        piege(Caption() + QStringLiteral(" (BC)"));
    }
}

void FrmAssistantReport::CalculeResultat()
{
    // Drops the answer. PassageVerification needs it to know whether to go on, so it calls
    // CalculResultatAutorise itself.
    CalculResultatAutorise(Caption());
}

void FrmAssistantReport::Sauvegarde()
{
    // The two names differ only by the case of the first letter: this one drops the answer that
    // the other returns.
    sauvegarde();
}

bool FrmAssistantReport::sauvegarde()
{
    // The buttons stay off while the backup runs.
    bool actifs[4];
    // The states are saved rather than set back to on: on the report page Suivant was already off
    // and must stay so afterwards.
    for (int i = 0; i < 4; ++i) {
        actifs[i] = Bouton(i).Enabled();
        Bouton(i).Enabled(false);
    }
    const bool faite = SauvegardeAutorisee(Caption());
    for (int i = 0; i < 4; ++i) Bouton(i).Enabled(actifs[i]);
    // The backup just made can change the third mark, so the marks are worked out again before
    // returning.
    MajControles();
    return faite;
}

// ---------------------------------------------------------------- page 2: the legal editions

template <class F> void FrmAssistantReport::ouvreEdition(int typeEdition, int champFin)
{
    // F can be any edition window with TypeEdition, CritereSpec and the arrays Coche and Saisie.
    // champFin is the index of its end date field, which differs from one window to another.
    F& f = forms::Nouvelle<F>();
    // Set before Load, so that the window already knows its type and criteria while it loads.
    f.TypeEdition = typeEdition;
    f.CritereSpec = statements::CriteresCloture;
    forms::Load(f);
    if (!f.Loaded()) return;
    // The windows do not share the same boxes and fields, hence the tests. Field 0, the start
    // date, is used without one and must exist in every window opened here.
    if (f.Coche.existe(1)) f.Coche(1).Valeur(0);
    if (f.Coche.existe(2)) f.Coche(2).Valeur(0);
    const core::DossierOuvert& d = core::dossier();
    if (f.Saisie.existe(2)) f.Saisie(2).Text(QStringLiteral("Exercice N"));
    f.Saisie(0).Valeur(vb::Variant(vb::CDate(d.DateDebutN)));
    if (f.Saisie.existe(champFin)) f.Saisie(champFin).Valeur(vb::Variant(vb::CDate(d.DateFinN)));
    core::CentreFenetre(f);
    core::OuvreFenetre(this, f);
}

void FrmAssistantReport::btEdit_Click(int Index)
{
    try {
        switch (Index) {
        // The general ledger has its end date in field 3, the other windows in field 1. The
        // balance sheet and the income statement are one window opened with type 1 or 2.
        case 0: ouvreEdition<statements::FrmEditGdL>(3, 3); break;
        case 1: ouvreEdition<statements::frmEditjou>(0, 1); break;
        case 2: ouvreEdition<statements::frmEditjoce>(0, 1); break;
        case 3: ouvreEdition<statements::frmEditBal>(0, 1); break;
        case 4: ouvreEdition<statements::frmEditBil>(1, 1); break;
        case 5: ouvreEdition<statements::frmEditBil>(2, 1); break;
        default: break;
        }
    } catch (const vb::Erreur&) {
        piege(Caption() + QStringLiteral(" (BC)"));
    }
}

// ---------------------------------------------------------------- page 3: the archive of year N

void FrmAssistantReport::PrepareArchivage()
{
    // Worked out again at each visit to the page, so an archive made in the meantime is taken into
    // account.
    m_archivage = InitArchivageExercice();
    Saisie(ChampUnite).Text(m_archivage.chemin);
    // The period is filled only when empty, so a choice made earlier survives a return to the
    // page; the location is set again each time.
    if (Saisie(ChampPeriode).Text().trimmed().isEmpty() && !m_archivage.libelles.isEmpty())
        Saisie(ChampPeriode).Text(m_archivage.libelles.first());
    afficheCheminArchive();
}

void FrmAssistantReport::afficheCheminArchive()
{
    const PeriodeArchive* p = m_archivage.periode(Saisie(ChampPeriode).Text());
    // When the text matches no period the pointer is null and the key of the archive session
    // itself is used for the path.
    LibCheminArchive.Caption(RepertoireArchive(Saisie(ChampUnite).Text(), m_archivage.dossier, p ? p->Cle : m_archivage.cle));
}

bool FrmAssistantReport::TraiterArchivage()
{
    try {
        // The closing:: prefix is required: without it the name would resolve to this method, not
        // to the function that does the work. The assistant passes itself to follow the progress.
        return closing::TraiterArchivage(m_archivage, Saisie(ChampPeriode).Text(), Saisie(ChampUnite).Text().trimmed(), *this, Caption());
    } catch (const vb::Erreur&) {
        m_enCours = false;
        // The wizard is put back in its normal state before the error is shown. Returning false
        // then makes Bouton_Click stop without changing page.
        FinProgress();
        if (core::GereErreur(forms::App::Title() + QStringLiteral(" (Archivage-CM)"))) forms::Unload(*this);
        return false;
    }
}

bool FrmAssistantReport::SetProgress(long nombre, const QString& titre)
{
    (void)nombre;
    // From here on the Quitter button, renamed Annuler, records a stop request instead of closing
    // the window.
    m_enCours = true;
    // A request left over from an earlier operation must not stop this one.
    m_arretDemande = false;
    Bouton(BoutonQuitter).Caption(QStringLiteral("&Annuler;Ech"));
    Bouton(BoutonTerminer).Enabled(false);
    if (!titre.isEmpty()) lblProgression.Caption(titre + QStringLiteral(" ..."));
    Refresh();
    // Called without texts so as to let events through once and keep the title just shown; its
    // answer is returned.
    return DoProgress();
}

bool FrmAssistantReport::DoProgress(const QString& titre, const QString& texte)
{
    forms::Screen::MousePointer(forms::vbHourglass);
    // Title "A" and text "B" give "A : B ...", the text alone "B ...", and the title alone "A"
    // without dots. With neither, the label keeps what it shows.
    if (!titre.isEmpty() || !texte.isEmpty())
        lblProgression.Caption(texte.isEmpty() ? titre : (titre.isEmpty() ? texte : titre + QStringLiteral(" : ") + texte) + QStringLiteral(" ..."));
    // This is where a click on Annuler gets through: it runs Bouton_Click, which sets
    // m_arretDemande, read on the next line. Long operations must therefore come by here regularly
    // to be stoppable.
    core::ecran().DoEvents();
    if (!m_arretDemande) return true;
    // Cleared before the question, so that choosing to go on does not bring it back at the next
    // step.
    m_arretDemande = false;
    // Button 1 is "&Interrompre", so true means carry on.
    return core::MsgBoite(QStringLiteral("!#Confirmez-vous l'interruption ?"), Caption(), QStringLiteral("&Interrompre;+-&Poursuivre")) != 1;
}

void FrmAssistantReport::FinProgress()
{
    m_enCours = false;
    m_arretDemande = false;
    Bouton(BoutonQuitter).Caption(QStringLiteral("&Quitter;Ech"));
    // SetProgress turned this button off whatever the page; it comes back only where it can be
    // used.
    Bouton(BoutonTerminer).Enabled(m_pages.courante() == PageReport);
    lblProgression.Caption(QString());
    forms::Screen::MousePointer(forms::vbDefault);
}

// ---------------------------------------------------------------- page 5: the checks and the run

void FrmAssistantReport::PassageVerification()
{
    // Each obstacle is dealt with, then the whole verification runs again, since it reports one at
    // a time. The loop ends when nothing is left to settle, when the user declines a step or when
    // the verification stops.
    for (;;) {
        const int r = m_clotExe->VerifAvantCloture(m_journal, m_simulation, m_debut, m_fin);
        MajControles();
        switch (r) {
        case VerifOk: forms::Screen::MousePointer(forms::vbDefault); return;
        case VerifResultat:
            // When the calculation is not done the loop ends here and the user stays on the report
            // page.
            if (!CalculResultatAutorise(Caption())) return;
            break;
        case VerifSauvegarde:
            if (!sauvegarde()) return;
            break;
        case VerifSimulation:
            // As the carry-forward window: the purge of the simulated vouchers, then the checks again.
            if (!session::OuvreFenetreParNom(QStringLiteral("FrmSimubrou"), { 1, 0, m_clotExe->journalAPurger() })) return;
            // The wait is essential: without it the loop would check again while the simulated
            // vouchers are still there.
            core::ecran().AttendFermeture(QStringLiteral("FrmSimubrou"));
            break;
        default:
            // Stopped, or the journal refused: back to the new year's page.
            AffichePage(PageExercice);
            return;
        }
    }
}

void FrmAssistantReport::lanceReport()
{
    forms::Screen::MousePointer(forms::vbHourglass);
    // Quitter goes off too, and as Bouton_Click ignores a disabled button, the window cannot be
    // closed by the user during the run.
    for (int i = 0; i < 4; ++i) Bouton(i).Enabled(false);
    CaptureParametres();
    // The currency question is asked by the run itself: a franc company is converted only when the
    // user says so.
    const ResultatReport r
        = m_clotExe->ReportAnouveau(m_journal, m_simulation, m_debut, m_fin, Saisie(ChampReference).Text(), std::nullopt);
    // The progress display belongs to the hidden window, so it has to be put away from here.
    m_clotExe->L_formprog().cache();
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    if (r.issue != IssueReport::Termine) {
        // Nothing was closed: the page stays, with its buttons.
        AffichePage(PageReport);
        return;
    }
    AffichePage(PageFin);
    Bouton(BoutonPrecedent).Enabled(false);
    Bouton(BoutonSuivant).Enabled(false);
    Bouton(BoutonTerminer).Enabled(false);
}

// ---------------------------------------------------------------- fields

void FrmAssistantReport::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampJournal ? QStringLiteral("F4 : Recherche journal")
            : Index == ChampDebut || Index == ChampFin ? QStringLiteral("F4 : Calendrier")
                                                       : QString());
    switch (Index) {
    // The hints use the same label as the progress. A field without a hint clears it, so the
    // previous field's text does not linger.
    case ChampFin: lblProgression.Caption(QStringLiteral("Attention, un exercice ne peut excéder une durée de 24 mois")); break;
    case ChampJournal:
        lblProgression.Caption(QStringLiteral("Saisissez un journal de type \"Opérations diverses\" sur lequel les écritures de "
                                              "report à nouveau seront passées"));
        break;
    case ChampReference: lblProgression.Caption(QStringLiteral("Saisissez la référence de la pièce de reports à nouveau")); break;
    default: lblProgression.Caption(QString()); break;
    }
}

void FrmAssistantReport::Saisie_Sortie(int Index)
{
    try {
        // Going to another window or to Quitter is not checked. AffichePage relies on this: it
        // moves the focus to Quitter before hiding a page, so that no message comes up during the
        // change.
        if (forms::Screen::ActiveForm() != this || forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // The field has rejected what was typed: it gets back the value it had on entry, then
            // the message is shown.
            champ.Text(champ.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        switch (Index) {
        case ChampJournal: ValideJournalReport(champ, info(ChampJournal)); break;
        case ChampFin: {
            // Uses the start as it stands in its field, since m_debut may date from before the
            // user changed it.
            QString refus = ControleFinExercice(core::DateSiecle(QString(QStringLiteral("01/") + Saisie(ChampDebut).Text().trimmed())),
                champ.Text());
            if (!refus.isEmpty()) core::MsgErreurSaisie(champ, refus);
            break;
        }
        case ChampPeriode:
            if (champ.Text().trimmed().isEmpty()) {
                // The first period is put back before the message, so the page does not stay
                // without a choice when there is one to offer.
                if (!m_archivage.libelles.isEmpty()) champ.Text(m_archivage.libelles.first());
                QString message = QStringLiteral("Vous devez sélectionner une période à archiver");
                core::MsgErreurSaisie(champ, message);
            }
            afficheCheminArchive();
            break;
        case ChampUnite: afficheCheminArchive(); break;
        default: break;
        }
    } catch (const vb::Erreur&) {
        piege(Caption() + QStringLiteral(" (SLF)"));
    }
}

void FrmAssistantReport::Saisie_Recherche(int Index)
{
    try {
        switch (Index) {
        case ChampDebut:
        case ChampFin: session::PopupCalendrier(Name(), Saisie(Index).Name(), Index); return;
        case ChampJournal: {
            // Lives until the end of this case, so it covers the opening of the list of journals.
            DroitsLeves leves;
            // Restricted to journals of type D. The journal picked does not come back here but
            // through FromQorListe.
            lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), false, QStringLiteral(" Journaux.Type = '") + QStringLiteral("D") + QStringLiteral("'"));
            return;
        }
        case ChampPeriode:
        case ChampUnite: {
            // The periods and the locations are chosen from their lists only.
            const QStringList& liste = Index == ChampPeriode ? m_archivage.libelles : m_archivage.chemins;
            if (liste.isEmpty()) return;
            const QString choix = qorcmn::PopupListBox(Saisie(Index), liste, nullptr, -1, Saisie(Index).Text());
            // An empty answer means that nothing was picked: the field keeps its value.
            if (choix.isEmpty()) return;
            // This entry is not a path but a request to choose a folder. If that choice is given
            // up, the former location stays.
            if (Index == ChampUnite && choix == AutreChemin) {
                const QString dossier = core::ChoixDossierWindows(this, QStringLiteral("Définissez le chemin d'archivage de vos données."));
                if (!dossier.trimmed().isEmpty()) Saisie(Index).Text(dossier.trimmed());
            } else {
                Saisie(Index).Text(choix);
            }
            // The field was filled by code, without being left, so the path shown has to be worked
            // out again here.
            afficheCheminArchive();
            return;
        }
        default: return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Assistant Report (SRech)"))) forms::Unload(*this);
    }
}

void FrmAssistantReport::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Reacts to a choice made in the list of journals; other buttons and other lists are ignored.
    if (indexBouton != session::ActionChoixListe || typeListe.compare(QStringLiteral("LJOURN"), Qt::CaseInsensitive) != 0) return;
    // The identifier is read before the list is closed. With no row to return, the list stays
    // open.
    const vb::Variant id = liste.GetID();
    if (core::EstVide(id)) return;
    liste.Ferme();
    Saisie(ChampJournal).Text(vb::CStr(id));
    // Saisie_Sortie does not run for a value set by code, so the journal's name is refreshed here.
    info(ChampJournal).Caption(LibelleJournal(vb::CStr(id)));
}

// ---------------------------------------------------------------- keys and unloading

void FrmAssistantReport::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        forms::Control* actif = forms::Screen::ActiveControl();
        // In a field the left and right arrows have to move the caret; elsewhere they change page.
        const bool dansChamp = dynamic_cast<qorctl::StdSais*>(actif) != nullptr;
        const int touche = KeyCode;
        // Tested before the general case of Shift != 0, which would otherwise take this
        // combination and pass it to GereTouches.
        if (touche == forms::vbKeyF12 && (Shift & forms::vbCtrlMask)) {
            KeyCode = 0;
            AjouteProprieteNull();
            return;
        }
        if (Shift != 0) {
            core::GereTouches(*this, KeyCode, Shift);
            return;
        }
        if (touche == forms::vbKeyF2) {
            KeyCode = 0;
            // On the report page F2 starts the run; on the other pages it moves to the next one.
            core::SimuleClic(Bouton(m_pages.courante() == PageReport ? BoutonTerminer : BoutonSuivant));
            return;
        }
        if (touche == forms::vbKeyPageDown || (touche == forms::vbKeyLeft && !dansChamp)) {
            KeyCode = 0;
            core::SimuleClic(Bouton(BoutonPrecedent));
            return;
        }
        if (touche == forms::vbKeyReturn || touche == forms::vbKeyPageUp || (touche == forms::vbKeyRight && !dansChamp)) {
            KeyCode = 0;
            // On the report page these keys are swallowed without effect, so that an Enter too
            // many does not start an irreversible closing.
            if (m_pages.courante() != PageReport) core::SimuleClic(Bouton(BoutonSuivant));
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(Caption() + QStringLiteral(" (FKD)"));
    }
}

void FrmAssistantReport::Form_KeyPress(int& KeyAscii)
{
    // Swallows the Escape character so that the focused control does not receive it; Form_KeyDown
    // has already seen the key.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmAssistantReport::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload by code passes. Other requests are cancelled and treated as a click on Quitter,
    // which asks for confirmation, records a stop request during an operation, or closes at once
    // on the last page.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    Bouton_Click(BoutonQuitter);
}

void FrmAssistantReport::Form_Unload(int&)
{
    try {
        // The hidden window has no user to close it, so it goes with the assistant. An error there
        // is swallowed so that the rights, the option and the transaction setting below are still
        // restored.
        if (m_clotExe && m_clotExe->Loaded()) forms::Unload(*m_clotExe);
    } catch (const vb::Erreur&) {
    }
    m_clotExe = nullptr;
    m_droits.reset();
    if (m_optionTenue) session::LibereOption(OptionClotureExercice);
    m_optionTenue = false;
    // Puts back the value saved by Form_Load, so that the rest of the program finds its
    // transactions as they were.
    core::base().SansTransaction = m_transaction;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmAssistantReport()
{
    session::EnregistreOuvreur(QStringLiteral("FrmAssistantReport"), [](const QVariantList&) {
        // One year-end closing at a time in the company: a refusal is told and nothing opens.
        if (!session::VerifAccesPoste(OptionClotureExercice, QStringLiteral("*\tX "))) return;
        FrmAssistantReport& f = forms::Nouvelle<FrmAssistantReport>();
        // Marked as held before Load, so that the window gives the option back by itself when it
        // unloads.
        f.TientOption();
        forms::Load(f);
        if (!f.Loaded()) {
            session::LibereOption(OptionClotureExercice);
            return;
        }
        // Shown only once loading has succeeded: Form_Load may have unloaded the window after an
        // error.
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace closing
