/*
 * Walks a record set row by row to sum its debits, credits and balances, and reads the yearly
 * totals kept in PlanCP or Journaux. Sums are held as raw 64-bit Currency integers, so adding
 * thousands of lines brings no floating-point drift. SoldesProgressifs keeps its own clone and the
 * balances already found, so ouvre must come before solde and a line asked again costs no reading.
 * CalculeTotaux moves the caller's own record set and puts it back on its first row. TotauxStockes
 * compares the period with the open years' dates to pick the columns, and PeriodeDuLibelle finds
 * the year text again in the label it built.
 */
#include "consult/totaux.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

namespace consult {

namespace {

    // Null and Empty count as 0 here, so a row without an amount leaves the sum unchanged instead
    // of reaching CCur.
    std::int64_t brut(const dao::Field& champ)
    {
        const vb::Variant v = champ.Value();
        if (v.isNull() || v.isEmpty()) return 0;
        return vb::CCur(v).raw();
    }

    // A blank text gives Empty, which TotauxStockes reads as "no bound" on that side of the
    // period.
    vb::Variant date(const QString& texte)
    {
        return texte.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(texte.trimmed()));
    }

    double serie(const vb::Variant& v) { return vb::CDate(v).serie; }

    // On the first row; false when there is none (a clone has no current row until it moves).
    bool premiere(dao::Recordset& rs)
    {
        if (rs.isNothing()) return false;
        try {
            rs.MoveFirst();
        } catch (const vb::Erreur& e) {
            // Error 3021 (no current record) is how an empty set answers MoveFirst, so it means
            // "no row"; other errors go on to the caller.
            if (e.numero() == 3021) return false;
            throw;
        }
        return !rs.Eof();
    }

    vb::Currency champ(const dao::Recordset& rs, const QString& nom)
    {
        return vb::Currency::fromDouble(core::ValNum(core::ValeurChamp(rs, nom)));
    }

    vb::Currency somme(vb::Currency a, vb::Currency b) { return vb::Currency::fromRaw(a.raw() + b.raw()); }

} // namespace

QList<vb::Currency> SoldesCumules(dao::Recordset& rs, int maximum)
{
    QList<vb::Currency> soldes;
    // Leaving here on an empty set also avoids the closing MoveFirst, which needs a row.
    if (!premiere(rs)) return soldes;
    std::int64_t cumul = 0;
    const dao::Field solde = rs(QStringLiteral("Solde"));
    while (!rs.Eof() && soldes.size() < maximum) {
        cumul += brut(solde);
        soldes.append(vb::Currency::fromRaw(cumul));
        rs.MoveNext();
    }
    rs.MoveFirst();
    return soldes;
}

void SoldesProgressifs::ouvre(const dao::Recordset& rs, int maximum)
{
    // Closing first drops the earlier clone and its balances; otherwise solde would answer for the
    // new record set with the old one's lines.
    ferme();
    m_maximum = maximum;
    if (rs.isNothing()) return;
    m_copie = rs.Clone();
    m_fin = !premiere(m_copie);
}

void SoldesProgressifs::ferme()
{
    if (!m_copie.isNothing()) m_copie.Close();
    m_copie = dao::Recordset();
    m_soldes.clear();
    m_cumul = 0;
    m_fin = true;
}

std::optional<vb::Currency> SoldesProgressifs::solde(int ligne)
{
    if (ligne < 1 || ligne > m_maximum) return std::nullopt;
    // Reads on from where the last call stopped. With Solde 100, -30, 50, solde(2) reads two rows
    // and gives 70; solde(3) then reads one more and gives 120, and solde(1) comes straight from
    // the list.
    while (m_soldes.size() < ligne && !m_fin) {
        m_cumul += brut(m_copie(QStringLiteral("Solde")));
        m_soldes.append(vb::Currency::fromRaw(m_cumul));
        m_copie.MoveNext();
        m_fin = m_copie.Eof();
    }
    if (ligne > m_soldes.size()) return std::nullopt;
    return m_soldes.at(ligne - 1);
}

TotauxPeriode CalculeTotaux(dao::Recordset& rs, SuiviTotaux* suivi)
{
    TotauxPeriode t;
    if (!premiere(rs)) return t;
    // The count is only for the progress shown.
    long total = 0;
    if (suivi) {
        // DAO's RecordCount is complete only once the last row has been reached, hence the trip
        // there and back before the walk.
        rs.MoveLast();
        total = rs.RecordCount();
        rs.MoveFirst();
    }
    const bool montre = suivi && total > SeuilProgression;
    if (montre) suivi->debut(total);
    std::int64_t debit = 0, credit = 0;
    // The fields found once: a look-up by name at each row costs about as much as the row's read.
    const dao::Field champDebit = rs(QStringLiteral("Debit"));
    const dao::Field champCredit = rs(QStringLiteral("Credit"));
    while (!rs.Eof()) {
        debit += brut(champDebit);
        credit += brut(champCredit);
        ++t.lignes;
        // A stop zeroes both sums, so that a partial total can't pass for the period's; lignes
        // keeps the number of rows read and interrompu tells the two cases apart.
        if (montre && !suivi->avance()) {
            t.interrompu = true;
            debit = credit = 0;
            break;
        }
        // This depends on suivi alone, not on the threshold: 25 rows give partiel at 10 and 20
        // without debut, avance or fin being called.
        if (suivi && t.lignes % 10 == 0) {
            t.debit = vb::Currency::fromRaw(debit);
            t.credit = vb::Currency::fromRaw(credit);
            suivi->partiel(t);
        }
        rs.MoveNext();
    }
    t.debit = vb::Currency::fromRaw(debit);
    t.credit = vb::Currency::fromRaw(credit);
    if (montre) suivi->fin();
    // A finished walk stands past the last row and an interrupted one on the row where it stopped;
    // both go back to the first.
    if (!rs.Bof() || !rs.Eof()) rs.MoveFirst();
    return t;
}

DatesExercices DatesOuvertes()
{
    const core::DossierOuvert& d = core::dossier();
    return { d.DateDebutN, d.DateFinN, d.DateDebutN1 };
}

TotauxExercice TotauxStockes(dao::Database& db, const QString& compte, const QString& journal, const QString& dateDebut,
    const QString& dateFin, const DatesExercices& d)
{
    TotauxExercice t;
    const vb::Variant du = date(dateDebut);
    const vb::Variant au = date(dateFin);
    // A missing date makes its tests false. With N = 2023 and N+1 = 2024, a start on 15/12/2022
    // sets avantN, one on 01/02/2024 sets depuisN1, and March 2023 to March 2024 sets none of the
    // three, which leads to the sum of both years.
    const bool avantN = !du.isEmpty() && !d.debutN.isEmpty() && serie(du) < serie(d.debutN);
    const bool depuisN1 = !du.isEmpty() && !d.debutN1.isEmpty() && serie(du) >= serie(d.debutN1);
    const bool jusquaFinN = !au.isEmpty() && !d.finN.isEmpty() && serie(au) <= serie(d.finN);

    auto lit = [&](const QString& sql) {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs;
    };
    if (!compte.trimmed().isEmpty()) {
        dao::Recordset rs = lit(QStringLiteral("SELECT DebitP1, CreditP1, DebitN, CreditN, DebitN1, CreditN1 FROM PlanCP "
                                               "WHERE Compte = ")
            + jetsql::sqlTexte(compte.trimmed()));
        // An account that is found answers at once, even when a journal is given too; one absent
        // from PlanCP falls through to the journal.
        if (!rs.Eof()) {
            if (avantN) {
                t = { champ(rs, QStringLiteral("DebitP1")), champ(rs, QStringLiteral("CreditP1")), QStringLiteral("sur exercice N-1") };
            } else if (depuisN1) {
                t = { champ(rs, QStringLiteral("DebitN1")), champ(rs, QStringLiteral("CreditN1")),
                    QStringLiteral("compte sur exercice N+1") };
            } else if (jusquaFinN) {
                t = { champ(rs, QStringLiteral("DebitN")), champ(rs, QStringLiteral("CreditN")),
                    QStringLiteral("compte sur exercice N") };
            } else {
                t = { somme(champ(rs, QStringLiteral("DebitN")), champ(rs, QStringLiteral("DebitN1"))),
                    somme(champ(rs, QStringLiteral("CreditN")), champ(rs, QStringLiteral("CreditN1"))),
                    QStringLiteral("compte sur exercices N et N+1") };
            }
            rs.Close();
            return t;
        }
        rs.Close();
    }
    if (!journal.trimmed().isEmpty()) {
        dao::Recordset rs = lit(QStringLiteral("SELECT TotDebN, TotCredN, TotDebN1, TotCredN1 FROM Journaux WHERE Code = ")
            + jetsql::sqlTexte(journal.trimmed()));
        if (!rs.Eof()) {
            if (depuisN1) {
                t = { champ(rs, QStringLiteral("TotDebN1")), champ(rs, QStringLiteral("TotCredN1")),
                    QStringLiteral("journal sur exercice N+1") };
            } else if (jusquaFinN) {
                t = { champ(rs, QStringLiteral("TotDebN")), champ(rs, QStringLiteral("TotCredN")),
                    QStringLiteral("journal sur exercice N") };
            } else {
                t = { somme(champ(rs, QStringLiteral("TotDebN")), champ(rs, QStringLiteral("TotDebN1"))),
                    somme(champ(rs, QStringLiteral("TotCredN")), champ(rs, QStringLiteral("TotCredN1"))),
                    QStringLiteral("journal sur exercices N et N+1") };
            }
        }
        rs.Close();
    }
    return t;
}

QString PeriodeDuLibelle(const QString& libelle)
{
    // "exercice N" is also the beginning of "exercice N-1" and "exercice N+1", so it can only be
    // the answer left when the longer texts are not found.
    for (const QString& p : { QStringLiteral("exercices N et N+1"), QStringLiteral("exercice N-1"), QStringLiteral("exercice N+1") })
        if (libelle.contains(p)) return p;
    return QStringLiteral("exercice N");
}

} // namespace consult
