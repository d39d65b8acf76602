#pragma once
// The pages of a PDF file, for the print benches to check that both sides wrote the same pages.
// Header-only.

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace vzbench {

// The page objects of the PDF file, -1 when it cannot be read.
inline qsizetype pagesPdf(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return QString::fromLatin1(f.readAll()).count(page);
}

} // namespace vzbench
