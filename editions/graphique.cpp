/*
 * Builds the monthly series a chart draws, from the entry lines, from a budget or from the rows of
 * a grid already on screen. The two database builders first lay out one zero slot per month, add
 * each record's amount to the first or second value of its month, then let remplitSeries turn the
 * slots into labels, bars and a running line. The grid builder copies texts instead and takes the
 * balance as the grid gives it. An unknown list or budget returns a series without months, which
 * vide() reports.
 */
#include "editions/graphique.h"

#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"

#include <QMap>
#include <QRegularExpression>

namespace editions {

namespace {

    // The condition on the entry lines of the code, "" for an unknown list.
    QString conditionLignes(const QString& typeListe, const QString& code)
    {
        const QString t = typeListe.toUpper();
        if (t == QLatin1String("LPC")) return QStringLiteral("Compte = ") + jetsql::sqlTexte(code);
        if (t == QLatin1String("LJOURN")) return QStringLiteral("Journal = ") + jetsql::sqlTexte(code);
        if (t == QLatin1String("LMODREG"))
            return QStringLiteral("Compte IN (SELECT Compte FROM PlanTiers WHERE CodeRgl = ") + jetsql::sqlTexte(code) + u')';
        // The empty text is the signal on which SeriesMensuelles returns before it touches the
        // database.
        return {};
    }

    QString titreGraphique(const QString& typeListe, const QString& code)
    {
        const QString t = typeListe.toUpper();
        if (t == QLatin1String("LJOURN")) return QStringLiteral("Mouvements mensuels du journal ") + code;
        if (t == QLatin1String("LMODREG")) return QStringLiteral("Mouvements mensuels du mode de règlement ") + code;
        return QStringLiteral("Mouvements mensuels du compte ") + code;
    }

    // One empty slot per month from debut to fin, keyed year * 100 + month.
    QMap<int, std::pair<double, double>> moisDeLaPeriode(const vb::DateVB& debut, const vb::DateVB& fin)
    {
        // QMap iterates in key order, and year * 100 + month sorts by date, so the later walk over
        // the map is chronological without a sort.
        QMap<int, std::pair<double, double>> parMois;
        const vb::PartiesDate d = vb::decompose(debut);
        const vb::PartiesDate f = vb::decompose(fin);
        // From November 2008 to February 2009 this makes 200811, 200812, 200901 and 200902. The
        // days of the two dates play no part, and a start month after the end month gives no slot.
        for (int a = d.annee, m = d.mois; a < f.annee || (a == f.annee && m <= f.mois);) {
            parMois.insert(a * 100 + m, { 0, 0 });
            if (++m > 12) {
                m = 1;
                ++a;
            }
        }
        return parMois;
    }

    int cleMois(const vb::Variant& date)
    {
        const vb::PartiesDate p = vb::decompose(vb::CDate(date));
        return p.annee * 100 + p.mois;
    }

    // The series from the months' pairs: the line runs the sum of first less second, or second
    // less first with `inverse`.
    void remplitSeries(SeriesGraphique& s, const QMap<int, std::pair<double, double>>& parMois, bool inverse)
    {
        double cumul = 0;
        for (auto it = parMois.cbegin(); it != parMois.cend(); ++it) {
            // Splits the key again: 200803 % 100 is 3, padded to 03, and 200803 / 100 is 2008,
            // hence "03/2008".
            s.mois << QStringLiteral("%1/%2").arg(it.key() % 100, 2, 10, QLatin1Char('0')).arg(it.key() / 100);
            s.debit << it.value().first;
            s.credit << it.value().second;
            // The total carries over from month to month. With inverse, pairs (100, 80) then (100,
            // 130) give -20, then -20 + 30 = 10.
            cumul += inverse ? it.value().second - it.value().first : it.value().first - it.value().second;
            s.solde << cumul;
        }
    }

} // namespace

SeriesGraphique SeriesMensuelles(
    dao::Database& db, const QString& typeListe, const QString& code, const vb::DateVB& debut, const vb::DateVB& fin)
{
    SeriesGraphique s;
    const QString cond = conditionLignes(typeListe, code);
    if (cond.isEmpty()) return s;
    s.titre = titreGraphique(typeListe, code);
    // One bar per month of the period, empty months included.
    QMap<int, std::pair<double, double>> parMois = moisDeLaPeriode(debut, fin);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [Date], Sens, Signe, Montant FROM Ecritures WHERE ") + cond
            + QStringLiteral(" AND [Date] BETWEEN ") + jetsql::sqlDate(debut) + QStringLiteral(" AND ") + jetsql::sqlDate(fin),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        // The query's date bounds are those of the slots, so the key is already there; operator[]
        // would otherwise add a month to the chart.
        auto& [debit, credit] = parMois[cleMois(rs.fields()(0).Value())];
        // Signe is selected for this call, which receives the whole record; nothing else here
        // reads it.
        const double montant = core::MontantDeSonCote(rs).toDouble();
        // A Sens of 1 goes to the debit, any other value to the credit.
        if (core::ValNum(rs.fields()(1).Value()) == 1) debit += montant;
        else credit += montant;
        rs.MoveNext();
    }
    rs.Close();
    remplitSeries(s, parMois, false);
    return s;
}

SeriesGraphique SeriesBudget(dao::Database& db, const QString& code, const vb::DateVB& debut, const vb::DateVB& fin)
{
    SeriesGraphique s;
    dao::Recordset b = db.OpenRecordset(
        QStringLiteral("SELECT Nom, PosteAna, Comptes FROM Budget WHERE Code = ") + jetsql::sqlTexte(code), dao::dbOpenSnapshot);
    if (b.Eof()) return s;
    const QString nom = vb::CStr(vb::IsNull(b.fields()(0).Value()) ? vb::Variant(QString()) : b.fields()(0).Value()).trimmed();
    const QString poste = vb::IsNull(b.fields()(1).Value()) ? QString() : vb::CStr(b.fields()(1).Value()).trimmed();
    const QString comptes = vb::IsNull(b.fields()(2).Value()) ? QString() : vb::CStr(b.fields()(2).Value());
    b.Close();
    s.titre = QStringLiteral("Budget ") + code + (nom.isEmpty() ? QString() : QStringLiteral(" - ") + nom);
    s.legendeBarre1 = QStringLiteral("Prévu");
    s.legendeBarre2 = QStringLiteral("Réalisé");
    s.legendeCourbe = QStringLiteral("Ecart cumulé");
    QMap<int, std::pair<double, double>> parMois = moisDeLaPeriode(debut, fin);
    const QString periode = QStringLiteral(" BETWEEN ") + jetsql::sqlDate(debut) + QStringLiteral(" AND ") + jetsql::sqlDate(fin);

    dao::Recordset prevu = db.OpenRecordset(
        QStringLiteral("SELECT Mois, Prevu FROM BudgLig WHERE Code = ") + jetsql::sqlTexte(code) + QStringLiteral(" AND Mois") + periode,
        dao::dbOpenSnapshot);
    for (; !prevu.Eof(); prevu.MoveNext()) {
        const int cle = cleMois(prevu.fields()(0).Value());
        // Several forecast lines of one month add up, and a month outside the slots is ignored
        // rather than added.
        if (parMois.contains(cle)) parMois[cle].first += core::ValNum(prevu.fields()(1).Value());
    }
    prevu.Close();

    // The roots are separated by blanks or line breaks; without any there is nothing realised.
    const QStringList racines = comptes.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (!racines.isEmpty()) {
        // Each root matches the accounts that begin with it. motifLitteral is applied to the root
        // alone, so that the final * stays the wildcard: root 60 matches 60 and 607.
        QStringList conditions;
        for (const QString& r : racines)
            conditions << QStringLiteral("Compte LIKE ") + jetsql::sqlTexte(jetsql::motifLitteral(r) + u'*');
        // The first root decides the natural side for the whole budget, even when later roots
        // begin with another digit.
        const bool charge = racines.first().startsWith(u'6');
        // The brackets keep the OR list together; without them the AND conditions added below
        // would bind to the last root only.
        const QString ou = u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
        QString sql;
        // Without a post the general entries are read, with their FlReport lines left out; with
        // one, the analytic lines of that post.
        if (poste.isEmpty())
            sql = QStringLiteral("SELECT [Date], Sens, Signe, Montant FROM Ecritures WHERE ") + ou
                + QStringLiteral(" AND FlReport <> -1 AND [Date]") + periode;
        else
            sql = QStringLiteral("SELECT [Date], Sens, Signe, Montant FROM EcrAna WHERE ") + ou + QStringLiteral(" AND Code = ")
                + jetsql::sqlTexte(poste) + QStringLiteral(" AND [Date]") + periode;
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int cle = cleMois(rs.fields()(0).Value());
            if (!parMois.contains(cle)) continue;
            const double montant = core::MontantDeSonCote(rs).toDouble();
            const bool naturel = core::ValNum(rs.fields()(1).Value()) == (charge ? 1 : -1);
            // An amount on the other side is taken off: for roots in 6, a debit of 100 and a
            // credit of 30 in one month realise 70.
            parMois[cle].second += naturel ? montant : -montant;
        }
        rs.Close();
    }
    // The first value of a pair is the forecast and the second the realised amount, so inverse
    // makes the line rise when more is realised than planned.
    remplitSeries(s, parMois, true);
    return s;
}

SeriesGraphique SeriesConsultation(const QList<QStringList>& lignes, const QString& compte)
{
    SeriesGraphique s;
    s.titre = QStringLiteral("Consultation Mensuelle du compte ") + compte;
    for (const QStringList& l : lignes) {
        if (l.size() < 4 || l[0].trimmed().isEmpty()) continue;
        s.mois << l[0].trimmed();
        // simplified() turns every kind of white space, non-breaking included, into plain blanks,
        // which are then removed: "1 234,50" is read as "1234,50".
        s.debit << core::ValDecimale(vb::Variant(l[1].simplified().remove(u' ')));
        s.credit << core::ValDecimale(vb::Variant(l[2].simplified().remove(u' ')));
        s.solde << core::ValDecimale(vb::Variant(l[3].simplified().remove(u' ')));
    }
    return s;
}

} // namespace editions
