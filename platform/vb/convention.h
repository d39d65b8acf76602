#pragma once
// The program's own regional convention: every conversion between text and numbers or dates
// goes through it, never through the machine locale. Start-up adjusts it from the regional
// settings (see ajusteConvention); tests reset it with reinitialise().

#include <QString>

namespace vb {

struct Convention {
    QChar decimal = u',';
    QChar milliers = u' ';
    // Short date as Format writes it and CStr shows a Date: day first, "/" between parts.
    QString dateCourte = QStringLiteral("dd/mm/yyyy");
    QString heureLongue = QStringLiteral("hh:nn:ss");
    // CStr of a Boolean, and the words CBool accepts besides "True"/"False".
    QString vrai = QStringLiteral("Vrai");
    QString faux = QStringLiteral("Faux");
    QString symboleMonetaire = QStringLiteral("€");
    // What vbUseSystemDayOfWeek and vbUseSystem mean: Monday, and the first week of the
    // year is the first with four days in it (vbMonday, vbFirstFourDays).
    int premierJourSemaine = 2;
    int premiereSemaineAnnee = 2;
};

// The current convention, shared by the whole program.
Convention& convention();
// Back to the defaults above (tests).
void reinitialiseConvention();

// Applies the start-up rule to separators taken from the regional settings: the decimal
// separator is forced to "," unless it is "," or "."; the thousands separator becomes a blank
// when it equals the decimal separator or is not one of blank, "," and "."; dates day first.
void ajusteConvention(QChar decimalRegional, QChar milliersRegional);

} // namespace vb
