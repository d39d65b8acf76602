/*
 * Turns the month lines of BudgLig into one row per budget and period in a work table, then hands
 * those rows to the print model through verbs and numbered values. Prepare must run first: it
 * creates the table, opens it, has remplit group and compute the rows, and ecrit store them. The
 * model then moves the cursor of m_tempo with EXISTELIG and SUIVANT, LITTEMPO copies the current
 * row into m_v and adds it to the sums there, and Valeur reads them. Cursor and sums are shared
 * state, so RAZTEMPO has to separate two budgets. The free functions supply the selection
 * conditions and the realised amounts by month.
 */
#include "analytic/editionbudget.h"

#include "analytic/budgets.h"
#include "company/poste.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

#include <algorithm>
#include <cmath>

namespace analytic {

namespace {

    // Read from the open company on each call, so no precision is kept from one company to the
    // next.
    int dec() { return core::dossier().NbDecimalesDossier; }
    double arrondi(double x) { return core::Arrondi(x, dec()); }
    // x / y, 0 when y is 0.
    double quotient(double x, double y) { return y == 0 ? 0 : x / y; }

    // Null and Empty are distinct in VB; a missing date may arrive as either, and both count as
    // missing here.
    bool vide(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty();
    }

    // 17/03/2024 becomes 01/03/2024. The date must be present: callers test vide first.
    vb::Variant premierJour(const vb::Variant& date)
    {
        return vb::Variant(vb::DateSerial(vb::Year(date), vb::Month(date), 1));
    }

    // The value numbers of the running values.
    enum Valeurs {
        // These numbers are both what the model asks Valeur for and the indexes into m_v. The two
        // editions use the same slots for different things: 8 is PM in the forecasts and CV in the
        // comparison. Only 7, the period label, lives outside m_v. A number above 25 would need a
        // larger array.
        VPeriode = 7,
        // forecasts
        PM = 8, PMP = 9, PA = 10, PPourc = 11, PPourcPess = 12, PB = 14, PC = 15, PD = 16, PE = 17, PF = 18,
        // comparison
        CV = 8, CPourcPrevu = 9, CR = 10, CX = 11, CPourcPeriode = 12, CPourcExe = 13, CSV = 14, CSVExe = 15,
        CSR = 16, CSX = 17, CPart = 18, CSRExe = 19, CW = 20, CPourcPess = 21, CReste = 22, CSW = 23,
        CDepassement = 24, CPartPess = 25
    };

} // namespace

// ---------------------------------------------------------------- criteria

int MoisParLigne(const vb::Variant& du, const vb::Variant& au)
{
    if (vide(du) || vide(au)) return 1;
    return std::clamp(MoisEntre(du, au), 1, 99);
}

QString FormatMoisParLigne(int n) { return QStringLiteral("2;B;G;>1;<") + QString::number(n); }

int IndexSelection(bool nonRespecte, bool pessimiste, bool conforme)
{
    // The weights 2, 3 and 7 give each combination of boxes its own index. All three checked gives
    // 12; only the first gives 12 - 3 - 7 = 2; only the second 12 - 2 - 7 = 3; the first two
    // together 12 - 7 = 5; none gives 0.
    return 12 - (nonRespecte ? 0 : 2) - (pessimiste ? 0 : 3) - (conforme ? 0 : 7);
}

bool FiltreBudget(int k, int classe, double prevu, double realise, double pessimiste)
{
    const double t = prevu, r = realise, q = pessimiste;
    // For expenses a higher realised amount is the worse result, and the pessimistic figure is
    // expected above the forecast. With a forecast of 1000, a pessimistic 1200 and 1100 realised,
    // indexes 3, 5 and 10 accept the budget, while 2 (not yet 1200) and 7 (no longer under 1000)
    // refuse it.
    if (classe == 6) {
        switch (k) {
        case 12: return true;
        case 2: return r >= q;
        case 3: return t <= r && r < q;
        case 7: return r < t;
        case 5: return r >= t;
        case 10: return r < q;
        default: return false;
        }
    }
    // Every comparison is turned round for revenue, where less is worse. With a forecast of 1000,
    // a pessimistic 800 and 900 realised, indexes 3, 5 and 10 accept the budget and 2 and 7 refuse
    // it.
    if (classe == 7) {
        switch (k) {
        case 12: return true;
        case 2: return r < q;
        case 3: return q <= r && r < t;
        case 7: return r >= t;
        case 5: return r < t;
        case 10: return r >= q;
        default: return false;
        }
    }
    // A budget of another class is refused whatever the index, even 12, because the class is
    // tested first.
    return false;
}

QString ConditionBudgets(const QString& budgets, const QString& typeBudget, const QString& postes, const QString& filtre)
{
    // Pieces are collected as they come, empty ones included, and sorted out at the end, so that "
    // AND " never stands beside an empty condition.
    QStringList conditions;
    conditions << editions::CritereSQL(budgets, QStringLiteral("Budget"), QStringLiteral("Code"));
    const QString type = typeBudget.trimmed().toUpper();
    if (type == QLatin1String("C")) {
        // A budget without post may hold Null, an empty string or blanks: the comparison with
        // eight spaces takes in the last two.
        conditions << QStringLiteral(" (Budget.PosteAna <= '        ' OR Budget.PosteAna is Null) ");
    } else if (type == QLatin1String("A")) {
        // No post named, or the word for all of them, still demands that the budget has a post.
        if (postes.trimmed().isEmpty() || postes.trimmed() == editions::Tout)
            conditions << QStringLiteral(" (Budget.PosteAna <> '') ");
        else
            conditions << editions::CritereSQL(postes, QStringLiteral("Budget"), QStringLiteral("PosteAna"));
    }
    conditions << filtre;
    QStringList gardees;
    for (const QString& c : std::as_const(conditions))
        if (!c.trimmed().isEmpty()) gardees << c;
    return gardees.join(QStringLiteral(" AND ")).trimmed();
}

// Blanks and case are ignored. Any type other than "A" and "C", an empty one included, takes all
// the entry lines.
GenreRealise GenreDuType(const QString& typeBudget)
{
    const QString type = typeBudget.trimmed().toUpper();
    if (type == QLatin1String("A")) return RealiseAnalytique;
    if (type == QLatin1String("C")) return RealiseComptableVentile;
    return RealiseTout;
}

bool CompteDeLaRacine(const QString& compte, const QString& racine)
{
    if (compte.size() < racine.size()) return false;
    // Only the length of the root is compared, which gives the effect of a trailing star. "60#"
    // accepts "601" and "6012" but not "60A"; "4?1" accepts "4011". An empty root accepts every
    // account.
    for (qsizetype k = 0; k < racine.size(); ++k) {
        const QChar r = racine.at(k);
        const QChar c = compte.at(k);
        if (r == u'?') continue;
        if (r == u'#') {
            if (!c.isDigit()) return false;
            continue;
        }
        if (r.toUpper() != c.toUpper()) return false;
    }
    return true;
}

const QList<SommeCompte>& SommesRealise::groupes(bool analytiques, bool ventilees)
{
    // There is one cached list per source: 0 for all entry lines, 1 for those that carry analytic
    // lines, 2 for the analytic lines. `analytiques` wins, so `ventilees` has no effect beside it.
    const int i = analytiques ? 2 : ventilees ? 1 : 0;
    if (m_lus[i]) return m_groupes[i];
    // Marked before the reading, so each source is tried once per object. The two months must
    // therefore be set before the first call: changing them afterwards does not refresh a list
    // already marked, not even one left empty for want of a range.
    m_lus[i] = true;
    if (vide(premierMois) || vide(dernierMois)) return m_groupes[i];
    const vb::Variant debut = premierJour(premierMois);
    // The end is the first day of the following month and is excluded by the query, so lines
    // carrying a time on the last day still count. DateSerial carries month 13 over: December 2024
    // gives 01/01/2025.
    const vb::Variant fin(vb::DateSerial(vb::Year(dernierMois), vb::Month(dernierMois) + 1, 1));
    // Each line rounded for either side of a budget: a month's sum rounded after each line is the
    // sum of its lines rounded one by one.
    QString sql = QStringLiteral("PARAMETERS pDebut DateTime, pFin DateTime; SELECT ")
        + (analytiques ? QStringLiteral("Code, ") : QString())
        + QStringLiteral("Compte, Year([Date]) AS Annee, Month([Date]) AS NumMois, Sum(")
        + SqlArrondiLigne(1, dec()) + QStringLiteral(") AS Charges, Sum(") + SqlArrondiLigne(-1, dec())
        + QStringLiteral(") AS Produits FROM ")
        + (analytiques ? QStringLiteral("EcrAna") : QStringLiteral("Ecritures"))
        + QStringLiteral(" WHERE [Date] >= pDebut AND [Date] < pFin")
        + (!analytiques && ventilees ? QStringLiteral(" AND Nz(FlAna, 0) <> 0") : QString())
        + QStringLiteral(" GROUP BY ") + (analytiques ? QStringLiteral("Code, ") : QString())
        + QStringLiteral("Compte, Year([Date]), Month([Date])");
    // The bounds travel as typed parameters, so no date has to be written as text in the
    // statement.
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(), sql);
    q.setParameter(QStringLiteral("pDebut"), debut);
    q.setParameter(QStringLiteral("pFin"), fin);
    dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        SommeCompte g;
        if (analytiques) g.poste = core::TexteOuVide(rs(QStringLiteral("Code")).Value()).trimmed();
        g.compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
        // Months are numbered in one unbroken series, year * 12 + month - 1: March 2024 is 24290
        // and January 2025 follows December 2024 directly. RealiseMois subtracts NumeroMois values
        // from this number, so the two must count alike.
        g.mois = vb::CInt(rs(QStringLiteral("Annee")).Value()) * 12 + vb::CInt(rs(QStringLiteral("NumMois")).Value()) - 1;
        g.charges = core::ValNum(rs(QStringLiteral("Charges")).Value());
        g.produits = core::ValNum(rs(QStringLiteral("Produits")).Value());
        m_groupes[i] << g;
        rs.MoveNext();
    }
    rs.Close();
    return m_groupes[i];
}

// Spreads the cached groups over one slot per month of the range. A missing or reversed range
// gives an empty list, not a list of zeros, so callers must check the size before indexing.
QList<double> RealiseMois(GenreRealise genre, const QString& comptes, const QString& poste, SommesRealise& sommes)
{
    QList<double> realise;
    if (vide(sommes.premierMois) || vide(sommes.dernierMois)) return realise;
    const int premier = NumeroMois(sommes.premierMois), dernier = NumeroMois(sommes.dernierMois);
    if (dernier < premier) return realise;
    QList<double> brut(dernier - premier + 1, 0.0);
    // One side is chosen for the whole budget from its accounts; each group already carries both
    // sums, rounded for its side.
    const bool charges = BudgetDeCharges(comptes);
    const QStringList racines = RacinesBudget(comptes);
    const QString lePoste = poste.trimmed();
    // A post on the budget leads to the analytic lines even when the type asks for entry lines.
    const bool analytique = genre == RealiseAnalytique || !lePoste.isEmpty();
    // An analytic budget without a post has no lines of its own.
    if (!racines.isEmpty() && !(analytique && lePoste.isEmpty())) {
        for (const SommeCompte& g : sommes.groupes(analytique, genre == RealiseComptableVentile)) {
            // This test also protects the index into brut below.
            if (g.mois < premier || g.mois > dernier) continue;
            if (analytique && g.poste.compare(lePoste, Qt::CaseInsensitive) != 0) continue;
            // A group is taken once as soon as one root fits, so roots that overlap, such as "60"
            // and "601", do not count an account twice.
            if (std::none_of(racines.cbegin(), racines.cend(), [&](const QString& r) { return CompteDeLaRacine(g.compte, r); }))
                continue;
            double& somme = brut[g.mois - premier];
            // Rounding at each step keeps binary residues from building up in the sum.
            somme = arrondi(somme + (charges ? g.charges : g.produits));
        }
    }
    return brut;
}

// ---------------------------------------------------------------- the run

EditionBudget::EditionBudget(Type type, const QString& poste)
    : m_type(type)
    , m_poste(poste)
{
}

EditionBudget::~EditionBudget()
{
    // A destructor may not let an exception out, or the program ends; the errors of closing and
    // dropping the table stop here.
    try {
        Termine();
    } catch (const vb::Erreur&) {
        // Closing the company already dropped what was left.
    }
}

QString EditionBudget::codeEdition() const
{
    return m_type == Previsions ? QStringLiteral("BUDGPREV") : QStringLiteral("BUDGCOMP");
}

QString EditionBudget::NomTable(const QString& poste)
{
    return QStringLiteral("TempoBudgetaire") + (poste.isEmpty() ? company::LettrePoste() : poste);
}

bool EditionBudget::LignesPresentes()
{
    return core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM BudgLig"))) > 0;
}

void EditionBudget::creeTable()
{
    m_table = NomTable(m_poste);
    // A run that was cut short can leave its table behind, and CREATE TABLE would then fail.
    core::SupprimeTable(core::base().DbDossier, m_table, true);
    QStringList champs { QStringLiteral("Code TEXT(8)"), QStringLiteral("Periode TEXT(30)") };
    // The column names are repeated as text in ecrit, litTempo and the OKIMPR query, so a change
    // here must be made there too.
    if (m_type == Previsions) {
        champs << QStringLiteral("Montant DOUBLE") << QStringLiteral("Pourcentage DOUBLE")
               << QStringLiteral("MtPess DOUBLE");
    } else {
        champs << QStringLiteral("Prevision DOUBLE") << QStringLiteral("Pourc_Prevu DOUBLE")
               << QStringLiteral("Realise DOUBLE") << QStringLiteral("Ecart DOUBLE")
               << QStringLiteral("Pourc_Periode DOUBLE") << QStringLiteral("Pourc_Exe DOUBLE")
               << QStringLiteral("PrevPess DOUBLE");
    }
    champs << QStringLiteral("PourcPess DOUBLE") << QStringLiteral("Mois DATETIME") << QStringLiteral("Ligne SHORT");
    core::base().DbDossier.Execute(QStringLiteral("CREATE TABLE ") + m_table + QStringLiteral(" (")
            + champs.join(QStringLiteral(", ")) + u')',
        dao::dbFailOnError);
    // Prepare selects this index by its name, "Code", and ecrit and EXISTELIG seek on its fields
    // in this order: the code, then the month.
    core::base().DbDossier.Execute(QStringLiteral("CREATE UNIQUE INDEX Code ON ") + m_table
            + QStringLiteral(" (Code, Mois) WITH PRIMARY"),
        dao::dbFailOnError);
    core::base().DbDossier.Execute(
        QStringLiteral("CREATE INDEX PremCode ON ") + m_table + QStringLiteral(" (Code, Ligne)"),
        dao::dbFailOnError);
    // The table was created through SQL, so the DAO collection has to be refreshed to know it.
    core::base().DbDossier.tableDefs().Refresh();
}

// The code must match exactly, case included. The pointer leads into m_budgets and holds only
// until that table is changed, as remplit does; null means an unknown budget.
const EditionBudget::Budget* EditionBudget::budget(const QString& code) const
{
    const auto it = m_budgets.constFind(code);
    return it == m_budgets.cend() ? nullptr : &it.value();
}

void EditionBudget::Prepare()
{
    // An earlier run of the same object is closed first; its recordset would otherwise still hold
    // the table that creeTable drops.
    Termine();
    creeTable();
    // Seek works only on a table-type recordset with an index chosen, hence dbOpenTable and the
    // index set before remplit writes its first row.
    m_tempo = core::base().DbDossier.OpenRecordset(m_table, dao::dbOpenTable);
    m_tempo.setIndex(QStringLiteral("Code"));
    remplit();
    // Both flags are set together on an empty table, where MoveFirst would raise an error.
    if (!(m_tempo.Eof() && m_tempo.Bof())) m_tempo.MoveFirst();
    RazValeurs();
}

void EditionBudget::Termine()
{
    // The recordset is closed before the table is dropped, as an open table cannot be deleted.
    if (!m_tempo.isNothing()) {
        m_tempo.Close();
        m_tempo = dao::Recordset();
    }
    if (!m_table.isEmpty()) {
        core::SupprimeTable(core::base().DbDossier, m_table, true);
        // With the name cleared a second call does nothing, so the destructor can follow an
        // explicit Termine.
        m_table.clear();
    }
}

void EditionBudget::remplit()
{
    m_lignes.clear();
    m_budgets.clear();
    {
        // All budgets are read, whatever the criteria, before the range is tested: the lookups by
        // code work even when no row is written.
        dao::Recordset b = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Code, Comptes, PosteAna, PrevExer FROM Budget"), dao::dbOpenSnapshot);
        while (!b.Eof()) {
            m_budgets.insert(core::TexteOuVide(b(QStringLiteral("Code")).Value()),
                { core::TexteOuVide(b(QStringLiteral("Comptes")).Value()),
                    core::TexteOuVide(b(QStringLiteral("PosteAna")).Value()),
                    core::ValNum(b(QStringLiteral("PrevExer")).Value()) });
            b.MoveNext();
        }
        b.Close();
    }
    if (vide(du) || vide(au)) return;
    // The time of day is cut from the start so that a month beginning that very day counts. A
    // range from 15/01 to 31/03 leaves January out, as its first day comes before the 15th, and
    // keeps February and March.
    const double debut = std::floor(vb::CDbl(du));
    const double fin = vb::CDbl(au);
    const GenreRealise genre = GenreDuType(typeBudget);

    // The realised amounts of the range's months: the lines read once, grouped by account and
    // month, each budget taking the groups of its roots.
    SommesRealise sommes;
    sommes.premierMois = du;
    sommes.dernierMois = au;
    QString codeRealise;
    QList<double> realiseBudget;
    const int premierMois = NumeroMois(du);
    // Keeps the monthly list of the last budget asked for. It pays because the lines arrive sorted
    // by code: each budget is computed once, however many months it has.
    const auto realiseDuMois = [&](const QString& code, const vb::Variant& mois) {
        if (code != codeRealise) {
            codeRealise = code;
            const Budget* b = budget(code);
            realiseBudget = b ? RealiseMois(genre, b->comptes, b->poste, sommes) : QList<double>();
        }
        // Position counted from the month of `du`: with a range starting in February, April is at
        // 2. A month outside the list, or an unknown budget, gives 0.
        const qsizetype i = NumeroMois(mois) - premierMois;
        return i >= 0 && i < realiseBudget.size() ? realiseBudget.at(i) : 0.0;
    };

    // The order by code then month is essential: a row is closed when the code changes, and its
    // label and key come from its first and last months.
    dao::Recordset l = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code, Mois, Prevu, MtPess FROM BudgLig ORDER BY Code, Mois"),
        dao::dbOpenSnapshot);
    Ligne courante;
    const auto ecritCourante = [&] {
        // Lines with an empty code are gathered like the others but dropped here. The accumulator
        // starts afresh in either case.
        if (!courante.code.isEmpty() && courante.nbMois > 0) ecrit(courante);
        courante = Ligne();
    };
    while (!l.Eof()) {
        const QString code = core::TexteOuVide(l(QStringLiteral("Code")).Value());
        const vb::Variant mois = l(QStringLiteral("Mois")).Value();
        // A month counts when its first day lies within the range.
        const bool compte = !vide(mois) && vb::CDbl(premierJour(mois)) >= debut && vb::CDbl(premierJour(mois)) <= fin;
        if (compte) {
            // When a full period has just been written the accumulator has no code, so this call
            // then writes nothing.
            if (code != courante.code) ecritCourante();
            courante.code = code;
            ++courante.nbMois;
            const QString finMois = vb::Format(mois, QStringLiteral("dd/mm/yyyy"));
            // The first ten characters, the start date, stay and only the end is replaced. With
            // months stored as 31/01/2024 and 29/02/2024 the label is first "01/01/2024 -
            // 31/01/2024", then "01/01/2024 - 29/02/2024".
            courante.periode = (courante.periode.isEmpty()
                                       ? QStringLiteral("01/") + vb::Format(mois, QStringLiteral("mm/yyyy"))
                                       : courante.periode.left(10))
                + QStringLiteral(" - ") + finMois;
            // The last month of the period becomes the row's key beside the code.
            courante.mois = mois;
            courante.prevu += core::ValNum(l(QStringLiteral("Prevu")).Value());
            courante.mtPess += core::ValNum(l(QStringLiteral("MtPess")).Value());
            const Budget* b = budget(code);
            const double p = b ? b->prevExer : 0;
            // The ratios are worked out again from the running sums at every month, since
            // percentages cannot be added. With 300 forecast so far and 1200 in PrevExer this
            // gives 25.
            courante.pourcPrevu = quotient(courante.prevu * 100, p);
            // The distance of the pessimistic forecast from the forecast, in percent: 1000 and
            // 1200 give 20. The absolute value makes it 20 for 800 as well.
            courante.pourcPess = courante.prevu == 0 ? 0
                                                     : arrondi(100 * std::abs(courante.mtPess - courante.prevu)
                                                           / courante.prevu);
            if (m_type == Comparatif) {
                courante.realise += realiseDuMois(code, mois);
                // Positive while less is realised than forecast: 1000 forecast and 1100 realised
                // give -100 here and 110 in pourcPeriode. Without a forecast both stay at 0.
                courante.ecart = courante.prevu == 0 ? 0 : courante.prevu - courante.realise;
                courante.pourcPeriode = courante.prevu == 0 ? 0 : arrondi(courante.realise / courante.prevu * 100);
                courante.pourcExe = p == 0 ? 0 : arrondi(courante.realise / p * 100);
            }
            // With moisParLigne at 0 this never applies, and a budget's row ends only at the next
            // code or after the loop.
            if (moisParLigne > 0 && courante.nbMois >= moisParLigne) ecritCourante();
        }
        l.MoveNext();
    }
    l.Close();
    // The last row has no following line to push it out.
    ecritCourante();
}

void EditionBudget::ecrit(const Ligne& x)
{
    // Rounding is done on a copy, so the accumulation in remplit goes on with full precision until
    // it is reset.
    Ligne l = x;
    l.prevu = arrondi(l.prevu);
    l.mtPess = arrondi(l.mtPess);
    l.pourcPrevu = arrondi(l.pourcPrevu);
    l.pourcPess = arrondi(l.pourcPess);
    l.realise = arrondi(l.realise);
    l.ecart = arrondi(l.ecart);
    l.pourcPeriode = arrondi(l.pourcPeriode);
    l.pourcExe = arrondi(l.pourcExe);
    m_lignes << l;
    // Rows are keyed by code and month: a new table holds each once.
    dao::Recordset& t = m_tempo;
    t.Seek(QStringLiteral("="), vb::Variant(l.code), l.mois);
    // Should the same code and month come twice, the later row replaces the earlier one in the
    // table, while m_lignes keeps both.
    if (t.NoMatch())
        t.AddNew();
    else
        t.Edit();
    t(QStringLiteral("Code")) = vb::Variant(l.code);
    // Cut to the width of the column, TEXT(30).
    t(QStringLiteral("Periode")) = vb::Variant(l.periode.left(30));
    if (m_type == Previsions) {
        t(QStringLiteral("Montant")) = vb::Variant(l.prevu);
        t(QStringLiteral("MtPess")) = vb::Variant(l.mtPess);
        t(QStringLiteral("Pourcentage")) = vb::Variant(l.pourcPrevu);
    } else {
        t(QStringLiteral("Prevision")) = vb::Variant(l.prevu);
        t(QStringLiteral("Pourc_Prevu")) = vb::Variant(l.pourcPrevu);
        t(QStringLiteral("Realise")) = vb::Variant(l.realise);
        t(QStringLiteral("ecart")) = vb::Variant(l.ecart);
        t(QStringLiteral("Pourc_Periode")) = vb::Variant(l.pourcPeriode);
        t(QStringLiteral("Pourc_Exe")) = vb::Variant(l.pourcExe);
        t(QStringLiteral("PrevPess")) = vb::Variant(l.mtPess);
    }
    t(QStringLiteral("PourcPess")) = vb::Variant(l.pourcPess);
    t(QStringLiteral("Mois")) = l.mois;
    // Ligne receives the number of months gathered in the row, not a position.
    t(QStringLiteral("Ligne")) = vb::Variant(l.nbMois);
    // Without Update the record opened by AddNew or Edit would be lost.
    t.Update();
}

void EditionBudget::RazValeurs()
{
    m_periode.clear();
    std::fill(std::begin(m_v), std::end(m_v), 0.0);
}

void EditionBudget::litTempo()
{
    // Without a current row the values stay as they were; nothing is added twice at the end of the
    // table.
    if (m_tempo.isNothing() || m_tempo.Eof() || m_tempo.Bof()) return;
    const auto champ = [&](const char* nom) { return core::ValNum(m_tempo(QString::fromLatin1(nom)).Value()); };
    m_periode = core::TexteOuVide(m_tempo(QStringLiteral("Periode")).Value());
    const Budget* b = budget(core::TexteOuVide(m_tempo(QStringLiteral("Code")).Value()));
    if (m_type == Previsions) {
        m_v[PM] = champ("Montant");
        m_v[PMP] = champ("MtPess");
        m_v[PPourc] = champ("Pourcentage");
        m_v[PPourcPess] = champ("PourcPess");
        // The simple values are replaced at each row while PA, PC and PD add up. Rows of 100 and
        // 200 against a PrevExer of 1200 bring PC to 300 and PE to 25. Calling this twice on one
        // row counts it twice.
        m_v[PA] += m_v[PM];
        m_v[PC] = arrondi(m_v[PC] + m_v[PM]);
        m_v[PD] = arrondi(m_v[PD] + m_v[PMP]);
        if (b) {
            m_v[PB] = arrondi(quotient(m_v[PA] * 100, b->prevExer));
            m_v[PE] = arrondi(quotient(m_v[PC] * 100, b->prevExer));
        }
        m_v[PF] = arrondi(quotient(100 * std::abs(m_v[PD] - m_v[PC]), m_v[PC]));
        return;
    }
    m_v[CV] = champ("Prevision");
    m_v[CPourcPrevu] = champ("Pourc_Prevu");
    m_v[CR] = champ("Realise");
    m_v[CX] = champ("ecart");
    m_v[CPourcPeriode] = champ("Pourc_Periode");
    // Falls below 0 once more is realised than forecast.
    m_v[CReste] = 100 - m_v[CPourcPeriode];
    m_v[CPourcExe] = champ("Pourc_Exe");
    m_v[CW] = champ("PrevPess");
    m_v[CPourcPess] = champ("PourcPess");
    m_v[CSV] = arrondi(m_v[CSV] + m_v[CV]);
    m_v[CSR] = arrondi(m_v[CSR] + m_v[CR]);
    m_v[CSX] = arrondi(m_v[CSX] + m_v[CX]);
    m_v[CSW] = arrondi(m_v[CSW] + m_v[CW]);
    // Shares are taken from the sums, not from the rows' percentages. With CSV at 1000 and CSR at
    // 1100, CPart is 110 and CDepassement is 10, the latter left unrounded.
    m_v[CPart] = arrondi(quotient(m_v[CSR] * 100, m_v[CSV]));
    m_v[CDepassement] = quotient((m_v[CSR] - m_v[CSV]) * 100, m_v[CSV]);
    m_v[CPartPess] = arrondi(quotient(100 * std::abs(m_v[CSW] - m_v[CSV]), m_v[CSV]));
    if (b) {
        m_v[CSVExe] = arrondi(quotient(m_v[CSV] * 100, b->prevExer));
        m_v[CSRExe] = arrondi(quotient(m_v[CSR] * 100, b->prevExer));
    }
}

vb::Variant EditionBudget::Verbe(const QString& verbe, const QList<vb::Variant>& args)
{
    const QString v = verbe.trimmed().toUpper();
    const QString code = args.isEmpty() ? QString() : core::TexteOuVide(args.at(0));
    // This verb and the next two are answered before the test on m_tempo, as they can do without
    // an open table.
    if (v == QLatin1String("LIGNES")) return vb::Variant(m_table);
    if (v == QLatin1String("LITTEMPO")) {
        litTempo();
        return {};
    }
    if (v == QLatin1String("RAZTEMPO")) {
        RazValeurs();
        return {};
    }
    if (m_tempo.isNothing()) return vb::Variant(0);
    if (v == QLatin1String("SUIVANT")) {
        // The cursor moves even when the answer is no: it then stands on the first row of the next
        // budget, or at the end.
        if (!m_tempo.Eof()) m_tempo.MoveNext();
        if (!m_tempo.Eof() && core::TexteOuVide(m_tempo(QStringLiteral("Code")).Value()) == code)
            return vb::Variant(true);
        return vb::Variant(0);
    }
    if (v == QLatin1String("EXISTELIG")) {
        // Only the first field of the index is given, so this finds the first row whose code is
        // equal or greater. Asked for "B1" in a table that starts at "B2", it returns "B2": the
        // caller has to compare the code it gets.
        m_tempo.Seek(QStringLiteral(">="), vb::Variant(code));
        if (m_tempo.NoMatch()) return vb::Variant(0);
        return m_tempo(QStringLiteral("Code")).Value();
    }
    // Adds up all the periods of the budget, so the filter judges the range as a whole. The three
    // columns exist only in the comparison's table.
    if (v == QLatin1String("OKIMPR")) {
        // The budget's code is a parameter: a code holding a quote prints like any other.
        dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(),
            QStringLiteral(
                "PARAMETERS pCode Text; SELECT Sum(Prevision) AS TotPrev, Sum(Realise) AS TotReal, "
                "Sum(PrevPess) AS TotPrevPess FROM ")
                + m_table + QStringLiteral(" WHERE Code = pCode"));
        q.setParameter(QStringLiteral("pCode"), vb::Variant(code));
        dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
        double t = 0, r = 0, p = 0;
        if (!rs.Eof()) {
            t = core::ValNum(rs(QStringLiteral("TotPrev")).Value());
            r = core::ValNum(rs(QStringLiteral("TotReal")).Value());
            p = core::ValNum(rs(QStringLiteral("TotPrevPess")).Value());
        }
        rs.Close();
        const Budget* b = budget(code);
        const QString comptes = b ? b->comptes.trimmed() : QString();
        // The class is the first character of the accounts. An unknown budget, an empty list or a
        // first character that is no digit gives -1, which FiltreBudget refuses.
        const int classe = comptes.isEmpty() || !comptes.at(0).isDigit() ? -1 : comptes.at(0).digitValue();
        return vb::Variant(FiltreBudget(selection, classe, t, r, p));
    }
    return {};
}

vb::Variant EditionBudget::Valeur(int numero) const
{
    if (numero == VPeriode) return vb::Variant(m_periode);
    // Keeps the index within m_v. The forecasts leave 13 unused and stop at PF, so those numbers
    // answer Empty instead of a stale 0.
    if (numero < 8 || numero > 25) return {};
    if (m_type == Previsions && (numero == 13 || numero > PF)) return {};
    return vb::Variant(m_v[numero]);
}

} // namespace analytic
