/*
 * Drives one criteria window for several statements: TypeEdition picks a variant, and Form_Load
 * hides the rows that variant does not use and closes the gaps. Criteres turns the remaining
 * fields into a CriteresEtats for m_execution, which receives the frame's own launch as a callback
 * and answers the printing verbs, while m_progression shows how far the run is. m_dynamique
 * records whether the output is the dynamic edition and decides what lstParam offers and which
 * help applies. Activation makes the window the current source of periods, and the unload must
 * withdraw it.
 */
#include "statements/fenetres/frmeditbil.h"

#include "core/etat.h"
#include "core/fenetres/saisies.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmprogression.h"
#include "platform/forms/clavier.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "print/parametresedition.h"
#include "session/commandes.h"
#include "session/sortieedition.h"
#include "statements/fenetres/placement.h"

namespace statements {

namespace {

    // The run's progress in the progress window; its "Interrompre" stops the job.
    class ProgressionEtats : public SuiviEtats
    {
    public:
        void Debut(int lignes) override
        {
            dialogs::Progression().SetProgress(TitreProgressionEtats, lignes, 0, StatutPreparation, QString());
            m_ouverte = true;
        }
        bool Avance(int rang, const QString& texte) override
        {
            // With no progress window open there is nothing to interrupt, so the job is told to go
            // on.
            if (!m_ouverte) return true;
            return dialogs::Progression().DoProgress(rang, texte);
        }
        void Fin() override
        {
            // Fin may be called without a Debut or a second time, since DechargeFenetre calls it
            // at each unload; the flag makes the extra call do nothing.
            if (!m_ouverte) return;
            m_ouverte = false;
            dialogs::Progression().FinProgress();
        }

    private:
        bool m_ouverte = false;
    };

} // namespace

frmEditBil::frmEditBil()
    : FenetreCriteresEdition(QStringLiteral("frmEditBil"))
    , m_progression(std::make_unique<ProgressionEtats>())
{
    // The verbs get a bare pointer and the window keeps ownership: replacing m_progression would
    // require a new call to suivi.
    m_execution.verbes().suivi(m_progression.get());
}

frmEditBil::~frmEditBil() = default;

void frmEditBil::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Editions Compte Résultat"));
    Move(0, 0, 7400, 7000);
    m_ligne = placement::Ligne;
    StdLabel3.Caption(QStringLiteral("Critères principaux"));
    StdLabel3.FontBold(true);
    StdLabel3.Move(120, 120, 3000, 255);
    // Builds a period row: two labels, the from and to fields and a disabled field for the
    // period's name. It takes two consecutive indexes of Texte, so the calls with 0 and 2 use up 0
    // to 3.
    auto paire = [this](int texte, const QString& legende, int du, int au, int code, const QString& format,
                     double y) {
        placement::libelle(Texte.cree(texte), legende, 360, y);
        qorctl::StdSais& d = Saisie.cree(du);
        d.Param(format);
        d.Move(placement::Champ, y, 1000, 315);
        placement::libelle(Texte.cree(texte + 1), QStringLiteral("au"), 3000, y, 360);
        qorctl::StdSais& f = Saisie.cree(au);
        f.Param(format);
        f.Move(3360, y, 1000, 315);
        qorctl::StdSais& c = Saisie.cree(code);
        c.Param(QStringLiteral("A30"));
        c.Enabled(false);
        c.Move(4500, y, 2700, 315);
    };
    double y = 420;
    paire(0, QStringLiteral("Date du :"), 0, 1, 2, QStringLiteral("D MA RCH"), y);
    Saisie(2).Text(QStringLiteral("Exercices N et N+1 "));
    y += placement::Ligne;
    paire(2, QStringLiteral("Date référence :"), 7, 8, 9, QStringLiteral("D MA RCH Obl=N"), y);
    y += placement::Ligne;
    placement::libelle(Texte.cree(4), QStringLiteral("Postes:"), 360, y);
    qorctl::StdSais& postes = Saisie.cree(4);
    postes.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    postes.Text(editions::Tout);
    postes.Move(placement::Champ, y, 5280, 315);
    y += placement::Ligne;
    placement::libelle(Texte.cree(5), QStringLiteral("Familles"), 360, y);
    qorctl::StdSais& familles = Saisie.cree(5);
    familles.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    familles.Text(editions::Tout);
    familles.Move(placement::Champ, y, 5280, 315);
    y += placement::Ligne + 120;
    double bas = ConstruitEtats(y);
    // Here the edition date is Saisie(6) and the output Saisie(3), because 7 and 8 hold the
    // reference period.
    bas = ConstruitEdition(bas + 120, 6, 3);
    Saisie(3).Change = [this] { sortieChange(); };
    ConstruitBoutons(bas, QStringLiteral("&Filtres;F6"), QStringLiteral("&Sauvegarde;F7"), QStringLiteral("&Restauration;F8"));
    Bouton(BoutonSauver).ToolTipText(QStringLiteral("Sauvegarde critères d'édition"));
    Bouton(BoutonRestaurer).ToolTipText(QStringLiteral("Restauration critères d'édition"));
    Bouton(BoutonFiltre).ToolTipText(QStringLiteral("Autres Filtres "));
}

// Hides up to four controls of one row, null pointers being skipped, and closes the gap. The
// margin of 60 spares controls of the same row that sit slightly lower: with haut at 1500, one at
// 1530 stays and one at 1900 goes up by m_ligne. Hidden controls move too, so later calls must
// read Top() afresh.
void frmEditBil::masqueLigne(double haut, forms::Control* a, forms::Control* b, forms::Control* c, forms::Control* d)
{
    for (forms::Control* x : { a, b, c, d }) {
        if (!x) continue;
        x->Visible(false);
        x->Enabled(false);
    }
    // Every control below the row goes up by one row.
    for (forms::Control* x : Controls())
        if (x->Top() > haut + 60) x->Top(x->Top() - m_ligne);
    Height(Height() - m_ligne);
}

void frmEditBil::ArrangeForm(bool general)
{
    // The families row goes in every variant, which is why Criteres always gives "Tout" for it.
    masqueLigne(Saisie(5).Top(), &Texte(5), &Saisie(5), nullptr, nullptr);
    if (general) {
        masqueLigne(Saisie(4).Top(), &Texte(4), &Saisie(4), nullptr, nullptr);
    } else {
        const double haut = Saisie(7).Top();
        masqueLigne(haut, &Texte(2), &Texte(3), &Saisie(7), &Saisie(8));
        // masqueLigne takes four controls and this row has five. The last is hidden by hand, as a
        // second call would move everything up by one row too many.
        Saisie(9).Visible(false);
        Saisie(9).Enabled(false);
    }
}

void frmEditBil::Form_Load()
{
    try {
        AjoutePassifVerifCompte();
        const VarianteEtat& v = VarianteEtats(TypeEdition);
        Caption(v.caption);
        HelpContextID(v.aide);
        ArrangeForm(v.general);
        // "ANNEXE" has no reference period: its fields are disabled here, not declared below, and
        // left out by Criteres.
        const bool annexe = v.code == QLatin1String("ANNEXE");
        if (annexe) {
            for (forms::Control* c : std::initializer_list<forms::Control*> { &Texte(2), &Texte(3), &Saisie(7), &Saisie(8), &Saisie(9) })
                c->Enabled(false);
        }
        DeclarePeriode(QStringLiteral("MA"), 0, 1, 2);
        if (!annexe && v.general) DeclarePeriode(QStringLiteral("VIDE"), 7, 8, 9);
        DeclareSelection(4, QStringLiteral("LPOSTANA"), QStringLiteral("F4 : Sélection Filtre Postes Analytiques"));
        DeclareSelection(5, QStringLiteral("LFAMANA"), QStringLiteral("F4 : Sélection Filtre Familles Analytiques"));
        ChargeCadre(v.general ? QStringLiteral("Ecritures") : QStringLiteral("EcrAna"));
        if (!v.general) {
            // The analytic variants put the dynamic edition at the head of the output menu. The
            // output already chosen is kept aside and written back after the format changes.
            const QString sortie = Saisie(3).Text();
            Saisie(3).Format(LibelleEditionDynamique + u';' + session::MenuSortieEdition());
            Saisie(3).Text(sortie);
        }
        // Done after ChargeCadre, so a reference period it may have loaded does not remain; the
        // user starts from blank fields.
        if (!annexe) {
            Saisie(7).Text(QString());
            Saisie(8).Text(QString());
            Saisie(9).Text(QString());
        }
        // Simulated vouchers never go into a statement: the box goes, the rows below go up.
        Coche(2).Valeur(0);
        masqueLigne(Coche(2).Top(), &Coche(2), &Texte1(2), nullptr, nullptr);
        // Set before the list is filled, because InitListeParamContext chooses its entries by this
        // flag.
        m_dynamique = SortieChoisie() == CodeSortieDynamique;
        InitListeParamContext();
        m_valeurDebut = Saisie(0).Text();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// Fills lstParam with the saved contexts for the dynamic edition, or else with the parameter sets
// of the edition code. Each entry keeps its number in ItemData.
void frmEditBil::InitListeParamContext()
{
    lstParam.Clear();
    const bool dynamique = m_dynamique;
    const QList<print::EntreeParametrage> entrees = dynamique ? print::EntreesParametrage(CodeContexteAnaBil, CodeSortieDynamique)
                                                              : print::EntreesParametrage(CodeEdition(), QString());
    const int defaut = print::ParametrageDefautPoste(CodeEdition());
    int choisie = -1;
    for (const print::EntreeParametrage& e : entrees) {
        lstParam.AddItem(e.texte);
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        // The first entry serves until the workstation's default turns up: with numbers 3, 5, 8
        // and default 5, choisie goes from 0 to 1 and stays there. An unknown default leaves the
        // first entry selected.
        if (choisie < 0 || (!dynamique && e.numero == defaut)) choisie = lstParam.NewIndex();
    }
    // The dynamic edition proposes the first saved context rather than a new one.
    if (dynamique && lstParam.ListCount() > 1) choisie = 1;
    // An empty list leaves choisie at -1, and nothing is selected.
    if (choisie >= 0) lstParam.ListIndex(choisie);
}

// The dynamic edition has its own help page. Going back to another output restores the variant's
// page, for TypeEdition 1 to 3 only.
void frmEditBil::aideSortie()
{
    if (m_dynamique) {
        HelpContextID(AideEditionDynamique);
        return;
    }
    if (TypeEdition >= 1 && TypeEdition <= 3) HelpContextID(VarianteEtats(TypeEdition).aide);
}

void frmEditBil::sortieChange()
{
    // Changes made before the window is loaded are ignored; Form_Load sets m_dynamique and fills
    // the list itself.
    if (!Loaded()) return;
    const bool dynamique = SortieChoisie() == CodeSortieDynamique;
    // The list is rebuilt only on passing to or from the dynamic edition, so a change between two
    // other outputs keeps the selected parameter set.
    if (dynamique != m_dynamique) {
        m_dynamique = dynamique;
        InitListeParamContext();
    }
    aideSortie();
}

// The reference dates stay empty for the analytic variants and "ANNEXE". A disabled accounts-items
// field, as in the general variants, counts as "Tout".
CriteresEtats frmEditBil::Criteres() const
{
    CriteresEtats c;
    c.typeEdition = TypeEdition;
    c.du = Saisie(0).Text();
    c.au = Saisie(1).Text();
    if (VarianteEtats(TypeEdition).general && VarianteEtats(TypeEdition).code != QLatin1String("ANNEXE")) {
        c.refDu = Saisie(7).Text();
        c.refAu = Saisie(8).Text();
    }
    c.postes = Saisie(4).Enabled() ? Saisie(4).Text() : editions::Tout;
    c.familles = editions::Tout;
    c.validees = Coche(0).Valeur() == 1;
    c.brouillard = Coche(1).Valeur() == 1;
    c.simulation = false;
    c.filtre = FiltreSupplementaire();
    return c;
}

bool frmEditBil::LanceEdition(const QString& sortie)
{
    // The callback holds sortie by reference, so it is valid only while Lance is running and must
    // not be stored.
    return m_execution.Lance(Criteres(), sortie, [this, &sortie] { return FenetreCriteresEdition::LanceEdition(sortie); });
}

vb::Variant frmEditBil::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    return m_execution.verbes().Verbe(verbe, args);
}

void frmEditBil::GetPeriode(vb::Variant& debut, vb::Variant& fin)
{
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant premier = PremierJourMois(Saisie(0).Text());
    const vb::Variant dernier = PremierJourMois(Saisie(1).Text());
    // If either month is not a date, debut and fin keep the values the caller gave them.
    if (!vb::IsDate(premier) || !vb::IsDate(dernier)) return;
    PeriodeReferenceAuto(d.DateDebutN, d.DateFinN, premier, dernier, debut, fin);
}

// ControlePeriodeReference may alter the four dates in p. They are written back even after a
// refusal, and pose skips a field whose text has not changed.
bool frmEditBil::TestePeriodeRef()
{
    PeriodesEtat p { Saisie(0).Text(), Saisie(1).Text(), Saisie(7).Text(), Saisie(8).Text() };
    const bool accepte = ControlePeriodeReference(p);
    auto pose = [this](int i, const QString& t) {
        if (Saisie(i).Text() != t) Saisie(i).Text(t);
    };
    pose(0, p.du);
    pose(1, p.au);
    pose(7, p.refDu);
    pose(8, p.refAu);
    if (!accepte) {
        core::MsgBoite(MessageChevauchement, Caption());
        // An archive print runs the window without showing it, so the focus is given only when it
        // is visible.
        if (Visible()) core::DonneFocus(Saisie(8));
    }
    return accepte;
}

void frmEditBil::AvantControle()
{
    // The reference fields are disabled in the analytic variants and in "ANNEXE", so there is no
    // reference period to test there.
    if (VarianteEtats(TypeEdition).general && Saisie(8).Enabled()) TestePeriodeRef();
}

void frmEditBil::SaisieQuittee(int Index)
{
    if (Index == 0 && CodeEdition() != QLatin1String("RESANA")) {
        // A statement reads the years N and N+1 only.
        const vb::Variant premier = PremierJourMois(Saisie(0).Text());
        const vb::Variant debutN = core::dossier().DateDebutN;
        // IsDate comes first on both sides, so CDate is never given a value that is no date. With
        // year N starting on 01/01/2024, a start in December 2023 is refused and the last accepted
        // text comes back.
        if (vb::IsDate(premier) && vb::IsDate(debutN) && vb::CDate(premier) < vb::CDate(debutN)) {
            Saisie(0).Text(m_valeurDebut);
            core::MsgBoite(MessageHorsExercices, Caption());
            if (Visible()) core::DonneFocus(Saisie(0));
            return;
        }
    }
    // Reached only by an accepted start, since the refusal returns earlier; this becomes the value
    // the next refusal puts back.
    if (Index == 0) m_valeurDebut = Saisie(0).Text();
    // Tested on leaving the end of the reference period, not its start, so that the user can type
    // both dates first.
    if (Index == 8) TestePeriodeRef();
    if (Index == 3) aideSortie();
}

void frmEditBil::Form_Activate()
{
    FenetreCriteresEdition::Form_Activate();
    core::SourcePeriodeActive(this);
}

// Closes a progress window still open and withdraws this window as the source of periods, so that
// no pointer to an unloaded window stays registered.
void frmEditBil::DechargeFenetre()
{
    m_progression->Fin();
    core::SourcePeriodeActive(nullptr);
}

// ---------------------------------------------------------------- opener

void enregistreFenetreEtats()
{
    // The first argument becomes TypeEdition; when it is missing, toInt gives 0.
    session::EnregistreOuvreur(
        QStringLiteral("frmEditBil"), [](const QVariantList& a) { OuvreCriteres<frmEditBil>(a.value(0).toInt()); });
}

} // namespace statements
