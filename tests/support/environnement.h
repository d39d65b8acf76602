#pragma once
// What varies from machine to machine is pinned before any test runs: the time zone,
// the C library's locale, and VZ_TEST_BIN, the folder of the test program (helper
// programs that tests start are built next to it).

#include <QByteArray>
#include <QFileInfo>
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
}

} // namespace vztest
