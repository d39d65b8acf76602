/*
 * Lays out a one-row period entry, two labelled dates with a code field beside them, in arrays the
 * caller owns, and turns a typed date into a variant.
 */
#include "consult/fenetres/periode.h"

#include "core/valeurs.h"

namespace consult {

void CreeChampsPeriode(forms::ControlArray<qorctl::StdLabel>& libelles,
    forms::ControlArray<qorctl::StdSais>& champs, int haut, const QString& formatCode, const QString& code)
{
    const char* const textes[] = { "Date du :", "au" };
    for (int i : { 0, 1 }) {
        qorctl::StdLabel& l = libelles.cree(i);
        l.Caption(QString::fromUtf8(textes[i]));
        // With i at 0 then 1, the labels start at 120 and 2700 twips and the date fields at 1050
        // and 3000.
        l.Move(120 + i * 2580, haut + 30, 900, 255);
        qorctl::StdSais& s = champs.cree(i);
        s.TypeChamp(2);
        s.Format(QStringLiteral("JMA;R"));
        s.Param(QStringLiteral("D JMA RCH "));
        s.Move(1050 + i * 1950, haut, 1300, 315);
    }
    qorctl::StdSais& periode = champs.cree(2);
    periode.Format(formatCode);
    periode.Text(code);
    periode.Move(4650, haut, 1450, 315);
}

vb::Variant DateChamp(const qorctl::StdSais& champ)
{
    const QString t = champ.Text().trimmed();
    // A field holding only spaces counts as empty too.
    return t.isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(t));
}

} // namespace consult
