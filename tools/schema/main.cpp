// vzschema: makes the master databases of a data folder from the declared structure.
//
//     vzschema [--garde] DOSSIER
//
// Each declared file (Vurezo.mdb with the standard journals, PrmEdt.mdb...) and the standard
// database STANDARD.MDB are made again in DOSSIER; with --garde, only the missing ones are made. Prints the files made; an error prints "<number> <description>"
// and exits with 1, bad usage with 2.

#include "core/schema.h"
#include "platform/vb/erreur.h"
#include "tools/schema/standard.h"
#include "tools/schema/structure.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool garde = args.removeAll(QStringLiteral("--garde")) > 0;
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage : vzschema [--garde] DOSSIER\n";
        return 2;
    }
    try {
        QDir().mkpath(args.first());
        core::schema::Registre registre;
        structure::declareTout(registre);
        for (const QString& f : core::schema::CreeBasesMaitres(args.first(), structure::AvecContenuStandard(registre), !garde))
            out << f << '\n';
        if (structure::CreeBaseStandardEnPlace(args.first(), registre, !garde)) out << structure::BaseStandard << '\n';
    } catch (const vb::Erreur& e) {
        err << e.numero() << ' ' << e.description() << '\n';
        return 1;
    }
    return 0;
}
