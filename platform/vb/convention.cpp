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

void ajusteConvention(QChar decimalRegional, QChar milliersRegional)
{
    Convention& c = convention();
    c.decimal = (decimalRegional == u',' || decimalRegional == u'.') ? decimalRegional : QChar(u',');
    // A no-break space is a blank for this purpose: that is what French settings hold.
    const bool blanc = milliersRegional == u' ' || milliersRegional == QChar(0xA0) || milliersRegional == QChar(0x202F);
    const bool admis = blanc || milliersRegional == u',' || milliersRegional == u'.';
    c.milliers = (!admis || milliersRegional == c.decimal || blanc) ? QChar(u' ') : milliersRegional;
    c.dateCourte = QStringLiteral("dd/mm/yyyy");
}

} // namespace vb
