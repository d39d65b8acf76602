#pragma once
// The symbolic display formats ("{SENS}", "{MONTANT}"...) and the company's amount masks they
// stand for.

#include <QString>

namespace core {

// The amount masks of the open company, set when it is opened.
struct FormatsMontant
{
    QString FormatMontant = QStringLiteral("#,0.00");
    QString FormatMontant0 = QStringLiteral("#,0");
};
FormatsMontant& formatsMontant();

// The choice list or mask a symbolic format stands for (compared in upper case); any other text
// comes back as it was given.
QString TraduitFormat(const QString& format);

} // namespace core
