/*
 * Runs the criteria window of a budget print: it lays out the fields, turns them into the settings
 * of one EditionBudget and answers the print engine while the run lasts. The controls are first
 * built in the comparison layout; loading then creates the edition and folds away what forecasts
 * do not use. The fields are copied into the edition when the query is built and again when
 * printing starts. The model's verbs and numbered values are served from that edition, so the
 * window must have been loaded before either is asked for.
 */
#include "analytic/fenetres/frmeditbudg.h"

#include "core/divers.h"
#include "core/fenetres/saisies.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "print/deroulement.h"
#include "print/proprietaire.h"
#include "session/commandes.h"
#include "statements/fenetres/placement.h"

namespace analytic {

namespace {

    const QString AucuneDonnee
        = QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée.");
    const QString AideBudgets = QStringLiteral("F4 : Sélection Filtre Budgets");
    const QString AidePostes = QStringLiteral("F4 : Sélection Filtre Postes");

    // A blank field gives an empty Variant instead of a date, so an open bound stays distinct from
    // a typed one and DateSiecle receives only real text.
    vb::Variant dateSaisie(const qorctl::StdSais& s)
    {
        const QString t = s.Text().trimmed();
        return t.isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(t));
    }

} // namespace

frmEditBudg::frmEditBudg()
    : FenetreCriteresEdition(QStringLiteral("frmEditBudg"))
{
}

QString frmEditBudg::CodeEdition() const
{
    return TypeEdition == EditionBudget::Comparatif ? QStringLiteral("BUDGCOMP") : QStringLiteral("BUDGPREV");
}

QString frmEditBudg::TitreEdition() const
{
    return TypeEdition == EditionBudget::Comparatif ? QStringLiteral("Budgétaire comparatifs")
                                                     : QStringLiteral("Budgétaire prévisions");
}

void frmEditBudg::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Edition budgétaire"));
    Move(0, 0, 7400, 6600);
    double y = statements::placement::periode(*this, ChampDu, ChampAu, QStringLiteral("D JMA RCH "), 420);
    Saisie(ChampDu).Format(QStringLiteral("JMA;R"));
    Saisie(ChampAu).Format(QStringLiteral("JMA;R"));
    statements::placement::libelle(
        Texte.cree(ChampBudgets), QStringLiteral("Budgets :"), statements::placement::Libelle, y);
    statements::placement::champ(Saisie, ChampBudgets, QStringLiteral("A255 @FILTRE RCH Sel=-1"),
        statements::placement::Champ, y, 4200, editions::Tout);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(ChampType), QStringLiteral("Type budget :"), statements::placement::Libelle, y);
    qorctl::StdSais& type = Saisie.cree(ChampType);
    type.TypeChamp(3);
    type.Format(QStringLiteral("&Tous;&Comptables;&Analytiques"));
    type.Text(QStringLiteral("T"));
    type.Move(statements::placement::Champ, y, 2700, 315);
    // The handler is attached after "T" has been put in the field, because ChangeType works on the
    // posts field, which is created further down.
    type.Change = [this] {
        try {
            ChangeType();
        } catch (const vb::Erreur&) {
            piege(QStringLiteral(" (SC)"));
        }
    };
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(ChampPostes), QStringLiteral("Postes :"), statements::placement::Libelle, y);
    statements::placement::champ(Saisie, ChampPostes, QStringLiteral("A255 @FILTRE RCH Sel=-1"),
        statements::placement::Champ, y, 4200);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(ChampMoisParLigne), QStringLiteral("Mois par ligne :"), statements::placement::Libelle, y);
    qorctl::StdSais& mois = statements::placement::champ(Saisie, ChampMoisParLigne,
        QStringLiteral("N2.0 AFF=0: Cad=G Plg=1->"), statements::placement::Champ, y, 600);
    // A provisional format: CalculeMoisParLigne replaces it during Form_Load with one built from
    // the dates.
    mois.Format(QStringLiteral("2.0;B;>1;G"));
    y += statements::placement::Ligne + 120;
    // The realised boxes, comparison only.
    StdLabel2.Caption(QStringLiteral("Réalisé"));
    StdLabel2.FontBold(true);
    StdLabel2.Move(120, y, 3000, 255);
    const QStringList cases { QStringLiteral("Budget non respecté"), QStringLiteral("Conforme à la prévision pessimiste"),
        QStringLiteral("Conforme à la prévision") };
    for (int i = 0; i < cases.size(); ++i) {
        statements::placement::libelle(
            TexteR.cree(i), cases.at(i), statements::placement::Libelle, y + 300 + i * 300, 3000);
        qorctl::StdCoche& c = CocheR.cree(i);
        c.Valeur(1);
        c.Move(statements::placement::Libelle + 3060, y + 300 + i * 300, 255, 255);
    }
    // Heading row, three box rows of 300 and a margin: 300 + 900 + 120 = 1320. Form_Load removes
    // the same height for the forecasts, so the two sums must change together.
    y += 300 + 3 * 300 + 120;
    double bas = ConstruitEdition(y, 7, ChampSortie);
    // No edition date: the range says the period; the output and the models take its row.
    Saisie(7).Visible(false);
    Texte1(10).Visible(false);
    // The row of the hidden date is worth 360, so the controls under it move up by that much, and
    // bas follows to keep the buttons just below them.
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Texte1(11), &Saisie(ChampSortie), &Texte1(12), &lstParam })
        c->Top(c->Top() - 360);
    bas -= 360;
    ConstruitBoutons(bas, QStringLiteral("&Filtre;F6"), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
    Bouton(BoutonSauver).ToolTipText(QStringLiteral("Sauvegarde critères d'édition"));
    Bouton(BoutonRestaurer).ToolTipText(QStringLiteral("Restauration critères d'édition"));
    Bouton(BoutonFiltre).ToolTipText(QStringLiteral("Autres filtres"));
}

void frmEditBudg::Form_Load()
{
    try {
        // The edition is created here because its kind depends on TypeEdition. LitCriteres, Verbe
        // and ValeurRubrique use m_edition without testing it.
        m_edition = std::make_unique<EditionBudget>(comparatif() ? EditionBudget::Comparatif : EditionBudget::Previsions);
        Caption(comparatif() ? QStringLiteral("Edition des Comparatifs Budgétaires")
                             : QStringLiteral("Edition des Prévisions Budgétaires"));
        HelpContextID(comparatif() ? 110 : 109);
        if (!comparatif()) {
            // The forecasts without the realised part: what follows moves up.
            StdLabel2.Visible(false);
            // With the layout of Construit this is 300 + 900 + 120 = 1320. The controls below then
            // rise by 1320 - 300 = 1020, which leaves a gap of 300, and the window loses the same
            // height.
            const double d = TexteR(0).Top() - StdLabel2.Top() + 3 * 300 + 120;
            for (int i = 0; i < 3; ++i) {
                // The boxes are cleared as well as hidden; IndexSelection does not read them for
                // forecasts.
                CocheR(i).Valeur(0);
                CocheR(i).Visible(false);
                TexteR(i).Visible(false);
            }
            for (forms::Control* c : std::initializer_list<forms::Control*> { &StdLabel1, &Texte1(11), &Saisie(ChampSortie),
                     &Texte1(12), &lstParam, &Bouton(BoutonQuitter), &Bouton(BoutonValider), &Bouton(BoutonSauver),
                     &Bouton(BoutonRestaurer), &Bouton(BoutonFiltre) })
                c->Top(c->Top() - d + 300);
            Height(Height() - d + 300);
        }
        DeclarePeriode(QStringLiteral("JMA"), ChampDu, ChampAu, ChampPeriode);
        DeclareSelection(ChampBudgets, QStringLiteral("LBUDGET"), AideBudgets);
        DeclareSelection(ChampPostes, QStringLiteral("LPOSTANA"), AidePostes);
        ChargeCadre(QStringLiteral("Budget"));
        // These two come last so that the posts field and the months bound agree with the type and
        // dates the fields hold once the frame is loaded.
        ChangeType();
        CalculeMoisParLigne();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// Posts count only for type "A". With "P1" typed under A, a change to T keeps "P1" aside and
// empties the field; a return to A puts it back.
void frmEditBudg::ChangeType()
{
    qorctl::StdSais& postes = Saisie(ChampPostes);
    const bool analytique = Saisie(ChampType).Text().trimmed().toUpper() == QLatin1String("A");
    if (analytique) {
        // Only an empty field is refilled, so a text already present wins over the one kept.
        if (postes.Text().isEmpty()) postes.Text(m_postesGardes);
    } else {
        // Going from one non-analytic type to another finds the field already empty. Without this
        // test that second change would wipe the posts kept by the first.
        if (!postes.Text().isEmpty()) m_postesGardes = postes.Text();
        // The field is emptied and not just disabled, because CreeRequete hands its text to the
        // condition whatever the type.
        postes.Text(QString());
    }
    postes.Enabled(analytique);
    Texte(ChampPostes).Enabled(analytique);
}

void frmEditBudg::CalculeMoisParLigne()
{
    const int n = MoisParLigne(dateSaisie(Saisie(ChampDu)), dateSaisie(Saisie(ChampAu)));
    qorctl::StdSais& mois = Saisie(ChampMoisParLigne);
    mois.Format(FormatMoisParLigne(n));
    // Only a blank field takes the proposal. A number typed by the user stays when the dates
    // change, and just the format around it is renewed.
    if (mois.Text().trimmed().isEmpty()) mois.Text(QString::number(n));
}

// Forecasts have no boxes and use a fixed index. For the comparison, ControleGroupes takes 0 as
// nothing selected and refuses it.
int frmEditBudg::IndexSelection() const
{
    if (!comparatif()) return 12;
    // The qualified name is required: inside the class a plain IndexSelection would find this
    // method, which hides the namespace function.
    return analytic::IndexSelection(CocheR(0).Valeur() == 1, CocheR(1).Valeur() == 1, CocheR(2).Valeur() == 1);
}

void frmEditBudg::SaisieQuittee(int Index)
{
    if (Index == ChampDu || Index == ChampAu) CalculeMoisParLigne();
}

// Done once more before the checks, so the bound matches the dates as they stand and a blank
// months field is filled before LitCriteres turns it into a number.
void frmEditBudg::AvantControle() { CalculeMoisParLigne(); }

bool frmEditBudg::ControleGroupes()
{
    if (comparatif() && IndexSelection() == 0) {
        RefuseCritere(QStringLiteral("!#Veuillez sélectionner un type de budget."), 0);
        return false;
    }
    return true;
}

// An index without a matching box leaves the focus where it is.
void frmEditBudg::FocusApresRefus(int coche)
{
    if (CocheR.existe(coche)) core::DonneFocus(CocheR(coche));
}

// Nothing is validated here. The type is trimmed and put in capitals, the same form ChangeType
// compares with "A".
void frmEditBudg::LitCriteres()
{
    EditionBudget& e = *m_edition;
    e.du = dateSaisie(Saisie(ChampDu));
    e.au = dateSaisie(Saisie(ChampAu));
    e.moisParLigne = static_cast<int>(core::ValNum(vb::Variant(Saisie(ChampMoisParLigne).Text())));
    e.typeBudget = Saisie(ChampType).Text().trimmed().toUpper();
    e.selection = IndexSelection();
}

// Building the query also refreshes the edition's criteria. An empty condition drops the WHERE, so
// every budget is read, in code order.
QString frmEditBudg::CreeRequete()
{
    LitCriteres();
    const QString condition = ConditionBudgets(Saisie(ChampBudgets).Text(), Saisie(ChampType).Text(),
        Saisie(ChampPostes).Text(), FiltreSupplementaire());
    return QStringLiteral("SELECT Budget.Code, Budget.Nom, Budget.PosteAna, Budget.Comptes, Budget.PrevExer FROM Budget")
        + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) + QStringLiteral(" ORDER BY Budget.Code");
}

bool frmEditBudg::RequeteVide(const QString& sql)
{
    // No budget line at all says so whatever the budgets chosen.
    return !EditionBudget::LignesPresentes() || FenetreCriteresEdition::RequeteVide(sql);
}

void frmEditBudg::FinEdition(bool imprime, const QString&)
{
    // A run that printed no budget says so too.
    if (imprime && print::AucunBlocImprime()) core::MsgBoite(AucuneDonnee, Caption());
}

vb::Variant frmEditBudg::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    // A verb that fails gives its first answer, without a message.
    try {
        return m_edition->Verbe(verbe, args);
    } catch (const vb::Erreur&) {
        // LITTEMPO and RAZTEMPO fall back to an empty Variant, any other verb to the number 0.
        return verbe == QLatin1String("LITTEMPO") || verbe == QLatin1String("RAZTEMPO") ? vb::Variant() : vb::Variant(0);
    }
}

// The first argument is the number of the value wanted. Numbers 1 to 4 are read from the fields at
// the time of the call; for example 2 gives the start date, empty if none was typed, while 9 is
// passed on to the edition.
vb::Variant frmEditBudg::ValeurRubrique(QList<vb::Variant>& args)
{
    if (args.isEmpty()) return {};
    const int numero = static_cast<int>(core::ValNum(args.at(0)));
    switch (numero) {
    case 1:
        return vb::Variant(Saisie(ChampPeriode).Text());
    case 2:
        return dateSaisie(Saisie(ChampDu));
    case 3:
        return dateSaisie(Saisie(ChampAu));
    case 4:
        return vb::Variant(Saisie(ChampBudgets).Text());
    default:
        return m_edition->Valeur(numero);
    }
}

vb::Variant frmEditBudg::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    switch (code) {
    case print::ImpressionDebutee:
        core::AfficheStatut(QStringLiteral("Création du fichier temporaire ..."));
        // The fields are read again before Prepare, which therefore works on the criteria in force
        // when printing starts and not on those of the last query.
        LitCriteres();
        m_edition->Prepare();
        core::AfficheStatut(QStringLiteral("Veuillez patientez..."));
        return {};
    case print::ExemplaireDebute:
        // Values are reset at the start of each copy, whereas Prepare belongs to the start of the
        // print.
        m_edition->RazValeurs();
        return {};
    case print::ImpressionTerminee:
        m_edition->Termine();
        core::AfficheStatut(QString());
        return {};
    default:
        return FenetreCriteresEdition::FROMQORIMPR(code, args);
    }
}

void frmEditBudg::DechargeFenetre()
{
    // The window can go before Form_Load has created the edition, hence the test. Termine may
    // already have run at the end of a print, so it has to accept a second call.
    if (m_edition) m_edition->Termine();
}

void enregistreFenetreEditionBudget()
{
    session::EnregistreOuvreur(QStringLiteral("frmEditBudg"), [](const QVariantList& a) {
        // With an empty argument list value(0) converts to 0, which opens the forecasts.
        statements::OuvreCriteres<frmEditBudg>(a.value(0).toInt());
    });
}

} // namespace analytic
