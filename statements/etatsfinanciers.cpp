/*
 * Computes the amounts of the financial statements from balances per account and keeps a trace of
 * the accounts used. ExecutionEtats::Lance reserves the check table, resets the calculation and
 * calls the print function; while it prints, the script's verbs reach VerbesEtats::Verbe, which
 * passes calculation lines to CalculEtats. There a line is split into signed roots, and each root
 * is summed over the accounts that begin with it, from totals loaded on first use. After a
 * successful print the traced accounts go to VerifCompte. Debut must precede the verbs, because
 * totals and trace belong to one set of criteria.
 */
#include "statements/etatsfinanciers.h"

#include "accounts/racines.h"
#include "company/poste.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "entry/ecritures.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "print/impression.h"
#include "statements/requetes.h"

#include <algorithm>
#include <cmath>

namespace statements {

namespace {

    const QList<VarianteEtat>& variantes()
    {
        // The list is built once and lives until the program ends, so VarianteEtats can hand out
        // references into it. Its first entry doubles as the answer for an unknown edition type,
        // so the order matters.
        static const QList<VarianteEtat> v = {
            { 1, QStringLiteral("BILAN"), QStringLiteral("Edition du Bilan"), 85, QStringLiteral("Bilan"), true },
            { 2, QStringLiteral("RESCOMPT"), QStringLiteral("Edition du Compte de Résultat"), 84,
                QStringLiteral("Compte de résultat"), true },
            { 3, QStringLiteral("RESANA"), QStringLiteral("Edition du Compte de Résultat analytique"), 6217,
                QStringLiteral("Compte de résultat analytique"), false },
            { 4, QStringLiteral("SIG"), QStringLiteral("Edition des Soldes Intermédiaires de Gestion"), 87,
                QStringLiteral("Solde intermédiaire de gestion"), true },
            { 5, QStringLiteral("CAF"), QStringLiteral("Edition de la Capacité d'Autofinancement"), 6258,
                QStringLiteral("Capacité d'autofinancement"), true },
            { 6, QStringLiteral("RATIO"), QStringLiteral("Edition des Ratios Financiers"), 89,
                QStringLiteral("Ratio de gestion"), true },
            { 7, QStringLiteral("ANNEXE"), QStringLiteral("Edition des états annexes du Bilan"), 86,
                QStringLiteral("Etats annexes du bilan"), true },
        };
        return v;
    }

    // Lets lower_bound compare a total with a bare root. It is valid only on a list sorted by
    // account with this same QString comparison.
    bool avant(const TotalCompte& t, const QString& racine) { return t.compte < racine; }

    // The dates of a pair of month fields; false when either is not a month.
    bool bornes(const QString& du, const QString& au, vb::DateVB& debut, vb::DateVB& fin)
    {
        const vb::Variant d = PremierJourMois(du), f = DernierJourMois(au);
        if (!vb::IsDate(d) || !vb::IsDate(f)) return false;
        debut = vb::CDate(d);
        fin = vb::CDate(f);
        // Reversed months are recomputed, not swapped. For "06/24" and "03/24" the first reading
        // gives 1 June and 31 March; swapping these would cover 31 March to 1 June, while
        // recomputing gives 1 March to 30 June.
        if (fin < debut) {
            const vb::Variant d2 = PremierJourMois(au), f2 = DernierJourMois(du);
            debut = vb::CDate(d2);
            fin = vb::CDate(f2);
        }
        return true;
    }

    QString texteChamp(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

} // namespace

const VarianteEtat& VarianteEtats(int typeEdition)
{
    for (const VarianteEtat& v : variantes())
        if (v.typeEdition == typeEdition) return v;
    return variantes().front();
}

// ---------------------------------------------------------------- calculation lines

QString LigneCoupee(const QString& texte)
{
    const qsizetype virgule = texte.indexOf(u',');
    return virgule < 0 ? texte : texte.left(virgule) + QStringLiteral(",...");
}

// Splits a line into signed roots. "401D-41C+7" gives 401 added with flag 1, 41 subtracted with
// flag -1 and 7 added with flag 0. Blanks around a root are trimmed and letters become capitals,
// to match the upper-case accounts of the totals.
LigneCalcul AnalyseLigneCalcul(const QString& texte)
{
    LigneCalcul l;
    QString t = texte;
    const qsizetype virgule = t.indexOf(u',');
    if (virgule >= 0) {
        // What follows the first comma is ignored; the flag lets the verb warn the user about it.
        l.tropDArguments = true;
        t = t.left(virgule);
    }
    int signe = 1;
    QString courant;
    auto ferme = [&] {
        QString r = courant.trimmed().toUpper();
        courant.clear();
        // An empty piece adds no term, so a leading sign does no harm, and of two signs in a row
        // the last one counts: "70+-71" subtracts 71.
        if (r.isEmpty()) return;
        TermeCalcul terme;
        terme.signe = signe;
        // The length test keeps a lone "D" or "C" as a root instead of reducing it to an empty
        // one.
        if (r.size() > 1 && (r.endsWith(u'D') || r.endsWith(u'C'))) {
            terme.flagDebitCredit = r.endsWith(u'D') ? 1 : -1;
            r.chop(1);
            r = r.trimmed();
        }
        terme.racine = r;
        l.termes << terme;
    };
    for (const QChar ch : t) {
        if (ch == u'+' || ch == u'-') {
            // The pending root is closed before signe changes, since it belongs to the sign read
            // ahead of it.
            ferme();
            signe = ch == u'+' ? 1 : -1;
        } else if (ch != u'"') {
            courant += ch;
        }
    }
    // The last root has no sign after it to close it.
    ferme();
    return l;
}

// ---------------------------------------------------------------- periods

vb::Variant PremierJourMois(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return {};
    // One slash means month and year: "03/24" is read as "01/03/24". A full date such as
    // "15/03/24" is accepted too and is brought back to the first of its month.
    const vb::Variant d = core::DateSiecle(vb::Variant(t.count(u'/') == 1 ? QStringLiteral("01/") + t : t));
    if (!vb::IsDate(d)) return {};
    return vb::Variant(vb::DateSerial(vb::Year(d), vb::Month(d), 1));
}

vb::Variant DernierJourMois(const QString& texte)
{
    const vb::Variant d = PremierJourMois(texte);
    if (!vb::IsDate(d)) return {};
    // Day 0 of the following month is the last day of this one. In December the month becomes 13,
    // which DateSerial carries into January of the next year, and day 0 gives 31 December.
    return vb::Variant(vb::DateSerial(vb::Year(d), vb::Month(d) + 1, 0));
}

void PeriodeReferenceAuto(const vb::Variant& debutN, const vb::Variant& finN, const vb::Variant& premierMois,
    const vb::Variant& dernierMois, vb::Variant& debut, vb::Variant& fin)
{
    // Derives a reference period by going back the length of year N. With N from 1 January to 31
    // December 2023 the length is 364 days; for January to March 2023 the start falls on 2 January
    // 2022, is brought to 1 January 2022, and two months between first and last give an end of 31
    // March 2022.
    const long long duree = vb::DateDiff(QStringLiteral("d"), debutN, finN);
    const vb::DateVB premier = vb::DateSerial(vb::Year(premierMois), vb::Month(premierMois), 1);
    const vb::DateVB recule = vb::DateAdd(QStringLiteral("d"), -double(duree), vb::Variant(premier));
    const vb::DateVB d = vb::DateSerial(vb::Year(vb::Variant(recule)), vb::Month(vb::Variant(recule)), 1);
    const long long mois = vb::DateDiff(QStringLiteral("m"), vb::Variant(premier),
        vb::Variant(vb::DateSerial(vb::Year(dernierMois), vb::Month(dernierMois), 1)));
    vb::DateVB f = vb::DateAdd(QStringLiteral("d"), -1, vb::Variant(vb::DateAdd(QStringLiteral("m"), double(mois + 1), vb::Variant(d))));
    // Keeps the reference from running into the period itself. With the same year N and a period
    // from January 2023 to March 2024, the end would be 31 March 2023; it becomes 1 December 2022,
    // a day in the month before the period.
    if (f >= premier) f = vb::DateAdd(QStringLiteral("m"), -1, vb::Variant(premier));
    debut = vb::Variant(d);
    fin = vb::Variant(f);
}

bool ControlePeriodeReference(PeriodesEtat& p)
{
    // A reference with one month missing counts as no reference: both fields are emptied and the
    // check passes.
    if (p.refDu.trimmed().isEmpty() || p.refAu.trimmed().isEmpty()) {
        p.refDu.clear();
        p.refAu.clear();
        return true;
    }
    // Swaps the typed texts rather than dates, and only when both can be read, so an unreadable
    // entry stays where the user put it.
    auto ordonne = [](QString& a, QString& b) {
        const vb::Variant da = PremierJourMois(a), db = PremierJourMois(b);
        if (vb::IsDate(da) && vb::IsDate(db) && vb::CDate(db) < vb::CDate(da)) std::swap(a, b);
    };
    ordonne(p.refDu, p.refAu);
    ordonne(p.du, p.au);
    const vb::Variant debut = PremierJourMois(p.du), finRef = PremierJourMois(p.refAu);
    if (!vb::IsDate(debut) || !vb::IsDate(finRef)) return true;
    // Both dates are firsts of months, so a shared month counts as an overlap. With a period
    // starting "01/24" and a reference ending "03/24", the reference end is rewritten to "12/23"
    // and the answer is false, telling the caller that the field has changed.
    if (vb::CDate(debut) > vb::CDate(finRef)) return true;
    const vb::DateVB veille = vb::DateAdd(QStringLiteral("m"), -1, debut);
    p.refAu = vb::Format(vb::Variant(veille), QStringLiteral("mm/yy"));
    return false;
}

// ---------------------------------------------------------------- collective accounts

QList<Collectif> ChargeCollectifs()
{
    // The order by Code matters to RacineCollectif, where a later matching collective replaces an
    // earlier one.
    QList<Collectif> l;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Code, Racines FROM Collectifs ORDER BY Code"), dao::dbOpenSnapshot, dao::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        l << Collectif { texteChamp(rs(QStringLiteral("Code")).Value()), texteChamp(rs(QStringLiteral("Racines")).Value()) };
    rs.Close();
    return l;
}

QString RacineCollectif(const QList<Collectif>& collectifs, const QString& compte)
{
    // An account that no root matches comes back as it was given.
    QString resultat = compte;
    const QString c = compte.trimmed().toUpper();
    for (const Collectif& col : collectifs) {
        QString racine;
        int signe = 1;
        // Each matching root overrides the result so far. With the roots "40-409", account 4011
        // matches 40 and yields "40-409"; account 4091 matches 40 as well, then 409 with a minus,
        // which puts the account itself back.
        auto essaie = [&] {
            const QString r = racine.trimmed().toUpper().left(9);
            racine.clear();
            if (r.isEmpty() || !c.startsWith(r)) return;
            resultat = signe > 0 ? col.racines : compte;
        };
        for (const QChar ch : col.racines) {
            if (ch == u'+' || ch == u'-') {
                // As in AnalyseLigneCalcul, the root is tried with its own sign before the new
                // sign is stored.
                essaie();
                signe = ch == u'+' ? 1 : -1;
            } else {
                racine += ch;
            }
        }
        essaie();
    }
    return resultat;
}

// ---------------------------------------------------------------- queries

namespace {

    // The conditions of one table pair over [debut, fin].
    QString conditionsLignes(const CriteresEtats& c, const QString& L, const QString& H, vb::DateVB debut, vb::DateVB fin)
    {
        // The period and the states are tested on the entry header in H, not on the line in L: a
        // line counts when its Piece belongs to a header dated within the bounds.
        QString etats = entry::FiltreEtat(H, c.validees, c.brouillard, c.simulation);
        QString piece = L + QStringLiteral(".Piece IN (SELECT ") + H + QStringLiteral(".Piece FROM ") + H
            + QStringLiteral(" WHERE (") + H + QStringLiteral(".Date BETWEEN ") + jetsql::sqlDate(debut)
            + QStringLiteral(" AND ") + jetsql::sqlDate(fin) + QStringLiteral(")")
            + (etats.isEmpty() ? QString() : QStringLiteral(" AND ") + etats) + QStringLiteral(")");
        QStringList conditions { piece, L + QStringLiteral(".FlReport <> -1") };
        if (std::optional<QString> f = ConditionFiltre(c.filtre, nullptr); f && !f->isEmpty()) conditions << *f;
        return Conjonction(conditions);
    }

    struct Partie
    {
        QString L, H;
        vb::DateVB debut, fin;
    };
    // The parts of a period: the history before fiscal year N, the current tables from it.
    QList<Partie> parties(const CriteresEtats& c, bool reference)
    {
        vb::DateVB debut, fin;
        // Unreadable months give no part at all, which the query builders turn into an empty text.
        if (!bornes(reference ? c.refDu : c.du, reference ? c.refAu : c.au, debut, fin)) return {};
        const vb::Variant n = core::dossier().DateDebutN;
        if (!vb::IsDate(n)) return { { QStringLiteral("Ecritures"), QStringLiteral("EcrEnt"), debut, fin } };
        const vb::DateVB debutN = vb::CDate(n);
        QList<Partie> l;
        // Splits the period at the start of year N so that no day is read from both tables. With N
        // starting on 1 January 2024, November 2023 to February 2024 becomes 1 November to 31
        // December in the history and 1 January to 29 February in the current tables. A period on
        // one side of that date gives a single part.
        if (debut < debutN)
            l << Partie { QStringLiteral("HEcritures"), QStringLiteral("HEcrEnt"), debut, std::min(fin, vb::DateAdd(QStringLiteral("d"), -1, n)) };
        if (fin >= debutN) l << Partie { QStringLiteral("Ecritures"), QStringLiteral("EcrEnt"), std::max(debut, debutN), fin };
        return l;
    }

} // namespace

QString RequeteTotaux(const CriteresEtats& c, bool reference)
{
    QStringList selects;
    for (const Partie& p : parties(c, reference)) {
        const QString& L = p.L;
        QString from = L;
        // Totals are grouped inside each part, so an account active on both sides of the year
        // boundary comes out twice; chargeTotaux adds the two rows together.
        const QString where = conditionsLignes(c, L, p.H, p.debut, p.fin);
        editions::SqlEdition(where, from);
        selects << QStringLiteral("SELECT ") + L + QStringLiteral(".Compte, Sum(") + core::SqlDebitSigne(L)
                + QStringLiteral(") as Debit, Sum(") + core::SqlCreditSigne(L) + QStringLiteral(") as Credit FROM ") + from + QStringLiteral(" WHERE ") + where
                + QStringLiteral(" GROUP BY ") + L + QStringLiteral(".Compte");
    }
    if (selects.isEmpty()) return {};
    // UNION ALL: two parts with the same totals for one account must both count.
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1;");
}

QString RequeteEcrituresCompte(const CriteresEtats& c, const QString& compte, bool passif, bool reference)
{
    QStringList selects;
    for (const Partie& p : parties(c, reference)) {
        const QString& L = p.L;
        QString from = L;
        // The account is matched exactly here, not as a root.
        const QString where = conditionsLignes(c, L, p.H, p.debut, p.fin) + QStringLiteral(" AND ") + L
            + QStringLiteral(".Compte = ") + jetsql::sqlTexte(compte.trimmed());
        editions::SqlEdition(where, from);
        selects << QStringLiteral("SELECT ") + L + QStringLiteral(".Reference, ") + L + QStringLiteral(".Journal, ") + L
                + QStringLiteral(".Date, ") + L + QStringLiteral(".CarLett, ") + L + QStringLiteral(".Compte, ") + L
                + QStringLiteral(".LibManu, ") + (passif ? QStringLiteral("-1 * ") : QString())
                + core::SqlMontantSigne(L) + QStringLiteral(" as MontantN, ") + L + QStringLiteral(".Numero FROM ") + from + QStringLiteral(" WHERE ")
                + where;
    }
    if (selects.isEmpty()) return {};
    // Positions are used because the parts name different tables: 3 is the date, 2 the journal and
    // 7 the signed amount.
    return selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3, 2, 7;");
}

QString TableTempoAnaBil()
{
    // The name ends with the letter of the poste, so postes with different letters do not write to
    // the same table.
    return QStringLiteral("TempoAnaBil") + company::LettrePoste();
}

QString RequeteAnalytique(const CriteresEtats& c, const QString& table)
{
    // One builder serves two uses: without a table name the text is a plain selection to open as a
    // recordset, with one it becomes a SELECT INTO that must be executed.
    vb::DateVB debut, fin;
    if (!bornes(c.du, c.au, debut, fin)) return {};
    QStringList conditions;
    conditions << QStringLiteral("(EcrAna.Date BETWEEN ") + jetsql::sqlDate(debut) + QStringLiteral(" AND ")
            + jetsql::sqlDate(fin) + QStringLiteral(")");
    editions::CritereSQLOptions o;
    // The options record is reused, so its length is set again before each field: 8 for the codes,
    // 20 for the families, as LongueurElement gives for LPOSTANA and LFAMANA.
    o.longueur = 8;
    conditions << editions::CritereSQL(c.postes, QStringLiteral("EcrAna"), QStringLiteral("Code"), o);
    o.longueur = 20;
    const QString familles = editions::CritereSQL(c.familles, QStringLiteral("PosteAna"), QStringLiteral("CodeFam"), o);
    // A subquery is used instead of a join, so the family condition cannot multiply the analytic
    // lines.
    if (!familles.isEmpty())
        conditions << QStringLiteral("EcrAna.Code IN (SELECT PosteAna.Code FROM PosteAna WHERE ") + familles + QStringLiteral(")");
    // With the three states ticked the test is dropped altogether; an analytic line then needs no
    // matching entry to be kept.
    if (!(c.validees && c.brouillard && c.simulation)) {
        QString etats = QStringLiteral("(EcrAna.NumEcr IN (SELECT Ecritures.Numero FROM Ecritures WHERE EcrAna.NumEcr = "
                                       "Ecritures.Numero AND Ecritures.Piece IN (SELECT EcrEnt.Piece FROM EcrEnt WHERE "
                                       "EcrEnt.Piece = Ecritures.Piece AND ")
            + entry::FiltreEtat(QStringLiteral("EcrEnt"), c.validees, c.brouillard, c.simulation) + QStringLiteral("))");
        const vb::Variant n = core::dossier().DateDebutN;
        // An analytic line of an earlier year carries its history entry's number negated.
        if (vb::IsDate(n) && debut < vb::CDate(n))
            etats += QStringLiteral(" OR -EcrAna.NumEcr IN (SELECT HEcritures.Numero FROM HEcritures WHERE -EcrAna.NumEcr = "
                                    "HEcritures.Numero AND HEcritures.Piece IN (SELECT HEcrEnt.Piece FROM HEcrEnt WHERE "
                                    "HEcrEnt.Piece = HEcritures.Piece AND ")
                + entry::FiltreEtat(QStringLiteral("HEcrEnt"), c.validees, c.brouillard, c.simulation) + QStringLiteral("))");
        // Closes the parenthesis opened at the start of etats, keeping the OR on the history
        // inside this one condition; without it the OR would weigh against the other conditions.
        conditions << etats + QStringLiteral(")");
    }
    if (std::optional<QString> f = ConditionFiltre(c.filtre, nullptr); f && !f->isEmpty()) conditions << *f;
    const QString where = Conjonction(conditions);
    QString from = QStringLiteral("EcrAna");
    editions::SqlEdition(where, from);
    // arg is applied to this first piece alone, before the rest is joined, so a "%1" in a
    // criterion is left untouched.
    return QStringLiteral("SELECT EcrAna.*, %1 AS Debit, %2 AS Credit")
               .arg(core::SqlDebitSigne(QStringLiteral("EcrAna")), core::SqlCreditSigne(QStringLiteral("EcrAna")))
        + (table.isEmpty() ? QString() : QStringLiteral(" INTO ") + table) + QStringLiteral(" FROM ") + from
        + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY EcrAna.Compte;");
}

// ---------------------------------------------------------------- the calculation

void CalculEtats::Debut(const CriteresEtats& c)
{
    // Nothing is read from the database here; the two load flags make the first calculation do it.
    // The trace and its index are cleared together, since the index holds positions in the trace.
    m_criteres = c;
    m_charges = false;
    m_chargeAna = false;
    m_periode.clear();
    m_reference.clear();
    m_ana.clear();
    m_verif.clear();
    m_indexVerif.clear();
    m_ordre = 0;
    m_averti = false;
    m_nombreLignes = 0;
    m_lignesCalculees = 0;
}

void CalculEtats::DonneTotaux(QList<TotalCompte> periode, QList<TotalCompte> reference)
{
    // Supplies totals in place of the queries. Both lists must be sorted by account, in capitals
    // and without duplicates, as the searches rely on it. Call it after Debut, which would empty
    // them.
    m_periode = std::move(periode);
    m_reference = std::move(reference);
    m_charges = true;
}

void CalculEtats::chargeTotaux()
{
    if (m_charges) return;
    // Set before reading, so the queries are run at most once per Debut.
    m_charges = true;
    auto lis = [this](bool reference, QList<TotalCompte>& l) {
        l.clear();
        const QString sql = RequeteTotaux(m_criteres, reference);
        if (sql.isEmpty()) return;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
        // The field objects are taken once and follow the current record, which spares a search by
        // name on each row.
        dao::Field fc = rs(QStringLiteral("Compte")), fd = rs(QStringLiteral("Debit")), fcr = rs(QStringLiteral("Credit"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString compte = texteChamp(fc.Value()).trimmed().toUpper();
            const double d = core::ValNum(fd.Value()), cr = core::ValNum(fcr.Value());
            // The parts of a straddling period give an account twice, in order.
            if (!l.isEmpty() && l.last().compte == compte) {
                l.last().debit += d;
                l.last().credit += cr;
            } else {
                l << TotalCompte { compte, d, cr };
            }
        }
        rs.Close();
        // The database may order text differently from QString, whose comparison the binary
        // searches use. Without this sort a root could miss accounts that exist.
        std::sort(l.begin(), l.end(), [](const TotalCompte& a, const TotalCompte& b) { return a.compte < b.compte; });
        // Merges what the sort brought together (an account in both parts).
        QList<TotalCompte> fusion;
        fusion.reserve(l.size());
        for (const TotalCompte& t : l) {
            if (!fusion.isEmpty() && fusion.last().compte == t.compte) {
                fusion.last().debit += t.debit;
                fusion.last().credit += t.credit;
            } else {
                fusion << t;
            }
        }
        l = std::move(fusion);
    };
    lis(false, m_periode);
    lis(true, m_reference);
}

const QList<TotalCompte>& CalculEtats::totaux(bool reference)
{
    chargeTotaux();
    return reference ? m_reference : m_periode;
}

double CalculEtats::SommeIsa(const TermeCalcul& t, bool passif, bool reference, bool cumule)
{
    // Balances are tested account by account, not on their sum. With 4111 at 300 and 4112 at -50,
    // the root 411 gives 250, its D form 300 and its C form -50. An account at zero is left out of
    // both forms.
    const QList<TotalCompte>& l = totaux(reference);
    double somme = 0;
    QStringList pris;
    // In a sorted list the accounts sharing a root stand side by side, so the search lands on the
    // first and the loop stops at the first that differs.
    for (auto it = std::lower_bound(l.begin(), l.end(), t.racine, avant); it != l.end() && it->compte.startsWith(t.racine); ++it) {
        const double solde = it->solde();
        if (t.flagDebitCredit == 1 && !(solde > 0)) continue;
        if (t.flagDebitCredit == -1 && !(solde < 0)) continue;
        somme += solde;
        if (cumule) pris << it->compte;
    }
    // Called even when no account was kept, so that Cumul can trace the root itself.
    if (cumule) Cumul(t.racine, pris, t.flagDebitCredit, passif);
    return somme;
}

double CalculEtats::Calcul(const QString& ligne, bool passif, bool reference)
{
    const LigneCalcul l = AnalyseLigneCalcul(ligne);
    // Only the statement's own period advances the count and feeds the trace. The same line asked
    // again for the reference period would otherwise count twice in the progress and in the check
    // table.
    if (!reference) ++m_lignesCalculees;
    double total = 0;
    for (const TermeCalcul& t : l.termes) {
        if (!reference) core::AfficheStatut(StatutPreparation + QStringLiteral(" Traitement de la racine ") + t.racine);
        total += t.signe * SommeIsa(t, passif, reference, !reference);
    }
    // Cents kept exact whatever the number of accounts summed.
    total = std::round(total * 100) / 100;
    // Balances are positive on the debit side, so a liabilities line is reversed to print its
    // usual credit balance as a positive amount: a sum of -5000 comes out as 5000.
    return passif ? -total : total;
}

void CalculEtats::chargeAnalytique()
{
    if (m_chargeAna) return;
    // As with the totals, one load per Debut, made when the first analytic line asks for it.
    m_chargeAna = true;
    m_ana.clear();
    const QString sql = RequeteAnalytique(m_criteres);
    if (sql.isEmpty()) return;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        m_ana << LigneAna { texteChamp(rs(QStringLiteral("Compte")).Value()).trimmed().toUpper(),
            core::MontantSigne(rs).toDouble() };
    rs.Close();
    // The rows are not grouped, so an account can fill several neighbouring ones; the sort puts
    // them in the order the search in SommeAna needs.
    std::stable_sort(m_ana.begin(), m_ana.end(), [](const LigneAna& a, const LigneAna& b) { return a.compte < b.compte; });
}

double CalculEtats::SommeAna(const QString& racine)
{
    chargeAnalytique();
    const QString r = racine.trimmed().toUpper();
    auto it = std::lower_bound(
        m_ana.cbegin(), m_ana.cend(), r, [](const LigneAna& a, const QString& x) { return a.compte < x; });
    double somme = 0;
    QStringList pris;
    for (; it != m_ana.cend() && it->compte.startsWith(r); ++it) {
        somme += it->montant;
        // Equal accounts are adjacent after the sort, so comparing with the last one taken is
        // enough to note each account once.
        if (pris.isEmpty() || pris.last() != it->compte) pris << it->compte;
    }
    // Products shown positive.
    if (r.startsWith(u'7')) somme = -somme;
    // Traced without a debit or credit flag and never as liabilities; the analytic statement has
    // no such side.
    Cumul(r, pris, 0, false);
    return somme;
}

double CalculEtats::CalculAna(const QString& ligne)
{
    const LigneCalcul l = AnalyseLigneCalcul(ligne);
    // Analytic lines have no reference period here, so each one counts towards the progress.
    ++m_lignesCalculees;
    double total = 0;
    for (const TermeCalcul& t : l.termes)
        total += t.signe * SommeAna(t.racine);
    return std::round(total * 100) / 100;
}

QStringList CalculEtats::ComptesLigne(const QString& ligne, bool reference)
{
    QStringList comptes;
    const QList<TotalCompte>& l = totaux(reference);
    // Applies the same root and flag tests as SommeIsa, without tracing anything. The two must
    // change together, or the detail of a line would no longer add up to its amount.
    for (const TermeCalcul& t : AnalyseLigneCalcul(ligne).termes) {
        for (auto it = std::lower_bound(l.begin(), l.end(), t.racine, avant); it != l.end() && it->compte.startsWith(t.racine); ++it) {
            const double solde = it->solde();
            if (t.flagDebitCredit == 1 && !(solde > 0)) continue;
            if (t.flagDebitCredit == -1 && !(solde < 0)) continue;
            // Two roots of one line can reach the same account: "41+411" lists 4111 once.
            if (!comptes.contains(it->compte)) comptes << it->compte;
        }
    }
    return comptes;
}

void CalculEtats::Cumul(const QString& racine, const QStringList& comptes, int flagDebitCredit, bool passif)
{
    // A root that found nothing still counts: its own row tells the check it was asked.
    const QStringList cles = comptes.isEmpty() ? QStringList { racine } : comptes;
    for (const QString& compte : cles) {
        // The index stores positions and not pointers, because the list may move its rows when it
        // grows.
        auto it = m_indexVerif.constFind(compte);
        if (it == m_indexVerif.constEnd()) {
            LigneVerif v;
            v.compte = compte;
            v.ordreImpression = ++m_ordre;
            // The size is taken before the append, so it is the position the new row is about to
            // occupy.
            it = m_indexVerif.insert(compte, m_verif.size());
            m_verif << v;
        }
        LigneVerif& v = m_verif[*it];
        // Counts the uses of the account: one taken by two lines ends at 2, which shows a double
        // use. The debit or credit flag is that of the latest use, whereas the liabilities mark,
        // once set, stays.
        ++v.nombre;
        v.flagDebitCredit = flagDebitCredit;
        if (passif) v.passif = true;
    }
}

void CalculEtats::AddEnteteVerif(const QString& libelle)
{
    // Heading rows take their number from the same counter as the accounts, which places them
    // between the accounts traced before and after. They are not indexed, so Cumul never adds to
    // one.
    LigneVerif v;
    v.compte = BorneDebutVerif;
    v.libelle = libelle.left(50);
    v.ordre = 0;
    v.ordreImpression = ++m_ordre;
    m_verif << v;
}

bool CalculEtats::AvertitTropDArguments()
{
    // Answers true once per Debut, so a model with many such lines shows a single warning.
    if (m_averti) return false;
    m_averti = true;
    return true;
}

bool CalculEtats::passifCompte(const QString& compte) const
{
    // Depends on the trace: an account not yet used by a line calculated as liabilities answers
    // false.
    const auto it = m_indexVerif.constFind(compte.trimmed().toUpper());
    return it != m_indexVerif.constEnd() && m_verif.at(*it).passif;
}

double CalculEtats::resultat(bool reference)
{
    TermeCalcul produits, charges;
    produits.racine = QStringLiteral("7");
    charges.racine = QStringLiteral("6");
    // Income normally has a negative balance and expenses a positive one, hence the reversal:
    // -1000 and 800 give a profit of 200. Passing false for the trace keeps accounts of classes 6
    // and 7 from being counted as used by the statement.
    const double r = -(SommeIsa(produits, false, reference, false) + SommeIsa(charges, false, reference, false));
    return std::round(r * 100) / 100;
}

QList<LigneVerif> CalculEtats::LignesVerif() const
{
    // The totals load on first use, even from this const method. The rows themselves are completed
    // in a copy, so the trace keeps no amounts.
    auto* moi = const_cast<CalculEtats*>(this);
    QList<LigneVerif> l = m_verif;
    auto solde = [moi](const QString& compte, bool reference) {
        const QList<TotalCompte>& t = moi->totaux(reference);
        const auto it = std::lower_bound(t.begin(), t.end(), compte, avant);
        // The account must match exactly. A row that traces a root without accounts therefore gets
        // 0.
        return it != t.end() && it->compte == compte ? it->solde() : 0.0;
    };
    for (LigneVerif& v : l) {
        // Leaves the headings, written with ordre 0, without amounts.
        if (v.ordre != 1) continue;
        const double signe = v.passif ? -1 : 1;
        v.montant = signe * solde(v.compte, false);
        v.montantN = signe * solde(v.compte, true);
    }
    // Counts on from the trace in a local copy, so calling this method again gives the same
    // numbers.
    int ordre = m_ordre;
    LigneVerif r;
    r.compte = CompteResultat;
    r.libelle = LibelleResultat;
    r.ordre = 2;
    r.ordreImpression = ++ordre;
    r.montant = moi->resultat(false);
    r.montantN = moi->resultat(true);
    r.passif = true;
    l << r;
    LigneVerif fin;
    fin.compte = BorneFinVerif;
    fin.ordre = 3;
    fin.ordreImpression = ++ordre;
    l << fin;
    return l;
}

// ---------------------------------------------------------------- the check table

void AjoutePassifVerifCompte()
{
    core::AjouteChamp(core::base().DbDossier, QStringLiteral("VerifCompte"), QStringLiteral("Passif"), dao::dbBoolean, 1,
        QStringLiteral("Passif"), QStringLiteral("{OUI/NON}"));
}

void EcritVerifCompte(const QList<LigneVerif>& lignes)
{
    dao::Database& db = core::base().DbDossier;
    // Done before the transaction starts, because the column must exist when the rows below fill
    // it.
    AjoutePassifVerifCompte();
    company::TransactionPoste transaction;
    // Without a transaction the earlier content of the table is left as it is.
    if (!transaction.debutee()) return;
    db.Execute(QStringLiteral("DELETE * FROM VerifCompte"), dao::dbFailOnError);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("VerifCompte"), dao::dbOpenTable);
    for (const LigneVerif& v : lignes) {
        rs.AddNew();
        rs(QStringLiteral("Compte")) = vb::Variant(v.compte);
        rs(QStringLiteral("Libelle")) = vb::Variant(v.libelle);
        rs(QStringLiteral("Nombre")) = vb::Variant(v.nombre);
        rs(QStringLiteral("FlagDebitCredit")) = vb::Variant(v.flagDebitCredit);
        rs(QStringLiteral("OrdreImpression")) = vb::Variant(v.ordreImpression);
        rs(QStringLiteral("Ordre")) = vb::Variant(v.ordre);
        rs(QStringLiteral("Montant")) = vb::Variant(v.montant);
        rs(QStringLiteral("MontantN")) = vb::Variant(v.montantN);
        rs(QStringLiteral("Passif")) = vb::Variant(v.passif);
        rs.Update();
    }
    rs.Close();
    // Reached only when the deletion and the insertions have gone through, which makes them take
    // effect together.
    transaction.valide();
}

bool ReserveVerifCompte()
{
    // The check table is shared between postes, so one run holds it at a time. A successful
    // reservation must be matched by LibereVerifCompte.
    return company::AttendFinTache(TacheVerifCompte, TacheVerifCompte,
        QStringLiteral("Une édition des états financiers est en cours sur un autre poste. Veuillez patienter."));
}

void LibereVerifCompte()
{
    company::registre().EnleveTache(TacheVerifCompte);
}

// ---------------------------------------------------------------- verbs

void VerbesEtats::Debut(const CriteresEtats& c)
{
    m_calcul.Debut(c);
    // Until "INITCOLLECTIF" loads the list again, "ERREURCOLLECTIF" gives accounts back unchanged.
    m_collectifs.clear();
}

vb::Variant VerbesEtats::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    // Missing arguments read as empty text, which makes assets and the statement's period the
    // defaults for passif and reference.
    auto texte = [&args](int i) { return texteChamp(args.value(i)); };
    auto passif = [&](int i) { return texte(i).trimmed().toUpper() == QLatin1String("P"); };
    auto reference = [&](int i) { return texte(i).trimmed().toUpper().startsWith(u'R'); };
    auto avertit = [&](const QString& ligne) {
        // The order of the tests matters: the single warning must not be used up by a line that
        // has no comma.
        if (AnalyseLigneCalcul(ligne).tropDArguments && m_calcul.AvertitTropDArguments())
            core::MsgBoite(MessageTropDArguments + u'@' + LigneCoupee(ligne), TitreAttention);
    };
    if (verbe == QLatin1String("CALCUL")) {
        // (line[, "A" or "P"[, "N" or "R"]]): the line's amount in the statement or the reference period.
        const QString ligne = texte(0);
        avertit(ligne);
        const vb::Variant v(m_calcul.Calcul(ligne, passif(1), reference(2)));
        // The count has already been raised by Calcul, so the progress shows this line as done; a
        // reference calculation did not raise it and is not reported.
        if (!reference(2)) avance(ligne);
        return v;
    }
    if (verbe == QLatin1String("CALCULANA")) {
        const QString ligne = texte(0);
        avertit(ligne);
        const vb::Variant v(m_calcul.CalculAna(ligne));
        avance(ligne);
        return v;
    }
    if (verbe == QLatin1String("NBRCALCUL")) {
        // (n): the number of lines the model will compute; () answers the lines computed so far.
        if (!args.isEmpty()) {
            m_calcul.nombreLignes(int(core::ValNum(args.value(0))));
            if (m_suivi) m_suivi->Debut(m_calcul.nombreLignes());
        }
        return vb::Variant(args.isEmpty() ? m_calcul.lignesCalculees() : m_calcul.nombreLignes());
    }
    if (verbe == QLatin1String("FINPROGRESS")) {
        core::AfficheStatut(QString());
        if (m_suivi) m_suivi->Fin();
        return vb::Variant(true);
    }
    if (verbe == QLatin1String("DETAILLE")) {
        // (line, 0[, ...]): how many accounts the line takes; (line, i): the i-th account;
        // (line, i, "A"/"P", "N"/"R"): that account's amount.
        const QStringList comptes = m_calcul.ComptesLigne(texte(0));
        const int i = int(core::ValNum(args.value(1)));
        if (i <= 0) return vb::Variant(int(comptes.size()));
        if (i > comptes.size()) return vb::Variant(QString());
        if (args.size() < 3) return vb::Variant(comptes.at(i - 1));
        TermeCalcul t;
        t.racine = comptes.at(i - 1);
        // The account serves as its own root, and tracing is off because "CALCUL" already traces
        // the accounts of a line.
        const double v = m_calcul.SommeIsa(t, passif(2), reference(3), false);
        return vb::Variant(passif(2) ? -v : v);
    }
    if (verbe == QLatin1String("GETREQUETEECRITURE")) {
        // (account[, "N"/"R"]): its entries, reversed for a liabilities account.
        const QString compte = texte(0).trimmed().toUpper();
        // The sign comes from the trace, so the line holding this account must have been
        // calculated before its entries are asked for.
        return vb::Variant(RequeteEcrituresCompte(m_calcul.criteres(), compte, m_calcul.passifCompte(compte), reference(1)));
    }
    if (verbe == QLatin1String("ENTETE")) {
        m_calcul.AddEnteteVerif(texte(0));
        return vb::Variant(true);
    }
    if (verbe == QLatin1String("INITCOLLECTIF")) {
        m_collectifs = ChargeCollectifs();
        return vb::Variant(int(m_collectifs.size()));
    }
    if (verbe == QLatin1String("ERREURCOLLECTIF")) return vb::Variant(RacineCollectif(m_collectifs, texte(0)));
    return {};
}

void VerbesEtats::avance(const QString& ligne)
{
    // Works without a progress display, in which case the run cannot be stopped from here.
    if (!m_suivi) return;
    const LigneCalcul l = AnalyseLigneCalcul(ligne);
    const QString racine = l.termes.isEmpty() ? QString() : l.termes.constFirst().racine;
    // A false answer from the progress display ends the print job.
    if (!m_suivi->Avance(m_calcul.lignesCalculees(), StatutPreparation + QStringLiteral(" Traitement de la racine ") + racine))
        print::ArreteImpression();
}

// ---------------------------------------------------------------- the run

QList<QPair<QString, QString>> VariablesEtats(const CriteresEtats& c)
{
    // An unreadable or empty month gives an empty variable, as happens when no reference period is
    // set.
    auto mois = [](const QString& t) {
        const vb::Variant d = PremierJourMois(t);
        return vb::IsDate(d) ? vb::Format(d, QStringLiteral("mm/yy")) : QString();
    };
    const vb::Variant regul = core::ValeurRequete(QStringLiteral("SELECT RegulGestion FROM DefSte"));
    return {
        { QStringLiteral("Date Debut"), mois(c.du) },
        { QStringLiteral("Date Fin"), mois(c.au) },
        { QStringLiteral("Ref Debut"), mois(c.refDu) },
        { QStringLiteral("Ref Fin"), mois(c.refAu) },
        { QStringLiteral("Regul Gestion"), vb::IsDate(regul) ? vb::Format(regul, QStringLiteral("dd/mm/yyyy")) : QString() },
    };
}

QString RequeteEtat(const CriteresEtats& c)
{
    // Type 3 is the analytic statement; the other types use the account totals of the statement's
    // period. An empty text, returned for unreadable months, makes RequeteVide report no data.
    return c.typeEdition == 3 ? RequeteAnalytique(c) : RequeteTotaux(c, false);
}

bool ExecutionEtats::Lance(const CriteresEtats& c, const QString& sortie, const std::function<bool()>& imprime)
{
    if (!ReserveVerifCompte()) return false;
    struct Liberation
    {
        // Releases the reservation on each way out, exceptions included. It is declared after the
        // refusal above, so a run that got no reservation does not remove another's.
        ~Liberation() { LibereVerifCompte(); }
    } liberation;
    m_verbes.Debut(c);
    core::AfficheStatut(StatutCreationRequete);
    // The screen edition leaves before the print function, so it does not touch the content of
    // VerifCompte.
    if (c.typeEdition == 3 && sortie.trimmed().toUpper() == CodeSortieDynamique) return EditionDynamique(c);
    const bool imprimee = imprime();
    // A model that never said "FINPROGRESS" leaves no progress behind.
    if (m_verbes.suivi()) m_verbes.suivi()->Fin();
    core::AfficheStatut(QString());
    // The trace is complete only once the model has been printed, and a failed or stopped print
    // leaves the previous check table in place.
    if (imprimee) EcritVerifCompte(m_verbes.calcul().LignesVerif());
    return imprimee;
}

bool ExecutionEtats::EditionDynamique(const CriteresEtats& c)
{
    dao::Database& db = core::base().DbDossier;
    const QString table = TableTempoAnaBil();
    try {
        // SELECT INTO needs a name that is free, so the table of an earlier run goes first.
        core::SupprimeTable(db, table, true);
    } catch (const vb::Erreur&) {
        // No table yet.
    }
    db.Execute(RequeteAnalytique(c, table), dao::dbFailOnError);
    // Fetched after the query has run, since that query creates the table.
    dao::TableDef def = db.tableDefs()(table);
    const QPair<const char*, const char*> noms[] = { { "Compte", "Compte" }, { "Debit", "Débit" }, { "Credit", "Crédit" } };
    for (const auto& n : noms)
        core::EcritProprieteChamp(def.fields()(QString::fromLatin1(n.first)), QStringLiteral("NomClair"), dao::dbText,
            vb::Variant(QString::fromUtf8(n.second)));
    if (def.RecordCount() == 0) {
        core::MsgBoite(MessageAucuneDonnee, VarianteEtats(c.typeEdition).caption);
        return false;
    }
    // Starts from a blank request, so nothing of an earlier screen edition carries over into this
    // one.
    m_demande = session::ParamEdEcran();
    m_demande.parent = QStringLiteral("frmEditBil");
    m_demande.TypeEdition = CodeContexteAnaBil;
    m_demande.Titre = VarianteEtats(c.typeEdition).titre;
    m_demande.Sql = QStringLiteral("SELECT * FROM ") + table;
    m_demande.Requete = QStringLiteral("Codes");
    m_demande.CleUnique = QStringLiteral("Numero");
    m_demande.EditionTempo = true;
    return session::servicesEditionEcran().OuvreEdEcran(m_demande);
}

} // namespace statements
