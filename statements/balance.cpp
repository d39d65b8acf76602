/*
 * Builds the SQL of the trial balances and keeps the running state their printing needs. The
 * criteria are checked first, then turned into one SELECT or a UNION of two, whose shared period
 * and entry state conditions must stay identical in both parts. While the rows are printed, the
 * verbs feed each account to the root totals and to the collective group test, both of which
 * compare it with the account before. A run therefore has to begin with Debut, and its accounts
 * must be given in order.
 */
#include "statements/balance.h"

#include "accounts/racines.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "platform/jetsql/parser.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

#include <algorithm>

namespace statements {

namespace {

    const QString Format = QStringLiteral("JMA");

    vb::Variant dateDe(const QString& texte)
    {
        // A blank field gives an Empty variant, which the callers read as no bound on that side.
        // Other text may still fail to become a date, hence the IsDate tests in OrdonnePeriode.
        if (core::EstVide(vb::Variant(texte.trimmed()))) return {};
        return core::DateSiecle(vb::Variant(texte.trimmed()));
    }

    QString et(const QString& a, const QString& b)
    {
        // An empty side is dropped together with its AND, so optional conditions can be chained
        // without leaving an operator with nothing beside it.
        if (a.isEmpty()) return b;
        if (b.isEmpty()) return a;
        return a + QStringLiteral(" AND ") + b;
    }

} // namespace

QString CodeBalance(FenetreBalance f)
{
    return f == FenetreBalance::Generale ? QStringLiteral("EDBALG") : QStringLiteral("EDBALGLO");
}

QString TitreBalance(FenetreBalance f, int typeEdition)
{
    if (f == FenetreBalance::Generale)
        return typeEdition == 1 ? QStringLiteral("BALANCE HISTORIQUE") : QStringLiteral("BALANCE GENERALE");
    switch (typeEdition) {
    case 0:
        return QStringLiteral("BALANCE CLIENTS");
    case 1:
        return QStringLiteral("BALANCE FOURNISSEURS");
    case 2:
        return QStringLiteral("BALANCE TIERS");
    default:
        return QStringLiteral("BALANCE GLOBALE");
    }
}

QString CaptionBalance(FenetreBalance f, int typeEdition)
{
    if (f == FenetreBalance::Generale)
        return typeEdition == 1 ? QStringLiteral("Balance Historique") : QStringLiteral("Balance Générale");
    switch (typeEdition) {
    case 0:
        return QStringLiteral("Balance Clients");
    case 1:
        return QStringLiteral("Balance Fournisseurs");
    case 2:
        return QStringLiteral("Balance Tiers");
    default:
        return QStringLiteral("Balance Globale");
    }
}

int AideBalance(FenetreBalance f, int typeEdition)
{
    if (f == FenetreBalance::Generale) return typeEdition == 1 ? 67 : 65;
    switch (typeEdition) {
    case 0:
        return 64;
    case 1:
        return 3;
    case 2:
        return 66;
    default:
        return 68;
    }
}

QString RestrictionClasse(int typeEdition)
{
    switch (typeEdition) {
    case 0:
        return QStringLiteral("PlanCp.Compte Like '41*'");
    case 1:
        return QStringLiteral("PlanCp.Compte Like '40*'");
    case 2:
        // This OR has no parentheses of its own; RequeteBalance adds them, since otherwise an AND
        // placed after it would bind to the '41*' half only.
        return QStringLiteral("PlanCp.Compte Like '40*' OR PlanCp.Compte Like '41*'");
    default:
        return QStringLiteral("PlanCp.Compte Like '*'");
    }
}

QString TableLignes(const CriteresBalance& c)
{
    // Both tests are needed: typeEdition 1 is the historic balance in the Generale window but the
    // suppliers' balance in the Tiers window, which reads the current entries.
    return c.fenetre == FenetreBalance::Generale && c.typeEdition == 1 ? QStringLiteral("HEcritures")
                                                                       : QStringLiteral("Ecritures");
}

QString TableEntetes(const CriteresBalance& c)
{
    return c.fenetre == FenetreBalance::Generale && c.typeEdition == 1 ? QStringLiteral("HEcrEnt") : QStringLiteral("EcrEnt");
}

bool OrdonnePeriode(QString& du, QString& au)
{
    const vb::Variant d = dateDe(du), a = dateDe(au);
    if ((!du.trimmed().isEmpty() && !vb::IsDate(d)) || (!au.trimmed().isEmpty() && !vb::IsDate(a))) return false;
    // The typed texts are exchanged, not the dates: "31/12/24" and "01/01/24" come back as
    // "01/01/24" and "31/12/24". With one side blank there is nothing to compare, and an
    // unreadable date has already returned false with both fields untouched.
    if (!d.isEmpty() && !a.isEmpty() && vb::CDbl(d) > vb::CDbl(a)) std::swap(du, au);
    return true;
}

QList<QPair<QString, QString>> VariablesBalance(const CriteresBalance& c)
{
    QString du = c.du, au = c.au;
    OrdonnePeriode(du, au);
    auto texte = [](const QString& t) {
        const vb::Variant d = dateDe(t);
        // A text that is not a date is printed as typed, so the heading shows what the user
        // entered; a blank bound gives an empty text.
        return vb::IsDate(d) ? vb::Format(d, QStringLiteral("dd/mm/yy")) : t.trimmed();
    };
    return { { QStringLiteral("Date Debut"), texte(du) }, { QStringLiteral("Date Fin"), texte(au) } };
}

QString RequeteBalance(const CriteresBalance& c, const QString& compte, int place)
{
    const bool tiers = c.fenetre == FenetreBalance::Tiers;
    const QString L = TableLignes(c);
    const QString H = TableEntetes(c);
    QString du = c.du, au = c.au;
    OrdonnePeriode(du, au);

    // P: the period, or with a place one account's lines before or after it.
    QString P;
    // Place 2 takes the lines strictly before the start and place 1 those strictly after the end,
    // so a line dated on either bound belongs to the period and is not counted twice.
    if (tiers && place == 2 && !dateDe(du).isEmpty()) {
        P = QStringLiteral(" ") + L + QStringLiteral(".Date < ") + jetsql::sqlDate(vb::CDate(dateDe(du)))
            + QStringLiteral(" AND ") + L + QStringLiteral(".Compte = ") + jetsql::sqlTexte(compte) + QStringLiteral(" ");
    } else if (tiers && place == 1 && !dateDe(au).isEmpty()) {
        P = QStringLiteral(" ") + L + QStringLiteral(".Date > ") + jetsql::sqlDate(vb::CDate(dateDe(au)))
            + QStringLiteral(" AND ") + L + QStringLiteral(".Compte = ") + jetsql::sqlTexte(compte) + QStringLiteral(" ");
    } else {
        core::ChampPeriode d { du, Format }, a { au, Format };
        P = core::FiltreDate(&d, &a, L, QStringLiteral("Date"));
        // No period at all: every line (the caller's fields are filled from the period code).
        if (P.isEmpty()) P = QStringLiteral("(1 = 1)");
    }
    // The carry-forward lines are marked 2; the result voucher's lines (True, -1) are the year's
    // own and stay, as in the ledger and the aged balance.
    const QString R = c.reports ? QString() : L + QStringLiteral(".FlReport <= 0");
    const QString S = entry::FiltreEtat(H, c.validees, c.brouillard, c.simulation);
    editions::CritereSQLOptions options;
    options.longueur = 9;
    const QString A = editions::CritereSQL(c.comptes, QStringLiteral("PlanCp"), QStringLiteral("Compte"), options);
    // The further filter is one condition, kept whole by its parentheses; anything the data
    // engine does not read as one expression (a second statement...) is refused (3075).
    QString F = c.filtre.trimmed();
    if (!F.isEmpty()) {
        jetsql::analyseExpression(F);
        F = QStringLiteral("(") + F + QStringLiteral(")");
    }

    // Carry-forward lines are zeroed inside the sum rather than removed in the WHERE. With lines
    // of 100 (FlReport 0) and 40 (FlReport 2) the sum is 100. An account whose only line is the 40
    // stays among the moved accounts with 0; removed in the WHERE, it would drop out of both
    // parts, since the NOT EXISTS below still finds its line.
    const auto somme = [&R](const QString& colonne) -> QString {
        return QStringLiteral(" Sum(") + (R.isEmpty() ? colonne : QStringLiteral("IIf(") + R + QStringLiteral(", ") + colonne + QStringLiteral(", 0)"))
            + u')';
    };
    const QString D = somme(core::SqlDebitSigne(L));
    const QString C = somme(core::SqlCreditSigne(L));
    QString B;
    // A condition is needed only when exactly one of the two boxes is checked. It compares the
    // sums after the carry-forward rule: 500 against 500 passes as soldé, 500 against 300 as non
    // soldé.
    if (c.soldes && !c.nonSoldes) B = QStringLiteral("(") + D + QStringLiteral(" = ") + C + QStringLiteral(")");
    if (c.nonSoldes && !c.soldes) B = QStringLiteral("(") + D + QStringLiteral(" <> ") + C + QStringLiteral(")");
    // The same states in both parts: the lines of the unchecked states count for neither.
    const QString etats = S.isEmpty() ? QString()
                                      : QStringLiteral(" AND ") + L + QStringLiteral(".Piece IN (SELECT Piece FROM ") + H
            + QStringLiteral(" WHERE ") + S + QStringLiteral(" )");
    const QString K = tiers ? QStringLiteral("(") + RestrictionClasse(c.typeEdition) + QStringLiteral(")") : QString();

    // The moved accounts.
    QString W = P + etats;
    QString having;
    if (tiers) {
        // The further filter goes in the WHERE in both windows, where it may name columns that are
        // not grouped. For Tiers the class and account criteria go in the HAVING instead, which
        // works because they test PlanCp.Compte, a grouped column.
        if (!F.isEmpty()) W += QStringLiteral(" AND ") + F;
        // For Tiers, K always holds a condition, if only Like '*', so this HAVING cannot be left
        // without one.
        having = QStringLiteral(" HAVING ") + et(et(K, A), B);
    } else {
        if (!A.isEmpty()) W += QStringLiteral(" AND ") + A;
        if (!F.isEmpty()) W += QStringLiteral(" AND ") + F;
        if (!B.isEmpty()) having = QStringLiteral(" HAVING ") + B;
    }
    QString fromMouvementes = L + QStringLiteral(" INNER JOIN PlanCp ON ") + L + QStringLiteral(".Compte = PlanCp.Compte ");
    editions::SqlEdition(W + having, fromMouvementes);
    const QString mouvementes = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom, ") + D + QStringLiteral(" As Debit, ") + C
        + QStringLiteral(" As Credit FROM ") + fromMouvementes + QStringLiteral(" WHERE ") + W
        + QStringLiteral(" GROUP BY PlanCp.Compte, PlanCp.Nom ") + having;

    // The accounts without a line of the period in the states chosen: each one's search stops at
    // its first line, instead of counting them all (a read of every line of the chart, each
    // through the account's index, which a large company's file does not hold in memory).
    QString V = QStringLiteral(" NOT EXISTS (SELECT 1 FROM ") + L + QStringLiteral(" WHERE ") + P
        + QStringLiteral(" AND PlanCp.Compte = ") + L + QStringLiteral(".Compte") + etats
        + QStringLiteral(" ) ");
    if (tiers && place != 0) V += QStringLiteral(" AND PlanCp.Compte = ") + jetsql::sqlTexte(compte);
    if (!K.isEmpty()) V += QStringLiteral(" AND ") + K;
    if (!A.isEmpty()) V += QStringLiteral(" AND ") + A;
    if (!F.isEmpty()) V += QStringLiteral(" AND ") + F;
    // An account without lines has 0 and 0 and so is always soldé. When only the non soldé
    // accounts are wanted, this comparison with a made-up code leaves the part without rows while
    // the statement keeps its shape.
    if (c.nonSoldes && !c.soldes) V += QStringLiteral(" AND PlanCp.Compte = 'IMPOSSIBLE' ");
    QString fromNonMouvementes = QStringLiteral(" PlanCp ");
    editions::SqlEdition(V, fromNonMouvementes);
    // The columns must match the moved part in number and order, because the UNION pairs them by
    // position.
    const QString nonMouvementes = QStringLiteral(" SELECT PlanCp.Compte, PlanCp.Nom, 0 as Debit, 0 as Credit FROM ")
        + fromNonMouvementes + QStringLiteral(" WHERE ") + V;

    QString sql;
    if (c.mouvementes && !c.nonMouvementes) sql = mouvementes;
    else if (c.nonMouvementes && !c.mouvementes) sql = nonMouvementes;
    else sql = mouvementes + QStringLiteral(" UNION ") + nonMouvementes;
    // The ORDER BY applies to the whole UNION. Ordering by PlanCp.Compte is what puts the accounts
    // of one root next to each other, as the root totals and the collective verbs expect.
    return sql + QStringLiteral(" ORDER BY ")
        + (c.classement.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("PlanCp.Nom") : QStringLiteral("PlanCp.Compte"));
}

// ---------------------------------------------------------------- root totals

void TotauxRacines::Longueurs(const QList<int>& longueurs)
{
    m_longueurs = longueurs;
    // Sorting and removing doubles turns 3, 1, 3 into 1, 3. Cumule relies on the ascending order
    // to close the longest root first.
    std::sort(m_longueurs.begin(), m_longueurs.end());
    m_longueurs.erase(std::unique(m_longueurs.begin(), m_longueurs.end()), m_longueurs.end());
    Vide();
}

void TotauxRacines::Vide()
{
    // One open total per length, at the same index as its length; the two lists must keep the same
    // size, so this has to run again whenever the lengths change.
    m_ouverts = QList<Total>(m_longueurs.size());
    m_fermes.clear();
}

int TotauxRacines::Cumule(const QString& compte, double debit, double credit)
{
    m_fermes.clear();
    const QString c = compte.trimmed();
    // Longest root first: the detail's root closes before the wider one.
    for (qsizetype i = m_longueurs.size() - 1; i >= 0; --i) {
        Total& t = m_ouverts[i];
        const int n = m_longueurs.at(i);
        const QString racine = c.size() >= n ? c.left(n) : QString();
        // With lengths 1 and 3, account 401000 opens "4" and "401", and 401100 adds to both. Then
        // 411000 closes "401" only and returns 1, and 512000 closes "411" and then "4" and returns
        // 2. An account shorter than the length has an empty root here, so it closes the open
        // total without starting another.
        if (!t.racine.isEmpty() && t.racine != racine) {
            m_fermes << t;
            t = Total();
        }
    }
    // An empty account only closes what is open; its amounts are not added anywhere. It serves to
    // get the last totals at the end of a run.
    if (c.isEmpty()) return int(m_fermes.size());
    for (qsizetype i = 0; i < m_longueurs.size(); ++i) {
        const int n = m_longueurs.at(i);
        if (c.size() < n) continue;
        Total& t = m_ouverts[i];
        t.racine = c.left(n);
        t.debit += debit;
        t.credit += credit;
    }
    return int(m_fermes.size());
}

const TotauxRacines::Total* TotauxRacines::Ferme(int i) const
{
    if (i < 1 || i > m_fermes.size()) return nullptr;
    // The pointer leads into the list of closed totals, so it must not be kept beyond the next
    // Cumule, Longueurs or Vide, which empty that list.
    return &m_fermes.at(i - 1);
}

bool DansCollectif(const QString& compte, const QString& racines)
{
    const QString c = compte.trimmed().toUpper();
    if (c.isEmpty()) return false;
    for (const QString& groupe : accounts::DecoupeRacines(racines)) {
        // The longest root of the group that begins the account decides.
        int position = 1;
        int meilleure = 0;
        bool incluse = false;
        for (;;) {
            bool exclue = false;
            const QString racine = accounts::LitRacine(groupe, position, exclue);
            if (racine.isEmpty()) break;
            // If a group includes 40 and excludes 409, account 409100 matches both, and the longer
            // 409 leaves it out, while 401000 matches only 40 and is in. The order of the roots
            // does not matter, except that between equal ones the first read wins. Each group is
            // judged alone, so an exclusion in one does not undo an inclusion by another.
            if (c.startsWith(racine) && racine.size() > meilleure) {
                meilleure = int(racine.size());
                incluse = !exclue;
            }
        }
        if (incluse) return true;
    }
    return false;
}

// ---------------------------------------------------------------- checks and verbs

std::optional<RefusCritere> ControleBalance(const CriteresBalance& c)
{
    if (!c.mouvementes && !c.nonMouvementes)
        return RefusCritere { QStringLiteral("!#Sélectionnez au moins un compte @mouvementé,non mouvementé ou les deux."), 6 };
    // With neither box checked, RequeteBalance would add no condition and return the same accounts
    // as with both, so the choice is refused beforehand. The same holds for the pair tested above.
    if (!c.soldes && !c.nonSoldes)
        return RefusCritere { QStringLiteral("!#Sélectionnez au moins un compte @soldé,non soldé ou les deux."), 3 };
    return std::nullopt;
}

QString RacinesCollectif(const QString& code)
{
    if (code.trimmed().isEmpty()) return {};
    const vb::Variant r
        = core::ValeurRequete(QStringLiteral("SELECT Racines FROM Collectifs WHERE Code = ") + jetsql::sqlTexte(code.trimmed()));
    // An unknown code and a Null Racines field both end as an empty text, which Verbe takes as no
    // collective group chosen.
    return r.isNull() || r.isEmpty() ? QString() : vb::CStr(r);
}

void VerbesBalance::Debut(const QList<int>& recapitulatifs, const QString& racinesCollectif)
{
    m_racines.Longueurs(recapitulatifs);
    m_racinesCollectif = racinesCollectif;
    // Starting outside the group makes the first account of the collective open it, even if the
    // previous run ended inside one.
    m_dansCollectif = false;
}

vb::Variant VerbesBalance::Verbe(const CriteresBalance& c, const QString& verbe, QList<vb::Variant>& args)
{
    auto texte = [&args](int i) {
        // A missing argument reads as an Empty variant, so a verb called with too few arguments
        // gets an empty text instead of an index error.
        const vb::Variant v = args.value(i);
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    };
    auto nombre = [&args](int i) { return core::ValNum(args.value(i)); };
    const bool generale = c.fenetre == FenetreBalance::Generale;
    if (verbe == QLatin1String("CUMULRACINE")) return vb::Variant(m_racines.Cumule(texte(0), nombre(1), nombre(2)));
    if (verbe == QLatin1String("SETLIBELRACINE")) {
        // A root total closed by the last CUMULRACINE (its number), or a root given as text.
        if (args.value(0).kind() == vb::Kind::String) return vb::Variant(QStringLiteral("Racine ") + texte(0));
        const TotauxRacines::Total* t = m_racines.Ferme(int(nombre(0)));
        return vb::Variant(t ? QStringLiteral("Racine ") + t->racine : QString());
    }
    if (verbe == QLatin1String("CALCUL")) {
        // ("DEBIT" or "CREDIT", the number of a closed root total): its amount.
        const TotauxRacines::Total* t = m_racines.Ferme(int(nombre(1)));
        if (!t) return vb::Variant(0.0);
        // Only the first letter counts, in either case: "CREDIT" or "c" gives the credit, and
        // anything else, even an empty text, gives the debit.
        return vb::Variant(texte(0).trimmed().toUpper().startsWith(u'C') ? t->credit : t->debit);
    }
    const bool dans = !m_racinesCollectif.isEmpty() && DansCollectif(texte(0), m_racinesCollectif);
    if (generale && verbe == QLatin1String("ESTCOLLECTIF")) return vb::Variant(dans);
    // This answer leaves the state as it is, so that IMPRCOLLECTIF can still compare the same
    // account with the previous one.
    if (generale && verbe == QLatin1String("FINCOLLECTIF")) {
        // The group closes before this account (or at the end, given no account).
        return vb::Variant(m_dansCollectif && !dans);
    }
    if (generale && verbe == QLatin1String("IMPRCOLLECTIF")) {
        // The account opens the group: its header is due. Asked for every account, after FINCOLLECTIF.
        const bool ouvre = dans && !m_dansCollectif;
        // Only this verb moves the state during a run. With 40 as the group, 401000 answers true
        // and sets it; at 411000 FINCOLLECTIF answers true, then this clears it. Asked the other
        // way round, the state would already be cleared and the end of the group would be missed.
        m_dansCollectif = dans;
        return vb::Variant(ouvre);
    }
    if (!generale && verbe == QLatin1String("SQLAVANT")) return vb::Variant(RequeteBalance(c, texte(0), 2));
    if (!generale && verbe == QLatin1String("SQLAPRES")) return vb::Variant(RequeteBalance(c, texte(0), 1));
    return {};
}

} // namespace statements
