// The other process of the tests: a second workstation writing profiles or holding locks.
//   vz_win_aide ini <file> <section> <count>      writes <count> keys in <section>
//   vz_win_aide compte <file> <count>          adds 1 to [C] N and moves [C] Dernier to [D]
//                                              <count> times, each as one change
//   vz_win_aide registre <key> <count>         writes <count> values under HKEY_CURRENT_USER\<key>
//   vz_win_aide verrou <file> <position a> <position b>
//        locks the bytes a to b (1-based) of <file>, prints the result, then holds the lock
//        until its standard input closes or it is killed
//   vz_win_aide mutex <name>        creates the mutex, prints 0 or the error, holds it the same way
//   vz_win_aide diffuse <name>      broadcasts the window message registered under <name>

#include "platform/win/fichierpartage.h"
#include "platform/win/instance.h"
#include "platform/win/profil.h"
#include "platform/win/registre.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == u"ini") {
        const int nombre = args[4].toInt();
        for (int i = 0; i < nombre; ++i) {
            if (!win::WritePrivateProfileString(
                    args[3], QString::number(i), args[3] + QString::number(i), args[2]))
                return 2;
        }
        return 0;
    }
    if (args.size() >= 4 && args[1] == u"compte") {
        for (int i = 0; i < args[3].toInt(); ++i) {
            const bool ok = win::ChangeProfil(args[2], [](win::ChangementProfil& p) {
                const int n = p.lit(QStringLiteral("C"), QStringLiteral("N")).toInt();
                p.ecrit(QStringLiteral("C"), QStringLiteral("N"), QString::number(n + 1));
                p.ecrit(QStringLiteral("D"), QStringLiteral("N"), QString::number(n + 1));
                return true;
            });
            if (!ok) return 2;
        }
        return 0;
    }
    if (args.size() >= 4 && args[1] == u"registre") {
        win::HKEY h = 0;
        if (win::RegCreateKeyEx(win::HKEY_CURRENT_USER, args[2], h) != win::ERROR_SUCCESS) return 2;
        for (int i = 0; i < args[3].toInt(); ++i) {
            if (win::RegSetValueEx(h, QString::number(i), win::ValeurRegistre::dword(i))
                != win::ERROR_SUCCESS)
                return 2;
        }
        win::RegCloseKey(h);
        return 0;
    }
    if (args.size() >= 5 && args[1] == u"verrou") {
        const win::HANDLE h = win::OuvreFichierPartage(args[2]);
        const int resultat = win::VerrouilleOctets(h, args[3].toLongLong(), args[4].toLongLong());
        vztest::repond(QString::number(resultat));
        vztest::attendFinEntree();
        return 0;
    }
    if (args.size() >= 3 && args[1] == u"mutex") {
        const win::HANDLE h = win::CreateMutex(true, args[2]);
        vztest::repond(QString::number(h ? 0u : win::GetLastError()));
        vztest::attendFinEntree();
        return 0;
    }
    if (args.size() >= 3 && args[1] == u"diffuse") {
        std::printf("%d\n", win::diffuseMessage(win::RegisterWindowMessage(args[2])));
        return 0;
    }
    std::fprintf(stderr, "usage: vz_win_aide ini|verrou ...\n");
    return 1;
}
