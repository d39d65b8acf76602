#include "platform/vb/convention.h"

namespace vb {

Convention& convention()
{
    static Convention c;
    return c;
}

void reinitialiseConvention()
{
    convention() = Convention {};
}

const Convention& ajusteConvention(const QString& decimalRegional, const QString& milliersRegional)
{
    Convention& c = convention();
    const bool decimalAdmis = decimalRegional == u"," || decimalRegional == u".";
    c.decimal = decimalAdmis ? decimalRegional[0] : QChar(u',');
    QString milliers = milliersRegional;
    if (milliers == QString(c.decimal)) milliers.clear();
    const bool milliersAdmis = milliers.size() == 1 && QStringLiteral(" ,.").contains(milliers);
    c.milliers = milliersAdmis ? milliers[0] : QChar(u' ');
    c.dateCourte = QStringLiteral("dd/mm/yyyy");
    return c;
}

} // namespace vb
