#include "editions/graphique.h"

#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"

#include <QMap>

namespace editions {

namespace {

    // The condition on the entry lines of the code, "" for an unknown list.
    QString condition(const QString& typeListe, const QString& code)
    {
        const QString t = typeListe.toUpper();
        if (t == QLatin1String("LPC")) return QStringLiteral("Compte = ") + jetsql::sqlTexte(code);
        if (t == QLatin1String("LJOURN")) return QStringLiteral("Journal = ") + jetsql::sqlTexte(code);
        if (t == QLatin1String("LMODREG"))
            return QStringLiteral("Compte IN (SELECT Compte FROM PlanTiers WHERE CodeRgl = ") + jetsql::sqlTexte(code) + u')';
        return {};
    }

    QString titre(const QString& typeListe, const QString& code)
    {
        const QString t = typeListe.toUpper();
        if (t == QLatin1String("LJOURN")) return QStringLiteral("Mouvements mensuels du journal ") + code;
        if (t == QLatin1String("LMODREG")) return QStringLiteral("Mouvements mensuels du mode de règlement ") + code;
        return QStringLiteral("Mouvements mensuels du compte ") + code;
    }

} // namespace

SeriesGraphique SeriesMensuelles(
    dao::Database& db, const QString& typeListe, const QString& code, const vb::DateVB& debut, const vb::DateVB& fin)
{
    SeriesGraphique s;
    const QString cond = condition(typeListe, code);
    if (cond.isEmpty()) return s;
    s.titre = titre(typeListe, code);
    // One bar per month of the period, empty months included.
    QMap<int, std::pair<double, double>> parMois;
    const vb::PartiesDate d = vb::decompose(debut);
    const vb::PartiesDate f = vb::decompose(fin);
    for (int a = d.annee, m = d.mois; a < f.annee || (a == f.annee && m <= f.mois);) {
        parMois.insert(a * 100 + m, { 0, 0 });
        if (++m > 12) {
            m = 1;
            ++a;
        }
    }
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [Date], Sens, Montant FROM Ecritures WHERE ") + cond
            + QStringLiteral(" AND [Date] BETWEEN ") + jetsql::sqlDate(debut) + QStringLiteral(" AND ") + jetsql::sqlDate(fin),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        const vb::PartiesDate p = vb::decompose(vb::CDate(rs.fields()(0).Value()));
        auto& [debit, credit] = parMois[p.annee * 100 + p.mois];
        const double montant = core::ValNum(rs.fields()(2).Value());
        if (core::ValNum(rs.fields()(1).Value()) == 1) debit += montant;
        else credit += montant;
        rs.MoveNext();
    }
    rs.Close();
    double solde = 0;
    for (auto it = parMois.cbegin(); it != parMois.cend(); ++it) {
        s.mois << QStringLiteral("%1/%2").arg(it.key() % 100, 2, 10, QLatin1Char('0')).arg(it.key() / 100);
        s.debit << it.value().first;
        s.credit << it.value().second;
        solde += it.value().first - it.value().second;
        s.solde << solde;
    }
    return s;
}

SeriesGraphique SeriesConsultation(const QList<QStringList>& lignes, const QString& compte)
{
    SeriesGraphique s;
    s.titre = QStringLiteral("Consultation Mensuelle du compte ") + compte;
    for (const QStringList& l : lignes) {
        if (l.size() < 4 || l[0].trimmed().isEmpty()) continue;
        s.mois << l[0].trimmed();
        s.debit << core::ValDecimale(vb::Variant(l[1].simplified().remove(u' ')));
        s.credit << core::ValDecimale(vb::Variant(l[2].simplified().remove(u' ')));
        s.solde << core::ValDecimale(vb::Variant(l[3].simplified().remove(u' ')));
    }
    return s;
}

} // namespace editions
