// The text of a PDF as pdftotext lays it out, for tests that compare what was printed.
#pragma once

#include <QProcess>
#include <QString>

namespace print::test {

inline QString texteDuPdf(const QString& fichier)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), fichier, QStringLiteral("-") });
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace print::test
