/*
 * Turns a record's Variants into plain days, texts and amounts, and uses these conversions to hand
 * a stored entry line to the session's analytic split, then records on the line that it was split.
 */
#include "entry/repartitionmodele.h"

#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"

#include <cmath>

namespace entry {

double JourDe(const vb::Variant& date)
{
    return std::floor(vb::CDbl(vb::CDate(core::DateSiecle(date))));
}

QString TexteDe(const vb::Variant& valeur)
{
    return valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
}

vb::Currency MontantDe(const vb::Variant& valeur)
{
    return valeur.isNull() || valeur.isEmpty() ? vb::Currency() : vb::CCur(valeur);
}

bool RepartitLigne(LigneEcriture& l, const QList<session::PosteRepartition>& postes)
{
    session::LigneEcriture a;
    a.Numero = l.Numero;
    a.Date = l.Date;
    a.Journal = TexteDe(l.Journal);
    a.Reference = TexteDe(l.Reference);
    a.Compte = TexteDe(l.Compte);
    a.Montant = MontantDe(l.Montant).toDouble();
    a.Sens = vb::CInt(l.Sens);
    a.LibManu = TexteDe(l.LibManu);
    session::RepartitionAnalytique(a, postes);
    // Ventilee still false after the call means no split was made; that counts as success, and
    // FlAna is left as it was.
    if (!a.Ventilee) return true;
    l.FlAna = true;
    return MajChampsLigne(nullptr, l.Numero, { { QStringLiteral("FlAna"), vb::Variant(true) } });
}

} // namespace entry
