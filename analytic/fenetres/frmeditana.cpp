/*
 * Runs the two criteria windows from which the analytic editions are printed or shown on screen.
 * Construit creates the controls, then Form_Load declares them and ends with ChargeSortie, which
 * decides between the printed and the dynamic mode kept in m_dynamique. When the user validates,
 * ControleGroupes refuses incomplete criteria, and LanceEdition either leaves the printing to the
 * base class or fills the workstation's table and opens the screen edition on it. Criteres() reads
 * the fields afresh for each statement or run. m_table is shared by the loading, running and
 * unloading steps, so the table's life follows the window's.
 */
#include "analytic/fenetres/frmeditana.h"

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "platform/vb/erreur.h"
#include "print/parametresedition.h"
#include "session/commandes.h"
#include "session/editionecran.h"
#include "session/sortieedition.h"
#include "statements/fenetres/placement.h"
#include "statements/requetes.h"

namespace analytic {

namespace {

    // The letter marked in the first output choice, "E&dition dynamique"; every test between
    // screen and print compares with it.
    const QString SortieDynamique = QStringLiteral("D");
    constexpr int AideDynamique = 6220;

    // Puts the label Texte(index) and the field Saisie(index) on the row at y under one index,
    // which Criteres() and masqueLigne use later. The caller moves y down itself.
    qorctl::StdSais& ligneSelection(
        statements::FenetreCriteresEdition& f, int index, const QString& legende, double y)
    {
        statements::placement::libelle(f.Texte.cree(index), legende, statements::placement::Libelle, y);
        return statements::placement::champ(f.Saisie, index, QStringLiteral("A255 @FILTRE RCH Sel=-1"),
            statements::placement::Champ, y, 5280, editions::Tout);
    }

    // A field and its label taken out of the window, the controls below going up one row.
    void masqueLigne(forms::Form& f, forms::Control& libelleLigne, forms::Control& champ)
    {
        // Read once, before anything moves: it is the reference for every comparison below.
        const double haut = champ.Top();
        for (forms::Control* x : { &libelleLigne, &champ }) {
            x->Visible(false);
            x->Enabled(false);
        }
        // The margin of 60 keeps controls of the same row, such as a label set slightly lower than
        // its field, where they are. With the field at 2000, a control at 2060 stays and one at
        // 2061 goes up a row.
        for (forms::Control* x : f.Controls())
            if (x->Top() > haut + 60) x->Top(x->Top() - statements::placement::Ligne);
        f.Height(f.Height() - statements::placement::Ligne);
    }

} // namespace

// ---------------------------------------------------------------- what both windows share

FenetreEditionAna::FenetreEditionAna(const QString& nom)
    : FenetreCriteresEdition(nom)
{
}

void FenetreEditionAna::BoutonFenetre(int Index)
{
    // The preferences are read again when the edition runs.
    if (Index == core::kPreferences)
        forms::Nouvelle<company::FrmPreference>().Affiche(this, QStringLiteral("ANA"));
}

// Must come after ConstruitBoutons, since the button takes its place from the position and width
// of the Valider button.
void FenetreEditionAna::ConstruitPreferences()
{
    qorctl::StdBout& b = Bouton.cree(core::kPreferences);
    b.Caption(QStringLiteral("&Préférences"));
    b.ToolTipText(QStringLiteral("Préférences"));
    b.Move(Bouton(BoutonValider).Left() + Bouton(BoutonValider).Width() + 120, Bouton(BoutonValider).Top(), 1380, 420);
}

// Only "O", in either case and with blanks around it, turns the option on; an empty or different
// preference gives false. It is called at loading and again at each run, so a change made in the
// preferences window counts without reopening this one.
void FenetreEditionAna::InitPreferences()
{
    m_racinesCumulees = company::GetPref(QStringLiteral("ANARAC")).trimmed().toUpper() == QLatin1String("O");
}

void FenetreEditionAna::ChargeSortie()
{
    qorctl::StdSais& sortie = Saisie(m_indexSortieAna);
    // The dynamic output is added in front of the session's own outputs, which stay available
    // after it.
    sortie.Format(QStringLiteral("E&dition dynamique;") + session::MenuSortieEdition());
    sortie.Text(SortieDynamique);
    // Attached once the default text is in place, so that this first assignment does not go
    // through sortieChange.
    sortie.Change = [this] { sortieChange(); };
    InitPreferences();
    // A table of this workstation left by a run that ended badly goes now.
    m_table = std::make_unique<TableDynamique>(TableDuPoste());
    // Has to be known before the next two calls: the list of parameters and the help id both
    // depend on it.
    m_dynamique = SortieChoisie() == SortieDynamique;
    InitListeParamContext();
    aideSortie();
}

// The result is a reference, so the case without a table needs a string that outlives the call,
// hence the static one.
const QString& FenetreEditionAna::tableDynamique() const
{
    static const QString vide;
    return m_table ? m_table->nom() : vide;
}

void FenetreEditionAna::InitListeParamContext()
{
    lstParam.Clear();
    // The two modes look under different codes: the screen edition's context with "D", or the
    // edition's own code with no output.
    const QList<print::EntreeParametrage> entrees = m_dynamique
        ? print::EntreesParametrage(CodeContexte(), SortieDynamique)
        : print::EntreesParametrage(CodeEdition(), QString());
    const int defaut = print::ParametrageDefautPoste(CodeEdition());
    int choisie = -1;
    for (const print::EntreeParametrage& e : entrees) {
        lstParam.AddItem(e.texte);
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        // The first entry is taken provisionally, and when printing the workstation's default
        // replaces it if it is met. With numbers 4, 7 and 9 and a default of 7, the choice goes
        // from index 0 to index 1; with an unknown default it stays at 0.
        if (choisie < 0 || (!m_dynamique && e.numero == defaut)) choisie = lstParam.NewIndex();
    }
    // The dynamic edition proposes the first saved context rather than a new one.
    if (m_dynamique && lstParam.ListCount() > 1) choisie = 1;
    // An empty list leaves choisie at -1, and nothing is selected.
    if (choisie >= 0) lstParam.ListIndex(choisie);
}

void FenetreEditionAna::aideSortie()
{
    HelpContextID(m_dynamique ? AideDynamique : AideEdition());
}

// The list is rebuilt only when the choice enters or leaves "D". Going from one printing output to
// another therefore keeps the set the user has picked. Changes that arrive before the window is
// loaded are ignored, as ChargeSortie sets the first state itself.
void FenetreEditionAna::sortieChange()
{
    if (!Loaded()) return;
    const bool dynamique = SortieChoisie() == SortieDynamique;
    if (dynamique != m_dynamique) {
        m_dynamique = dynamique;
        InitListeParamContext();
    }
    aideSortie();
}

// Leaving the output field gives the window its edition's help id again, even with "D" chosen: the
// help of the dynamic edition lasts only until then.
void FenetreEditionAna::SaisieQuittee(int Index)
{
    if (Index == m_indexSortieAna) HelpContextID(AideEdition());
}

// Releases the table's owner; from here on tableDynamique() returns an empty name.
void FenetreEditionAna::DechargeFenetre()
{
    m_table.reset();
}

// Last step of ControleGroupes in both windows. On a filter that cannot be turned into a
// condition, the reason is shown and also kept in MessageValidation for the caller.
bool FenetreEditionAna::ControleFiltre()
{
    QString erreur;
    if (statements::ConditionFiltre(FiltreSupplementaire(), &erreur)) return true;
    MessageValidation = erreur;
    core::MsgBoite(erreur, Caption());
    return false;
}

// Returns true only if the edition was started. Any output other than "D" goes to the base class
// once the preferences have been read again; the dynamic path stops with false on a refused
// parameter set, a failed fill or an empty result.
bool FenetreEditionAna::LanceEdition(const QString& sortie)
{
    InitPreferences();
    if (sortie.trimmed().toUpper() != SortieDynamique) return FenetreCriteresEdition::LanceEdition(sortie);
    if (!ControleParametrage()) return false;
    core::AfficheStatut(statements::StatutPreparation);
    const QString table = TableDuPoste();
    // The new owner is built before the assignment destroys the former one, and both stand for the
    // workstation's table. The fill must therefore come after this line.
    m_table = std::make_unique<TableDynamique>(table);
    QString erreur;
    const std::optional<long> lignes
        = m_table->Remplit(RequeteDynamique(table), IndexDynamique(), NomClairDynamique(), NomsChampsDynamiques(), &erreur);
    // Cleared before the outcome is examined, so the preparation text does not remain behind a
    // message box.
    core::AfficheStatut(QString());
    // No value means the fill failed and erreur holds the reason; zero is a successful fill
    // without rows. This test must come first, as the next one reads the value.
    if (!lignes) {
        core::MsgBoite(QStringLiteral("!#") + erreur, Caption());
        return false;
    }
    if (*lignes == 0) {
        core::MsgBoite(statements::MessageAucuneDonnee, Caption());
        return false;
    }
    session::ParamEdEcran d;
    d.parent = Name();
    d.TypeEdition = CodeContexte();
    d.Titre = TitreEdition();
    // No condition is needed here: the criteria were already applied by the statement that filled
    // the table.
    d.Sql = QStringLiteral("SELECT * FROM ") + table;
    d.Requete = QStringLiteral("Codes");
    d.EditionTempo = true;
    d.Sortie = QStringLiteral("E");
    return session::servicesEditionEcran().OuvreEdEcran(d);
}

// ---------------------------------------------------------------- frmEditAjg

frmEditAjg::frmEditAjg()
    : FenetreEditionAna(QStringLiteral("frmEditAjg"))
{
    // The run asks for the criteria through this call, so it gets the fields as they are at that
    // moment and not a copy made at construction.
    m_run.criteres = [this] { return Criteres(); };
}

void frmEditAjg::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8600, 8400);
    double y = statements::placement::periode(*this, 0, 1, QStringLiteral("D JMA RCH "), 420);
    Saisie(2).Text(QStringLiteral("Exercices N et N+1 "));
    ligneSelection(*this, 3, QStringLiteral("Postes:"), y);
    y += statements::placement::Ligne;
    ligneSelection(*this, 4, QStringLiteral("Familles"), y);
    y += statements::placement::Ligne;
    ligneSelection(*this, 5, QStringLiteral("Comptes :"), y);
    y += statements::placement::Ligne;
    ligneSelection(*this, 6, QStringLiteral("Journaux:"), y);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(7), QStringLiteral("Niveau Famille:"), statements::placement::Libelle, y);
    statements::placement::champ(
        Saisie, 7, QStringLiteral("N1.0 AFF=0: Plg=0->"), statements::placement::Champ, y, 600);
    y += statements::placement::Ligne + 120;
    const double etats = ConstruitEtats(y);
    Coche(1).Valeur(1);
    statements::placement::coche(*this, CocheLiees, QStringLiteral("Liées comptablement:"), 3840, y + 330);
    statements::placement::coche(*this, CocheNonLiees, QStringLiteral("Non liées"), 3840, y + 630);
    // The two link boxes stand at y + 330 and y + 630, so the next block starts below them even if
    // the states block is shorter. With y at 4000 the boxes are at 4330 and 4630, and the block
    // begins at 5080 or lower.
    const double bas = ConstruitEdition(std::max(etats, y + 960) + 120, 9, 8);
    ConstruitBoutons(bas, QStringLiteral("&Filtre;F6"), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
    ConstruitPreferences();
}

void frmEditAjg::Form_Load()
{
    // An error in one step skips those after it, so the order counts: the frame is loaded before
    // the rows are hidden, and the output is set up last.
    try {
        const DescriptionEditionAna& d = DescriptionAna(TypeEdition);
        Caption(d.caption);
        HelpContextID(d.aide);
        DeclarePeriode(QStringLiteral("JMA"), 0, 1, 2);
        DeclareSelection(3, QStringLiteral("LPOSTANA"), QString());
        DeclareSelection(4, QStringLiteral("LFAMANA"), QString());
        DeclareSelection(5, QStringLiteral("LPC"), QString(), QStringLiteral("PlanCp.flCana <> 0 "));
        DeclareSelection(6, QStringLiteral("LJOURN"), QString());
        ChargeCadre(QStringLiteral("Ecrana"));
        // Neither the families, their level, the simulated vouchers nor an edition date here.
        Coche(2).Valeur(0);
        // The box is unticked as well as hidden, because Criteres() still reads its value.
        Coche(2).Visible(false);
        Coche(2).Enabled(false);
        Texte1(2).Visible(false);
        // Hiding a row does not empty it: Criteres() goes on reading the family and level fields,
        // which keep their text.
        masqueLigne(*this, Texte1(10), Saisie(9));
        masqueLigne(*this, Texte(7), Saisie(7));
        masqueLigne(*this, Texte(4), Saisie(4));
        ChargeSortie();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// Dates and selections are handed over as typed. racinesCumulees is the exception: it comes from
// the preference last read by InitPreferences, not from a control.
CriteresEditionAna frmEditAjg::Criteres() const
{
    CriteresEditionAna c;
    c.typeEdition = TypeEdition;
    c.du.texte = Saisie(0).Text();
    c.au.texte = Saisie(1).Text();
    c.periode = Saisie(2).Text();
    c.postes = Saisie(3).Text();
    c.familles = Saisie(4).Text();
    c.comptes = Saisie(5).Text();
    c.journaux = Saisie(6).Text();
    c.niveauFamille = static_cast<int>(core::ValNum(vb::Variant(Saisie(7).Text())));
    c.validees = Coche(0).Valeur() == 1;
    c.brouillard = Coche(1).Valeur() == 1;
    c.simulation = Coche(2).Valeur() == 1;
    c.liees = Coche(CocheLiees).Valeur() == 1;
    c.nonLiees = Coche(CocheNonLiees).Valeur() == 1;
    c.filtre = FiltreSupplementaire();
    c.racinesCumulees = racinesCumulees();
    return c;
}

// The statistics have their own statement builder. The analytic:: prefix is required, since this
// method hides the free function of the same name.
QString frmEditAjg::CreeRequete()
{
    const CriteresEditionAna c = Criteres();
    return TypeEdition == StatistiquesAna ? CreeRequete2(c, false) : analytic::CreeRequete(c, false);
}

// All three edition types use the same builder here, statistics included; the table name and the
// true argument ask for the dynamic form.
QString frmEditAjg::RequeteDynamique(const QString& table)
{
    CriteresEditionAna c = Criteres();
    c.tableDynamique = table;
    return analytic::CreeRequete(c, true);
}

QList<QPair<QString, QString>> frmEditAjg::NomsChampsDynamiques() const
{
    return { { QStringLiteral("Débit"), QStringLiteral("Débit") }, { QStringLiteral("Crédit"), QStringLiteral("Crédit") },
        { QStringLiteral("Solde"), QStringLiteral("Solde") }, { QStringLiteral("FamSelection"), QStringLiteral("Famille") } };
}

// At least one of the two link boxes must be ticked. The filter is examined only after that, so
// the user gets one message at a time.
bool frmEditAjg::ControleGroupes()
{
    if (Coche(CocheLiees).Valeur() != 1 && Coche(CocheNonLiees).Valeur() != 1) {
        RefuseCritere(QStringLiteral("!#Sélectionnez au moins un état d'écriture @liée comptablement, et/ou non liée "
                                     "comptablement."),
            CocheLiees);
        return false;
    }
    return ControleFiltre();
}

void frmEditAjg::CocheCliquee(int Index)
{
    // The boxes this handler sets, and those the design sets before the link boxes exist.
    if (m_coches || !Coche.existe(CocheNonLiees)) return;
    // Without this guard the handler would undo its own work. Ticking "Non liées" sets the states
    // one by one; after the first, the sum could be 1, and the nested call would untick "Non
    // liées" again.
    m_coches = true;
    // Lowers the guard on every way out, exceptions included; otherwise later clicks would be
    // ignored.
    struct Fin
    {
        bool& b;
        ~Fin() { b = false; }
    } fin { m_coches };
    if (Index <= 2) {
        // Keeps the rule that "Non liées" goes with all three states. If it is ticked and the user
        // clears one state, the sum falls from 3 to 2 and "Non liées" is cleared too. In the other
        // direction, the loop below also ticks the hidden Coche(2), so Criteres() then reports
        // simulation.
        if (Coche(0).Valeur() + Coche(1).Valeur() + Coche(2).Valeur() != 3 && Coche(CocheNonLiees).Valeur() == 1)
            Coche(CocheNonLiees).Valeur(0);
    } else if (Index == CocheNonLiees && Coche(CocheNonLiees).Valeur() == 1) {
        // Free lines have no voucher: every state is taken for them.
        for (int i = 0; i <= 2; ++i)
            if (Coche(i).Valeur() != 1) Coche(i).Valeur(1);
    }
}

vb::Variant frmEditAjg::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    return m_run.Verbe(verbe, args);
}

// The first argument is the number of the wanted value; without one the answer is an empty
// Variant.
vb::Variant frmEditAjg::ValeurRubrique(QList<vb::Variant>& args)
{
    return args.isEmpty() ? vb::Variant() : m_run.Valeur(static_cast<int>(core::ValNum(args.first())));
}

// The start of a copy is passed to the run, and code 8 is answered with the selection condition
// built from the present fields. Other codes belong to the base class.
vb::Variant frmEditAjg::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    if (code == print::ExemplaireDebute) {
        m_run.DebutExemplaire();
        return {};
    }
    if (code == 8) return vb::Variant(ConditionSelection(Criteres()));
    return FenetreEditionAna::FROMQORIMPR(code, args);
}

// ---------------------------------------------------------------- frmBalAna

frmBalAna::frmBalAna()
    : FenetreEditionAna(QStringLiteral("frmBalAna"))
{
    m_run.criteres = [this] { return Criteres(); };
}

void frmBalAna::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(CaptionBalanceAna);
    Move(0, 0, 8600, 8000);
    double y = statements::placement::periode(*this, 0, 1, QStringLiteral("D JMA RCH "), 420);
    Saisie(2).Text(QStringLiteral("Exercices N et N+1"));
    ligneSelection(*this, 3, QStringLiteral("Postes analytiques:"), y);
    y += statements::placement::Ligne;
    ligneSelection(*this, 4, QStringLiteral("Familles :"), y);
    y += statements::placement::Ligne;
    ligneSelection(*this, 5, QStringLiteral("Comptes:"), y);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(6), QStringLiteral("Ecritures :"), statements::placement::Libelle, y);
    qorctl::StdSais& origine = Saisie.cree(6);
    // The stored value is the letter marked in each choice, E, C or T, so the "T" below selects
    // "Toutes provenances".
    origine.TypeChamp(3);
    origine.Format(QStringLiteral("&Extra-Comptable;&Comptable;&Toutes provenances"));
    origine.Text(QStringLiteral("T"));
    origine.Move(statements::placement::Champ, y, 4200, 315);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(7), QStringLiteral("Niveau Famille:"), statements::placement::Libelle, y);
    statements::placement::champ(
        Saisie, 7, QStringLiteral("N1.0 AFF=0: Plg=0->"), statements::placement::Champ, y, 600);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(10), QStringLiteral("Récapitulatif:"), statements::placement::Libelle, y);
    // Boxes are numbered from 1, as their captions show. At steps of 540 and a width of 480 they
    // leave gaps of 60; the third one starts 1080 after the first.
    for (int i = 1; i <= NiveauxBalanceAna; ++i) {
        qorctl::StdCoche& r = Recap.cree(i);
        r.Caption(QString::number(i));
        r.Move(statements::placement::Champ + (i - 1) * 540, y, 480, 255);
    }
    y += statements::placement::Ligne + 120;
    const double bas = ConstruitEdition(y, 9, 8);
    ConstruitBoutons(bas, QStringLiteral("&Filtres;F6"), QStringLiteral("&Sauvegarde;F7"), QStringLiteral("&Restauration;F8"));
    Bouton(BoutonFiltre).ToolTipText(QStringLiteral("Autres Filtres "));
    ConstruitPreferences();
}

void frmBalAna::Form_Load()
{
    try {
        Caption(CaptionBalanceAna);
        HelpContextID(104);
        DeclarePeriode(QStringLiteral("JMA"), 0, 1, 2, QStringLiteral("F4 : Calendrier, Périodes prédefinies"));
        DeclareSelection(3, QStringLiteral("LPOSTANA"), QStringLiteral("F4 : Sélection filtre postes analytiques"));
        DeclareSelection(4, QStringLiteral("LFAMANA"), QString());
        DeclareSelection(5, QStringLiteral("LPC"), QStringLiteral("F4 : Sélection filtre comptes"), QStringLiteral("FlCAna = -1"));
        ChargeCadre(QStringLiteral("EcrAna"));
        // The hidden family field is still read by Criteres(). The levels of the balance come from
        // the Recap boxes instead.
        masqueLigne(*this, Texte1(10), Saisie(9));
        masqueLigne(*this, Texte(7), Saisie(7));
        masqueLigne(*this, Texte(4), Saisie(4));
        ChargeSortie();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

CriteresBalanceAna frmBalAna::Criteres() const
{
    CriteresBalanceAna c;
    c.du.texte = Saisie(0).Text();
    c.au.texte = Saisie(1).Text();
    c.periode = Saisie(2).Text();
    c.postes = Saisie(3).Text();
    c.familles = Saisie(4).Text();
    c.comptes = Saisie(5).Text();
    c.origine = Saisie(6).Text();
    // Shifts from boxes counted from 1 to an array counted from 0: Recap(1) fills niveaux[0].
    for (int i = 1; i <= NiveauxBalanceAna; ++i) c.niveaux[i - 1] = Recap(i).Valeur() == 1;
    c.filtre = FiltreSupplementaire();
    return c;
}

// Uses the same builder as the printed balance; only the table name put in the criteria tells the
// two apart.
QString frmBalAna::RequeteDynamique(const QString& table)
{
    CriteresBalanceAna c = Criteres();
    c.tableDynamique = table;
    return RequeteBalanceAna(c);
}

QList<QPair<QString, QString>> frmBalAna::NomsChampsDynamiques() const
{
    return { { QStringLiteral("Code"), QStringLiteral("Poste analytique") }, { QStringLiteral("Compte"), QStringLiteral("Compte") },
        { QStringLiteral("Débit"), QStringLiteral("Débit") }, { QStringLiteral("Crédit"), QStringLiteral("Crédit") } };
}

// A balance needs at least one summary level, so the window is refused when no Recap box is
// ticked.
bool frmBalAna::ControleGroupes()
{
    const CriteresBalanceAna c = Criteres();
    if (std::none_of(c.niveaux.begin(), c.niveaux.end(), [](bool b) { return b; })) {
        MessageValidation = MessageNiveauRupture;
        core::MsgBoite(MessageNiveauRupture, Caption());
        // The focus moves only in a window that is shown; a caller working with a hidden one still
        // finds the text in MessageValidation.
        if (Visible()) core::DonneFocus(Recap(1));
        return false;
    }
    return ControleFiltre();
}

vb::Variant frmBalAna::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    return m_run.Verbe(verbe, args);
}

vb::Variant frmBalAna::ValeurRubrique(QList<vb::Variant>& args)
{
    // Without an argument the answer is an empty string, where frmEditAjg gives an empty Variant.
    return args.isEmpty() ? vb::Variant(QString()) : m_run.Valeur(static_cast<int>(core::ValNum(args.first())));
}

// ---------------------------------------------------------------- openers

void enregistreFenetresEditions()
{
    // The first argument becomes the edition type. If it is absent, value(0) gives a null QVariant
    // and toInt() returns 0.
    session::EnregistreOuvreur(QStringLiteral("frmEditAjg"),
        [](const QVariantList& a) { statements::OuvreCriteres<frmEditAjg>(a.value(0).toInt()); });
    // There is a single balance edition, so the arguments are ignored and 0 is passed.
    session::EnregistreOuvreur(
        QStringLiteral("frmBalAna"), [](const QVariantList&) { statements::OuvreCriteres<frmBalAna>(0); });
}

} // namespace analytic
