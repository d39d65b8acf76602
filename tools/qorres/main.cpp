// qorres: builds and reads resource packages.
//   qorres construit <source folder> <package.ars>
//   qorres liste <package>
//   qorres cle <package> <key> [<new value>]

#include "platform/res/qorres.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "usage : qorres construit <dossier source> <paquet.ars>\n"
                           "        qorres cle <paquet> <clé> [<nouvelle valeur>]\n"
                           "        qorres liste <paquet>\n";
    return 2;
}

QString derniereErreur()
{
    QString message;
    qorres::cfg_GetLastErrorMessage(message);
    return message;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream sortie(stdout);
    QTextStream erreur(stderr);
    if (args.size() < 3) return usage();
    const QString commande = args[1];

    if (commande == u"construit" && args.size() == 4) {
        QStringList erreurs;
        if (qorres::construitPaquet(args[2], args[3], erreurs)) return 0;
        for (const QString& e : std::as_const(erreurs))
            erreur << e << '\n';
        return 1;
    }

    const int handle = qorres::cfg_Init(args[2]);
    if (handle == 0) {
        erreur << derniereErreur() << '\n';
        return 1;
    }
    int code = 0;
    if (commande == u"cle" && args.size() == 4) {
        QString valeur;
        if (qorres::cfg_GetStr(handle, args[3], valeur) >= 0)
            sortie << valeur << '\n';
        else
            code = 1;
    } else if (commande == u"cle" && args.size() == 5) {
        if (qorres::cfg_SetStr(handle, args[3], args[4]) <= 0) code = 1;
    } else if (commande == u"liste" && args.size() == 3) {
        sortie << qorres::listeContenu(handle).join(u'\n') << '\n';
    } else {
        code = usage();
    }
    if (code == 1) erreur << derniereErreur() << '\n';
    qorres::cfg_Close(handle);
    return code;
}
