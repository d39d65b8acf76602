/*
 * Shows the accounting entries that match a set of criteria in a grid, with running balances,
 * totals, currency display, printing and a dynamic edition. Giving the grid the focus calls
 * LanceConsultation, which builds the query from the fields and reloads grid, balances and totals
 * when its text differs from m_requeteCourante. Clearing that member is the way to force a reload
 * without the confirmation question. The order is kept apart in m_clauseTri, which header sorts
 * replace and the print reuses. The grid calls back for columns, line formats and markers. Values
 * passed by an opener must be set before the load, which runs them at once.
 */
#include "consult/fenetres/frmconsult.h"
#include "company/fenetres/frmpreference.h"
#include "consult/fenetres/frmconsmois.h"
#include "consult/fenetres/frmstatistiques.h"

#include "closing/rapportcloture.h"
#include "company/preferences.h"
#include "consult/edition.h"
#include "consult/mensuelle.h"
#include "consult/presentation.h"
#include "consult/totaux.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/supplements.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmprogression.h"
#include "editions/editionecran.h"
#include "editions/fenetres/frmedecran.h"
#include "entry/ecritures.h"
#include "entry/fenetres/grilleecritures.h"
#include "entry/fenetres/marqueurs.h"
#include "grid/fenetres/ecranforms.h"
#include "lists/fenetres/ouverture.h"
#include "lists/impression.h"
#include "lists/proprietaires.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/fenetres/frmedtparam.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/editionecran.h"
#include "session/fenetres/ouverturessaisie.h"
#include "session/listes.h"
#include "session/societe.h"
#include "session/sortieedition.h"

#include <QLocale>

namespace consult {

namespace {

    const QString kTitreConsultation = QStringLiteral("Consultation");
    const QString EditionConsultation = QStringLiteral("CONSULT");
    constexpr int kOptionSaisie = 25;
    // The two flags for entering and leaving a line are added in InitScroll, not here.
    constexpr long kStyleGrille = grid::style::SetFormatLigne | grid::style::RetourEntete
        | grid::style::Recordset | grid::style::SansLigneLibre | grid::style::TriParEntete
        | grid::style::PopupColonnes | grid::style::Complement | grid::style::ModificationColonnage;
    constexpr int HautCriteres = 60;
    // The two rows of criteria start at 60 and 440 and are 330 high, so they end at 770, just
    // above the grid.
    constexpr int HautGrille = 840;
    constexpr int HauteurBas = 1500; // totals and buttons, under the grid
    // 6720 - 405 = 6315 twips, which leaves the grid 6315 - 840 - 1500 = 3975 at creation. Later
    // sizes come from ScaleHeight in disposeBas.
    constexpr int HauteurClient = 6720 - 27 * 15; // the designed window's inside
    const QString kQuestionCriteres = QStringLiteral(
        "?#Vous avez modifié les critères d'affichage@la sélection en cours va être annulée.@Confirmez-vous votre demande ?");

    // Rounds to the company's number of decimals, then writes in the French manner: 1234.5 with
    // two decimals gives 1 234,50. The added space keeps the right-aligned figure off the border.
    QString texteTotal(vb::Currency c)
    {
        const double v = core::Arrondi(c.toDouble(), core::dossier().NbDecimalesDossier);
        return QLocale(QLocale::French).toString(v, 'f', core::dossier().NbDecimalesDossier) + u' ';
    }

    // The empty test comes first so that CStr is not asked to convert a missing value; callers get
    // an empty string and need only isEmpty.
    QString texteSansBlancs(const vb::Variant& v)
    {
        return core::EstVide(v) ? QString() : vb::CStr(v).trimmed();
    }

    // Shows the totals walk in the progress window above 200 lines.
    class SuiviTotauxFenetre : public SuiviTotaux
    {
    public:
        explicit SuiviTotauxFenetre(frmConsult& f)
            : m_f(f)
        {
        }
        void debut(long total) override
        {
            dialogs::Progression().SetProgress(QStringLiteral("Calcul des totaux"), total, 0);
            // Remembers that the progress window was opened, so that fin() does not hide it for a
            // walk that did not show it.
            m_montre = true;
        }
        // The position is raised before it is reported, so the first line counts as 1. The answer
        // of the progress window goes back to the walk unchanged.
        bool avance() override { return dialogs::Progression().DoProgress(++m_position); }
        // Intermediate figures go straight to the labels and not to m_totaux; calculeTotaux writes
        // the final ones over them.
        void partiel(const TotauxPeriode& t) override
        {
            m_f.SaisiePan(0).Caption(texteTotal(t.debit));
            m_f.SaisiePan(1).Caption(texteTotal(t.credit));
            m_f.SaisiePan(2).Caption(texteTotal(t.solde()));
            m_f.Totaux.Caption(QStringLiteral("Nbre Lignes: ") + QString::number(t.lignes));
        }
        void fin() override
        {
            if (m_montre) dialogs::Progression().FinProgress_Hide();
        }

    private:
        frmConsult& m_f;
        long long m_position = 0;
        bool m_montre = false;
    };

} // namespace

frmConsult::frmConsult()
    : Form(QStringLiteral("frmConsult"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { Precsuiv_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Coche.lie(&forms::CheckBox::Click, [this](int Index) { Coche_Click(Index); });
}

// Covers a window destroyed while its grid still exists. After Form_Unload the pointer is already
// null and nothing is done.
frmConsult::~frmConsult()
{
    if (m_grille) m_grille->ecran(nullptr);
}

void frmConsult::Construit()
{
    Caption(kTitreConsultation);
    KeyPreview(true);
    Move(0, 0, 10100, 6720);
    // The dates' fields wide enough for a whole date beside the button of their list: their
    // labels, and those under them, take less room.
    const struct
    {
        // decalage is the distance from the label to its field. For the account the label starts
        // at 60 and is 1050 - 50 = 1000 wide, and the field starts at 60 + 1050 = 1110.
        int index;
        const char* libelle;
        int gauche, haut, largeur, decalage;
    } champs[] = { { ChampCompte, "Compte :", 60, HautCriteres, 1300, 1050 },
        { ChampJournal, "Journal:", 2520, HautCriteres, 700, 1050 },
        { ChampDebut, "Date début:", 4320, HautCriteres, 1200, 900 },
        { ChampFin, "Date fin :", 6480, HautCriteres, 1200, 900 },
        { ChampReference, "Référence:", 60, HautCriteres + 380, 1300, 1050 },
        { ChampLettrage, "Carac. Lettr.:", 2520, HautCriteres + 380, 700, 1050 },
        { ChampMontant, "Montant:", 4320, HautCriteres + 380, 1000, 900 },
        { ChampTolerance, "Tolérance:", 6480, HautCriteres + 380, 1000, 900 } };
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, c.haut + 30, c.decalage - 50, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Move(c.gauche + c.decalage, c.haut, c.largeur, 330);
    }
    Saisie(ChampCompte).Format(QStringLiteral("R;F"));
    Saisie(ChampCompte).Param(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* "));
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    for (int i : { ChampDebut, ChampFin }) {
        Saisie(i).TypeChamp(2);
        Saisie(i).Format(QStringLiteral("JMA;R"));
        Saisie(i).Param(QStringLiteral("D JMA RCH "));
    }
    Saisie(ChampReference).Format(QStringLiteral("8;M"));
    Saisie(ChampReference).Param(QStringLiteral("A8 Car=M "));
    Saisie(ChampLettrage).Param(QStringLiteral("A3@CODE Car=M"));
    Saisie(ChampMontant).Param(QStringLiteral("N14.2 AFF=0: "));
    Saisie(ChampTolerance).Param(QStringLiteral("N14.2 AFF=0: Plg=0->"));
    const char* coches[] = { "Non Lettrée:", "Lettrée:" };
    // The two boxes must keep the indexes 0 and 1: Coche_Click finds the other one as 1 - Index.
    // Both start ticked, so lettered and unlettered entries are both asked for.
    for (int i = 0; i < 2; ++i) {
        forms::CheckBox& c = Coche.cree(i);
        c.Caption(QString::fromUtf8(coches[i]));
        c.Move(8640, HautCriteres + i * 380, 1300, 300);
        c.Value(1);
    }
    Picture1.BackColor(0xFFFFFF);
    Picture1.Move(60, HautGrille, 9665, HauteurClient - HautGrille - HauteurBas);
    VScroll1.Move(9725, HautGrille, 255, HauteurClient - HautGrille - HauteurBas);
    const char* lignes[] = { "Totaux Débit/Crédit/Solde", "Débit/Crédit/Solde sur exercice en cours" };
    for (int i = 0; i < 2; ++i) {
        forms::Label& l = PanelLigne.cree(i);
        l.Caption(QString::fromUtf8(lignes[i]));
    }
    // Index = row * 3 + column: 0 to 2 hold debit, credit and balance of the selection, 3 to 5
    // those of the fiscal years. m_totaux follows the same order.
    for (int i = 0; i < 6; ++i) {
        forms::Label& s = SaisiePan.cree(i);
        s.Alignment(1);
        s.BorderStyle(1);
    }
    Totaux.Caption(QStringLiteral("Nbre Lignes:"));
    const struct
    {
        // The order of this table does not place the buttons; disposeBas does that from its own
        // lists.
        int index;
        const char* legende;
        const char* aide;
    } boutons[] = { { BoutonQuitter, "&Quitter;Ech", "" }, { BoutonCompl, "&Compl.;F6", "" }, { BoutonModifier, "&Modifier;Entrée", "" },
        { BoutonAnalytique, "&Analytiq.;", "" }, { BoutonLettrage, "&Lettrage;F3", "" }, { BoutonEcheances, "&Echéan.;F5", "" },
        { BoutonContrepasse, "ContrePasse;F11", "Contrepasser écriture" }, { BoutonEditer, "Editer", "Imprimer" },
        { BoutonPreferences, "Préférences", "Préférences" }, { BoutonMois, "mois", "Consultation Mensuelle" },
        { BoutonVdr, "&VDR", "Consultation dynamique" }, { BoutonEuro, "Euro;F8", "Affichage Euro/francs" } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bt = Bouton.cree(b.index);
        bt.Caption(QString::fromUtf8(b.legende));
        bt.ToolTipText(QString::fromUtf8(b.aide));
    }
    const struct
    {
        const char* legende;
        const char* aide;
    } fleches[] = { { "Compte", "Compte Précédent" }, { "Compte", "Compte Suivant" }, { "Journal", "Journal Précédent" },
        { "journal", "Journal Suivant" } };
    // The index carries the meaning that Precsuiv_Click reads back: odd goes forward, even goes
    // back, and 2 or more is the journal. Reordering the arrows would change what they do.
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(QString::fromUtf8(fleches[i].legende) + (i % 2 ? QStringLiteral(" >") : QStringLiteral(" <")));
        b.ToolTipText(QString::fromUtf8(fleches[i].aide));
    }
    disposeBas();
}

// The totals and the buttons under the grid, the image buttons against the right edge.
void frmConsult::disposeBas()
{
    // The grid works in pixels once set up: the places below are in twips, converted.
    const double f = ScaleMode() == forms::vbPixels ? 1.0 / 15 : 1.0;
    // Takes twips whatever the scale of the window: in pixels f is 1/15, so a button 1020 twips
    // wide becomes 68 pixels.
    auto place = [f](forms::Control& c, int x, int y, int w, int h) { c.Move(x * f, y * f, w * f, h * f); };
    const int largeur = std::max(LargeurMin, static_cast<int>(Width())) - 180;
    const int client = static_cast<int>(ScaleHeight() / f);
    // However low the window, the totals stay at least 600 twips below the top of the grid, that
    // is at 1440 or more.
    const int haut = std::max(HautGrille + 600, client - HauteurBas);
    // The three amounts share what the 3900 twips of labels leave, up to 1400 each. A largeur of
    // 9920 would give 2006, cut to 1400; a largeur of 6900 gives 1000.
    const int colonne = std::min(1400, (largeur - 3900) / 3);
    for (int r = 0; r < 2; ++r) {
        place(PanelLigne(r), 60, haut + r * 300, 3800, 280);
        for (int k = 0; k < 3; ++k)
            place(SaisiePan(r * 3 + k), 3900 + k * (colonne + 30), haut + r * 300, colonne, 280);
    }
    place(Totaux, 2300, haut, 1500, 280);
    const int yb = haut + 660;
    int x = 60;
    for (int i : { BoutonQuitter, BoutonCompl, BoutonModifier, BoutonAnalytique, BoutonLettrage, BoutonEcheances, BoutonContrepasse }) {
        place(Bouton(i), x, yb, 1020, 400);
        x += 1060;
    }
    // The image buttons' panel against the right edge.
    int xd = 60 + largeur;
    for (int i : { BoutonEuro, BoutonVdr, BoutonMois, BoutonPreferences, BoutonEditer }) {
        xd -= 720;
        place(Bouton(i), xd, yb + 440, 700, 380);
    }
    for (int i = 3; i >= 0; --i) {
        xd -= 820;
        place(Precsuiv(i), xd, yb + 440, 800, 380);
    }
}

// ---------------------------------------------------------------- properties

void frmConsult::ConsCompte(const QString& compte)
{
    m_compteRecu = compte;
    m_parametresRecus = true;
}

void frmConsult::Consjou(const QString& journal)
{
    m_journalRecu = journal;
    m_parametresRecus = true;
}

void frmConsult::ConsDDate(const vb::Variant& date)
{
    m_debutRecu = date;
    m_parametresRecus = true;
}

void frmConsult::ConsFDate(const vb::Variant& date)
{
    m_finRecu = date;
    m_parametresRecus = true;
}

// Only notes the request; ModifiePiece reads it once its call to open the entry window returns.
// With oublie the query is forgotten as well, so the next time the grid takes the focus it reloads
// without a question.
void frmConsult::prForcerRefreshSql(bool oublie)
{
    m_rafraichirDemande = true;
    if (oublie) m_requeteCourante.clear();
}

// ---------------------------------------------------------------- load

void frmConsult::Form_Load()
{
    try {
        m_requeteCourante.clear();
        m_soldes.ferme();
        InitPeriode();
        dao::Database& db = core::base().DbDossier;
        // Kept open until Form_Unload, on the index Piece, because SetFormatLigne seeks the header
        // of each line it formats in it.
        m_entetes = core::OuvreRecordsetTable(db, QStringLiteral("EcrEnt"), dao::dbOpenTable, QStringLiteral("Piece"));
        {
            // Opened only to collect the names of the company's additional columns, which
            // GetNewRequete passes to the query builder; it is closed at once.
            dao::Recordset lignes = core::OuvreRecordsetTable(db, QStringLiteral("Ecritures"), dao::dbOpenTable);
            m_supplements.clear();
            for (int i : core::ListeChampsSupplement(lignes))
                m_supplements.append(lignes.fields()(i).Name());
            lignes.Close();
        }
        session::JournalUtilisateur(QStringLiteral("Edition"), QStringLiteral("Consultation comptable"));
        InitScroll();
        core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(ChampDebut), &Saisie(ChampFin));
        m_droitModif = session::OptionAutorisee(kOptionSaisie);
        // Stays off until Saisie_Change sees an amount other than zero, as a tolerance needs an
        // amount to apply to.
        Saisie(ChampTolerance).Enabled(false);
        if (m_parametresRecus) {
            Saisie(ChampJournal).Text(m_journalRecu);
            Saisie(ChampCompte).Text(m_compteRecu);
            // One given date is enough to replace both fields; with neither, the default period
            // set by InitPeriode stays.
            if (!core::EstVide(m_debutRecu) || !core::EstVide(m_finRecu)) {
                Saisie(ChampDebut).Text(core::JjMmAa(m_debutRecu));
                Saisie(ChampFin).Text(core::JjMmAa(m_finRecu));
            }
            // Hidden and not just disabled: SetFormatLigne and the Enter key test the visibility
            // of the modify button to know that the window is for reading only.
            for (int i : { BoutonAnalytique, BoutonLettrage, BoutonEcheances, BoutonModifier, BoutonContrepasse })
                Bouton(i).Visible(false);
            // The fields must be filled before this call, since the query is built from them. No
            // question is asked, because m_requeteCourante was cleared above.
            LanceConsultation();
        } else {
            Bouton(BoutonModifier).Enabled(m_droitModif);
            Bouton(BoutonContrepasse).Enabled(m_droitModif);
        }
        AfficheTitre();
        // Raised last, so that size events arriving during the load do not lay out a window that
        // is not complete.
        m_redimActif = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// The default period: the last CPER months to today, or the open fiscal years when CPER is 0.
// After the preferences, a period that differs is only taken when the user agrees.
void frmConsult::InitPeriode(bool apresPreferences)
{
    const int mois = static_cast<int>(core::ValNum(vb::Variant(company::GetPref(QStringLiteral("CPER")))));
    const PeriodeDefaut p = PeriodeConsultation(
        mois, vb::Variant(vb::Date()), core::dossier().DateDebutExercices, core::dossier().DateFinExercices);
    if (apresPreferences) {
        // Preferences that lead to the period already shown ask nothing.
        if (Saisie(ChampDebut).Text() == p.debut && Saisie(ChampFin).Text() == p.fin) return;
        if (core::MsgBoite(QStringLiteral("?#Souhaitez-vous réactualiser la consultation en fonction des nouvelles préférences ?"),
                QStringLiteral("Preferences"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return;
    }
    Saisie(ChampDebut).Text(p.debut);
    Saisie(ChampFin).Text(p.fin);
    if (apresPreferences) {
        // The focus goes through the button first so that Saisie1 really receives it, even if it
        // had it before. Its GotFocus handler then runs the query for the new period.
        core::DonneFocus(Bouton(BoutonPreferences));
        core::DonneFocus(Saisie1);
    }
}

void frmConsult::InitScroll()
{
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->MajEcran(0);
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->DataBase(core::base().DbDossier);
    m_grille->Maxligne(MaxLignesGrille);
    m_grille->ListeColOrigine(ListeColOrigine());
    m_grille->ListeComplOrigine(ListeComplOrigine());
    m_grille->ListeColNonGereOrigine(ListeColNonGereOrigine());
    m_grille->CouleurInverse(65535);
    m_grille->CurseurFormColor(-1);
    // The key of the saved column layout ends with the last two characters of the workstation
    // number, filled with a zero: 7 gives 07 and 123 gives 23. Numbers with the same last two
    // characters thus share one key.
    m_grille->TypeParametrage(PrefixeParametrage + core::programme().NumPoste.right(2).rightJustified(2, u'0'));
    m_grille->Style(kStyleGrille | grid::style::LigneGotFocus | grid::style::LigneLostFocus);
    m_grille->FinParam(true);
    m_grille->Saisie(0);
    grid::relieControles(*m_grille, *m_ecran);
    // Must come after relieControles, because the capture copies the handler installed there
    // before replacing it. The criteria are run first, so that the grid's own handler works on the
    // new lines.
    Saisie1.GotFocus = [this, grille = Saisie1.GotFocus] {
        grilleActivee();
        if (grille) grille();
    };
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    // The places are computed again now that the grid has set the scale of the window. The
    // alignment under the columns comes second, since disposeBas would overwrite it.
    disposeBas();
    ModificationColonnage();
}

void frmConsult::Form_Activate()
{
    core::AfficheStatut(QString());
    core::ModeFleches(-1);
    if (m_parametresRecus) {
        AfficheTitre();
        // Once only, on the first activation after an opening with values. The focus reaches
        // LanceConsultation, which finds the query unchanged and returns.
        if (!m_premiereActivation && m_grille) {
            m_premiereActivation = true;
            core::DonneFocus(Saisie1);
        }
    }
}

// A label is looked up only for a code that is present, which spares a list access for each blank
// field.
void frmConsult::AfficheTitre()
{
    const QString compte = Saisie(ChampCompte).Text().trimmed();
    const QString journal = Saisie(ChampJournal).Text().trimmed();
    Caption(TitreConsultation(compte, compte.isEmpty() ? QString() : session::LibelleListe(QStringLiteral("LPC"), compte), journal,
        journal.isEmpty() ? QString() : session::LibelleListe(QStringLiteral("LJOURN"), journal)));
}

// ---------------------------------------------------------------- the query

Criteres frmConsult::criteres() const
{
    Criteres c;
    c.dateDebut = Saisie(ChampDebut).Text();
    c.dateFin = Saisie(ChampFin).Text();
    c.compte = Saisie(ChampCompte).Text();
    c.journal = Saisie(ChampJournal).Text();
    c.reference = Saisie(ChampReference).Text().trimmed();
    c.carLett = Saisie(ChampLettrage).Text();
    c.lettree = Coche(CocheLettree).Value() != 0;
    c.nonLettree = Coche(CocheNonLettree).Value() != 0;
    c.montant = Saisie(ChampMontant).Text();
    c.tolerance = Saisie(ChampTolerance).Text();
    return c;
}

// More than a getter: it may exchange the dates on screen, it stores the sort code and clause
// used, and with versTable it deletes this workstation's temporary table. A given compte takes the
// place of the account field, which lets Precsuiv_Click try an account without showing it.
Requete frmConsult::GetNewRequete(const QString& codeTri, const std::optional<QString>& compte, bool versTable)
{
    Criteres c = criteres();
    // Without a sort code from the caller, the one in the preferences applies; an order chosen on
    // a header is thus replaced at the next run.
    const QString code = codeTri.isEmpty() ? company::GetPref(QStringLiteral("CORDER")) : codeTri;
    const Requete r = ConstruitRequete(c, ExercicesOuverts(), m_supplements, code, compte, versTable);
    // Dates given the wrong way round are exchanged on screen.
    if (c.dateDebut != Saisie(ChampDebut).Text()) {
        Saisie(ChampDebut).Text(c.dateDebut);
        Saisie(ChampFin).Text(c.dateFin);
    }
    m_codeTri = r.codeTri;
    m_clauseTri = r.clauseTri;
    // The old table has to go before the caller fills it again from the returned query.
    if (versTable) core::SupprimeTable(core::base().DbDossier, TableTemporaire(), true);
    return r;
}

// Safe to call on each focus, as an unchanged query returns at once. ligne is the line to stand on
// after the load. Errors go up to the caller, whose handler reports them.
void frmConsult::LanceConsultation(int ligne)
{
    const Requete r = GetNewRequete();
    if (r.texte == m_requeteCourante) return;
    // Asked only when a query is already shown and the window was not opened with values. Callers
    // that clear m_requeteCourante first avoid the question on purpose.
    if (!m_requeteCourante.isEmpty() && !m_parametresRecus
        && core::MsgBoite(kQuestionCriteres, kTitreConsultation, QStringLiteral("&Oui;+-&Non")) != 1) {
        if (m_dernierControle) core::DonneFocus(*m_dernierControle);
        return;
    }
    core::SablierDebut(QStringLiteral("Recherche des écritures"));
    try {
        m_requeteCourante = r.texte;
        m_grille->MajEcran(0);
        // The balances read a copy of the grid's rows, so they are closed before those rows are
        // replaced and opened again after the load.
        m_soldes.ferme();
        m_grille->JeuEnregistrement(r.texteGrille + u' ' + m_clauseTri);
        AfficheTitre();
        calculeSoldes();
        m_grille->ModePlacementInitial(-1);
        // A line past the end falls back to the first: asking for 12 when 8 lines came back gives
        // 1. With no line at all, no move is tried.
        const int cible = ligne > m_grille->CurMaxLigne() ? 1 : ligne;
        if (m_grille->CurMaxLigne() > 0) m_grille->PositDirect(cible);
        m_grille->ModePlacementInitial(0);
        m_grille->Barre(-1);
        core::SablierFin();
        // The lines are drawn before the totals are computed, so the user sees them while a long
        // walk goes on.
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        calculeTotaux();
    } catch (const vb::Erreur&) {
        // Takes back the wait cursor and turns the drawing on again before passing the error up;
        // otherwise the grid would stay frozen behind the message.
        core::SablierFin();
        m_grille->MajEcran(-1);
        throw;
    }
}

// The running balances come from a copy of the grid's rows, walked as far as the lines shown.
void frmConsult::calculeSoldes()
{
    // Uses the same limit as the grid's Maxligne, so each line the grid can hold may have a
    // balance. To be called after each JeuEnregistrement.
    m_soldes.ouvre(m_grille->Recordset(), MaxLignesGrille);
}

void frmConsult::calculeTotaux()
{
    TotauxPeriode t;
    dao::Recordset rs = m_grille->Recordset();
    if (!rs.isNothing()) {
        // A clone has its own current record, so the walk does not move the one the grid stands
        // on.
        dao::Recordset copie = rs.Clone();
        SuiviTotauxFenetre suivi(*this);
        t = CalculeTotaux(copie, &suivi);
        copie.Close();
    }
    const TotauxExercice e = TotauxStockes(core::base().DbDossier, Saisie(ChampCompte).Text(), Saisie(ChampJournal).Text(),
        Saisie(ChampDebut).Text(), Saisie(ChampFin).Text(), DatesOuvertes());
    const vb::Currency totaux[6] { t.debit, t.credit, t.solde(), e.debit, e.credit, e.solde() };
    for (int i = 0; i < 6; ++i) {
        // The amounts are kept unconverted here; Convertisseur_Panel always starts from them.
        m_totaux[i] = totaux[i];
        SaisiePan(i).Caption(texteTotal(totaux[i]));
    }
    // Keeps the three words and the space after them, 5 + 1 + 6 + 1 + 5 + 1 = 19 characters, and
    // replaces the rest. This holds whatever the order of the words, which ModificationColonnage
    // may change.
    PanelLigne(1).Caption(PanelLigne(1).Caption().left(19) + e.libelle);
    Totaux.Caption(QStringLiteral("Nbre Lignes: ") + QString::number(t.lignes));
    Convertisseur_Panel();
}

// The totals follow the grid's currency. They are converted from the amounts computed, not from
// the text shown, so that going back to the company's currency shows them exactly as before.
void frmConsult::Convertisseur_Panel(bool bouton)
{
    // After a new run the totals are in the company's currency, which is right when the grid
    // applies no rate. The button passes true to skip this test, because it must also restore the
    // original amounts.
    if (!bouton && (!m_grille || m_grille->Cours() == 0)) return;
    // A company not kept in francs is treated as kept in euros; the other currency is the opposite
    // one of the two.
    const QString tenue = core::dossier().MonnaieDossier == core::CodeFranc ? core::CodeFranc : core::CodeEuro;
    const QString autre = tenue == core::CodeFranc ? core::CodeEuro : core::CodeFranc;
    const vb::Variant aujourdhui(vb::Date());
    for (int i = 0; i < 6; ++i) {
        const vb::Currency c = m_etatConvertisseur == 0 ? m_totaux[i]
                                                        : core::ConvertitMontant(m_totaux[i].toDouble(), aujourdhui, tenue, autre);
        SaisiePan(i).Caption(texteTotal(c));
    }
}

// ---------------------------------------------------------------- the grid's call-backs

bool frmConsult::DescriptionColonne(const QString&, grid::Colonne& colonne, const QString& identifiant)
{
    // The qualifier is required: without it the name would find this method first, not the free
    // function.
    return consult::DescriptionColonne(colonne, identifiant, company::GetPref(QStringLiteral("E10")).trimmed().toUpper() == u"O",
        entry::LargeurTexteFenetre(*this));
}

// Outside the lines loaded, the result is an empty Variant. Callers therefore test it with
// EstVide, or convert it to a number and compare with 0, and need no check of the current line.
vb::Variant frmConsult::valeurLigne(const QString& identifiant) const
{
    if (!m_grille || m_grille->CurLig() < 1 || m_grille->CurLig() > m_grille->CurMaxLigne()) return {};
    return m_grille->DonneeL(m_grille->CurLig(), identifiant);
}

void frmConsult::LigneGotFocus(const QString&)
{
    const int ligne = m_grille->CurLig();
    if (texteSansBlancs(valeurLigne(QStringLiteral("COMPTE"))).isEmpty()) return;
    // The balance is worked out only for the line entered, not for the whole result. When none is
    // available the cell is left as it is.
    const std::optional<vb::Currency> solde = m_soldes.solde(ligne);
    if (!solde) return;
    m_grille->Donnee(QStringLiteral("SOLDECUM"), vb::Variant(*solde));
    m_grille->AffLigne(ligne);
}

bool frmConsult::LigneLostFocus(const QString&)
{
    return true;
}

void frmConsult::SortieScroll(const QString&) { }

void frmConsult::SetFormatLigne(const QString&, double ligne)
{
    const int n = static_cast<int>(ligne);
    // The grid may ask for a line that holds no data, for which there is nothing to read.
    if (n < 1 || n > m_grille->CurMaxLigne()) return;
    FormatLigne f;
    try {
        auto cellule
            = [&](const char* id) { return texteSansBlancs(m_grille->DonneeL(n, QString::fromLatin1(id))); };
        const bool dans = LigneDansCriteres(criteres(), cellule("COMPTE"), cellule("JOURNAL"), cellule("REF"), cellule("CARLETT"));
        std::optional<int> etat;
        const vb::Variant piece = m_grille->DonneeL(n, QStringLiteral("PIECE"));
        // etat stays unset when the line has no voucher number or its header is not found, and
        // FormatDeLigne receives that difference.
        if (!m_entetes.isNothing() && !core::EstVide(piece) && core::ChercheCle(m_entetes, QStringLiteral("="), { piece }))
            etat = static_cast<int>(core::ValNum(m_entetes(QStringLiteral("Etat")).Value()));
        f = FormatDeLigne(dans, m_grille->DonneeL(n, QStringLiteral("DATE")), core::dossier().DateDebutN, etat, m_droitModif);
    } catch (const vb::Erreur&) {
        // This is called while drawing, so an error is not reported for each line: the line gets
        // the format of one outside the criteria, with no right to modify.
        f = FormatDeLigne(false, {}, {}, std::nullopt, false);
    }
    m_grille->ForeColor(f.couleur);
    // Each line drawn passes here, but only the current one may set the buttons. Without this test
    // the last line drawn would decide.
    if (n == m_grille->CurLig() && Bouton(BoutonModifier).Visible()) {
        Bouton(BoutonModifier).Enabled(f.modifiable);
        Bouton(BoutonContrepasse).Enabled(f.modifiable);
    }
}

void frmConsult::DessineRessource(const QString&, long, const QString& identifiant, const vb::Variant& valeur, long& gauche,
    long& haut, long& droite, long& bas)
{
    // Only the INFO column is drawn here, and only while the screen object exists; Form_Unload
    // destroys it.
    if (identifiant.toUpper() != QLatin1String("INFO") || !m_ecran) return;
    const QString lettres = texteSansBlancs(valeur);
    if (lettres.isEmpty()) return;
    // The rectangle is built from two corner points, which Qt counts as inside it, on the right
    // and at the bottom too.
    entry::DessineMarqueurs(*m_ecran, grid::Cible::Lignes, lettres,
        QRect(QPoint(static_cast<int>(gauche), static_cast<int>(haut)), QPoint(static_cast<int>(droite), static_cast<int>(bas))),
        m_ecran->police(grid::Cible::Lignes).taille);
}

void frmConsult::retourentete2(const QString&)
{
    core::DonneFocus(Saisie(ChampDebut));
}

void frmConsult::TriScroll(const QString&, const QString& identifiant, const QString& champ, bool& croissant)
{
    // No clause means that the column cannot be sorted on. The builder is told whether the query
    // is a union, as a union is sorted as a whole on its result columns.
    const std::optional<QString> clause = ClauseTriEntete(identifiant, champ, croissant, EstUnion(m_requeteCourante));
    if (!clause || m_requeteCourante.isEmpty()) return;
    // The order no longer matches a sort code. The clause is stored because the print appends it
    // to the query, and so follows the header chosen.
    m_codeTri.clear();
    m_clauseTri = *clause;
    m_grille->MajEcran(0);
    m_soldes.ferme();
    m_grille->JeuEnregistrement(m_requeteCourante + m_clauseTri);
    // Running balances depend on the order of the lines and are started again. The totals do not,
    // so they are not recomputed.
    calculeSoldes();
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

QString frmConsult::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur)
{
    const QString id = texteSansBlancs(cle).toUpper();
    if (id == u"JOURNAL") return session::LibelleListe(QStringLiteral("LJOURN"), texteSansBlancs(valeur));
    if (id == u"COMPTE") return session::LibelleListe(QStringLiteral("LPC"), texteSansBlancs(valeur));
    return {};
}

// Puts the totals under the debit and credit columns, wherever the user moved or resized them.
// Called after a change of size as well, once the grid and the bottom of the window have their
// places.
void frmConsult::ModificationColonnage()
{
    if (!m_grille) return;
    const double f = ScaleMode() == forms::vbPixels ? 1.0 / 15 : 1.0;
    // The reverse of the conversion used for placing: DisposeTotaux counts in twips, so 10 pixels
    // are read as 150.
    auto tw = [f](double v) { return static_cast<int>(v / f); };
    const DispositionTotaux d = DisposeTotaux(tw(Picture1.Left()), m_grille->DimColonne(0, QStringLiteral("DEBIT")),
        m_grille->DimColonne(1, QStringLiteral("DEBIT")), m_grille->DimColonne(0, QStringLiteral("CREDIT")),
        m_grille->DimColonne(1, QStringLiteral("CREDIT")), { tw(SaisiePan(0).Left()), tw(SaisiePan(0).Width()) }, { tw(SaisiePan(1).Left()), tw(SaisiePan(1).Width()) },
        static_cast<int>(Width()) - 120, 0);
    // The period is kept nowhere else than in the caption, so it is taken out before the caption
    // is written again below.
    const QString periode = PeriodeDuLibelle(PanelLigne(1).Caption());
    for (int r = 0; r < 2; ++r) {
        const double haut = SaisiePan(r * 3).Top();
        SaisiePan(r * 3).Move(d.debit.gauche * f, haut, std::max(200, d.debit.largeur) * f, 280 * f);
        SaisiePan(r * 3 + 1).Move(d.credit.gauche * f, haut, std::max(200, d.credit.largeur) * f, 280 * f);
        SaisiePan(r * 3 + 2).Move(d.solde.gauche * f, haut, std::max(200, d.solde.largeur) * f, 280 * f);
        // The first label stops at 2200 wide: from 60 it ends at 2260, short of the line count at
        // 2300. The second row has no such neighbour and its limit of 99999 does not bind.
        PanelLigne(r).Width(std::max(200, std::min(r == 0 ? 2200 : 99999, d.largeurLibelle - tw(PanelLigne(r).Left()))) * f);
    }
    PanelLigne(0).Caption(QStringLiteral("Totaux ") + d.ordre);
    PanelLigne(1).Caption(d.ordre + QStringLiteral(" sur ") + periode);
}

// ---------------------------------------------------------------- criteria

void frmConsult::Saisie_GotFocus(int Index)
{
    // Buttons use this to give the focus back, and Quitter to decide between closing and returning
    // to the criteria. The line buttons go off, since no grid line is being worked on.
    m_dernierControle = &Saisie(Index);
    ActiveBoutons(false);
    const QString suite = QStringLiteral("; PgDn : écritures ; '+': Compte suivant; '-': Compte précédent ; CTRL + '+': Journal "
                                         "suivant ; CTRL + '-': Journal précédent");
    switch (Index) {
    case ChampDebut:
    case ChampFin:
        core::AfficheStatut(QStringLiteral("F4 : Calendrier, pioche") + suite);
        break;
    case ChampCompte:
        core::AfficheStatut(QStringLiteral("F4 : Recherche compte; F7 : Accès Fiche") + suite);
        break;
    case ChampJournal:
        core::AfficheStatut(QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche") + suite);
        break;
    case ChampLettrage:
        core::AfficheStatut(QStringLiteral("Caractère de lettrage"));
        break;
    default:
        core::AfficheStatut(QString());
    }
}

void frmConsult::Saisie_Change(int Index)
{
    if (Index == ChampDebut || Index == ChampFin) core::EffacePeriode(Saisie(Index));
    // Each change of the account keeps the text for the list, which is then opened on what was
    // typed.
    if (Index == ChampCompte) m_texteRecherche = Saisie(ChampCompte).Text().trimmed();
    if (Index == ChampMontant) {
        Saisie(ChampTolerance).Enabled(core::ValDecimale(vb::Variant(Saisie(ChampMontant).Text())) != 0);
    } else if (Index == ChampLettrage && !Saisie(ChampLettrage).Text().trimmed().isEmpty()) {
        // A lettering character implies lettered entries only, so the boxes are set to match. The
        // flag makes Coche_Click ignore these changes, which come from the code and not the user.
        m_cocheEnCours = true;
        Coche(CocheLettree).Value(1);
        Coche(CocheNonLettree).Value(0);
        m_cocheEnCours = false;
    }
}

void frmConsult::Coche_Click(int Index)
{
    if (m_cocheEnCours) return;
    // Keeps at least one box ticked: removing one tick sets the other, as with neither kind the
    // selection would make no sense.
    if (Coche(Index).Value() == 0) {
        m_cocheEnCours = true;
        Coche(1 - Index).Value(1);
        m_cocheEnCours = false;
    }
}

// m_colonneRecherche and m_texteRecherche must be set before the call, as they place the list on
// its first matching row. The choice comes back through FromQorListe.
void frmConsult::ouvreChoix(const QString& code)
{
    lists::ChoixDansVue(*this, code, true);
    lists::ChercherPremierListe(this, m_colonneRecherche, m_texteRecherche);
}

void frmConsult::Saisie_Recherche(int Index)
{
    if (Index == ChampCompte) {
        m_colonneRecherche = QStringLiteral("Compte");
        ouvreChoix(QStringLiteral("LPC"));
    } else if (Index == ChampJournal)
        ouvreChoix(QStringLiteral("LJOURN"));
    else if (Index == ChampDebut || Index == ChampFin)
        core::BasculePeriode(*this);
    else core::ecran().Bip();
}

void frmConsult::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // Quitter can be reached whatever the field holds, without an error message on the way.
        if (destination && destination == &Bouton(BoutonQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        if (Index == ChampDebut || Index == ChampFin) core::FermePeriode(*this);
        if (Index != ChampCompte && Index != ChampJournal) return;
        const QString code = champ.Text().trimmed();
        // Only a code changed since the field was entered costs a query; a blank one means no
        // restriction and is accepted.
        if (!code.isEmpty() && code != champ.ValeurGotFocus().trimmed()) {
            const QString table = Index == ChampCompte ? QStringLiteral("PlanCP") : QStringLiteral("Journaux");
            const QString cle = Index == ChampCompte ? QStringLiteral("Compte") : QStringLiteral("Code");
            const bool existe = !core::EstVide(core::ValeurRequete(
                QStringLiteral("SELECT ") + cle + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + cle + QStringLiteral(" = ")
                + jetsql::sqlTexte(code)));
            if (!existe) {
                // An unknown code: the former one back, and the list to choose from, on what was typed.
                champ.Text(champ.ValeurGotFocus());
                champ.GardeFocus();
                core::DonneFocus(champ);
                m_colonneRecherche = Index == ChampCompte ? QStringLiteral("Compte") : QStringLiteral("Code");
                // Set after the former text is put back, because Saisie_Change copies the account
                // field into m_texteRecherche and would leave the old code there.
                m_texteRecherche = code;
                ouvreChoix(Index == ChampCompte ? QStringLiteral("LPC") : QStringLiteral("LJOURN"));
                return;
            }
        }
        AfficheTitre();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void frmConsult::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const QString code = typeListe.toUpper();
    // Other lists, and actions other than choosing, are ignored.
    if ((code != u"LPC" && code != u"LJOURN") || indexBouton != session::ActionChoixListe) return;
    // The identifier is read before the list closes; with no row selected the list stays open.
    const vb::Variant id = liste.GetID();
    if (id.isNull() || id.isEmpty()) return;
    liste.Ferme();
    Saisie(code == u"LPC" ? ChampCompte : ChampJournal).Text(vb::CStr(id));
    AfficheTitre();
}

// The grid gets the focus: the criteria changed since the last run are run (asking first when
// lines are shown), and the line buttons come on.
void frmConsult::grilleActivee()
{
    try {
        m_dernierControle = &Saisie1;
        LanceConsultation();
        ActiveBoutons(true);
        core::AfficheStatut(QString());
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void frmConsult::ActiveBoutons(bool actif)
{
    for (int i : { BoutonCompl, BoutonEditer, BoutonAnalytique, BoutonEcheances, BoutonLettrage })
        Bouton(i).Enabled(actif);
    // Modifying depends here on the user's right alone, contrepassation also on the grid having
    // the focus. SetFormatLigne then refines both for the current line.
    Bouton(BoutonModifier).Enabled(m_droitModif);
    Bouton(BoutonContrepasse).Enabled(actif && Bouton(BoutonModifier).Enabled());
}

// ---------------------------------------------------------------- buttons

void frmConsult::ModifiePiece()
{
    try {
        if (m_parametresRecus) return;
        const vb::Variant date = valeurLigne(QStringLiteral("DATE"));
        if (core::EstVide(date)) {
            core::ecran().Bip();
            return;
        }
        const core::DossierOuvert& d = core::dossier();
        // Compared as day numbers, and strictly: with fiscal years open from 01/01/2024, an entry
        // of 31/12/2023 is refused and one of 01/01/2024 goes on.
        if (vb::CDate(core::DateSiecle(date)).serie < vb::CDate(d.DateDebutExercices).serie) {
            core::MsgBoite(QStringLiteral("!#Cette écriture n'appartient pas à@ l'exercice en cours (")
                    + core::JjMmAa(d.DateDebutExercices) + QStringLiteral(" au ")
                    + core::JjMmAa(d.DateFinExercices)
                    + QStringLiteral("), @vous ne pouvez pas la modifier."),
                kTitreConsultation);
            return;
        }
        // The declaration is looked up on the voucher header, so one declared voucher blocks all
        // its lines.
        const long piece = static_cast<long>(core::ValNum(valeurLigne(QStringLiteral("PIECE"))));
        const vb::Variant declaration
            = core::ValeurRequete(QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = ") + QString::number(piece));
        if (!texteSansBlancs(declaration).isEmpty()) {
            core::MsgBoite(
                QStringLiteral("!#Cette écriture a été déclarée en TVA,@vous ne pouvez pas la modifier."),
                kTitreConsultation);
            return;
        }
        // Noted before the grid handles its loss of focus, so that the same line can be found
        // again afterwards.
        const int ligne = m_grille->CurLig();
        m_grille->TraitementLostFocus();
        session::OuvreFenetreParNom(QStringLiteral("frmEcri"),
            { QVariant::fromValue(piece), QVariant::fromValue(static_cast<long>(core::ValNum(valeurLigne(QStringLiteral("NUMERO"))))) });
        // Reloads only if prForcerRefreshSql was called meanwhile. Forgetting the query is needed
        // because its text has not changed and LanceConsultation would return at once.
        if (m_rafraichirDemande) {
            m_rafraichirDemande = false;
            m_requeteCourante.clear();
            LanceConsultation(ligne);
        }
    } catch (const vb::Erreur& e) {
        core::MsgBoite(QStringLiteral("Erreur Consult (Affiche)") + e.description());
    }
}

void frmConsult::Bouton_Click(int Index)
{
    try {
        // Ignores a click that arrives while another window is in front.
        if (forms::Screen::ActiveForm() != this) return;
        const long numero = static_cast<long>(core::ValNum(valeurLigne(QStringLiteral("NUMERO"))));
        switch (Index) {
        case BoutonQuitter:
            // Quitting takes two steps from the grid: the last control is then Saisie1, and the
            // focus goes to the account. From a criterion, whose name is Saisie, or with no last
            // control, the window closes.
            if (!m_dernierControle || m_dernierControle->Name() == u"Saisie") forms::Unload(*this);
            else if (Saisie(ChampCompte).Enabled()) core::DonneFocus(Saisie(ChampCompte));
            return;
        case BoutonCompl:
            if (m_grille) m_grille->ActiveComplement();
            return;
        case BoutonModifier:
            ModifiePiece();
            return;
        case BoutonAnalytique:
        case BoutonEcheances:
        case BoutonLettrage:
            // A zero number means there is no entry on this line, so the line is just drawn again.
            if (numero == 0) {
                m_grille->AffLigne(m_grille->CurLig());
                return;
            }
            if (Index == BoutonAnalytique) session::OuvreRepartitionAnalytique(Name(), numero, QVariant());
            else if (Index == BoutonEcheances)
                session::OuvreRepartitionEcheancier(Name(), numero, 0);
            else
                session::OuvreLettrageDepuisSaisie({ Name(), QVariant::fromValue(numero), 0 });
            return;
        case BoutonContrepasse: {
            const long piece = static_cast<long>(core::ValNum(valeurLigne(QStringLiteral("PIECE"))));
            if (piece == 0) {
                m_grille->AffLigne(m_grille->CurLig());
                return;
            }
            session::OuvreContrepassation(Name(), QVariant::fromValue(piece));
            // The contrepassation may have added entries while the criteria are the same, so the
            // query is forgotten to make it run again on the current line.
            m_requeteCourante.clear();
            LanceConsultation(m_grille->CurLig());
            return;
        }
        case BoutonPreferences: {
            // The period is read again only once the editor is closed.
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("CONSULT"));
            core::AttendFermeture(preferences);
            InitPeriode(true);
            return;
        }
        case BoutonEditer:
            Editer();
            return;
        case BoutonVdr:
            AffPopupMenuVDR();
            return;
        case BoutonEuro:
            m_etatConvertisseur = core::PanneauConvertisseurFenetre(
                *this, m_etatConvertisseur, QString(), [this](double taux, bool inverse) {
                    // Receives the rate and its direction from the converter; -1 stands for true,
                    // as elsewhere in the grid's settings. The totals follow below, once the new
                    // state is stored.
                    if (!m_grille) return;
                    m_grille->TauxInverse(inverse ? -1 : 0);
                    m_grille->Cours(taux);
                    m_grille->Refresh();
                });
            Convertisseur_Panel(true);
            if (m_dernierControle && m_dernierControle->Enabled()) core::DonneFocus(*m_dernierControle);
            return;
        case BoutonMois:
            session::OuvreFenetreParNom(QStringLiteral("frmConsMois"),
                { Saisie(ChampCompte).Text(), Saisie(ChampJournal).Text(), Saisie(ChampDebut).Text(), Saisie(ChampFin).Text() });
            return;
        default:
            core::MsgBoite(session::MessageNonDisponible);
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmConsult::Precsuiv_Click(int Index)
{
    try {
        if (!Precsuiv(Index).Enabled()) {
            core::ecran().Bip();
            return;
        }
        if (m_dernierControle) core::DonneFocus(*m_dernierControle);
        // Decodes the arrow: 0 and 1 are the previous and next account, 2 and 3 the previous and
        // next journal.
        const bool suivant = Index % 2 == 1;
        const bool journal = Index >= 2;
        const QString op = suivant ? QStringLiteral(">") : QStringLiteral("<");
        const QString ordre = suivant ? QString() : QStringLiteral(" DESC");
        const QString table = journal ? QStringLiteral("Journaux") : QStringLiteral("PlanCP");
        const QString cle = journal ? QStringLiteral("Code") : QStringLiteral("Compte");
        qorctl::StdSais& champ = Saisie(journal ? ChampJournal : ChampCompte);
        // The preference CMPTMOUV makes the arrows skip accounts without entries; it does not
        // apply to journals.
        const bool mouvementes = !journal && company::GetPref(QStringLiteral("CMPTMOUV")).trimmed().toUpper() == u"O";
        QString courant = champ.Text().trimmed();
        for (;;) {
            // Takes the nearest code on the side asked for. Forward from 411000 that is the first
            // one above it in rising order; backward, the first one below it in falling order,
            // hence the DESC.
            const vb::Variant trouve = core::ValeurRequete(QStringLiteral("SELECT TOP 1 ") + cle + QStringLiteral(" FROM ") + table
                + QStringLiteral(" WHERE ") + cle + u' ' + op + u' ' + jetsql::sqlTexte(courant) + QStringLiteral(" ORDER BY ") + cle
                + ordre);
            // The end of the table was reached. The field still holds its own code, because it is
            // written only after the loop.
            if (core::EstVide(trouve)) {
                core::ecran().Bip();
                return;
            }
            courant = vb::CStr(trouve);
            if (!mouvementes) break;
            // Tries the candidate with the other criteria as they stand, so an account counts as
            // moved only within the period and journal selected. This costs one query per account
            // passed; the strict comparison makes each step move on.
            const Requete r = GetNewRequete(QString(), courant);
            dao::Recordset rs = core::base().DbDossier.OpenRecordset(r.texte, dao::dbOpenSnapshot);
            const bool lignes = !rs.Eof();
            rs.Close();
            if (lignes) break;
        }
        champ.Text(courant);
        // A step with the arrows is an explicit request, so the question about changed criteria is
        // skipped.
        m_requeteCourante.clear();
        LanceConsultation();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (PS C)"))) forms::Unload(*this);
    }
}

// The dynamic edition: the lines of the query copied into this workstation's table, analysed in
// the screen edition. With no saved view of the consultation, "&VDR" comes straight here.
void frmConsult::editionDynamique()
{
    const core::DossierOuvert& d = core::dossier();
    const QString refus = RefusEditionDynamique(Saisie(ChampDebut).Text(), d.DateDebutN, d.DateFinN1);
    // Checked before anything is deleted or copied, so a refusal leaves the temporary table
    // untouched.
    if (!refus.isEmpty()) {
        core::MsgBoite(refus);
        return;
    }
    core::SablierEcran sablier;
    // Built for the table: this call also deletes the copy left by the previous edition, and the
    // next line fills it again.
    const Requete r = GetNewRequete(QString(), std::nullopt, true);
    RemplitTableConsultation(core::base().DbDossier, r.texte);
    session::DemandeEditionEcran demande;
    // One more than the view kept by AffPopupMenuVDR: a menu index of 0 gives m_vue 1 and mode 2.
    demande.mode = m_vue + 1;
    demande.titre = Caption();
    demande.sql = QStringLiteral("SELECT * FROM ") + TableTemporaire();
    demande.tableDonnees = TableTemporaire();
    session::PrepareEditionEcran(Name(), QStringLiteral("CONSULT"), demande);
}

void frmConsult::AffPopupMenuVDR()
{
    // The menu offers nine saved views at most; further ones are left out.
    const QStringList vues = editions::NomsContextes(core::base().DbDossier, EditionConsultation).mid(0, 9);
    if (!vues.isEmpty()) {
        editions::FrmPopupEdEcran popup;
        popup.PrepareVues(vues);
        popup.Affiche(widget());
        // An empty title means that the menu was closed without a choice.
        if (popup.MnuTitre.isEmpty()) return;
        m_vue = popup.Mnuindex + 1;
    }
    core::SablierEcran sablier;
    int code = print::ProduitAutreSortie;
    // Goes through the same entry point as the print dialog, whose output D is the dynamic
    // edition.
    QList<vb::Variant> args { vb::Variant(QStringLiteral("D")) };
    FROMQORIMPR(code, args);
}

// "Editer": the print dialog on the edition "CONSULT" (its outputs include the dynamic edition),
// then the job through FROMQORIMPR 11 with the output chosen.
void frmConsult::Editer()
{
    if (m_dernierControle) core::DonneFocus(*m_dernierControle);
    // The tab order of the control is noted before the dialog and set again at the end, also when
    // the dialog is cancelled.
    const int ordre = m_dernierControle ? m_dernierControle->TabIndex() : -1;
    // The dialog offers what the preferences allow, without the screen but with the dynamic edition.
    session::MenuSortieEdition(false, false, true);
    print::frmEdtParam& dialogue = forms::Instance<print::frmEdtParam>();
    const bool valide = dialogue.Saisie(this, EditionConsultation, std::nullopt, QStringLiteral("I"));
    if (valide) {
        m_numeroEdition = dialogue.Numero();
        int code = print::ProduitAutreSortie;
        QList<vb::Variant> args { vb::Variant(dialogue.Mode()) };
        FROMQORIMPR(code, args);
    }
    if (m_dernierControle && ordre >= 0) m_dernierControle->TabIndex(ordre);
}

// One entry point for several callers: this window starts a job with ProduitAutreSortie, then the
// print engine asks for its query, dates and amounts through the other codes. Unknown codes get an
// empty answer.
vb::Variant frmConsult::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    switch (code) {
    case print::ProduitAutreSortie: {
        const QString mode = args.isEmpty() ? QString() : vb::CStr(args.at(0)).trimmed().toUpper();
        // The dynamic edition works from its own table and needs no print job.
        if (mode == u"D") {
            editionDynamique();
            return {};
        }
        print::TravailImpression travail;
        travail.TypeEdition = EditionConsultation;
        travail.Titre = Caption();
        travail.NumEdition = m_numeroEdition;
        travail.ModeSortie = mode;
        travail.Proprietaire = this;
        const core::DossierOuvert& d = core::dossier();
        // With one currency only, the job receives the euro rate to show the other amount. It
        // divides when the company is kept in francs and multiplies otherwise.
        if (!d.MultiDevise) {
            travail.Cours = core::TauxEuro();
            travail.CoursDiviseur = d.MonnaieDossier == core::CodeFranc;
        }
        // The model reads the lines of the grid, in the grid's order.
        travail.Variables = { { QStringLiteral("INITSQL"), m_requeteCourante + u' ' + m_clauseTri } };
        print::moteurImpression().ImprimeEdition(travail);
        return {};
    }
    // The start and the end of a copy form a pair: the table opened here serves the amount rubrics
    // and is closed by ExemplaireTermine, or by Form_Unload if that did not come.
    case print::ExemplaireDebute:
        // The amount rubrics seek their lines in the entry lines' table.
        if (!m_lignesImpression.isNothing()) m_lignesImpression.Close();
        m_lignesImpression = core::base().DbDossier.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
        entry::MontantLigne(m_lignesImpression, 0, 0);
        return {};
    case 2:
        return vb::Variant(m_requeteCourante + u' ' + m_clauseTri);
    case print::ValeurRubrique: {
        const int rubrique = args.isEmpty() ? 0 : vb::CInt(args.at(0));
        // Rubric 2 is the first date of the period and 3 the last, written with a four-digit year;
        // a blank field gives an empty text.
        if (rubrique == 2 || rubrique == 3) {
            const vb::Variant d = core::DateSiecle(vb::Variant(Saisie(rubrique == 2 ? ChampDebut : ChampFin).Text().trimmed()));
            return d.isEmpty() ? vb::Variant(QString()) : vb::Variant(vb::Format(d, QStringLiteral("dd/mm/yyyy")));
        }
        if (rubrique >= entry::MontantDebit && rubrique <= entry::MontantSigneDevise && !m_lignesImpression.isNothing()) {
            // The second argument is the entry number. When it is absent, 0 is passed.
            const long numero = args.size() > 1 ? static_cast<long>(core::ValNum(args.at(1))) : 0;
            return vb::Variant(entry::MontantLigne(m_lignesImpression, numero, rubrique));
        }
        return vb::Variant(QString());
    }
    case print::ExemplaireTermine:
        if (!m_lignesImpression.isNothing()) m_lignesImpression.Close();
        m_lignesImpression = dao::Recordset();
        dialogs::Progression().FinProgress_Hide();
        return {};
    case print::ValeurDeControle:
    case print::ValeurCalculee:
        // An amount the model converts: in the other currency of the euro and the franc.
        return closing::MontantConverti(args.isEmpty() ? vb::Variant() : args.last());
    default:
        return {};
    }
}

// ---------------------------------------------------------------- keys, size, close

void frmConsult::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (forms::Screen::ActiveForm() != this) return;
        const bool ctrl = Shift & forms::vbCtrlMask;
        const bool dansGrille = forms::Screen::ActiveControl() == &Saisie1;
        switch (KeyCode) {
        case forms::vbKeyPageDown:
        case forms::vbKeyF2:
            // From the criteria both keys enter the grid, and taking the focus runs the query.
            // Inside the grid they go on to the common handler.
            if (!dansGrille) {
                KeyCode = 0;
                core::DonneFocus(Saisie1);
                return;
            }
            break;
        case forms::vbKeyF7:
            KeyCode = 0;
            ouvreFiche();
            return;
        case forms::vbKeyF11:
            KeyCode = 0;
            if (m_grille) m_grille->Deplacement(grid::deplacement::Derniere);
            core::ecran().Bip();
            return;
        case 'O':
            // Needs exactly Ctrl and Alt. The original columns come back, so the totals have to be
            // aligned with them again.
            if (Shift == (forms::vbCtrlMask | forms::vbAltMask)) {
                KeyCode = 0;
                if (m_grille) {
                    m_grille->RestitutionEnvironnementOrigine();
                    m_grille->MajEcran(-1);
                    ModificationColonnage();
                }
                return;
            }
            break;
        // The keypad signs work as the arrows do: plus is 1, or 3 with Ctrl for the journal; minus
        // is 0, or 2 with Ctrl.
        case forms::vbKeyAdd:
            KeyCode = 0;
            Precsuiv_Click(ctrl ? 3 : 1);
            return;
        case forms::vbKeySubtract:
            KeyCode = 0;
            Precsuiv_Click(ctrl ? 2 : 0);
            return;
        case forms::vbKeyReturn:
            if (dansGrille) {
                KeyCode = 0;
                // The visibility test keeps Enter from modifying when the window was opened with
                // values, where the button is hidden.
                if (core::ValNum(valeurLigne(QStringLiteral("PIECE"))) != 0 && Bouton(BoutonModifier).Visible()) ModifiePiece();
                else {
                    core::ecran().Bip();
                    core::ecran().Bip();
                }
                return;
            }
            break;
        default:
            break;
        }
        // Reached only by keys not used above, as the others return first with the code set to
        // zero.
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

// F7: the record sheet of the account or journal typed; the field takes the code it shows.
void frmConsult::ouvreFiche()
{
    forms::Control* actif = forms::Screen::ActiveControl();
    const bool compte = actif == &Saisie(ChampCompte);
    // The sheet depends on the field that has the focus; elsewhere there is no code to show.
    if (!compte && actif != &Saisie(ChampJournal)) {
        core::ecran().Bip();
        return;
    }
    qorctl::StdSais& champ = Saisie(compte ? ChampCompte : ChampJournal);
    const QString code = session::OuvreFicheListe(compte ? QStringLiteral("LPC") : QStringLiteral("LJOURN"), champ.Text().trimmed());
    // Written only when it differs, so that leaving the sheet on the same code does not raise a
    // change.
    if (!code.isEmpty() && champ.Text() != code) champ.Text(code);
    AfficheTitre();
}

void frmConsult::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmConsult::Form_Deactivate()
{
    core::AfficheStatut(QString());
    core::FermePeriode(*this);
}

void frmConsult::Form_Resize()
{
    core::FermePeriode(*this);
    if (!m_redimActif || !Visible()) return;
    // Setting the width or height below raises this event again; the flag makes that inner call
    // return at once.
    m_redimActif = false;
    // The least size is imposed only on a normal window, as one minimised or maximised has its
    // size set by the system.
    if (WindowState() == forms::vbNormal) {
        if (Width() < LargeurMin) Width(LargeurMin);
        if (Height() < HauteurMin) Height(HauteurMin);
    }
    // The order counts: the grid takes its new size, the bottom is placed, then the totals are
    // aligned with the columns.
    if (m_grille) m_grille->Resize();
    disposeBas();
    if (m_grille) ModificationColonnage();
    m_redimActif = true;
}

void frmConsult::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload asked for by the code goes through. Any other close is cancelled and turned into a
    // click on Quitter, with no last control so that it closes directly and does not stop at the
    // account field.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    m_dernierControle = nullptr;
    Bouton_Click(BoutonQuitter);
}

void frmConsult::Form_Unload(int&)
{
    m_soldes.ferme();
    if (!m_lignesImpression.isNothing()) m_lignesImpression.Close();
    m_lignesImpression = dao::Recordset();
    m_etatConvertisseur = 0;
    m_texteRecherche.clear();
    if (!m_entetes.isNothing()) m_entetes.Close();
    // The grid points to the screen object, so it is detached and destroyed before that object.
    // The balances, which read the grid's rows, were closed first.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    m_ecran.reset();
    // The opener uses a shared instance that may load again, so nothing of this query may remain.
    m_requeteCourante.clear();
    m_dernierControle = nullptr;
    core::LiberePeriodes(*this);
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------- openings

namespace {

    // The owner of the list of entry lines: "&Modifier" opens the line's voucher, "&Imprimer"
    // prints the view, its converted amounts at the euro's rate when the company keeps one currency.
    class ProprietaireEcritures : public lists::ProprietaireListe
    {
    public:
        void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override
        {
            // The buttons of this list are known by number: 6 prints the view and 3 opens the
            // voucher.
            if (indexBouton == 6) {
                print::TravailImpression travail;
                travail.TypeEdition = typeListe;
                const core::DossierOuvert& d = core::dossier();
                if (!d.MultiDevise) {
                    travail.Cours = core::TauxEuro();
                    travail.CoursDiviseur = d.MonnaieDossier == core::CodeFranc;
                }
                lists::ImprimeListe(liste, travail);
                return;
            }
            if (indexBouton == 3) {
                // The right is checked here as well, since this list can be used without the
                // consultation window and its own check.
                if (!session::OptionAutorisee(kOptionSaisie)) {
                    core::MsgBoite(QStringLiteral("!#Vous n'avez pas l'autorisation@ de modifier les écritures"),
                        QStringLiteral("Droit d'accès"));
                    return;
                }
                const vb::Variant numero = liste.GetID();
                if (core::EstVide(numero)) return;
                // The list identifies an entry, while the entry window wants the voucher first and
                // then the line to stand on; the voucher number is looked up from the entry.
                const vb::Variant piece = core::ValeurRequete(
                    QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = ") + jetsql::sqlValeur(numero));
                if (core::EstVide(piece)) return;
                session::OuvreFenetreParNom(QStringLiteral("frmEcri"),
                    { QVariant::fromValue(static_cast<long>(core::ValNum(piece))), QVariant::fromValue(static_cast<long>(core::ValNum(numero))) });
            }
        }
    };

} // namespace

void enregistreFenetres()
{
    enregistreFrmConsMois();
    enregistreFenetresStatistiques();
    // From the menu without values; from the entry window with the line's account and journal,
    // which waits until the consultation closes.
    session::EnregistreOuvreur(QStringLiteral("frmConsult"), [](const QVariantList& arguments) {
        frmConsult& f = forms::Instance<frmConsult>();
        // A consultation already open is only brought forward; the values given are not applied to
        // it.
        if (f.Loaded()) {
            f.Show();
            return;
        }
        // The values are set before OuvreFenetre, because Form_Load reads them. The dates are
        // optional: with two arguments the default period is kept.
        if (!arguments.isEmpty()) {
            f.ConsCompte(arguments.value(0).toString());
            f.Consjou(arguments.value(1).toString());
            if (arguments.size() > 2) f.ConsDDate(vb::Variant(arguments.value(2).toString()));
            if (arguments.size() > 3) f.ConsFDate(vb::Variant(arguments.value(3).toString()));
        }
        forms::Form* appelant = forms::Screen::ActiveForm();
        if (!core::OuvreFenetre(appelant, f)) return;
        // Waits only when values were passed, so that the calling window goes on after the
        // consultation has closed; from the menu the call returns at once.
        if (!arguments.isEmpty()) core::AttendFermetureForm(QStringLiteral("frmConsult"));
    });
    lists::EnregistreProprietaire(QStringLiteral("frmConsult"), [] { return std::make_shared<ProprietaireEcritures>(); });
}

} // namespace consult
