// vzschema: makes the master databases of a data folder from the declared structure.
//
//     vzschema [--garde] [--rubriques FICHIER] DOSSIER
//
// Each declared file (Vurezo.mdb with the standard journals, PrmEdt.mdb...) and the standard
// database STANDARD.MDB are made again in DOSSIER; with --garde, only the missing ones are made;
// with --rubriques, the VAT rubric set of that content file goes into the company masters that
// have no rubric. Prints the files made; an error prints "<number> <description>" and exits
// with 1, bad usage with 2.

#include "core/schema.h"
#include "platform/vb/erreur.h"
#include "tools/schema/standard.h"
#include "tools/schema/structure.h"
#include "vat/controletva.h"
#include "vat/rubriques.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool garde = args.removeAll(QStringLiteral("--garde")) > 0;
    QString rubriques;
    const qsizetype option = args.indexOf(QStringLiteral("--rubriques"));
    if (option >= 0 && option + 1 < args.size()) {
        rubriques = args.at(option + 1);
        args.remove(option, 2);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage : vzschema [--garde] [--rubriques FICHIER] DOSSIER\n";
        return 2;
    }
    try {
        QDir().mkpath(args.first());
        core::schema::Registre registre;
        structure::declareTout(registre);
        for (const QString& f : core::schema::CreeBasesMaitres(args.first(), structure::AvecContenuStandard(registre), !garde))
            out << f << '\n';
        if (structure::CreeBaseStandardEnPlace(args.first(), registre, !garde)) out << structure::BaseStandard << '\n';
        if (!rubriques.isEmpty())
            for (const QString& maitre : { core::schema::BaseDossier, structure::BaseStandard })
                vat::CompleteRubriquesMaitre(QDir(args.first()).filePath(maitre), rubriques);
        for (const QString& maitre : { core::schema::BaseDossier, structure::BaseStandard })
            vat::CompleteVuesControleMaitre(QDir(args.first()).filePath(maitre));
    } catch (const vb::Erreur& e) {
        err << e.numero() << ' ' << e.description() << '\n';
        return 1;
    }
    return 0;
}
