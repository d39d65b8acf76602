// vzcedex: builds the postcode file Cedex.MDB of a data folder from La Poste's official postcode
// file, published as open data ("base officielle des codes postaux", CSV), read from a local file.
//
//     vzcedex FICHIER.csv DESTINATION
//
// DESTINATION is the data folder (Cedex.MDB is made in it) or the path of the file to make; an
// existing Cedex.MDB is replaced. Prints the number of (postcode, town) pairs written; an error
// prints "<number> <description>" and exits with 1, bad usage with 2. Nothing is fetched.

#include "accounts/cedex.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage : vzcedex FICHIER.csv DESTINATION\n";
        return 2;
    }
    QString cible = args.at(1);
    if (QFileInfo(cible).isDir()) cible = QDir(cible).filePath(accounts::BaseCedex);
    try {
        out << accounts::ImporteCodesPostaux(args.at(0), cible) << '\n';
    } catch (const vb::Erreur& e) {
        err << e.numero() << ' ' << e.description() << '\n';
        return 1;
    }
    return 0;
}
