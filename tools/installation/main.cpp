// vzinstalle: prepares a computer for Vurezo, as a setup program would.
//
//     vzinstalle [--programme DOSSIER] DONNEES
//
// The data folder DONNEES (made when missing) receives the master databases, the standard chart and
// the program's version file; the program folder (this tool's program, or DOSSIER, into which the
// program's files are then installed) receives PROJET.INI naming DONNEES; the registry of this
// computer (VZ_MACHINE) records the program folder and the automation server, copied into the
// maker's shared folder. Nothing already in place is touched again, and no user's file is
// replaced. Prints what it did; an error prints its reason and exits with 1, bad usage with 2.

#include "installation/installation.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The program is built beside the tools: build/apps/vurezo.
    const QString construit
        = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../apps/vurezo")).absolutePath();
    QString programme = construit;
    const qsizetype i = args.indexOf(QStringLiteral("--programme"));
    if (i >= 0) {
        if (i + 1 >= args.size()) args.clear();
        else {
            programme = QDir(args.at(i + 1)).absolutePath();
            args.remove(i, 2);
        }
    }
    if (args.size() != 1) {
        err << "usage : vzinstalle [--programme DOSSIER] DONNEES\n";
        return 2;
    }
    try {
        const QString donnees = QDir(args.first()).absolutePath();
        for (const QString& fait :
            installation::Installe(programme, donnees, programme == construit ? QString() : construit))
            out << fait << '\n';
    } catch (const vb::Erreur& e) {
        err << "Installation impossible : " << e.description() << '\n';
        return 1;
    }
    return 0;
}
