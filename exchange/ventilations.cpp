/*
 * Turns a line's amount into analytic rows, either by sharing it over the account's PlanAna key
 * through session::MontantsRepartition, or by capping amounts already read to the line's total.
 */
#include "exchange/ventilations.h"

#include "core/etat.h"
#include "core/valeurs.h"
#include "session/analytique.h"

#include <cmath>

namespace exchange {

QList<Ventilation> VentilationsCle(Requetes& q, const QString& compte, double montant, int maximum)
{
    QList<session::PosteRepartition> cle;
    dao::Recordset rs = q.requete(
        QStringLiteral("PARAMETERS [p0] Text(255); SELECT Code, Pourcent FROM PlanAna WHERE Compte = [p0]"),
        { compte });
    for (; !rs.Eof() && cle.size() < maximum; rs.MoveNext())
        cle.append({ vb::CStr(rs(0).Value()).trimmed().toUpper(), core::ValNum(rs(1).Value()) });
    rs.Close();
    QList<Ventilation> r;
    for (const session::PartRepartition& p :
        session::MontantsRepartition(montant, cle, false, QString(), core::dossier().NbDecimalesDossier))
        r.append({ p.poste, p.montant });
    return r;
}

QList<Ventilation> VentilationsA100(const QList<Ventilation>& lues, double total, const QString& reste)
{
    QList<Ventilation> r;
    const qint64 signe = total < 0 ? -1 : 1;
    qint64 restant = qRound64(std::abs(total) * 100);
    for (const Ventilation& v : lues) {
        // Works in whole hundredths with the sign of total factored out, so one cap serves debits
        // and credits. With total -100 and amounts -60 and -70, m is 6000 then 4000, giving -60
        // and -40 with nothing left for reste.
        const qint64 m = std::min(qRound64(v.montant * 100) * signe, restant);
        restant -= std::max<qint64>(m, 0);
        r.append({ v.poste, m * signe / 100.0 });
    }
    if (restant > 0 && !reste.isEmpty()) r.append({ reste, restant * signe / 100.0 });
    return r;
}

} // namespace exchange
