#pragma once
// The preference codes that more than one module reads or writes, by name (the definitions
// document describes each code; these are the ones a typing slip would silently split).

#include <QString>

namespace company::prefs {

// "O": a voucher's analytic distribution must reach 100 %.
inline const QString AnalytiqueCent = QStringLiteral("ANA100");
// The analytic post that completes a distribution short of 100 %.
inline const QString PosteAnalytiqueDefaut = QStringLiteral("ANAP");
// The waiting account that takes what an import or a generation cannot place.
inline const QString CompteAttente = QStringLiteral("J10");
// "O": an unbalanced voucher is balanced when left (per journal).
inline const QString SoldeAutomatique = QStringLiteral("E20");

} // namespace company::prefs
