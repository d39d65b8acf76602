/*
 * Drives the criteria windows of the general and third-party balances with one class, m_genre
 * deciding which fields exist. Construit creates the controls, Form_Load adapts them to
 * TypeEdition and declares them to the frame, and Criteres reads them back for the query, the
 * checks and the printing verbs. For a run, AvantControle puts the period in order,
 * ControleGroupes judges the criteria and DebutEdition hands the root totals and the collective's
 * roots to m_verbes, which then answers Verbe. Saisie(3) and Saisie(5) exist for the general
 * balance only, so code that touches them tests generale() first.
 */
#include "statements/fenetres/frmeditbal.h"

#include "accounts/collectif.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "statements/fenetres/placement.h"

namespace statements {

FenetreBalanceCriteres::FenetreBalanceCriteres(const QString& nom, FenetreBalance genre)
    : FenetreCriteresEdition(nom)
    , m_genre(genre)
{
    // One handler serves the whole array and receives the index of the box. It is bound here,
    // before Construit creates the boxes.
    Recap.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) { Recap_KeyDown(Index, KeyCode); });
}

void FenetreBalanceCriteres::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7400, 7000);
    StdLabel3.Caption(QStringLiteral("Critères principaux"));
    StdLabel3.FontBold(true);
    StdLabel3.Move(120, 120, 3000, 255);
    double y = 420;
    placement::libelle(Texte.cree(0), QStringLiteral("Période du:"), placement::Libelle, y);
    qorctl::StdSais& du = Saisie.cree(0);
    du.Param(QStringLiteral("D JMA RCH"));
    du.Move(placement::Champ, y, 1200, 315);
    placement::libelle(Texte.cree(1), QStringLiteral("au:"), 3240, y, 360);
    qorctl::StdSais& au = Saisie.cree(1);
    au.Param(QStringLiteral("D JMA RCH "));
    au.Move(3600, y, 1200, 315);
    qorctl::StdSais& code = Saisie.cree(2);
    code.Param(QStringLiteral("A30 "));
    // Names the predefined period of the pair. The field is disabled, so the user cannot type in
    // it; Form_Load replaces the text for the historic balance.
    code.Text(QStringLiteral("Exercices N et N+1 "));
    code.Enabled(false);
    code.Move(4920, y, 2280, 315);
    y += placement::Ligne;
    placement::libelle(Texte.cree(4), QStringLiteral("\tComptes :").trimmed(), placement::Libelle, y);
    qorctl::StdSais& comptes = Saisie.cree(4);
    comptes.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    comptes.Text(editions::Tout);
    comptes.Move(placement::Champ, y, 5280, 315);
    y += placement::Ligne;
    // Saisie(5) takes the collective's code and the disabled Saisie(3) shows the name
    // SaisieQuittee finds for it. In the other window neither index is created.
    if (generale()) {
        placement::libelle(Texte.cree(5), QStringLiteral("Collectifs:"), placement::Libelle, y);
        qorctl::StdSais& col = Saisie.cree(5);
        col.Param(QStringLiteral("A8@CODE Car=M RCH"));
        col.Move(placement::Champ, y, 1200, 315);
        qorctl::StdSais& nom = Saisie.cree(3);
        nom.Param(QStringLiteral("A30 "));
        nom.Enabled(false);
        nom.Move(3240, y, 3960, 315);
        y += placement::Ligne;
    }
    placement::libelle(Texte.cree(6), QStringLiteral("Classement:"), placement::Libelle, y);
    qorctl::StdSais& classement = Saisie.cree(6);
    classement.TypeChamp(3);
    classement.Format(QStringLiteral("&Compte;&Désignation;#F"));
    classement.Text(QStringLiteral("C"));
    classement.Move(placement::Champ, y, 1800, 315);
    // Attached after Text("C"), so setting the initial order does not run it.
    classement.Change = [this] { classementChange(); };
    y += placement::Ligne;
    placement::libelle(Texte.cree(7), QStringLiteral("Récapitulatif:"), placement::Libelle, y);
    // The index is also the number Recapitulatifs returns. Boxes are 540 apart and 480 wide, so
    // box 3 starts at Champ + 1080 and a gap of 60 separates neighbours.
    for (int i = 1; i <= 9; ++i) {
        qorctl::StdCoche& r = Recap.cree(i);
        r.Caption(QString::number(i));
        r.Move(placement::Champ + (i - 1) * 540, y, 480, 255);
    }
    y += placement::Ligne + 120;

    // "Etat des écritures" on the left, "Etat des comptes" on the right.
    const double etats = y;
    double bas = ConstruitEtats(etats);
    placement::libelle(Texte1.cree(5), QStringLiteral("Reports à nouveau:"), 360, bas, 1500);
    qorctl::StdCoche& reports = Coche.cree(5);
    reports.Valeur(1);
    reports.Move(1920, bas + 30, 255, 255);
    bas += 300;
    qorctl::StdLabel& titre = Texte1.cree(20);
    titre.Caption(QStringLiteral("Etat des comptes"));
    titre.FontBold(true);
    titre.Move(3600, etats, 3000, 255);
    // The rows stand in display order, not index order: 6, 7, 3 and 4 land at etats + 330, 630,
    // 930 and 1230. The index ties each label to its box and to the reading in Criteres, so a row
    // can move but its number cannot change alone.
    const struct
    {
        int index;
        const char* libelle;
    } comptesEtats[] = { { 6, "Mouvementés:" }, { 7, "Non Mouvementés:" }, { 3, "Soldés:" }, { 4, "Non Soldés:" } };
    double yc = etats + 330;
    for (const auto& c : comptesEtats) {
        placement::libelle(Texte1.cree(c.index), QString::fromUtf8(c.libelle), 3840, yc - 30, 1800);
        qorctl::StdCoche& b = Coche.cree(c.index);
        b.Valeur(1);
        b.Move(5760, yc, 255, 255);
        yc += 300;
    }
    // The longer column decides where "Edition" begins; after four rows yc stands at etats + 1530.
    bas = std::max(bas, yc) + 120;
    bas = ConstruitEdition(bas, 7, 8);
    ConstruitBoutons(bas, QStringLiteral("&Filtres;F6"), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
}

void FenetreBalanceCriteres::Form_Load()
{
    try {
        Caption(CaptionBalance(m_genre, TypeEdition));
        HelpContextID(AideBalance(m_genre, TypeEdition));
        // TypeEdition 1 means the historic balance in the general window only; in the other one
        // the same 1 is the suppliers.
        const bool historique = generale() && TypeEdition == 1;
        if (historique) Saisie(2).Text(QStringLiteral("Exercice N-1"));
        if (!generale()) {
            // Simulated vouchers are never printed from here: the box goes, "Reports à nouveau:"
            // takes its row.
            Coche(2).Valeur(0);
            Coche(2).Enabled(false);
            Coche(2).Visible(false);
            Texte1(2).Visible(false);
            Coche(5).Move(Coche(2).Left(), Coche(2).Top());
            Texte1(5).Move(Texte1(2).Left(), Texte1(2).Top());
        }
        DeclarePeriode(historique ? QStringLiteral("JMAH") : QStringLiteral("JMA"), 0, 1, 2,
            QStringLiteral("F4 : Calendrier, Périodes prédefinies"));
        // An empty condition leaves the general balance's account list unrestricted; the other
        // window narrows it according to TypeEdition.
        DeclareSelection(4, QStringLiteral("LPC"), QStringLiteral("F4 : Sélection Filtre Comptes"),
            generale() ? QString() : RestrictionClasse(TypeEdition));
        if (generale()) DeclareCode(5, QStringLiteral("LCOL"), QStringLiteral("F4 : Sélection Collectif"));
        ChargeCadre(QStringLiteral("PlanCp"));
    } catch (const vb::Erreur&) {
        // Nothing follows the trap, so its result, which tells whether the window unloaded, is not
        // needed.
        piege(QStringLiteral(" (FL)"));
    }
}

// The box numbers follow this window's design: 3 and 4 are the settled and unsettled accounts, 5
// the carry-forward. Outside the general balance simulation is false whatever the hidden Coche(2)
// holds.
CriteresBalance FenetreBalanceCriteres::Criteres() const
{
    CriteresBalance c;
    c.fenetre = m_genre;
    c.typeEdition = TypeEdition;
    c.du = Saisie(0).Text();
    c.au = Saisie(1).Text();
    c.comptes = Saisie(4).Text();
    c.classement = Saisie(6).Text();
    c.validees = Coche(0).Valeur() == 1;
    c.brouillard = Coche(1).Valeur() == 1;
    c.simulation = generale() && Coche(2).Valeur() == 1;
    c.reports = Coche(5).Valeur() == 1;
    c.mouvementes = Coche(6).Valeur() == 1;
    c.nonMouvementes = Coche(7).Valeur() == 1;
    c.soldes = Coche(3).Valeur() == 1;
    c.nonSoldes = Coche(4).Valeur() == 1;
    c.filtre = FiltreSupplementaire();
    return c;
}

// Returns the numbers of the checked boxes in ascending order: boxes 4 and 1 checked give 1, 4.
// With none checked the list is empty, which AvantControle takes as "no root totals".
QList<int> FenetreBalanceCriteres::Recapitulatifs() const
{
    QList<int> l;
    for (int i = 1; i <= 9; ++i)
        if (Recap(i).Valeur() == 1) l << i;
    return l;
}

// OrdonnePeriode works on local copies, so its correction has to be written back: Criteres reads
// the fields. They are rewritten only if the start has really changed.
void FenetreBalanceCriteres::AvantControle()
{
    m_recap = !Recapitulatifs().isEmpty();
    QString du = Saisie(0).Text(), au = Saisie(1).Text();
    const QString avant = du;
    if (OrdonnePeriode(du, au) && du != avant) {
        Saisie(0).Text(du);
        Saisie(1).Text(au);
    }
}

// An empty result means the criteria are accepted. Otherwise the refusal brings its message and
// the number of a box, both passed to RefuseCritere.
bool FenetreBalanceCriteres::ControleGroupes()
{
    if (const std::optional<RefusCritere> r = ControleBalance(Criteres())) {
        RefuseCritere(r->message, r->coche);
        return false;
    }
    return true;
}

void FenetreBalanceCriteres::DebutEdition()
{
    // With the order by "Désignation", classementChange disables Saisie(5) and leaves "1" in it.
    // Testing Enabled() keeps that "1" from being taken for a collective the user chose.
    const bool collectif = generale() && Saisie(5).Enabled();
    m_verbes.Debut(Recapitulatifs(), collectif ? RacinesCollectif(Saisie(5).Text()) : QString());
}

vb::Variant FenetreBalanceCriteres::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    // The fields are read again at each verb, whereas the root totals and the collective's roots
    // are passed once, by DebutEdition.
    return m_verbes.Verbe(Criteres(), verbe, args);
}

// Checks the collective when its field is left. A blank code clears the name, a known one shows
// its name, and an unknown one is replaced by the value the field had on getting the focus.
void FenetreBalanceCriteres::SaisieQuittee(int Index)
{
    if (Index != 5 || !generale()) return;
    QString code = Saisie(5).Text().trimmed();
    if (code.isEmpty()) {
        Saisie(3).Text(QString());
        return;
    }
    accounts::ClsCol col;
    if (col.InitIdSaisi(code)) {
        Saisie(3).Text(col.vNom());
        return;
    }
    // Saisie(3) is not touched, since the name it shows still goes with the code put back.
    Saisie(5).Text(Saisie(5).ValeurGotFocus());
    core::DonneFocus(Saisie(5));
}

// Ordering by "Désignation" ("D") excludes the choice of a collective: the field and its label are
// disabled, the code becomes "1" and the name is cleared. Any other order enables them again.
void FenetreBalanceCriteres::classementChange()
{
    if (!generale() || !Saisie.existe(5)) return;
    const bool designation = Saisie(6).Text().trimmed().toUpper() == QLatin1String("D");
    Saisie(5).Enabled(!designation);
    Texte(5).Enabled(!designation);
    if (designation) {
        Saisie(5).Text(QStringLiteral("1"));
        Saisie(3).Text(QString());
    }
}

// Handles only the two ends of the row: Up from box 1 and Down from box 9. Other keys keep their
// KeyCode and follow the common handling.
void FenetreBalanceCriteres::Recap_KeyDown(int Index, int& KeyCode)
{
    forms::Control* cible = nullptr;
    // generale() is tested first because Saisie(5) does not exist in the other window. When it is
    // absent or disabled, Up goes to the order field.
    if (Index == 1 && KeyCode == forms::vbKeyUp)
        cible = generale() && Saisie(5).Enabled() ? static_cast<forms::Control*>(&Saisie(5)) : &Saisie(6);
    if (Index == 9 && KeyCode == forms::vbKeyDown) cible = &Coche(0);
    if (!cible) return;
    core::DonneFocus(*cible);
    // Zero consumes the key, so the focus just given is not moved a second time.
    KeyCode = 0;
}

// ---------------------------------------------------------------- openers

void enregistreFenetresBalances()
{
    // A missing argument reads as 0, which opens the general balance here and the customers'
    // balance for frmEditBal2.
    session::EnregistreOuvreur(
        QStringLiteral("frmEditBal"), [](const QVariantList& a) { OuvreCriteres<frmEditBal>(a.value(0).toInt()); });
    session::EnregistreOuvreur(
        QStringLiteral("frmEditBal2"), [](const QVariantList& a) { OuvreCriteres<frmEditBal2>(a.value(0).toInt()); });
    core::enregistreFenetre(QStringLiteral("frmEditBal2"), ImprimeArchiveCriteres<frmEditBal2>);
}

} // namespace statements
