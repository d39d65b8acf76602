#pragma once
// The program's own regional convention: every conversion between text and numbers or dates
// goes through it, never through the machine locale. Start-up adjusts it from the regional
// settings (see ajusteConvention); tests reset it with reinitialise().

#include <QString>

namespace vb {

struct Convention
{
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

// Applies the start-up rule to the separators read from the regional settings (at most
// three characters each): the decimal separator becomes "," unless it is "," or "."; a
// thousands separator equal to it, empty, or other than one blank, comma or point becomes a
// blank; dates are day first with "/". Returns the convention as adjusted.
const Convention& ajusteConvention(const QString& decimalRegional, const QString& milliersRegional);

} // namespace vb
