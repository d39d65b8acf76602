#pragma once
// What varies from machine to machine is pinned before any test runs: the time zone,
// the C library's locale, VZ_TEST_BIN, the folder of the test program (helper
// programs that tests start are built next to it), and VZ_MACHINE, a machine root of the
// test program's own, so that no test reads or writes the user's (their WIN.INI printers,
// registry and drives).

#include <QByteArray>
#include <QFileInfo>
#include <QTemporaryDir>
#include <clocale>
#include <ctime>

namespace vztest {

inline void fixeEnvironnement(const char* argv0)
{
    qputenv("TZ", "Europe/Paris");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    std::setlocale(LC_ALL, "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("VZ_TEST_BIN"))
        qputenv("VZ_TEST_BIN", QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("VZ_MACHINE")) {
        // Removed when the test program ends; helper programs it starts inherit it.
        static QTemporaryDir machine;
        if (machine.isValid()) qputenv("VZ_MACHINE", (machine.path() + QStringLiteral("/machine")).toLocal8Bit());
    }
}

} // namespace vztest
