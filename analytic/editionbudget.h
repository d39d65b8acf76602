#pragma once
// The two budget editions (window frmEditBudg): the forecasts ("BUDGPREV") and the comparison of
// the forecasts with the realised amounts ("BUDGCOMP"). A run groups the month lines of every
// budget (BudgLig) whose month begins within the range into periods of a number of months, one
// row per budget and period in a work table of this workstation, which the model reads through
// the owner's verbs ("LIGNES", "LITTEMPO", "RAZTEMPO", "SUIVANT", "EXISTELIG", "OKIMPR") and
// numbered values. The table is made at the job's start and dropped at its end.
//
//     analytic::EditionBudget e(analytic::EditionBudget::Comparatif);
//     e.du = ...; e.au = ...; e.moisParLigne = 3; e.typeBudget = QStringLiteral("T");
//     e.Prepare();                        // the engine's action 0
//     e.Verbe(QStringLiteral("OKIMPR"), { vb::Variant(QStringLiteral("B1")) });
//     e.Termine();                        // action 5

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QList>
#include <QString>

namespace analytic {

// ---- criteria

// The months per printed line a range proposes: 1 + the month boundaries between the dates,
// kept between 1 and 99; 1 when either date is missing.
int MoisParLigne(const vb::Variant& du, const vb::Variant& au);
// The input format of the months-per-line field for that bound.
QString FormatMoisParLigne(int n);

// The realised boxes ("Budget non respecté", "Conforme à la prévision pessimiste", "Conforme à
// la prévision") as the selection index: 12 less the weights 2, 3 and 7 of the unchecked ones.
int IndexSelection(bool nonRespecte, bool pessimiste, bool conforme);
// Whether a budget of `classe` (6 expense, 7 revenue, the first character of its accounts)
// with these totals of forecast, realised and pessimistic forecast is printed under index k.
bool FiltreBudget(int k, int classe, double prevu, double realise, double pessimiste);

// The condition on Budget selecting the budgets to print (the engine's action 8): the budgets
// criterion, the type ("C" without post, "A" with a post among `postes`, else all) and the
// filter window's condition, joined by " AND ".
QString ConditionBudgets(const QString& budgets, const QString& typeBudget, const QString& postes, const QString& filtre);

// Where the realised amounts of the comparison come from (by the type of the criteria).
enum GenreRealise { RealiseAnalytique = 1, RealiseComptableVentile = 2, RealiseTout = 3 };
GenreRealise GenreDuType(const QString& typeBudget);

// The sums of the lines of one source of the realised amounts over a range, by post (for the
// analytic lines), account and month, each line rounded to the company's decimals on the side of
// an expense budget and on that of a revenue budget: what the comparison reads once per run,
// every budget then taking the groups of its roots.
struct SommeCompte
{
    QString poste, compte;
    int mois = 0; // NumeroMois
    double charges = 0; // Sens x Signe x Montant, each line rounded
    double produits = 0; // -(Sens x Signe x Montant), each line rounded
};
class SommesRealise
{
public:
    // Entry lines of the range (only those that carry analytic lines when `ventilees`), or the
    // analytic lines when `analytiques`; read once, on first use.
    const QList<SommeCompte>& groupes(bool analytiques, bool ventilees);
    vb::Variant premierMois, dernierMois;

private:
    QList<SommeCompte> m_groupes[3];
    bool m_lus[3] = { false, false, false };
};
// Whether an account falls under a root as Like root* does ("?" one character, "#" a digit).
bool CompteDeLaRacine(const QString& compte, const QString& racine);

// The realised amount of each month of [premierMois, dernierMois] (any day of each) of one
// budget, in order: with the genre 1, or a budget with a post, its post's analytic lines; else
// the entry lines, only those that carry analytic lines for the genre 2. Carry-forward lines
// count. Signed as the budget window does, each month's sum rounded after each line. An empty
// list of roots gives 0.
QList<double> RealiseMois(GenreRealise genre, const QString& comptes, const QString& poste, SommesRealise& sommes);

// ---- the run

class EditionBudget
{
public:
    enum Type { Previsions = 0, Comparatif = 1 };
    // `poste`: the workstation letter that names the work table (this workstation's by default).
    explicit EditionBudget(Type type, const QString& poste = QString());
    ~EditionBudget();
    EditionBudget(const EditionBudget&) = delete;
    EditionBudget& operator=(const EditionBudget&) = delete;

    Type type() const { return m_type; }
    QString codeEdition() const;

    // ---- criteria
    vb::Variant du, au; // the range
    int moisParLigne = 0; // 0: the whole range of a budget on one row
    QString typeBudget = QStringLiteral("T");
    int selection = 12; // IndexSelection of the boxes (comparison)

    // "TempoBudgetaire" and the workstation's letter (this workstation's when empty).
    static QString NomTable(const QString& poste = QString());
    // Whether BudgLig holds any line (else every call says there is no data).
    static bool LignesPresentes();

    // Action 0: the work table dropped when left over, created and filled.
    void Prepare();
    // Action 5: the work table closed and dropped.
    void Termine();
    // Action 1 and "RAZTEMPO": the running values to 0, the period label empty.
    void RazValeurs();
    // Action 2: a verb and its arguments; Empty for a verb it does not know.
    vb::Variant Verbe(const QString& verbe, const QList<vb::Variant>& args);
    // Action 3: a numbered value from 7 on (1 to 4 are the window's fields); Empty for others.
    vb::Variant Valeur(int numero) const;

    // The rows the fill wrote, for tests and the screen: code, period label, month, months.
    struct Ligne
    {
        QString code, periode;
        vb::Variant mois;
        int nbMois = 0;
        double prevu = 0, mtPess = 0, pourcPrevu = 0, pourcPess = 0, realise = 0, ecart = 0, pourcPeriode = 0,
               pourcExe = 0;
    };
    const QList<Ligne>& lignes() const { return m_lignes; }

private:
    struct Budget
    {
        QString comptes, poste;
        double prevExer = 0;
    };
    void creeTable();
    void remplit();
    void ecrit(const Ligne& l);
    void litTempo();
    const Budget* budget(const QString& code) const;

    Type m_type;
    QString m_poste;
    QString m_table;
    dao::Recordset m_tempo;
    QHash<QString, Budget> m_budgets;
    QList<Ligne> m_lignes;
    // The running values of the model.
    QString m_periode;
    double m_v[26] {};
};

} // namespace analytic
