// vzeditions: the edition models as content.
//
//     vzeditions compile SOURCES DONNEES
//         every model source SOURCES/<code>/<number>-<name>.xml stored into DONNEES/PrmEdt.mdb
//         (a master made by vzschema), and SOURCES/ParamRub.txt compiled into DONNEES/ParamRub.Dat;
//     vzeditions exporte BASE DOSSIER [CODE]
//         the models of the edition database BASE (all, or those of one code) written as sources
//         into DOSSIER/<code>/.
//
// Nothing is stored unless every source reads and every script compiles. Errors go to the error
// output, one per source; the exit status is 1 on an error, 2 on bad usage.

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "print/modelesource.h"
#include "print/paramrub.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

int compile(const QString& sources, const QString& donnees, QTextStream& out, QTextStream& err)
{
    dao::Database db = dao::DBEngine().OpenDatabase(QDir(donnees).filePath(QStringLiteral("PrmEdt.mdb")));
    QStringList erreurs;
    int nombre = 0;
    const bool ok = print::CompileContenuEditions(sources, db, erreurs, &nombre);
    db.Close();
    // The lock file the engine leaves beside the master is nobody's any more.
    QFile::remove(QDir(donnees).filePath(QStringLiteral("PrmEdt.ldb")));
    for (const QString& e : erreurs)
        err << e << '\n';
    if (!ok) return 1;
    out << nombre << " modèles dans PrmEdt.mdb\n";

    QFile motsCles(QDir(sources).filePath(QStringLiteral("ParamRub.txt")));
    if (!motsCles.open(QIODevice::ReadOnly) || motsCles.size() > 16 * 1024 * 1024) {
        err << motsCles.fileName() << " : illisible\n";
        return 1;
    }
    print::ResultatConversion res;
    const bool compile = print::CompileRubriques(motsCles.readAll(), res);
    for (const auto& a : res.avertissements)
        err << "ParamRub.txt, " << a.first << " : " << a.second << '\n';
    if (!compile || !res.avertissements.isEmpty()) {
        err << "ParamRub.txt : " << res.erreur << '\n';
        return 1;
    }
    QSaveFile dat(QDir(donnees).filePath(QStringLiteral("ParamRub.Dat")));
    if (!dat.open(QIODevice::WriteOnly) || dat.write(res.fichier) != res.fichier.size() || !dat.commit()) {
        err << dat.fileName() << " : " << dat.errorString() << '\n';
        return 1;
    }
    out << res.editions << " éditions dans ParamRub.Dat\n";
    return 0;
}

int exporte(const QString& base, const QString& dossier, const QString& code, QTextStream& out, QTextStream& err)
{
    dao::Database db = dao::DBEngine().OpenDatabase(base, false, true);
    QStringList erreurs;
    int nombre = 0;
    const bool ok = print::ExporteContenuEditions(db, dossier, code, erreurs, &nombre);
    db.Close();
    for (const QString& e : erreurs)
        err << e << '\n';
    out << nombre << " modèles écrits\n";
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        if (args.size() == 3 && args[0] == QLatin1String("compile")) return compile(args[1], args[2], out, err);
        if ((args.size() == 3 || args.size() == 4) && args[0] == QLatin1String("exporte"))
            return exporte(args[1], args[2], args.value(3), out, err);
    } catch (const vb::Erreur& e) {
        err << e.numero() << ' ' << e.description() << '\n';
        return 1;
    }
    err << "usage : vzeditions compile SOURCES DONNEES\n"
           "        vzeditions exporte BASE DOSSIER [CODE]\n";
    return 2;
}
