/*
 * Shows debit, credit, balance and running balance month by month for an account, a journal and a
 * period, in a grid with the totals below. The criteria are read when the focus enters the grid,
 * which runs AfficheMois; a caller's parameters, the arrows and changed preferences run it
 * directly. AfficheMois keeps its last query in m_requete and does nothing when the new one is
 * identical, so clearing that text forces a fresh read. Form_Load sets the period and creates the
 * grid, which must exist before the months are shown. Printing is started through FROMQORIMPR,
 * which also answers requests for the criteria.
 */
#include "consult/fenetres/frmconsmois.h"

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "consult/mensuelle.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/razvue.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/fenetres/frmgraphique.h"
#include "entry/colonnes.h"
#include "grid/fenetres/ecranforms.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/fenetres/frmedtparam.h"
#include "print/impression.h"
#include "print/parametresedition.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"
#include "session/sortieedition.h"

#include <QLocale>

namespace consult {

namespace {

    const QString kTitreMensuelle = QStringLiteral("Consultation mensuelle");
    // The one key for the print settings, the print job and the list type given to the chart.
    const QString kEdition = QStringLiteral("CONSMOIS");
    const QString kQuestion = QStringLiteral(
        "?#Vous avez modifié les critères d'affichage@la sélection en cours va être annulée.@Confirmez-vous votre demande ?");
    constexpr int HautGrilleMois = 480;
    constexpr int HauteurBasMois = 960; // the totals and the buttons, under the grid
    constexpr long kStyleGrilleMois = grid::style::Memoire | grid::style::RetourEntete
        | grid::style::SansLigneLibre | grid::style::ColonnesFixes;

    // Arrondi does the rounding, then the French format writes the same number of decimals, so the
    // formatting has nothing left to round by its own rule. With 2 decimals, 1234.5 shows as 1
    // 234,50.
    QString montantArrondi(double v)
    {
        const int d = core::dossier().NbDecimalesDossier;
        return QLocale(QLocale::French).toString(core::Arrondi(v, d), 'f', d);
    }

} // namespace

frmConsMois::frmConsMois()
    : Form(QStringLiteral("frmConsMois"))
{
    // The arrays are bound once here, while Construit creates their members; each handler gets the
    // index of the control that raised the event.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { Precsuiv_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
}

frmConsMois::~frmConsMois()
{
    // Form_Unload has normally freed the grid already. For a window destroyed without it, this
    // detaches the grid from the screen object before the members go.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmConsMois::Construit()
{
    Caption(kTitreMensuelle);
    KeyPreview(true);
    Move(0, 0, 7785, 5115);
    const struct
    {
        int index;
        const char* libelle;
        int gauche, largeur;
    } champs[] = { { ChampCompte, "Compte :", 60, 1200 }, { ChampJournal, "Journal:", 2160, 700 }, { ChampDebut, "Date du:", 3720, 1000 },
        { ChampFin, "au:", 5580, 1000 } };
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, 90, 800, 300);
        // The field starts 820 after the left edge of its 800-wide label. The account field thus
        // runs from 880 to 2080, clear of the journal label at 2160; a wider field or another
        // label means checking these sums again.
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Move(c.gauche + 820, 60, c.largeur, 330);
    }
    Saisie(ChampCompte).Format(QStringLiteral("R;F"));
    Saisie(ChampCompte).Param(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* "));
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    for (int i : { ChampDebut, ChampFin }) {
        Saisie(i).TypeChamp(2);
        Saisie(i).Format(QStringLiteral("JMA;R"));
        Saisie(i).Param(QStringLiteral("D JMA RCH "));
    }
    for (int i : { ChampCompte, ChampJournal, ChampDebut, ChampFin })
        Saisie(i).TabIndex(i == ChampCompte ? 0 : i == ChampJournal ? 1 : i == ChampDebut ? 2 : 3);
    Picture1.BackColor(0xFFFFFF);
    // Label and box share an index: 0 debit, 1 credit, 2 balance. AfficheTotaux writes the boxes
    // by these same numbers.
    const char* libelles[] = { "Totaux Débit: ", "Totaux Crédit : ", "Solde:" };
    for (int i = 0; i < 3; ++i) {
        LibTotaux.cree(i).Caption(QString::fromUtf8(libelles[i]));
        forms::Label& t = Totaux.cree(i);
        t.Alignment(1);
        t.BorderStyle(1);
    }
    const struct
    {
        int index;
        const char* legende;
        const char* aide;
    } boutons[] = { { BoutonQuitter, "&Quitter;Ech", "" }, { BoutonGraphique, "&Graphique", "Graphique" },
        { BoutonEditer, "&Editer;F3", "Imprimer" }, { BoutonEuro, "&Euro;F8", "Affichage Euro/francs" },
        { BoutonPreferences, "&Préférences", "Préférences" } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bt = Bouton.cree(b.index);
        bt.Caption(QString::fromUtf8(b.legende));
        bt.ToolTipText(QString::fromUtf8(b.aide));
    }
    // The position in this table is the index that Precsuiv_Click decodes: even goes back, odd
    // goes forward, 0 and 1 walk the accounts, 2 and 3 the journals. The order of the rows cannot
    // change alone.
    const struct
    {
        const char* legende;
        const char* aide;
    } fleches[] = { { "C&ompte", "Compte Précédent" }, { "Co&mpte", "Compte Suivant" }, { "&Journal", "Journal Précédent" },
        { "jo&urnal", "Journal Suivant" } };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(QString::fromUtf8(fleches[i].legende));
        b.ToolTipText(QString::fromUtf8(fleches[i].aide));
    }
    disposeBas();
}

// The grid between the criteria and the bottom panel; the totals, Quitter on the left and the
// picture buttons against the right edge.
void frmConsMois::disposeBas()
{
    // The positions below are in twips, 15 to the pixel. When the form counts in pixels, f brings
    // them down: 480 becomes 32.
    const double f = ScaleMode() == forms::vbPixels ? 1.0 / 15 : 1.0;
    auto place = [f](forms::Control& c, int x, int y, int w, int h) { c.Move(x * f, y * f, w * f, h * f); };
    const int largeur = std::max(LargeurMin, static_cast<int>(Width() / (ScaleMode() == forms::vbPixels ? 1.0 : 1.0))) - 180;
    const int client = static_cast<int>(ScaleHeight() / f);
    // Top of the bottom panel. It never goes above 1080 (480 + 600), so in a short window the grid
    // area keeps a height of 540 and the panel runs past the bottom edge instead.
    const int haut = std::max(HautGrilleMois + 600, client - HauteurBasMois);
    // Placed here only while the grid does not exist yet; afterwards Form_Resize calls the grid's
    // own Resize before this method.
    if (!m_grille) {
        place(Picture1, 60, HautGrilleMois, largeur - 300, haut - HautGrilleMois - 60);
        place(VScroll1, largeur - 240, HautGrilleMois, 255, haut - HautGrilleMois - 60);
    }
    // Each total takes a third of the width. With a column of 2500, the first box starts at 1320,
    // is 1180 wide and ends at 2500, 60 before the next label.
    const int colonne = (largeur - 60) / 3;
    for (int i = 0; i < 3; ++i) {
        place(LibTotaux(i), 60 + i * colonne, haut + 30, 1250, 280);
        place(Totaux(i), 60 + i * colonne + 1260, haut, colonne - 1320, 300);
    }
    const int yb = haut + 420;
    place(Bouton(BoutonQuitter), 60, yb, 1300, 400);
    // xd moves leftward from the right edge, 380 a button: 360 for the picture and 20 between two.
    // When the arrows are hidden, the other buttons start from the edge in their place.
    int xd = 60 + largeur;
    if (Precsuiv(0).Visible()) {
        // Placed from right to left, so the eye reads 2, 0, 1, 3: previous journal, previous
        // account, next account, next journal.
        for (int i : { 3, 1, 0, 2 }) {
            xd -= 380;
            place(Precsuiv(i), xd, yb, 360, 360);
        }
    }
    for (int i : { BoutonPreferences, BoutonEuro, BoutonEditer, BoutonGraphique }) {
        xd -= 380;
        place(Bouton(i), xd, yb, 360, 360);
    }
    place(ImageDevise, xd - 330, yb, 300, 360);
}

// ---------------------------------------------------------------- properties

void frmConsMois::ConsCompte(const QString& compte)
{
    m_compteRecu = compte;
    // Any of these four setters, even with an empty value, marks the window as opened by a caller:
    // Form_Load then shows the months at once and hides the arrows, and AfficheMois replaces a
    // result without asking. They have to be called before the window loads, because Form_Load is
    // where the values are read.
    m_parametresRecus = true;
}

void frmConsMois::Consjou(const QString& journal)
{
    m_journalRecu = journal;
    m_parametresRecus = true;
}

void frmConsMois::ConsDDate(const vb::Variant& date)
{
    m_debutRecu = date;
    m_parametresRecus = true;
}

void frmConsMois::ConsFDate(const vb::Variant& date)
{
    m_finRecu = date;
    m_parametresRecus = true;
}

// ---------------------------------------------------------------- load

void frmConsMois::Form_Load()
{
    // A failure in this first stage closes the window, whereas one in the second stage leaves it
    // open.
    try {
        m_requete.clear();
        m_convertisseur = 0;
        m_totalDebit = m_totalCredit = 0;
        session::JournalUtilisateur(QStringLiteral("Edition"), kTitreMensuelle);
        core::MenuConvertisseurFenetre(*this, m_convertisseur);
        core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(ChampDebut), &Saisie(ChampFin));
        InitPeriode();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Consultation (FL)"));
        forms::Unload(*this);
        return;
    }
    try {
        // InitScroll creates the grid, which AfficheMois below uses without testing the pointer,
        // so this call has to come first.
        core::InitialiseOuRazVue(QStringLiteral("CONSM"), [this] { InitScroll(); });
        if (m_parametresRecus) {
            Saisie(ChampJournal).Text(m_journalRecu);
            Saisie(ChampCompte).Text(m_compteRecu);
            // One date received is enough to rewrite both fields: the missing one is written from
            // its own empty value and does not keep the default end or start. With neither, the
            // period of InitPeriode stays.
            if (!core::EstVide(m_debutRecu) || !core::EstVide(m_finRecu)) {
                Saisie(ChampDebut).Text(core::JjMmAa(core::DateSiecle(m_debutRecu)));
                Saisie(ChampFin).Text(core::JjMmAa(core::DateSiecle(m_finRecu)));
            }
            // Hidden before disposeBas runs, since it tests their visibility to place the other
            // buttons.
            for (int i = 0; i < 4; ++i) Precsuiv(i).Visible(false);
            AfficheMois();
        }
        disposeBas();
        // Until this is set, Form_Resize does no more than close the period picker, so a resize
        // during loading moves nothing.
        m_redimActif = true;
    } catch (const vb::Erreur&) {
        // Later errors leave the window as it stands.
    }
}

// The default period: the last CPER months to today, or the open fiscal years when CPER is 0.
void frmConsMois::InitPeriode(bool apresPreferences)
{
    const int mois = static_cast<int>(core::ValNum(vb::Variant(company::GetPref(QStringLiteral("CPER")))));
    const PeriodeDefaut p = PeriodeConsultation(
        mois, vb::Variant(vb::Date()), core::dossier().DateDebutExercices, core::dossier().DateFinExercices);
    if (apresPreferences) {
        // New preferences that lead to the period already on screen ask nothing and read nothing.
        if (Saisie(ChampDebut).Text() == p.debut && Saisie(ChampFin).Text() == p.fin) return;
        if (core::MsgBoite(QStringLiteral("?#Souhaitez-vous réactualiser la consultation en fonction des nouvelles préférences ?"),
                QStringLiteral("Preferences"), QStringLiteral("&Oui;+-&Non"))
            != 1)
            return;
    }
    Saisie(ChampDebut).Text(p.debut);
    Saisie(ChampFin).Text(p.fin);
    if (apresPreferences) {
        // With no former query, AfficheMois runs the new one without putting its own question
        // after the one just answered.
        m_requete.clear();
        AfficheMois();
    }
}

void frmConsMois::InitScroll()
{
    // The grid keeps a plain pointer to this screen object, so the object is created first and, in
    // Form_Unload, freed last.
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->MajEcran(0);
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->ListeColOrigine(QStringLiteral("MOIS@95//DEBIT@100//CREDIT@100//SOLDE@100//SOLDECUM@100//"));
    m_grille->ListeComplOrigine(QString());
    m_grille->ListeColNonGereOrigine(QString());
    m_grille->Saisie(0);
    m_grille->CouleurInverse(0xFFFF);
    // The workstation's number is part of the name, so that each workstation has column settings
    // of its own; Form_Unload stores them.
    m_grille->TypeParametrage(QStringLiteral("CONSM") + core::programme().NumPoste);
    m_grille->Style(kStyleGrilleMois);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
    // The handler the field already has is captured and called after grilleActivee, so the months
    // are loaded before the grid deals with the focus. The wrapping must stay below
    // relieControles, or the handler captured could be an empty one.
    Saisie1.GotFocus = [this, grille = Saisie1.GotFocus] {
        grilleActivee();
        if (grille) grille();
    };
    AfficheTotaux();
}

void frmConsMois::Form_Activate()
{
    core::AfficheStatut(QString());
    if (!m_parametresRecus) return;
    MajTitre();
    // Done once: on later activations, for example after a dialog, the focus is left where it is.
    // The focus on Saisie1 runs grilleActivee, whose AfficheMois finds the query Form_Load has
    // just run and returns at once.
    if (!m_premiereActivation && m_grille) {
        m_premiereActivation = true;
        core::DonneFocus(Saisie1);
    }
}

void frmConsMois::Form_Deactivate()
{
    core::FermePeriode(*this);
    core::AfficheStatut(QString());
}

void frmConsMois::MajTitre()
{
    // The caption is rebuilt from the bare title at each call, so labels never pile up. It is also
    // the title of the print job.
    QString t = kTitreMensuelle;
    const QString compte = Saisie(ChampCompte).Text().trimmed();
    const QString journal = Saisie(ChampJournal).Text().trimmed();
    if (!compte.isEmpty()) t += QStringLiteral(" - Compte ") + session::LibelleListe(QStringLiteral("LPC"), compte);
    if (!journal.isEmpty()) t += QStringLiteral(" - Journal ") + session::LibelleListe(QStringLiteral("LJOURN"), journal);
    Caption(t);
}

void frmConsMois::ModeGrille(bool grille)
{
    // Remembers which half of the window was last used. grilleActivee reloads on the change from
    // criteria to grid, and Editer works in grid mode only; a click on a button does not alter it.
    m_dansGrille = grille;
    Bouton(BoutonEditer).Enabled(grille);
    core::ModeFleches(grille ? 0 : -1);
}

// ---------------------------------------------------------------- the months

void frmConsMois::AfficheMois()
{
    // RequeteMensuelle works on this copy of the fields and may exchange its dates; the comparison
    // below finds out whether it did.
    CriteresMois c { Saisie(ChampCompte).Text(), Saisie(ChampJournal).Text(), Saisie(ChampDebut).Text(), Saisie(ChampFin).Text() };
    const RequeteMois r = RequeteMensuelle(c, core::dossier().DateDebutN);
    // Dates given the wrong way round are exchanged on screen.
    if (c.dateDebut != Saisie(ChampDebut).Text()) {
        Saisie(ChampDebut).Text(c.dateDebut);
        Saisie(ChampFin).Text(c.dateFin);
    }
    // The same text means the months are already on screen. Entry lines added since do not show
    // until m_requete is cleared.
    if (r.texte == m_requete) return;
    // Asked only when a result is about to be replaced in a window opened without parameters.
    // After a refusal m_requete keeps the former text, so the question returns at the next call if
    // the criteria still differ.
    if (!m_requete.isEmpty() && !m_parametresRecus && core::MsgBoite(kQuestion, QStringLiteral("Consultation"), QStringLiteral("&Oui;+-&Non")) != 1) {
        focusDernier();
        return;
    }
    m_grille->MajEcran(0);
    // Read before the loop overwrites the lines, for the erasing further down.
    const int avant = m_grille->CurMaxLigne();
    m_requete = r.texte;
    m_totalDebit = m_totalCredit = 0;
    const int d = core::dossier().NbDecimalesDossier;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(r.texte, dao::dbOpenSnapshot);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        // The passage through Currency keeps four decimals and drops the binary residue of a
        // Double: 0.30000000000000004 becomes 0.3.
        const double debit = vb::Currency::fromDouble(core::ValNum(rs(QStringLiteral("Debit")).Value())).toDouble();
        const double credit = vb::Currency::fromDouble(core::ValNum(rs(QStringLiteral("Credit")).Value())).toDouble();
        // Rounded at each month, so that tiny Double errors do not build up over the period.
        m_totalDebit = core::Arrondi(m_totalDebit + debit, d);
        m_totalCredit = core::Arrondi(m_totalCredit + credit, d);
        // "yyyy/mm": the first day of the month, shown as its name and year.
        const QString mois = vb::CStr(rs(QStringLiteral("Mois")).Value());
        // From "2024/03", left(4) gives 2024 and mid(5, 2) gives 03. The cell holds the true date
        // 01/03/2024, not a text, and the column's display format does the rest.
        m_grille->DonneeL(n, QStringLiteral("MOIS"), vb::Variant(vb::DateSerial(mois.left(4).toInt(), mois.mid(5, 2).toInt(), 1)));
        m_grille->DonneeL(n, QStringLiteral("DEBIT"), vb::Variant(vb::Currency::fromDouble(debit)));
        m_grille->DonneeL(n, QStringLiteral("CREDIT"), vb::Variant(vb::Currency::fromDouble(credit)));
        m_grille->DonneeL(n, QStringLiteral("SOLDE"), vb::Variant(vb::Currency::fromDouble(core::Arrondi(debit - credit, d))));
        // The running balance comes from the totals so far and relies on the rows arriving in
        // month order. Months of 100 debit and 40 credit, then 10 and 50, give balances of 60 and
        // -40 and running balances of 60 and 20 (110 - 90). It starts from 0 at the first row
        // read.
        m_grille->DonneeL(
            n, QStringLiteral("SOLDECUM"), vb::Variant(vb::Currency::fromDouble(core::Arrondi(m_totalDebit - m_totalCredit, d))));
    }
    rs.Close();
    // The lines of the former result beyond the new one go.
    if (avant > n) m_grille->EffaceDonnee(n + 1, avant, true);
    m_grille->CurMaxLigne(n);
    m_grille->ModePlacementInitial(-1);
    m_grille->CurLig(1);
    m_grille->ModePlacementInitial(0);
    AfficheTotaux();
    MajTitre();
}

void frmConsMois::AfficheTotaux()
{
    // Ends the MajEcran(0) that InitScroll and AfficheMois set before filling the grid, then
    // redraws it once with everything in place.
    if (m_grille) {
        m_grille->MajEcran(-1);
        m_grille->Refresh();
    }
    const int d = core::dossier().NbDecimalesDossier;
    Totaux(0).Caption(montantArrondi(m_totalDebit));
    Totaux(1).Caption(montantArrondi(m_totalCredit));
    // Debit less credit, so a credit balance carries a minus sign.
    Totaux(2).Caption(montantArrondi(core::Arrondi(m_totalDebit - m_totalCredit, d)));
}

// ---------------------------------------------------------------- the grid's call-backs

bool frmConsMois::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // The identifiers must match those of ListeColOrigine and of the DonneeL calls. The column
    // number is the place in this table counted from 1, and an unknown identifier returns false
    // with c untouched.
    const QString id = identifiant.trimmed().toUpper();
    const struct
    {
        const char* id;
        const char* titreLong;
        const char* titreCourt;
    } colonnes[] = { { "MOIS", "Mois", "Mois" }, { "DEBIT", "Débit", "D." }, { "CREDIT", "Crédit", "C." }, { "SOLDE", "Solde", "Solde" },
        { "SOLDECUM", "Solde cumulé", "Cumul" } };
    for (int i = 0; i < 5; ++i) {
        if (id != QLatin1String(colonnes[i].id)) continue;
        c.Numero = i + 1;
        c.TitreLong = QString::fromUtf8(colonnes[i].titreLong);
        c.TitreCourt = QString::fromUtf8(colonnes[i].titreCourt);
        c.Style = 4;
        c.Localisation = 9;
        // The month is a date and is left out of the monetary columns, which are the ones the
        // converter acts on.
        if (i == 0) {
            c.Champ = QStringLiteral("Mois");
            c.Largeur = 120;
            c.TypeSaisie(2);
            c.Format = QStringLiteral("yyyy/mm");
            c.FormatAff = QStringLiteral("mmmm yyyy");
            c.CouleurInv = 0xC0FFC0;
        } else {
            c.Largeur = 80;
            c.TypeSaisie(1);
            c.Format = entry::FormatMontantsSignes();
            // Here i is at least 1, so the display format goes to debit and credit; the two
            // balances get the signed format alone.
            if (i <= 2) c.FormatAff = entry::FormatAffMontants();
            c.Monetaire = true;
            c.CouleurInv = 0xC0FFFF;
        }
        return true;
    }
    return false;
}

void frmConsMois::SortieScroll(const QString&) { }

void frmConsMois::retourentete2(const QString&)
{
    // The focus runs Saisie_GotFocus, which takes the window out of grid mode, so nothing more is
    // needed here.
    core::DonneFocus(Saisie(ChampCompte));
}

void frmConsMois::grilleActivee()
{
    try {
        // True only when coming from the criteria. When the focus merely returns to the grid after
        // a button or a dialog, the months are not looked at again.
        if (!m_dansGrille) {
            AfficheMois();
            ModeGrille(true);
            core::AfficheStatut(QStringLiteral("Pgup = Retour en saisie des critères"));
        }
        m_dernierControle = &Saisie1;
    } catch (const vb::Erreur&) {
        // The answer of GereErreur decides: true closes the window, false keeps it open. The other
        // handlers of the window that test it follow the same rule.
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- criteria

void frmConsMois::Saisie_GotFocus(int Index)
{
    // From here the criteria may change, so Editer is disabled and the next entry into the grid
    // will compare the queries again.
    ModeGrille(false);
    m_dernierControle = &Saisie(Index);
    switch (Index) {
    case ChampDebut:
    case ChampFin:
        core::AfficheStatut(QStringLiteral("F4 : Calendrier, pioche"));
        break;
    case ChampCompte:
        core::AfficheStatut(QStringLiteral("F4 : Recherche compte; F7 : Accès Fiche"));
        break;
    default:
        core::AfficheStatut(QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche"));
    }
}

void frmConsMois::Saisie_Change(int Index)
{
    if (Index == ChampDebut || Index == ChampFin) core::EffacePeriode(Saisie(Index));
}

void frmConsMois::Saisie_Recherche(int Index)
{
    try {
        // The lists return nothing here: the code chosen arrives through FromQorListe, which
        // writes it in the field.
        if (Index == ChampDebut || Index == ChampFin) core::BasculePeriode(*this);
        else if (Index == ChampCompte) lists::ChoixDansVue(*this, QStringLiteral("LPC"), true);
        else if (Index == ChampJournal) lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmConsMois::Saisie_Sortie(int Index)
{
    // Nothing is checked when the focus goes to another window or to Quitter, so a wrong code does
    // not stand in the way of closing.
    if (forms::Screen::ActiveForm() != this || forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // The value held on entry is put back before the message, so the refused text does not
            // remain as a criterion.
            champ.Text(champ.ValeurGotFocus());
            QString t;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        m_dernierControle = &champ;
        if (Index == ChampDebut || Index == ChampFin) {
            core::FermePeriode(*this);
            return;
        }
        const QString code = champ.Text().trimmed();
        // An empty code is accepted without a lookup; the title follows when the months are next
        // read.
        if (code.isEmpty()) return;
        const bool compte = Index == ChampCompte;
        const QString sql = compte ? QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte = ") : QStringLiteral("SELECT Code FROM Journaux WHERE Code = ");
        if (core::EstVide(core::ValeurRequete(sql + jetsql::sqlTexte(code)))) {
            QString message = (compte ? QStringLiteral("!#Le compte ") : QStringLiteral("!#Le Journal ")) + code + QStringLiteral(" n'existe pas.");
            core::MsgErreurSaisie(champ, message);
            return;
        }
        MajTitre();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (SLF)"));
        forms::Unload(*this);
    }
}

void frmConsMois::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const QString code = typeListe.toUpper();
    // Only a choice made in the account or journal list is taken; other lists and other buttons
    // are ignored.
    if ((code != u"LPC" && code != u"LJOURN") || indexBouton != session::ActionChoixListe) return;
    // The code is read while the list is still open, as it is the list that supplies it. Without a
    // selected line the list stays open.
    const vb::Variant id = liste.GetID();
    if (id.isNull() || id.isEmpty()) return;
    liste.Ferme();
    Saisie(code == u"LPC" ? ChampCompte : ChampJournal).Text(vb::CStr(id));
    MajTitre();
}

// ---------------------------------------------------------------- buttons

// The focus back to the last input control, when the window can take it (a window not yet
// active, behind a message or a child, keeps it where it is).
void frmConsMois::focusDernier()
{
    if (!m_dernierControle || forms::Screen::ActiveForm() != this) return;
    try {
        core::DonneFocus(*m_dernierControle);
    } catch (const vb::Erreur&) {
    }
}

void frmConsMois::Bouton_Click(int Index)
{
    try {
        // Treated before focusDernier, which would run the focus handlers of a window about to
        // close.
        if (Index == BoutonQuitter) {
            forms::Unload(*this);
            return;
        }
        // The click has moved the focus to the button. It goes back to the last field or to the
        // grid before the action, and once more afterwards.
        focusDernier();
        switch (Index) {
        case BoutonEditer:
            Editer();
            break;
        case BoutonPreferences: {
            // The period is read again only once the editor is closed.
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("CONSULT"));
            core::AttendFermeture(preferences);
            InitPeriode(true);
            break;
        }
        case BoutonGraphique:
            Graphique();
            break;
        case BoutonEuro:
            // The grid's monetary columns only: the totals stay in the company's currency.
            m_convertisseur = core::PanneauConvertisseurFenetre(*this, m_convertisseur, QString(), [this](double taux, bool inverse) {
                // The grid takes Visual Basic's True, which is -1. Only the rate and its direction
                // are changed; the amounts stored in the lines are not rewritten.
                m_grille->TauxInverse(inverse ? -1 : 0);
                m_grille->Cours(taux);
                m_grille->Refresh();
            });
            break;
        default:
            return;
        }
        // The window may have been unloaded while an action waited on another window, hence the
        // test before touching its controls.
        if (Loaded()) focusDernier();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmConsMois::Graphique()
{
    QList<QStringList> lignes;
    // The chart receives the texts as the grid displays them, without the running balance;
    // FlMonnaie tells it whether the converter is in use. An empty grid gives an empty list.
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
        QStringList l;
        for (const char* id : { "MOIS", "DEBIT", "CREDIT", "SOLDE" }) l << m_grille->TexteAffiche(i, QString::fromLatin1(id));
        lignes << l;
    }
    editions::FrmGraphique& g = forms::Nouvelle<editions::FrmGraphique>();
    g.TypeListe(kEdition);
    g.CodeCourant(Saisie(ChampCompte).Text().trimmed());
    g.DateDebut(Saisie(ChampDebut).Text());
    g.DateFin(Saisie(ChampFin).Text());
    g.FlMonnaie(m_convertisseur != 0);
    g.LignesConsultation(lignes);
    core::OuvreFenetre(this, g);
}

void frmConsMois::Editer()
{
    // Outside the grid, the criteria typed may no longer be those of the months shown, so nothing
    // is printed.
    if (!m_dansGrille) return;
    // Taken before the dialog and written back at the end, so that the control keeps its rank in
    // the tab order.
    const int ordre = m_dernierControle ? m_dernierControle->TabIndex() : -1;
    session::MenuSortieEdition();
    print::frmEdtParam& dialogue = forms::Instance<print::frmEdtParam>();
    if (dialogue.Saisie(this, kEdition, std::nullopt, QStringLiteral("I"))) {
        m_numeroEdition = dialogue.Numero();
        // A validated dialog starts the printing through the same entry point as the other print
        // requests, with the output mode as first argument and the set number left in
        // m_numeroEdition.
        int code = print::ProduitAutreSortie;
        QList<vb::Variant> args { vb::Variant(dialogue.Mode()) };
        FROMQORIMPR(code, args);
    }
    if (m_dernierControle && ordre >= 0) m_dernierControle->TabIndex(ordre);
}

void frmConsMois::Precsuiv_Click(int Index)
{
    try {
        if (!Precsuiv(Index).Enabled() || !Precsuiv(Index).Visible()) {
            core::ecran().Bip();
            return;
        }
        focusDernier();
        const bool suivant = Index % 2 == 1;
        const bool journal = Index >= 2;
        const QString table = journal ? QStringLiteral("Journaux") : QStringLiteral("PlanCp");
        const QString cle = journal ? QStringLiteral("Code") : QStringLiteral("Compte");
        qorctl::StdSais& champ = Saisie(journal ? ChampJournal : ChampCompte);
        // Takes the nearest code strictly beyond the one in the field, which need not exist
        // itself. With accounts 401, 411 and 512 and 411 in the field, next sorts upward and gives
        // 512, previous sorts downward and gives 401. Past either end nothing is found: a beep,
        // and the display stays.
        const vb::Variant trouve = core::ValeurRequete(QStringLiteral("SELECT TOP 1 ") + cle + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE ") + cle + (suivant ? QStringLiteral(" > ") : QStringLiteral(" < ")) + jetsql::sqlTexte(champ.Text().trimmed())
            + QStringLiteral(" ORDER BY ") + cle + (suivant ? QString() : QStringLiteral(" DESC")));
        if (core::EstVide(trouve)) {
            core::ecran().Bip();
            return;
        }
        champ.Text(vb::CStr(trouve));
        // Without this, AfficheMois would ask for confirmation at each step from one account or
        // journal to the next.
        m_requete.clear();
        AfficheMois();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (PS C)"))) forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- print

vb::Variant frmConsMois::verbe(const QString& nom) const
{
    // Names are accepted in any case, and an unknown one gives an Empty value. INITSQL returns the
    // query of the months shown, while the other two read the fields as they stand.
    const QString v = nom.trimmed().toUpper();
    if (v == u"INITSQL") return vb::Variant(m_requete);
    if (v == u"JOURNAL") return vb::Variant(Saisie(ChampJournal).Text().trimmed());
    if (v == u"COMPTE") return vb::Variant(Saisie(ChampCompte).Text().trimmed());
    return {};
}

vb::Variant frmConsMois::Proprietaire(const QString& nom, QList<vb::Variant>&)
{
    // Gives the same answers as code 2 of FROMQORIMPR; the arguments are not used.
    return verbe(nom);
}

vb::Variant frmConsMois::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    // Serves two directions: Editer calls it to start the print job, which names this window as
    // its owner, and the remaining codes answer questions about the criteria.
    switch (code) {
    case print::ProduitAutreSortie: {
        // Without a set chosen in the print dialog, the workstation's default one, else the first.
        if (m_numeroEdition == 0) m_numeroEdition = print::ParametrageDefautPoste(kEdition);
        if (m_numeroEdition == 0) {
            const QList<print::EntreeParametrage> sets = print::EntreesParametrage(kEdition, QString());
            // When no set exists at all, the number stays 0 and goes to the print job as such.
            if (!sets.isEmpty()) m_numeroEdition = sets.first().numero;
        }
        print::TravailImpression travail;
        travail.TypeEdition = kEdition;
        travail.Titre = Caption();
        travail.NumEdition = m_numeroEdition;
        travail.Parametrage = m_numeroEdition;
        travail.ModeSortie = args.isEmpty() ? QString() : vb::CStr(args.at(0)).trimmed().toUpper();
        travail.Proprietaire = this;
        travail.FichierPDF = FichierPDF;
        travail.Variables = { { QStringLiteral("INITSQL"), m_requete } };
        return vb::Variant(print::moteurImpression().ImprimeEdition(travail));
    }
    case 2:
        return args.isEmpty() ? vb::Variant() : verbe(vb::CStr(args.at(0)));
    case print::ValeurRubrique: {
        // Items 2 and 3 are the start and the end of the period, with a four-digit year. An
        // unreadable date gives an empty text, as does any other item.
        const int rubrique = args.isEmpty() ? 0 : vb::CInt(args.at(0));
        if (rubrique == 2 || rubrique == 3) {
            const vb::Variant d = core::DateDuTexte(Saisie(rubrique == 2 ? ChampDebut : ChampFin).Text());
            return d.isEmpty() ? vb::Variant(QString()) : vb::Variant(vb::Format(d, QStringLiteral("dd/mm/yyyy")));
        }
        return vb::Variant(QString());
    }
    case 8:
        // The second argument is the one used. The condition is built from it with the account and
        // the journal; the dates are not passed.
        if (args.size() < 2) return {};
        return vb::Variant(ConditionEditionMois(vb::CStr(args.at(1)), Saisie(ChampCompte).Text(), Saisie(ChampJournal).Text()));
    default:
        return {};
    }
}

// ---------------------------------------------------------------- keys, size, close

void frmConsMois::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (forms::Screen::ActiveForm() != this) return;
        const bool dansGrille = forms::Screen::ActiveControl() == &Saisie1;
        // Setting KeyCode to 0 consumes the key, so the control with the focus does not receive it
        // as well. Keys that leave the switch by a break go on to GereTouches.
        switch (KeyCode) {
        case forms::vbKeyPageDown:
        case forms::vbKeyF2:
            // From the criteria, the focus on the grid is what loads the months. Inside the grid
            // the key is not consumed here.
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
            core::ecran().Bip();
            return;
        case 'O':
            // Only Ctrl+Alt+O restores the original columns; a plain O has to pass, since it can
            // be part of a code being typed.
            if (Shift == (forms::vbCtrlMask | forms::vbAltMask)) {
                KeyCode = 0;
                if (m_grille) {
                    m_grille->RestitutionEnvironnementOrigine();
                    m_grille->MajEcran(-1);
                }
                return;
            }
            break;
        default:
            break;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

// F7: the record sheet of the account or journal typed; the field takes the code it shows.
void frmConsMois::ouvreFiche()
{
    // The control with the focus decides, not the last one remembered: from the grid or a date
    // field, F7 only beeps.
    forms::Control* actif = forms::Screen::ActiveControl();
    const bool compte = actif == &Saisie(ChampCompte);
    if (!compte && actif != &Saisie(ChampJournal)) {
        core::ecran().Bip();
        return;
    }
    qorctl::StdSais& champ = Saisie(compte ? ChampCompte : ChampJournal);
    // F7 does not leave the field, so Saisie_Sortie has not checked the text yet.
    if (!champ.ValideSaisie()) {
        QString message = QStringLiteral("!#") + champ.GetMessageErreur();
        core::MsgBoite(message, QStringLiteral("Erreur de saisie"));
        return;
    }
    const QString code = session::OuvreFicheListe(compte ? QStringLiteral("LPC") : QStringLiteral("LJOURN"), champ.Text().trimmed());
    if (!code.isEmpty() && champ.Text() != code) champ.Text(code);
    MajTitre();
}

void frmConsMois::Form_KeyPress(int& KeyAscii)
{
    // KeyDown has already seen the key; dropping the character keeps it from the control that has
    // the focus.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmConsMois::Form_Resize()
{
    core::FermePeriode(*this);
    // Setting Width or Height below raises this event again; the flag, lowered meanwhile, stops
    // the second pass.
    if (!m_redimActif || !Visible()) return;
    m_redimActif = false;
    // A size can be set only on a window in its normal state, not on a maximised or minimised one.
    if (WindowState() == forms::vbNormal) {
        if (Width() < LargeurMin) Width(LargeurMin);
        if (Height() < HauteurMin) Height(HauteurMin);
    }
    if (m_grille) m_grille->Resize();
    disposeBas();
    m_redimActif = true;
}

void frmConsMois::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An Unload made by the code passes. Any other closing, such as the title bar's cross, is
    // cancelled and sent through Quitter, whose own Unload comes back here as vbFormCode and goes
    // through.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    m_dernierControle = nullptr;
    Bouton_Click(BoutonQuitter);
}

void frmConsMois::Form_Unload(int&)
{
    // The opener uses the shared instance of the window, so values left here would be taken for
    // parameters at the next opening.
    m_compteRecu.clear();
    m_journalRecu.clear();
    m_debutRecu = m_finRecu = vb::Variant();
    m_parametresRecus = false;
    // Each step has its own try: column settings that cannot be stored must not prevent the
    // pickers from being released or the window from closing.
    try {
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    try {
        core::LiberePeriodes(*this);
    } catch (const vb::Erreur&) {
    }
    m_requete.clear();
    m_dernierControle = nullptr;
    core::AfficheStatut(QString());
    // The caller gets the focus back while the grid still answers its field's events.
    core::FermeFenetre(*this);
    // The order matters: the grid lets go of the screen object, then is freed, and only then is
    // the object it pointed to destroyed.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    m_ecran.reset();
}

// ---------------------------------------------------------------- opening

void enregistreFrmConsMois()
{
    session::EnregistreOuvreur(QStringLiteral("frmConsMois"), [](const QVariantList& arguments) {
        frmConsMois& f = forms::Instance<frmConsMois>();
        // A window already open is brought forward as it is; new arguments are ignored, since they
        // are read at loading only.
        if (f.Loaded()) {
            f.Show();
            return;
        }
        if (!arguments.isEmpty()) {
            f.ConsCompte(arguments.value(0).toString());
            f.Consjou(arguments.value(1).toString());
            // A blank or absent date becomes an Empty value, which Form_Load recognises to keep
            // the default period. Missing arguments are allowed, as value() then gives an invalid
            // QVariant and so an empty text.
            const auto date = [](const QVariant& v) { return v.toString().trimmed().isEmpty() ? vb::Variant() : vb::Variant(v.toString()); };
            f.ConsDDate(date(arguments.value(2)));
            f.ConsFDate(date(arguments.value(3)));
        }
        // Read before the opening, while the caller is still the active window.
        forms::Form* appelant = forms::Screen::ActiveForm();
        if (!core::OuvreFenetre(appelant, f)) return;
        // With arguments, the call comes back only once the window is closed; without, it returns
        // as soon as the window is open.
        if (!arguments.isEmpty()) core::AttendFermetureForm(QStringLiteral("frmConsMois"));
    });
}

} // namespace consult
