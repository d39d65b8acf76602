#pragma once
// The analytic amounts of an imported line, the same in the ECX and the fixed-width imports: the
// share-out of its account's key and the cut to the line's amount the preference ANA100 asks for.

#include "exchange/requetes.h"

#include <QList>
#include <QString>

namespace exchange {

struct Ventilation
{
    QString poste;
    double montant = 0;
};

// The account's key in PlanAna (its first `maximum` posts) shared out over `montant` as the
// analytic split of a process shares it: each amount rounded to the company's decimals, the last
// post taking the rounding, so that the rows make the share the key covers.
QList<Ventilation> VentilationsCle(Requetes& q, const QString& compte, double montant, int maximum);

// The amounts of a line of `total` cut, in order, so that they never go beyond it in its
// direction; what is left goes to `reste` (nothing when it is empty). A line of a negative amount
// is cut as its opposite, so that its rest is negative too.
QList<Ventilation> VentilationsA100(const QList<Ventilation>& lues, double total, const QString& reste);

} // namespace exchange
